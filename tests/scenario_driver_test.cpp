// The headless scenario driver, run as a separate process like any other client.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "driver_process.h"
#include "scenario_runner.h"
#include "test_env.h"

using testing_support::runScenarioScript;
using testing_support::DriverProcess;
using testing_support::TestEnv;

TEST(ScenarioDriver, FramesScreenshotAndDumpGiveAPictureAndOneSnapshotLine) {
    TestEnv env;
    std::string shot = env.dataDir() + "/out.png";
    // The comment and the blank line must run nothing, or the frame count below would not be
    // exactly 10. One dump gives one snapshot.
    auto run = runScenarioScript("# start\n\nframes 10\nscreenshot " + shot + "\ndump\n", env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 1u);
    const auto& s = run.snapshots[0];
    EXPECT_EQ(s["frame"], 10);
    // The clock starts at 1767225600 in these runs, and each frame moves it by a sixtieth of a
    // second. The tolerance is shorter than one frame, so a frame too many or too few would show.
    EXPECT_NEAR(s["clock"].get<double>(), 1767225600.0 + 10.0 / 60.0, 0.01);
    EXPECT_EQ(s["ended"], false);
    ASSERT_TRUE(s["scenes"].is_array());
    EXPECT_EQ(s["scenes"][0], "SplashLayer");
    EXPECT_EQ(s["tree"]["class"], "engine::Scene");
    for (const char* field : {"tag", "z", "x", "y", "w", "h", "visible", "opacity", "children"})
        EXPECT_TRUE(s["tree"].contains(field)) << field;
    // The splash layer shows its loading picture at the centre, as large as the picture.
    const auto& layer = s["tree"]["children"].at(0);
    EXPECT_EQ(layer["class"], "SplashLayer");
    const auto& loading = layer["children"].at(0);
    EXPECT_EQ(loading["class"], "engine::Sprite");
    EXPECT_EQ(loading["image"], "LOADING.png");
    // The design area is 640 by 960 units, so its centre is 320, 480.
    EXPECT_EQ(loading["x"], 320.0);
    EXPECT_EQ(loading["y"], 480.0);
    int picture_w = 0, picture_h = 0;
    // The expected size is read from the packaged picture itself, so replacing the picture by one
    // of another size does not break the test.
    ASSERT_TRUE(testing_support::pngSize(TestEnv::assetsDir() + "LOADING.png", picture_w, picture_h));
    EXPECT_EQ(loading["w"], double(picture_w));
    EXPECT_EQ(loading["h"], double(picture_h));
    EXPECT_EQ(loading["visible"], true);
    EXPECT_EQ(loading["opacity"], 255);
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
    // Half the frame size must leave the scene at 640 units, so positions in a script mean the
    // same at any --size. Using at(0) throws if no snapshot came, which fails the test instead of
    // reading past the end.
    EXPECT_EQ(run.snapshots.at(0)["tree"]["w"], 640.0);
}

TEST(ScenarioDriver, AnUnreadableLineStopsWithItsNumber) {
    // Line numbers count from 1. The advance row fails on its sum, not on its number: 1767225600
    // plus 1e9 is about 2767225600, past the largest allowed clock of 2147483647. The 0x10 row
    // keeps hexadecimal out, though C's own number parsing would take it.
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\njump 3\ndump\n", "script:2: unknown command 'jump'"},
        {"frames x\n", "script:1: 'x' is not a number"},
        {"tap 1\n", "script:1: tap needs 2 numbers"},
        {"path 1 2 3\n", "script:1: path needs pairs of numbers X Y"},
        {"frames 1\nadvance 1e9\n", "script:2: advance would move the clock past 2147483647"},
        {"seconds 0x10\n", "script:1: '0x10' is not a number"},
        // Lines that would run for hours or overflow are refused before anything runs.
        {"path 0 0 1e9 0\n", "script:1: coordinates lie within ±100000"},
        {"seconds 1e7\n", "script:1: seconds needs seconds from 0 to 3600"},
        {"frames 1e7\n", "script:1: frames needs a whole number from 0 to 1000000"},
    };
    for (const auto& [script, message] : cases) {
        TestEnv env;
        auto run = runScenarioScript(script, env.dataDir());
        EXPECT_EQ(run.status, 2) << script;
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        // In the rows with a good first line that line may run, but it writes no snapshot, and the
        // dump after a bad line is not reached.
        EXPECT_TRUE(run.snapshots.empty()) << "nothing runs past the bad line";
    }
    // Read from the file, not only typed into a test: a NUL byte, and a line that would
    // never end (a device read as a script) cut off before it fills memory.
    const struct {
        // This is a std::string and not a C string because one script holds a NUL byte, at which a
        // C string would end.
        std::string script;
        const char* message;
        size_t snapshots;  // from the lines before it
    } read_cases[] = {
        {std::string("frames 1\0 9\ndump\n", 14), "script:1: NUL byte in the line", 0},
        {"dump\nframes 1" + std::string(size_t(1) << 24, ' ') + "\ndump\n", "script:2: line longer than 16777216 bytes",
         1},
    };
    for (const auto& [script, message, snapshots] : read_cases) {
        TestEnv env;
        auto run = runScenarioScript(script, env.dataDir());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        EXPECT_EQ(run.snapshots.size(), snapshots);
    }
}

TEST(ScenarioDriver, AdvanceMovesTheClockWithoutFrames) {
    TestEnv env;
    auto run = runScenarioScript("advance 600\ndump\nseconds 0.5\ndump\n", env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 2u);
    EXPECT_EQ(run.snapshots[0]["frame"], 0);
    // 1767225600 + 600 = 1767226200, while the frame count stays at 0. The half second after it
    // then runs 30 frames at 60 a second.
    EXPECT_NEAR(run.snapshots[0]["clock"].get<double>(), 1767226200.0, 0.01);
    EXPECT_EQ(run.snapshots[1]["frame"], 30);
}

// How many frames each command runs, read from the frame counter between dumps. The
// frame loop is stopped first, so even a long run of frames only moves the clock.
TEST(ScenarioDriver, EachCommandRunsItsFrames) {
    // Seconds become frames at 60 a second, rounded up: 0.05 gives 3, and 0.001, only 0.06 of a
    // frame, still gives 1. A tap takes two frames, whereas down, move and up on their own take
    // none. A path takes one frame for each started 8 units of a segment and one more for the
    // release: 16 units are 2, 4 units are 1, and with the release that makes 4.
    const std::pair<const char*, int> commands[] = {
        {"seconds 0.05", 3},     {"seconds 0.001", 1},      {"seconds 0", 0},       {"seconds 2.5e1", 1500},
        {"seconds 3600", 216000}, {"seconds 1.1", 66},      // 60 × S is whole here: no frame more
        {"tap 5 5", 2},          {"down 1 1", 0},           {"move 2 2", 0},        {"up 2 2", 0},
        {"path 0 0 16 0 16 4", 4},                          // 2 steps, 1 step, then up
        {"path 0 0 8.0005 0", 3},                           // just over 8 units: two steps
        {"advance 60", 0},       {"pay-fail", 0},           {"add-coins", 0},       {"screen-pic", 0},
        {"resume", 1},           {"pause", 1},
    };
    // The pause runs one frame of its own, so the first dump, the base for all the differences,
    // reads 1 and not 0.
    std::string script = "pause\ndump\n";
    for (const auto& [command, frames] : commands) script += std::string(command) + "\ndump\n";
    TestEnv env;
    auto run = runScenarioScript(script, env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    // There is one dump before the commands and one after each, so snapshots i and i + 1 enclose
    // command i. The loop below indexes on that count, hence the ASSERT.
    ASSERT_EQ(run.snapshots.size(), std::size(commands) + 1);
    EXPECT_EQ(run.snapshots[0]["frame"], 1);
    for (size_t i = 0; i < std::size(commands); ++i) {
        long before = run.snapshots[i]["frame"], after = run.snapshots[i + 1]["frame"];
        EXPECT_EQ(after - before, commands[i].second) << commands[i].first;
    }
}

TEST(ScenarioDriver, WhenTheGameEndsTheLastSnapshotSaysSoAndNothingMoreIsRead) {
    TestEnv env;
    // Back on the first screen the player meets ends the application.
    auto run = runScenarioScript("seconds 2\nback\njump\ndump\n", env.dataDir());
    EXPECT_EQ(run.status, 0) << run.errors;
    // "jump" is not a command, so reading that line would have reported script:3. No such message
    // shows that reading stopped at the end of the game.
    EXPECT_EQ(run.errors.find("script:"), std::string::npos) << run.errors;
    // The dump in the script is never reached; this one snapshot is written by the ending itself.
    ASSERT_EQ(run.snapshots.size(), 1u);
    EXPECT_EQ(run.snapshots[0]["ended"], true);
    // 2 seconds are 120 frames, and the back key adds one.
    EXPECT_EQ(run.snapshots[0]["frame"], 121);
}


TEST(ScenarioDriver, AProgramCanDriveItOverAPipeOneCommandAtATime) {
    TestEnv env;
    DriverProcess driver(env.dataDir());
    ASSERT_TRUE(driver.send("frames 3\ndump\n"));
    // With exceptions turned off, an empty or broken line gives a discarded value, which the next
    // check reports as a plain failure.
    auto first = nlohmann::json::parse(driver.readLine(), nullptr, false);
    ASSERT_FALSE(first.is_discarded()) << "the first snapshot comes while the pipe stays open";
    EXPECT_EQ(first["frame"], 3);

    // The next move depends on what came back.
    long frame = first["frame"];
    ASSERT_TRUE(driver.send("frames " + std::to_string(frame * 2) + "\ndump\n"));
    auto second = nlohmann::json::parse(driver.readLine(), nullptr, false);
    ASSERT_FALSE(second.is_discarded());
    // 3 frames so far and 3 * 2 more make 9: the counter runs on between commands in the same
    // process.
    EXPECT_EQ(second["frame"], 9);

    ASSERT_TRUE(driver.send("quit\n"));
    EXPECT_EQ(driver.finish(), 0);
}

TEST(ScenarioDriver, ACommandLineItCannotRunStopsWithOneLineBeforeTheGameStarts) {
    const std::string size_range = "--size takes WxH with each side from 1 to 8192, for example 640x960";
    const std::string now_range = "--now takes seconds since the epoch, from 0 to 2147483647";
    // HEADLESS stands for a good headless run; DATA for the test's own folder.
    const std::pair<std::string, std::string> cases[] = {
        {"HEADLESS --now inf", now_range},
        {"HEADLESS --now 1e300", now_range},
        {"HEADLESS --now -5", now_range},
        {"HEADLESS --now 2147483648", now_range},
        {"HEADLESS --size 0x0", size_range},
        {"HEADLESS --size 8193x100", size_range},
        {"HEADLESS --size 640", size_range},
        {"HEADLESS --size 640x960x2", size_range},
        {"HEADLESS --frames 3", "unknown option --frames (tumblefold --help lists them)"},
        {"HEADLESS --assets DATA/missing", "--assets DATA/missing is not a folder"},
        {"HEADLESS --script DATA", "--script DATA is a folder, not a scenario"},
        {"HEADLESS --script DATA/none.txt", "--script DATA/none.txt cannot be read"},
        {"HEADLESS --script", "--script needs a value"},
        {"--data-dir DATA --script DATA/scenario.txt", "--script needs --headless"},
        {"--data-dir DATA --now 5", "--now needs --headless"},
        {"HEADLESS --gles", "--gles needs a window: headless runs draw in software"},
        {"--headless --data-dir DATA", "--headless needs --script FILE"},
    };
    for (auto [arguments, message] : cases) {
        TestEnv env;
        // A good scenario is in place for each row, so the only thing that can go wrong is the
        // argument under test.
        std::ofstream(env.dataDir() + "/scenario.txt") << "dump\n";
        auto expand = [&](std::string text) {
            const std::string headless = "--headless --assets " + TestEnv::assetsDir() +
                                         " --data-dir DATA --script DATA/scenario.txt";
            // HEADLESS has to be replaced first, because its text brings in new DATA words for the
            // second pass. Each search starts again from the front, so a replacement must not
            // contain the word it replaces, or the loop would not end.
            for (auto [from, to] : {std::pair<std::string, std::string>{"HEADLESS", headless}, {"DATA", env.dataDir()}})
                for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
            return text;
        };
        auto run = testing_support::runDesktopHost(expand(arguments), env.dataDir());
        EXPECT_EQ(run.status, 2) << arguments;
        // The scenario holds a dump, so empty output shows that the script was not started.
        EXPECT_EQ(run.output, "") << arguments;
        // This compares the whole text, which also rules out a second line. The message goes
        // through expand as well, since it can name the data folder.
        EXPECT_EQ(run.errors, "tumblefold: " + expand(message) + "\n") << arguments;
    }
    TestEnv env;
    // The largest values the ranges allow, together with the smallest side, 1, have to be
    // accepted. No frame runs, so the clock can be compared exactly.
    auto run = runScenarioScript("dump\n", env.dataDir(), "--now 2147483647 --size 8192x1");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.snapshots.at(0)["clock"], 2147483647.0);
}

TEST(ScenarioDriver, HelpListsEveryOption) {
    TestEnv env;
    auto run = testing_support::runDesktopHost("--help", env.dataDir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    for (const char* option : {"--headless", "--script FILE", "--assets DIR", "--data-dir DIR", "--now EPOCH",
                               "--size WxH", "--help"})
        EXPECT_NE(run.output.find(std::string("\n  ") + option), std::string::npos) << option << " in\n" << run.output;
}
