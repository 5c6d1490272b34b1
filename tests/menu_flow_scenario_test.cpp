// The screens around the levels, walked from outside through the scenario driver by
// taps where a player would put a finger.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "menu_taps.h"
#include "scenario_runner.h"
#include "screens_test_support.h"
#include "test_env.h"

using nlohmann::json;
using namespace testing_support;

namespace {

// Every node of a snapshot's tree that matches.
void collect(const json& node, const std::function<bool(const json&)>& match, std::vector<json>& out) {
    // A node is tested before its children, so matches come out in pre-order, and a match does not
    // stop the descent: a matching node inside another is reported too. Results are appended, so
    // out must start empty if the caller wants this tree's matches alone.
    if (match(node)) out.push_back(node);
    if (node.contains("children"))
        for (const json& child : node["children"]) collect(child, match, out);
}
// The returned nodes are deep copies, each with its own subtree, so they stay usable after the
// snapshot is gone. The snapshot must have a "tree" key, because the lookup on a const json has no
// fallback.
std::vector<json> nodesOf(const json& snapshot, const std::function<bool(const json&)>& match) {
    std::vector<json> out;
    collect(snapshot["tree"], match, out);
    return out;
}
// Searches the whole tree for an exact class name. Visibility is not looked at, so a hidden node
// counts as present.
bool hasClass(const json& snapshot, const std::string& cls) {
    return !nodesOf(snapshot, [&](const json& n) { return n.value("class", "") == cls; }).empty();
}
// Pieces lying in the box: the preview row above the lid and the intro's goal icons use
// the same pictures.
int piecesInBox(const json& node) {
    // Returning here cuts off the whole intro subtree, which keeps its goal icons out of the
    // count.
    if (node.value("class", "") == "NeedScore") return 0;
    const std::string image = node.value("image", "");
    // The rfind from position 0 is a prefix test, so any picture whose name begins this way counts
    // as a piece. A node without y gets 1e9 and fails the height limit, and one without "visible"
    // counts as hidden. The bool turns into 0 or 1 to start the sum for this subtree.
    int pieces = node.value("visible", false) && image.rfind("gamerole/animal_0", 0) == 0 && node.value("y", 1e9) < 680;
    if (node.contains("children"))
        for (const json& child : node["children"]) pieces += piecesInBox(child);
    return pieces;
}
std::vector<std::string> scenes(const json& snapshot) { return snapshot["scenes"].get<std::vector<std::string>>(); }

// Writes straight into the store file between two scenario runs. The store table must already be
// there, so a run that creates it has to come first. An ASSERT in here leaves this helper but not
// the calling test.
void storeEnergy(const std::string& dataDir, int units) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir + "/store.db").c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO store VALUES ('TotalEnergyNum', 'int', " + std::to_string(units) +
                            "); INSERT OR REPLACE INTO store VALUES ('EnergyBeginTimeName', 'int', 1767225600);";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

// Each "dump" yields one snapshot, in script order: 0 is the title, 1 the world map, 2 the chapter
// map, 3 the level behind its intro, 4 the level three seconds after the intro's OK. Inserting a
// dump shifts all the later indexes.
TEST(MenuFlow, TapsOnTheTitleAndBothMapsLeadToARunningLevel) {
    TestEnv env;
    seedProgress(env, {2});  // the second level is open
    const std::string script = std::string(kLaunchToTitle) + "dump\n" + kTitleToWorldMap + "dump\n" +
                               kWorldMapToChapter1 + "dump\n" + kChapterMapToLevel2 + "dump\n" + kIntroOk +
                               "seconds 3\ndump\n";
    auto run = runScenarioScript(script, env.dataDir());
    // The script's error output is attached to the failure. This check and the one on the snapshot
    // count must stop the test, since the lines below index the snapshots.
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 5u);
    using Stack = std::vector<std::string>;
    EXPECT_EQ(scenes(run.snapshots[0]), (Stack{"SplashLayer", "MainPage"}));
    EXPECT_EQ(run.snapshots[0]["store"]["kProBombNumKey"], 5) << "the first-start gift";
    EXPECT_EQ(run.snapshots[0]["audio"]["background"], "music/bg.mp3");
    EXPECT_EQ(scenes(run.snapshots[1]), (Stack{"SplashLayer", "MainPage", "MainMap"}));
    // The chapter map takes the world map's place in the stack, and the level then takes the
    // chapter map's, so the depth stays at three.
    EXPECT_EQ(scenes(run.snapshots[2]), (Stack{"SplashLayer", "MainPage", "MapPage"}));
    EXPECT_EQ(scenes(run.snapshots[3]), (Stack{"SplashLayer", "MainPage", "GamePage"}));
    EXPECT_TRUE(hasClass(run.snapshots[3], "NeedScore")) << "the level waits for its intro";
    EXPECT_EQ(piecesInBox(run.snapshots[3]["tree"]), 0);
    EXPECT_EQ(run.snapshots[3]["store"]["TotalEnergyNum"], 6) << "entering the level spent a unit";
    EXPECT_FALSE(hasClass(run.snapshots[4], "NeedScore"));
    EXPECT_GT(piecesInBox(run.snapshots[4]["tree"]), 0) << "the level runs: batches have fallen";
    // A missing picture does not have to end the run with a bad status, so the error text is
    // searched as well.
    EXPECT_EQ(run.errors.find("missing asset"), std::string::npos) << run.errors;
}

// The four snapshots are the shop, the shop with the payment dialog, the shop after paying, and
// the map after going back. The half second before the second dump lets the dialog arrive, so that
// the tap at 435 284 finds its button.
TEST(MenuFlow, APropBoughtInTheShopIsPaidForAndShownOnTheMap) {
    TestEnv env;
    // Bomb 900 coins: the dialog slides in, its sure button sits right of centre.
    const std::string script = std::string(kLaunchToTitle) + kTitleToWorldMap + "add-coins\n" + kWorldMapToShop +
                               "dump\ntap 500 648\nseconds 0.5\ndump\ntap 435 284\nframes 2\ndump\nback\nframes 1\ndump\n";
    auto run = runScenarioScript(script, env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 4u);
    EXPECT_EQ(scenes(run.snapshots[0]).back(), "CShopLayer");
    EXPECT_TRUE(hasClass(run.snapshots[1], "PayTipLayer"));
    const json& bought = run.snapshots[2];
    EXPECT_FALSE(hasClass(bought, "PayTipLayer"));
    // With the bomb at 900 coins, 1100 left means 2000 were held before the purchase. The bomb
    // count goes from the gift of 5 to 6.
    EXPECT_EQ(bought["store"]["kCoinName"], 1100);
    EXPECT_EQ(bought["store"]["kProBombNumKey"], 6);
    // The stored balance and the one drawn on screen are checked separately, since a label could
    // keep its old text after the store has changed.
    EXPECT_FALSE(nodesOf(bought, [](const json& n) { return n.value("text", "") == "1100"; }).empty());
    const json& back = run.snapshots[3];
    EXPECT_EQ(scenes(back).back(), "MainMap");
    EXPECT_FALSE(nodesOf(back, [](const json& n) { return n.value("text", "") == "1100"; }).empty());
}

// Two runs share one data directory: the first creates the store, the energy is then set to zero
// in it, and the second run starts from that file.
TEST(MenuFlow, WithoutEnergyTheChapterMapSaysSoAndStays) {
    TestEnv env;
    auto first = runScenarioScript("frames 1\n", env.dataDir());  // makes the store
    ASSERT_EQ(first.status, 0) << first.errors;
    storeEnergy(env.dataDir(), 0);
    const std::string script = std::string(kLaunchToTitle) + kTitleToWorldMap + kWorldMapToChapter1 +
                               kChapterMapToLevel1 + "dump\ntap 320 230\nframes 2\ndump\n";
    auto run = runScenarioScript(script, env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 2u);
    EXPECT_EQ(scenes(run.snapshots[0]).back(), "MapPage");
    auto dialogs = nodesOf(run.snapshots[0], [](const json& n) { return n.value("class", "") == "MessageDialog"; });
    ASSERT_EQ(dialogs.size(), 1u);
    std::vector<json> texts;
    // The search starts at the dialog's own node, so texts of the map behind it are left out.
    // Labels with an empty text are skipped, which leaves the message as the single hit.
    collect(dialogs[0], [](const json& n) { return n.contains("text") && !n["text"].get<std::string>().empty(); }, texts);
    EXPECT_EQ(texts.size(), 1u) << "the no-energy message";
    EXPECT_EQ(run.snapshots[0]["store"]["TotalEnergyNum"], 0);
    EXPECT_FALSE(hasClass(run.snapshots[1], "MessageDialog")) << "OK closes it";
    EXPECT_EQ(scenes(run.snapshots[1]).back(), "MapPage");
}

// On a fresh store the tap at 242 760, the place of level 2, must leave the chapter map showing.
// Level 1 then opens the tutorial, the path joins its three pieces from x 194 to 342 in steps of
// 74, and the tutorial gives way to the real level.
TEST(MenuFlow, AFreshStartReachesTheTutorialOnlyThroughTapsAndItHandsOverToLevel1) {
    TestEnv env;
    // The tutorial's three equal pieces lie side by side at the bottom of the box.
    const std::string script = std::string(kLaunchToTitle) + kTitleToWorldMap + kWorldMapToChapter1 +
                               "tap 242 760\nseconds 0.5\ndump\n" + kChapterMapToLevel1 + "seconds 2\ndump\n" +
                               "path 194 89 268 89 342 89\nseconds 2.5\ndump\n" + kIntroOk + "seconds 6\ndump\n";
    auto run = runScenarioScript(script, env.dataDir());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.snapshots.size(), 4u);
    EXPECT_EQ(scenes(run.snapshots[0]).back(), "MapPage") << "level 2 is still locked";
    const json& tutorial = run.snapshots[1];
    EXPECT_EQ(scenes(tutorial), (std::vector<std::string>{"SplashLayer", "MainPage", "GuidePage"}));
    EXPECT_GT(piecesInBox(tutorial["tree"]), 0) << "its batch has fallen";
    EXPECT_FALSE(tutorial["store"].contains("TotalEnergyNum")) << "the tutorial costs no energy";

    const json& handedOver = run.snapshots[2];
    EXPECT_EQ(scenes(handedOver).back(), "GamePage");
    EXPECT_TRUE(hasClass(handedOver, "NeedScore")) << "level 1 starts from its intro";
    // The default of -100 makes an absent key fail the comparison with a readable value. The key
    // was still absent during the tutorial.
    EXPECT_EQ(handedOver["store"].value("TotalEnergyNum", -100), 6) << "the real level spends a unit";
    const json& running = run.snapshots[3];
    EXPECT_FALSE(hasClass(running, "NeedScore"));
    // The clock has no name in the tree, so it is recognised by its class and exact position. If
    // the layout moves it, or two labels match, the result is -1.
    auto clockOf = [](const json& snapshot) {
        const auto clock = nodesOf(snapshot, [](const json& n) {
            return n.value("class", "") == "engine::Label" && n.value("x", 0.f) == 560 && n.value("y", 0.f) == 915;
        });
        return clock.size() == 1u ? std::stoi(clock[0]["text"].get<std::string>()) : -1;
    };
    // The intro shows the level's whole time; six seconds after its OK the clock is lower.
    ASSERT_GT(clockOf(handedOver), 0);
    EXPECT_LT(clockOf(running), clockOf(handedOver)) << "the clock runs";
    // A clock that was not found would read -1 and still pass the "lower than before" check above,
    // so the running value has to be positive too.
    EXPECT_GT(clockOf(running), 0);
    EXPECT_GT(piecesInBox(running["tree"]), 6) << "batches fall";
}
