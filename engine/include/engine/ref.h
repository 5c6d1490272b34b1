#pragma once
// Reference counting. Factories hand new objects to the autorelease pool, which the
// director drains after every frame; a parent keeps its children alive.
#include <cstddef>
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

// Builds a T with its no-argument init(args...) and autoreleases it; nullptr when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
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
