// Game speed by the clock, not by the display: whole 1/60 s frames for every display
// rate, a cap on catching up, and no frames for the time spent in the background.
#include <gtest/gtest.h>

#include <cmath>

#include "GameConfig.h"
#include "Util/stringutil.h"
#include "engine/frame_pacer.h"
#include "engine/host.h"
#include "game_page_probe.h"
#include "harness.h"

namespace {

// Steps a pacer gives for calls at rate per second over seconds, with jitter (a fraction
// of the call interval) alternating in sign.
int stepsOver(double rate, double seconds, double jitter = 0) {
    engine::FramePacer pacer;
    int steps = 0;
    const int calls = int(std::lround(rate * seconds));
    for (int k = 0; k <= calls; ++k) {
        double wobble = (k % 2 ? 1 : -1) * jitter / rate;
        steps += pacer.stepsAt(100.0 + k / rate + (k == 0 || k == calls ? 0 : wobble));
    }
    return steps - 1;  // the first call's step starts the count
}

}  // namespace

TEST(FramePacer, SixtyStepsASecondAtEveryDisplayRate) {
    for (double rate : {24.0, 30.0, 50.0, 60.0, 90.0, 120.0, 144.0}) {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(stepsOver(rate, 10), 600, 1);
        EXPECT_NEAR(stepsOver(rate, 10, 0.05), 600, 1) << "with a display's jitter";
    }
}

TEST(FramePacer, SixtyHertzWithJitterIsOneStepPerCall) {
    engine::FramePacer pacer;
    EXPECT_EQ(pacer.stepsAt(5.0), 1);
    const double wobble[] = {0.0162, 0.0171, 0.0165, 0.0169, 0.0163, 0.0170};
    double now = 5.0;
    for (int i = 0; i < 120; ++i) {
        now += wobble[i % 6];
        EXPECT_EQ(pacer.stepsAt(now), 1) << "call " << i;
    }
}

TEST(FramePacer, AStallIsCappedAndARestartForgetsTheGap) {
    engine::FramePacer pacer;
    pacer.stepsAt(1.0);
    EXPECT_EQ(pacer.stepsAt(1.0 + 2.5 / 60), 2) << "a dropped frame is caught up";
    EXPECT_EQ(pacer.stepsAt(4.0), pacer.maxSteps()) << "three seconds are not replayed";
    EXPECT_EQ(pacer.stepsAt(4.0 + 1.0 / 60), 1) << "and not owed afterwards";
    pacer.restart();
    EXPECT_EQ(pacer.stepsAt(60.0), 1);
    EXPECT_EQ(pacer.stepsAt(60.0 + 0.2 / 60), 0) << "too soon for a step";
    EXPECT_EQ(pacer.stepsAt(60.0 + 1.0 / 60), 1);
    EXPECT_EQ(pacer.stepsAt(10.0), 1) << "a clock that went back starts again";
}

namespace {

// The level screen's clock after seconds of calls at rate through the host, as the shell
// calls nativeRender; with a background of away seconds halfway when away > 0.
int levelClockAfter(double rate, double seconds, double away = 0) {
    Chapter chapter;
    testing_support::Harness h;
    useLevelTable(h.dataDir(), "<level id=\"1\" a=\"100000\" b=\"200\" c=\"0\" d=\"0\" e=\"0\"><goals></goals></level>");
    chapter.set_level(0);
    engine::HostOptions options;
    options.assetsDir = h.assetsDir();
    options.dataDir = h.dataDir();
    options.width = 640;
    options.height = 960;
    engine::Host& host = engine::Host::instance();
    EXPECT_TRUE(host.start(options));
    GamePageProbe* page = GamePageProbe::open(h, &chapter);
    util::post_notification(GameConfig::kGameStart);
    const int calls = int(std::lround(rate * seconds));
    double now = 1000.0;
    for (int k = 0; k <= calls; ++k) {
        if (away > 0 && k == calls / 2) {
            host.enterBackground();
            for (int i = 0; i < 10; ++i) host.frameAt(now += away / 10);  // a shell may still call
            host.enterForeground();
        }
        host.frameAt(now);
        now += 1.0 / rate;
    }
    int clock = page->round().timeLeft();
    engine::Director::instance().end();
    h.frames(1);
    host.shutdown();
    return clock;
}

}  // namespace

TEST(FramePacing, TheLevelClockKeepsTimeAtEveryDisplayRate) {
    const int at60 = levelClockAfter(60, 10);
    EXPECT_NEAR(at60, 190, 1) << "ten seconds gone from 200";
    for (double rate : {30.0, 90.0, 120.0}) {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(levelClockAfter(rate, 10), at60, 1);
    }
    EXPECT_NEAR(levelClockAfter(60, 10, 30), at60, 1) << "half a minute in the background is no play time";
}
