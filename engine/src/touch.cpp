/*
 * Offers each new touch to the registered delegates in priority order, then sends that touch's
 * moves and its end or cancel to just the delegates that claimed it by returning true. The claims
 * are kept as touch ids in each handler, while the touch positions live in reusable slots.
 * Callbacks may add or remove delegates, so both dispatchers walk a snapshot and look each
 * delegate up again before calling it. The back key is simpler: it goes to the registered key
 * delegates in the order they were added.
 */
#include "engine/touch.h"

#include <algorithm>

#include "engine/director.h"

namespace engine {

// Unregistering here keeps the dispatcher from holding a dangling pointer; it does nothing if the
// delegate was not registered.
TouchDelegate::~TouchDelegate() { Director::instance().touchDispatcher().removeDelegate(this); }
KeyDelegate::~KeyDelegate() { Director::instance().keyDispatcher().removeDelegate(this); }

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) {
    for (Handler* h : handlers_)
        if (h->delegate == delegate) return h;
    return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (const Handler* h : handlers_)
        if (h->delegate == delegate) return h;
    return nullptr;
}

void TouchDispatcher::sort() {
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler* a, const Handler* b) {
        // Lower priority values come first, and among equals the newest registration wins:
        // priorities 0, 0, -1 added in that order are offered the touch as third, second, first.
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order > b->order;
    });
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    // A second registration is ignored, so the first priority and swallow setting stay.
    if (!delegate || find(delegate)) return;
    handlers_.push_back(new Handler{delegate, priority, swallows, next_order_++, {}});
    sort();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](Handler* h) { return h->delegate == delegate; });
    if (it == handlers_.end()) return;
    delete *it;
    handlers_.erase(it);
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    if (Handler* h = find(delegate)) {
        h->priority = priority;
        sort();
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const { return find(delegate) != nullptr; }

int TouchDispatcher::priorityOf(const TouchDelegate* delegate) const {
    const Handler* h = find(delegate);
    return h ? h->priority : 0;
}

TouchDispatcher::ActiveTouch* TouchDispatcher::touchFor(int id, bool create) {
    for (auto& t : touches_)
        if (t.active && t.touch.id_ == id) return &t;
    if (!create) return nullptr;
    for (auto& t : touches_)
        if (!t.active) {
            // An ended touch's slot is reused before the list grows: with ids 5 and 7 down, 5 ends
            // and a new 9 takes its slot.
            t = ActiveTouch();
            t.active = true;
            t.touch.id_ = id;
            return &t;
        }
    touches_.push_back(ActiveTouch());
    touches_.back().active = true;
    touches_.back().touch.id_ = id;
    return &touches_.back();
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    if (touchFor(id, false)) touchCancelled(id);  // a lost end: start over cleanly
    ActiveTouch* active = touchFor(id, true);
    active->touch.location_ = active->touch.previous_ = active->touch.start_ = location;
    Touch touch = active->touch;
    // Handlers may register or unregister while the touch is offered.
    std::vector<TouchDelegate*> order;
    for (Handler* h : handlers_) order.push_back(h->delegate);
    for (TouchDelegate* delegate : order) {
        Handler* h = find(delegate);
        if (!h) continue;
        if (delegate->touchBegan(&touch)) {
            // The callback may have unregistered its own delegate, so the handler is looked up
            // again before the claim is stored.
            if ((h = find(delegate))) {
                h->claimed.push_back(id);
                // Swallowing takes effect only on a claim; delegates that claimed earlier in the
                // order keep theirs.
                if (h->swallows) break;
            }
        }
    }
}

void TouchDispatcher::dispatchToClaimers(int id, const Vec2& location, TouchPhase phase) {
    ActiveTouch* active = touchFor(id, false);
    if (!active) return;
    active->touch.previous_ = active->touch.location_;
    active->touch.location_ = location;
    Touch touch = active->touch;
    bool finished = phase != TouchPhase::Moved;
    // Freed before the callbacks run, so a nested end or cancel for this id finds no active touch
    // and returns.
    if (finished) active->active = false;
    std::vector<TouchDelegate*> claimers;
    for (Handler* h : handlers_)
        if (std::find(h->claimed.begin(), h->claimed.end(), id) != h->claimed.end()) claimers.push_back(h->delegate);
    for (TouchDelegate* delegate : claimers) {
        Handler* h = find(delegate);
        if (!h) continue;
        // The claim goes before the callback, after which the handler is not used again, since the
        // delegate may remove itself there.
        if (finished) h->claimed.erase(std::remove(h->claimed.begin(), h->claimed.end(), id), h->claimed.end());
        if (phase == TouchPhase::Moved) delegate->touchMoved(&touch);
        else if (phase == TouchPhase::Ended) delegate->touchEnded(&touch);
        else delegate->touchCancelled(&touch);
    }
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) { dispatchToClaimers(id, location, TouchPhase::Moved); }
void TouchDispatcher::touchEnded(int id, const Vec2& location) { dispatchToClaimers(id, location, TouchPhase::Ended); }

void TouchDispatcher::touchCancelled(int id) {
    ActiveTouch* active = touchFor(id, false);
    // A cancel carries no position, so the last known one is repeated and previous equals current.
    if (active) dispatchToClaimers(id, active->touch.location_, TouchPhase::Cancelled);
}

void TouchDispatcher::removeAll() {
    for (Handler* h : handlers_) delete h;
    handlers_.clear();
    touches_.clear();
}

void KeyDispatcher::addDelegate(KeyDelegate* delegate) {
    if (delegate && std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end())
        delegates_.push_back(delegate);
}

void KeyDispatcher::removeDelegate(KeyDelegate* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
}

void KeyDispatcher::dispatchBack() {
    std::vector<KeyDelegate*> snapshot = delegates_;
    // Every delegate still registered gets the key; one added during the dispatch waits for the
    // next press.
    for (KeyDelegate* delegate : snapshot)
        if (std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end()) delegate->keyBackClicked();
}

}  // namespace engine
