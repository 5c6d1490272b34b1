// Every way out of every screen, walked from a fresh start through the scenario driver
// by taps and keys as a player would: where each leads, or that the app ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_taps.h"
#include "scenario_runner.h"
#include "test_env.h"

using namespace testing_support;

namespace {

const std::string kToWorldMap = std::string(kLaunchToTitle) + kTitleToWorldMap;
const std::string kToChapterMap = kToWorldMap + kWorldMapToChapter1;
// The tutorial's three equal pieces lie side by side at the bottom of the box; the
// hand-over brings level 1 with its intro.
const std::string kToTutorial = kToChapterMap + kChapterMapToLevel1 + "seconds 2\n";
const std::string kToLevel = kToTutorial + "path 194 89 268 89 342 89\nseconds 2.5\n" + kIntroOk;

struct Row {
    const char* name;
    std::string script;
    std::vector<std::string> scenes;  // the stack afterwards; empty: the app has ended
    const char* javaCall = nullptr;   // a call the Java side must have seen
};

}  // namespace

TEST(SceneFlow, EveryWayOutOfEveryScreenLeadsWhereItShould) {
    const std::vector<std::string> title = {"SplashLayer", "MainPage"};
    const std::vector<std::string> worldMap = {"SplashLayer", "MainPage", "MainMap"};
    const std::vector<std::string> chapterMap = {"SplashLayer", "MainPage", "MapPage"};
    const Row rows[] = {
        {"title: exit asks the Java side", kLaunchToTitle + std::string("tap 320 320\nseconds 0.3\n"), title, "exitGame()"},
        {"title: back key ends", kLaunchToTitle + std::string("back\n"), {}},
        {"world map: back button", kToWorldMap + "tap 530 40\nseconds 0.5\n", title},
        {"world map: back key", kToWorldMap + "back\nseconds 0.5\n", title},
        {"world map: locked chapter", kToWorldMap + "tap 320 580\nseconds 0.5\n", worldMap},
        {"chapter map: back button", kToChapterMap + "tap 530 40\nseconds 0.5\n", worldMap},
        {"chapter map: back key", kToChapterMap + "back\nseconds 0.5\n", worldMap},
        {"chapter map: locked level", kToChapterMap + "tap 242 760\nseconds 0.5\n", chapterMap},
        {"shop over the world map: back button", kToWorldMap + kWorldMapToShop + "tap 530 40\nseconds 0.5\n", worldMap},
        {"shop over the chapter map: back key", kToChapterMap + kWorldMapToShop + "back\nseconds 0.5\n", chapterMap},
        {"tutorial: back key ends", kToTutorial + "back\n", {}},
        {"level: back key ends", kToLevel + "seconds 1\nback\n", {}},
        {"pause: home", kToLevel + "seconds 1\ntap 150 920\nseconds 0.3\ntap 220 360\nseconds 0.5\n",
         title},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestEnv env;
        auto run = runScenarioScript(row.script + "dump\n", env.dataDir());
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_FALSE(run.snapshots.empty());
        const nlohmann::json& last = run.snapshots.back();
        EXPECT_EQ(last["ended"], row.scenes.empty());
        if (!row.scenes.empty()) {
            EXPECT_EQ(last["scenes"].get<std::vector<std::string>>(), row.scenes);
        }
        if (row.javaCall) {
            std::vector<std::string> calls;
            for (const auto& snapshot : run.snapshots)
                for (const auto& call : snapshot["java"]) calls.push_back(call);
            EXPECT_NE(std::find(calls.begin(), calls.end(), row.javaCall), calls.end());
        }
    }
}
