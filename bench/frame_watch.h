#pragma once
// Watches the game frame by frame for the frame-time bench: times the game thread's
// share of every frame (its touches included) and tells what happened in it by looking
// at the running scene before and after: a new screen, a new overlay, a chain released
// into a run of 3, 4 or 5+, a prop spent, pieces dropped, or nothing.
#include <map>
#include <set>
#include <string>

#include "frame_times.h"
#include "level_session.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace budget {

class FrameWatch : public levelbot::SessionWatch {
public:
    explicit FrameWatch(FrameTimes& times) : times_(times) {}

    // A fresh start of the app: every kind of event is a first time again.
    void newLaunch(const std::string& place);
    void setPlace(const std::string& place) { place_ = place; }

    void beforeFrame() override;
    void afterFrame() override;
    void beforeTouch(engine::TouchPhase phase) override;
    void afterTouch() override;

private:
    struct State {
        engine::Scene* scene = nullptr;
        std::string screen;  // class of the scene's first layer
        std::map<const engine::Node*, std::string> dialogs;
        int pieces = -1;  // -1 without a level screen
        int props[3] = {0, 0, 0};
    };
    State read() const;
    void open();
    void start();  // the game thread's clocks, around each of its pieces of a frame
    void stop();
    void record();

    FrameTimes& times_;
    std::string place_;
    std::set<std::string> seen_;
    bool open_ = false;
    State before_;
    double spent_ = 0, started_ = 0;
    ThreadUsage usage_, usage_started_;
    double opened_at_ = 0;
    int released_ = 0;  // pieces in the chain released this frame
    long decoded_before_ = 0;  // pictures decoded on the spot until this frame
};

}  // namespace budget
