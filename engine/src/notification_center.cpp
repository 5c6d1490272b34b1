/*
 * Passes named messages to registered callbacks, in the order they were registered. Removing an
 * observer only marks it, and compact frees the marked ones once no post is under way, so
 * callbacks may add or remove observers while a post walks the list.
 */
#include "engine/notification_center.h"

#include <algorithm>

#include "engine/ref.h"

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* target, const std::string& name, Callback callback) {
    for (const Observer* o : observers_)
        if (!o->removed && o->target == target && o->name == name) return;
    observers_.push_back(new Observer{target, name, std::move(callback)});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (Observer* o : observers_)
        if (o->target == target && o->name == name) o->removed = true;
    compact();
}

void NotificationCenter::removeAllObservers(Ref* target) {
    for (Observer* o : observers_)
        if (o->target == target) o->removed = true;
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A depth rather than a flag, because a callback may post again; only the outermost post
    // brings it back to zero and lets compact work.
    ++posting_;
    // Observers added during the post hear the next one.
    size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        Observer* o = observers_[i];
        if (o->removed || o->name != name) continue;
        Callback callback = o->callback;
        callback(object);
    }
    --posting_;
    compact();
}

int NotificationCenter::observerCount(const std::string& name) const {
    int n = 0;
    for (const Observer* o : observers_)
        if (!o->removed && o->name == name) ++n;
    return n;
}

void NotificationCenter::compact() {
    if (posting_) return;
    // The partition keeps every pointer, so the marked ones gathered at the end can be deleted,
    // and the live ones keep their order.
    auto dead = std::stable_partition(observers_.begin(), observers_.end(), [](const Observer* o) { return !o->removed; });
    for (auto it = dead; it != observers_.end(); ++it) delete *it;
    observers_.erase(dead, observers_.end());
}

}  // namespace engine
