#pragma once
// Reference counting. Factories hand new objects to the autorelease pool, which the
// director drains after every frame; a parent keeps its children alive.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++references_; }
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return references_; }

    // Live Ref objects in the process; leak checks in tests read it.
    static long liveCount();

private:
    unsigned references_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    ~AutoreleasePool() { drain(); }
    void add(Ref* object) { objects_.push_back(object); }
    void drain();  // releases every object once; objects added meanwhile are kept for the next drain
    std::size_t pending() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Lets createAutoreleased build a class whose constructor is protected, so that nodes
// are made only through their factories: `friend struct engine::Construction;`.
struct Construction {
    template <class T>
    static T* make() {
        return new T();
    }
};

namespace detail {
template <class T, class = void>
struct HasInit : std::false_type {};
template <class T>
struct HasInit<T, std::void_t<decltype(std::declval<T&>().init())>> : std::true_type {};

template <class T>
T* autoreleasedOrNull(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
}  // namespace detail

// The one way the engine and the game make a new Ref: builds a T, runs its set-up step
// and hands it to the autorelease pool; nullptr (nothing leaked) when the step fails.
//   createAutoreleased<T>()                        runs init() when T has one
//   createAutoreleased<T>(args...)                 runs init(args...)
//   createAutoreleased<T>(&T::initWithX, args...)  runs that step (bool or void)
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = Construction::make<T>();
    if constexpr (sizeof...(Args) > 0) {
        return detail::autoreleasedOrNull(object, object->init(std::forward<Args>(args)...));
    } else if constexpr (detail::HasInit<T>::value) {
        return detail::autoreleasedOrNull(object, object->init());
    } else {
        return detail::autoreleasedOrNull(object, true);
    }
}

template <class T, class R, class Base, class... Params, class... Args>
T* createAutoreleased(R (Base::*step)(Params...), Args&&... args) {
    static_assert(std::is_base_of_v<Base, T>, "the set-up step must be a member of T");
    T* object = Construction::make<T>();
    if constexpr (std::is_void_v<R>) {
        (object->*step)(std::forward<Args>(args)...);
        return detail::autoreleasedOrNull(object, true);
    } else {
        return detail::autoreleasedOrNull(object, bool((object->*step)(std::forward<Args>(args)...)));
    }
}

// Retains on assignment, releases on reset; for members that own a Ref.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    ~RefPtr() { if (p_) p_->release(); }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
