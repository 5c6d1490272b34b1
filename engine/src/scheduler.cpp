/*
 * Advances actions, per-frame updates and timers, in that order, for nodes that are running.
 * Removal only marks an entry, and compact erases the marked ones once no tick is in progress, so
 * callbacks can remove entries while the loops walk by index. Actions are retained while listed,
 * but nodes are retained here only around their own update or callback, so a node has to be taken
 * out with removeTarget before it is destroyed.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/actions.h"

namespace engine {

namespace {
// Frame times are sums of 1/60; without slack a 3 s timer would fire a frame late.
constexpr double kTimeSlack = 1e-4;
}

void Scheduler::tick(float dt) {
    ++ticking_;
    // Entries added during an earlier tick may run from now on. One added during this tick is
    // fresh and waits for the next, even when its own loop has not started yet.
    for (auto& timer : timers_) timer->fresh = false;
    for (auto& entry : updates_) entry.fresh = false;

    // Actions. Entries added while stepping wait for the next frame.
    size_t action_count = actions_.size();
    for (size_t i = 0; i < action_count; ++i) {
        if (actions_[i].removed || !actions_[i].target->isRunning()) continue;
        Action* action = actions_[i].action;
        // The extra reference keeps the action alive if its step removes it and so drops the
        // manager's reference.
        action->retain();
        action->step(dt);
        // The step may have removed it, or added others (the vector may have moved).
        if (!actions_[i].removed && action->isDone()) {
            // Marked before stop, so that a removal made from within stop finds it already removed
            // and does not release it twice.
            actions_[i].removed = true;
            action->stop();
            action->release();  // the manager's reference
        }
        action->release();
    }

    size_t update_count = updates_.size();
    for (size_t i = 0; i < update_count; ++i) {
        if (updates_[i].removed || updates_[i].fresh || !updates_[i].target->isRunning()) continue;
        Node* target = updates_[i].target;
        target->retain();
        target->update(dt);
        target->release();
    }

    size_t timer_count = timers_.size();
    for (size_t i = 0; i < timer_count; ++i) {
        Timer* timer = timers_[i];
        if (timer->removed || timer->fresh || !timer->target->isRunning()) continue;
        // Time counts only while the target runs, so a paused timer goes on from where it stopped.
        timer->elapsed += dt;
        double due = timer->delayed ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeSlack < due) continue;
        double ran_for = timer->elapsed;
        timer->elapsed = std::max(0.0, timer->elapsed - due);
        // A small overshoot carries over to keep the rhythm, a large one is dropped instead of
        // causing a burst. With interval 0.1, an elapsed time of 0.12 leaves 0.02, but 0.25 would
        // leave 0.15 and is reset to 0; the callback runs once and is told 0.25.
        if (timer->elapsed > timer->interval) timer->elapsed = 0.0;
        timer->delayed = false;
        // repeat counts the runs after the first, as runs is tested before it is incremented:
        // repeat 0 gives one run, repeat 2 gives three.
        bool last = timer->repeat != kRepeatForever && timer->runs >= timer->repeat;
        ++timer->runs;
        // Marked before the callback, which can then schedule the same key again and get a new
        // timer instead of changing this finished one.
        if (last) timer->removed = true;
        Node* target = timer->target;
        Node::Callback callback = timer->callback;  // the callback may unschedule itself
        target->retain();
        callback(float(ran_for));
        target->release();
    }
    --ticking_;
    compact();
}

void Scheduler::compact() {
    // Erasing during a tick would shift the entries under its indexes and delete a timer it still
    // uses. The outermost tick calls this again when it ends.
    if (ticking_) return;
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const ActionEntry& e) { return e.removed; }),
                   actions_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
                   updates_.end());
    // partition, not remove_if: the removed timers must still be there to be deleted.
    auto dead = std::stable_partition(timers_.begin(), timers_.end(), [](const Timer* t) { return !t->removed; });
    for (auto it = dead; it != timers_.end(); ++it) delete *it;
    timers_.erase(dead, timers_.end());
}

void Scheduler::addAction(Action* action, Node* target) {
    action->retain();
    action->startWithTarget(target);
    actions_.push_back({action, target, false});
}

void Scheduler::removeAction(Action* action) {
    for (auto& entry : actions_) {
        if (!entry.removed && entry.action == action) {
            entry.removed = true;
            entry.action->stop();
            entry.action->release();
        }
    }
    compact();
}

void Scheduler::removeAllActions(Node* target) {
    for (auto& entry : actions_) {
        if (!entry.removed && entry.target == target) {
            entry.removed = true;
            entry.action->stop();
            entry.action->release();
        }
    }
    compact();
}

int Scheduler::actionCount(const Node* target) const {
    int n = 0;
    for (const auto& entry : actions_)
        if (!entry.removed && entry.target == target) ++n;
    return n;
}

void Scheduler::schedule(Node* target, const std::string& key, Node::Callback callback, float interval,
                         unsigned repeat, float delay) {
    for (Timer* timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            // Scheduling a live key again changes only the interval; the old callback, repeat
            // count, delay and elapsed time stay.
            timer->interval = interval;
            return;
        }
    }
    timers_.push_back(new Timer{target, key, std::move(callback), interval, repeat, delay, 0.0, 0,
                                delay > 0.f, false, ticking_ > 0});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer* timer : timers_)
        if (timer->target == target && timer->key == key) timer->removed = true;
    compact();
}

void Scheduler::unscheduleAll(Node* target) {
    for (Timer* timer : timers_)
        if (timer->target == target) timer->removed = true;
    for (auto& entry : updates_)
        if (entry.target == target) entry.removed = true;
    compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const Timer* timer : timers_)
        if (!timer->removed && timer->target == target && timer->key == key) return true;
    return false;
}

double Scheduler::secondsToNextRun(const Node* target, const std::string& key) const {
    for (const Timer* timer : timers_) {
        if (timer->removed || timer->target != target || timer->key != key) continue;
        const double due = timer->delayed ? timer->delay : timer->interval;
        return std::max(0.0, due - timer->elapsed);
    }
    // Negative means no such timer, as distinct from 0 for one that is already due.
    return -1.0;
}

void Scheduler::scheduleUpdate(Node* target) {
    // One live entry per node, so a second call does not make update run twice a frame.
    for (const auto& entry : updates_)
        if (!entry.removed && entry.target == target) return;
    updates_.push_back({target, false, ticking_ > 0});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& entry : updates_)
        if (entry.target == target) entry.removed = true;
    compact();
}

void Scheduler::removeTarget(Node* target) {
    removeAllActions(target);
    unscheduleAll(target);
}

// Drops everything for all nodes; unlike removeAllActions, it releases the actions without calling
// stop on them.
void Scheduler::removeAll() {
    for (auto& entry : actions_) {
        if (!entry.removed) {
            entry.removed = true;
            entry.action->release();
        }
    }
    for (Timer* timer : timers_) timer->removed = true;
    for (auto& entry : updates_) entry.removed = true;
    compact();
}

}  // namespace engine
