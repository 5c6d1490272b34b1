#pragma once
// Targeted touches: handlers in ascending priority (the newest first among equals); a
// claimed touch's moves and end go to its claimers; a swallowing claimer hides the
// touch from every later handler. The Back key goes to every registered handler.
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch {
public:
    int id() const { return id_; }
    // Design units, origin at the lower left.
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }

private:
    friend class TouchDispatcher;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual bool touchBegan(Touch* touch) { (void)touch; return false; }
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { touchEnded(touch); }
};

class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void setPriority(TouchDelegate* delegate, int priority);
    bool isRegistered(const TouchDelegate* delegate) const;
    int priorityOf(const TouchDelegate* delegate) const;  // 0 when not registered

    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);
    void removeAll();

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned order;  // registration order; newer first among equal priorities
        std::vector<int> claimed;
    };
    struct ActiveTouch {
        Touch touch;
        bool active = false;
    };
    Handler* find(const TouchDelegate* delegate);
    const Handler* find(const TouchDelegate* delegate) const;
    void sort();
    ActiveTouch* touchFor(int id, bool create);
    void dispatchToClaimers(int id, const Vec2& location, TouchPhase phase);

    std::vector<Handler*> handlers_;
    std::vector<ActiveTouch> touches_;
    unsigned next_order_ = 0;
};

class KeyDelegate {
public:
    virtual ~KeyDelegate();
    virtual void keyBackClicked() {}
};

class KeyDispatcher {
public:
    void addDelegate(KeyDelegate* delegate);
    void removeDelegate(KeyDelegate* delegate);
    void dispatchBack();
    void removeAll() { delegates_.clear(); }

private:
    std::vector<KeyDelegate*> delegates_;
};

}  // namespace engine
