#pragma once
// Runs the running actions, the per-frame updates and the keyed timers once a frame.
// Entries whose target is off stage are skipped and do not advance; entries added
// during a frame first run on the next one.
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

class Scheduler {
public:
    void tick(float dt);

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    int actionCount(const Node* target) const;

    void schedule(Node* target, const std::string& key, Node::Callback callback, float interval,
                  unsigned repeat, float delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Seconds until the key's next run; negative when it is not scheduled.
    double secondsToNextRun(const Node* target, const std::string& key) const;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);

    // Everything belonging to target (node cleanup and destruction).
    void removeTarget(Node* target);
    void removeAll();

private:
    struct ActionEntry {
        Action* action;  // retained
        Node* target;
        bool removed;
    };
    struct Timer {
        Node* target;
        std::string key;
        Node::Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        double elapsed;
        unsigned runs;
        bool delayed;
        bool removed;
        bool fresh;  // added during this frame
    };
    struct UpdateEntry {
        Node* target;
        bool removed;
        bool fresh;
    };
    void compact();

    std::vector<ActionEntry> actions_;
    std::vector<Timer*> timers_;
    std::vector<UpdateEntry> updates_;
    int ticking_ = 0;
};

}  // namespace engine
