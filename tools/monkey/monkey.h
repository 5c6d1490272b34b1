#pragma once
// A monkey for the headless game: seeded random taps, drags, Back presses (several in
// one frame too) and trips to the background, one frame of 1/60 s of a fixed clock at
// a time, on whatever screen is up. Most taps land on a button that is on screen (or
// an open level on the map), the ones pressed least so far most often, and on the
// dialog on top when one is up; the rest land anywhere. Each level gets a mood: leave
// it soon, play chains to the end, or let its clock run out; so the result overlays
// come up, and levels started back to back spend the energy down to nothing.
//
// It watches the scene stack's depth every frame. Back on the title or on a level ends
// the app; the monkey presses Back on the title only when asked, which still leaves
// plenty of ends. When the game ends it starts the game again in the same process on the same data
// folder, as a relaunch by the player would: the director forgets its scenes, the
// delegate goes, the host starts anew.
//
// Across a relaunch the coins, props and energy must stay as they were, and no set of
// screens may stay up for ten minutes of game time; either is reported as the problem
// that stops the monkey.
//
// One monkey at a time in a process; it owns its data folder and removes it.
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

class AppDelegate;
class GamePage;
class ModalDialog;
namespace engine {
class Node;
}

namespace monkey {

struct MonkeySetup {
    std::string assets_dir;  // the asset root, ending with '/'
    long seed = 0;
    bool draw = false;  // draw every frame with the software renderer
    bool back_on_title = false;  // press Back on the title too, which ends the game
};

class Monkey {
public:
    // The clock's start for seed 0: 2026-01-01 00:00:00 UTC.
    static constexpr double kFirstStart = 1767225600.0;

    explicit Monkey(const MonkeySetup& setup);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Empty while the game runs; otherwise what stopped it, in one line.
    const std::string& problem() const { return problem_; }

    // One frame: maybe an action, then the frame itself.
    void step();

    long frames() const { return frames_; }
    int depth() const;  // the scene stack's depth now
    int maxDepth() const { return max_depth_; }
    int restarts() const { return restarts_; }
    // How often each screen came up, by the class name of its layer; overlays count
    // too, and the title's About panel as "About".
    const std::map<std::string, long>& screensReached() const { return arrivals_; }

private:
    // What the monkey does on a level until it ends or kPlanFrames go by.
    enum class LevelPlan { kRestless, kPlaysOn, kWaitsItOut };

    bool startGame();
    void stopGame();
    void act();
    void tapButton();
    void tapAnywhere();
    void startDrag();
    void continueDrag();
    bool dragging() const;
    GamePage* levelPage() const;
    ModalDialog* topDialog() const;
    bool titleUp() const;
    void pickLevelPlan();
    void pressBack();
    void goAway();
    void noteScreen();
    float uniform(float low, float high);
    int between(int low, int high);

    MonkeySetup setup_;
    std::mt19937 random_;
    std::string data_dir_;
    std::unique_ptr<AppDelegate> app_;
    std::string problem_;
    long frames_ = 0;
    int max_depth_ = 0;
    int restarts_ = 0;
    std::set<std::string> up_;  // the screens up after the last frame
    long last_change_ = 0;  // the frame they last changed
    std::map<std::string, long> arrivals_;
    std::map<std::string, long> presses_;  // buttons by screen and place
    LevelPlan plan_ = LevelPlan::kRestless;
    long plan_ends_ = 0;  // the frame the plan gives way to restlessness
    // A finger on the glass: the points it passes, a few frames from one to the next.
    std::vector<engine::Vec2> drag_path_;
    int drag_frame_ = 0;
    int frames_per_leg_ = 1;
};

}  // namespace monkey
