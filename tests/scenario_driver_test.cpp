// The headless scenario driver, run as a separate process like any other client.
#include <gtest/gtest.h>

#include "scenario_runner.h"
#include "test_env.h"

using testing_support::runScenarioScript;
using testing_support::TestEnv;

TEST(ScenarioDriver, FramesScreenshotAndDumpGiveAPictureAndOneSnapshotLine) {
    TestEnv env;
    std::string shot = env.dataDir() + "/out.png";
    auto run = runScenarioScript("# start\n\nframes 10\nscreenshot " + shot + "\ndump\n", env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 1u);
    const auto& s = run.snapshots[0];
    EXPECT_EQ(s["frame"], 10);
    EXPECT_NEAR(s["clock"].get<double>(), 1767225600.0 + 10.0 / 60.0, 0.01);
    EXPECT_EQ(s["ended"], false);
    ASSERT_TRUE(s["scenes"].is_array());
    EXPECT_EQ(s["scenes"][0], "SplashLayer");
    EXPECT_EQ(s["tree"]["class"], "engine::Scene");
    for (const char* field : {"tag", "z", "x", "y", "w", "h", "visible", "opacity", "children"})
        EXPECT_TRUE(s["tree"].contains(field)) << field;
    EXPECT_TRUE(s["store"].is_object());
    for (const char* field : {"background", "playing", "loop", "effects"}) EXPECT_TRUE(s["audio"].contains(field));
    EXPECT_TRUE(s["java"].is_array());
    int w = 0, h = 0;
    ASSERT_TRUE(testing_support::pngSize(shot, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 960);
}

TEST(ScenarioDriver, FrameSizeChangesThePictureNotTheDesignUnits) {
    TestEnv env;
    std::string shot = env.dataDir() + "/small.png";
    auto run = runScenarioScript("frames 2\nscreenshot " + shot + "\ndump\n", env.dataDir(), "--size 320x480");
    ASSERT_EQ(run.status, 0) << run.errors;
    int w = 0, h = 0;
    ASSERT_TRUE(testing_support::pngSize(shot, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(run.snapshots.at(0)["tree"]["w"], 640.0);
}

TEST(ScenarioDriver, AnUnreadableLineStopsWithItsNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\njump 3\ndump\n", "script:2: unknown command 'jump'"},
        {"frames x\n", "script:1: 'x' is not a number"},
        {"tap 1\n", "script:1: tap needs 2 numbers"},
        {"path 1 2 3\n", "script:1: path needs pairs of numbers X Y"},
    };
    for (const auto& [script, message] : cases) {
        TestEnv env;
        auto run = runScenarioScript(script, env.dataDir());
        EXPECT_EQ(run.status, 2) << script;
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        EXPECT_TRUE(run.snapshots.empty()) << "nothing runs past the bad line";
    }
}

TEST(ScenarioDriver, AdvanceMovesTheClockWithoutFrames) {
    TestEnv env;
    auto run = runScenarioScript("advance 600\ndump\nseconds 0.5\ndump\n", env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 2u);
    EXPECT_EQ(run.snapshots[0]["frame"], 0);
    EXPECT_NEAR(run.snapshots[0]["clock"].get<double>(), 1767226200.0, 0.01);
    EXPECT_EQ(run.snapshots[1]["frame"], 30);
}
