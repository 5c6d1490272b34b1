#pragma once
// One run's game, from nothing to a level in play: a fresh data folder, the game
// started through its own start-up (splash, then the title screen, which gives the
// first-start gift), the three one-time tips marked as shown for a returning player or
// left to show for a new one, the level opened directly and its intro read and confirmed with a tap on OK. Frames are
// 1/60 s of a fixed clock that starts at a second given by the seed, so the level's
// random draws (seeded from the clock) follow the seed. Frames are not drawn: nothing
// in the game depends on the drawing (benchmarks may ask for them).
//
// One session at a time in a process; it owns the folder and removes it.
#include <memory>
#include <string>

#include "engine/touch.h"

class AppDelegate;
class GamePage;
class NeedScore;

namespace levelbot {

// Benchmarks see every frame and touch the game handles, to time and tell them apart.
class SessionWatch {
public:
    virtual ~SessionWatch() = default;
    virtual void beforeFrame() {}
    virtual void afterFrame() {}
    virtual void beforeTouch(engine::TouchPhase) {}
    virtual void afterTouch() {}
};

struct SessionSetup {
    std::string assets_dir;  // the asset root, ending with '/'
    int chapter_id = 0;      // 0..4
    int level_index = 0;     // 0..19
    long seed = 0;
    bool new_player = false;  // a first start: the tips still to show
    // Nobody looks at any picture (a sweep's runs): besides the frames, no screenshot is
    // drawn or written and no picture decoded ahead. The game plays the same; benchmarks
    // of what the game costs keep the default.
    bool nobody_looks = false;
    float intro_reading_seconds = 1.0f;  // looking at the intro before pressing OK
    // Benchmarks: frames drawn with OpenGL ES on the context current on this thread, as
    // on a phone, instead of not at all; and a watch on every frame and touch.
    bool draw_on_current_gl_context = false;
    SessionWatch* watch = nullptr;
    // Seconds a player spends on the chapter map before the level opens, while the
    // level's pictures decode ahead as the map has them: frames at the real frame rate,
    // since the decoding runs beside them, and on (5 s at most) until the pictures are
    // ready. 0 opens the level at once.
    float map_seconds = 0.f;
    // Benchmarks: the start-up up to the title screen at the real frame rate too, as a
    // phone shows the splash, so what it asks for decodes beside it. Off: at once.
    bool real_time_start = false;
};

class LevelSession {
public:
    // The clock's start for seed 0: 2026-01-01 00:00:00 UTC.
    static constexpr double kFirstStart = 1767225600.0;

    explicit LevelSession(const SessionSetup& setup);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Empty once the level is in play; otherwise what stopped it, in one line.
    const std::string& problem() const { return problem_; }

    void frame();
    void touch(engine::TouchPhase phase, float x, float y);
    long frames() const { return frames_; }
    // The level screen; nullptr once it has gone.
    GamePage* page() const;

private:
    bool start();
    bool reachTitleScreen();
    void becomeReturningPlayer();
    bool openLevel();
    bool confirmIntro();
    NeedScore* intro() const;
    bool fail(const std::string& problem);

    SessionSetup setup_;
    std::string data_dir_;
    std::unique_ptr<AppDelegate> app_;
    long frames_ = 0;
    std::string problem_;
};

}  // namespace levelbot
