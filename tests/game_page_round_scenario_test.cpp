// Whole levels played from outside through the scenario driver, looking at the board
// before each move: won by dragging chains, lost when the clock runs out and retried,
// paused and continued.
#include <gtest/gtest.h>

#include "Rules/Props.h"
#include "driver_process.h"
#include "game_page_board_reading.h"
#include "menu_taps.h"
#include "screens_test_support.h"
#include "test_env.h"

namespace {

using namespace board_reading;
using nlohmann::json;
using Layout = rules::LevelLayout;

const int kDeer = 2;  // the one goal of chapter 1's second level
const std::string kTapBomb = "tap " + std::to_string(Layout::kPropButtonX[rules::kBombProp]) + " " +
                             std::to_string(Layout::kPropBarY) + "\n";

struct Board {
    std::vector<SeenPiece> pieces;
    std::string score;
    std::string clock;  // the label right of the clock picture, top right
    std::string goal;   // the first goal's counter
    int bombs = 0;
};

void findLabels(const json& node, Board& board) {
    if (node.contains("text") && node.value("class", "") == "engine::Label") {
        const float x = node.value("x", 0.f), y = node.value("y", 0.f);
        auto at = [&](rules::Place place) { return x == place.x && y == place.y; };
        if (at(Layout::kClockLabel)) board.clock = node["text"];
        if (at(Layout::goalCount(0))) board.goal = node["text"];
        if (at(Layout::propCount(rules::kBombProp))) board.bombs = std::stoi(node["text"].get<std::string>());
    }
    if (node.contains("children"))
        for (const json& child : node["children"]) findLabels(child, board);
}

Board read(const json& snapshot) {
    Board board;
    std::vector<std::string> scores;
    bool level_screen = false;
    collect(snapshot["tree"], board.pieces, scores, level_screen);
    if (!scores.empty()) board.score = scores.front();
    findLabels(snapshot["tree"], board);
    return board;
}

int energyOf(const json& snapshot) { return snapshot["store"].value("TotalEnergyNum", -100); }

class LevelRoundScenario : public ::testing::Test {
protected:
    testing_support::TestEnv env_;
    std::unique_ptr<testing_support::DriverProcess> process_;
    size_t crowded_ = 34;  // pieces at which a bomb goes off

    // Through the title, the world map and the chapter map to level 2 of chapter 1,
    // its intro dismissed; the snapshot then.
    json walkToLevel2() {
        testing_support::seedProgress(env_, {1});
        process_ = std::make_unique<testing_support::DriverProcess>(env_.dataDir());
        namespace taps = testing_support;
        return run(std::string(taps::kLaunchToTitle) + taps::kTitleToWorldMap + taps::kWorldMapToChapter1 +
                            taps::kChapterMapToLevel2 + taps::kIntroOk);
    }
    // Plays as a player would until a result overlay shows or the game time runs out:
    // a bomb when the box gets crowded, else the chain the chooser picks; the last snapshot.
    json playUntilResult(const std::function<std::vector<SeenPiece>(const Board&)>& choose, double seconds) {
        json snapshot = run("");
        for (double played = 0; played < seconds && !hasResult(snapshot);) {
            const Board board = read(snapshot);
            if (board.pieces.size() >= crowded_ && board.bombs > 0) {
                snapshot = run(kTapBomb + "seconds 0.3\n");
                played += 0.35;
                continue;
            }
            const std::vector<SeenPiece> chain = choose(board);
            snapshot = run(chain.empty() ? "seconds 0.5\n" : pathThrough(chain) + "seconds 0.3\n");
            played += chain.empty() ? 0.5 : 0.3 + 0.1 * double(chain.size());
        }
        return snapshot;
    }
    // Runs the commands, then a dump; the snapshot.
    json run(const std::string& commands) {
        if (!process_->send(commands + "dump\n")) return nullptr;
        return json::parse(process_->readLine(), nullptr, false);
    }
    static bool hasResult(const json& snapshot) {
        return hasClass(snapshot["tree"], "WinLayer") || hasClass(snapshot["tree"], "LoseLayer");
    }
};

TEST_F(LevelRoundScenario, ALevelWonByDraggingChainsRecordsItsStarsAndGivesTheEnergyBack) {
    json start = walkToLevel2();
    ASSERT_TRUE(start.is_object());
    ASSERT_TRUE(hasClass(start["tree"], "GamePage"));
    EXPECT_EQ(energyOf(start), 6) << "entering the level spent a unit";
    // Deer while the goal wants them, else the longest chain of any kind.
    json end = playUntilResult(
        [](const Board& board) {
            std::vector<levelbot::GoalLeft> goals;
            if (board.goal != "OK") goals.push_back({kDeer, std::atoi(board.goal.c_str())});
            return plannedChain(board.pieces, goals, 5);
        },
        70);
    ASSERT_TRUE(hasClass(end["tree"], "WinLayer")) << "score " << read(end).score << ", goal " << read(end).goal << ", clock " << read(end).clock << ", pieces " << read(end).pieces.size();
    EXPECT_EQ(energyOf(end), 7) << "the win gave the unit back";
    // Level 1 won with 1 star by the seed, level 2 now rated and level 3 open.
    const std::string progress = end["store"].value("kChapter_0", "");
    ASSERT_EQ(progress.substr(0, 4), "1_2_") << progress;
    const long long packed = std::stoll(progress.substr(4));
    EXPECT_EQ(packed & 3, 1);
    EXPECT_GE((packed >> 2) & 3, 1) << "stars for the second level";
    json later = run("seconds 3\n");
    EXPECT_TRUE(hasClass(later["tree"], "WinLayer"));
    EXPECT_EQ(energyOf(later), 7) << "rewarded once";
}

TEST_F(LevelRoundScenario, ALevelWhoseClockRunsOutIsLostAndItsRetrySpendsOneMoreUnit) {
    json start = walkToLevel2();
    ASSERT_TRUE(start.is_object());
    EXPECT_EQ(energyOf(start), 6);
    // Only bombs: they keep the box from filling and count the goal, but score nothing.
    crowded_ = 24;
    json end = playUntilResult([](const Board&) { return std::vector<SeenPiece>{}; }, 120);
    ASSERT_TRUE(hasClass(end["tree"], "LoseLayer"));
    const Board board = read(end);
    EXPECT_EQ(board.clock, "1") << "lost on the tick at which the clock reached 0";
    EXPECT_LE(board.pieces.size(), 44u);
    EXPECT_EQ(board.score.substr(0, 2), "0/");
    EXPECT_EQ(energyOf(end), 6) << "a loss gives nothing back";
    EXPECT_EQ(end["store"].value("kChapter_0", "").substr(0, 4), "1_1_") << "nothing recorded";

    // The lost overlay waits 2.2 s and slides in; its retry button is right of centre.
    json retry = run("seconds 3\ntap 420 250\nseconds 0.5\n");
    EXPECT_FALSE(hasClass(retry["tree"], "LoseLayer"));
    EXPECT_TRUE(hasClass(retry["tree"], "NeedScore")) << "the same level again, from its intro";
    EXPECT_EQ(retry["scenes"].back(), "GamePage");
    EXPECT_EQ(energyOf(retry), 5) << "the retry spent one more unit";
}

TEST_F(LevelRoundScenario, PauseHoldsTheClockUntilContinue) {
    ASSERT_TRUE(walkToLevel2().is_object());
    const std::string before = read(run("seconds 2\n")).clock;
    json paused = run("tap 150 920\nseconds 3\n");
    EXPECT_TRUE(hasClass(paused["tree"], "PauseLayer"));
    EXPECT_EQ(read(paused).clock, before) << "the clock stands while paused";
    json resumed = run("tap 420 360\nseconds 0.5\n");
    EXPECT_FALSE(hasClass(resumed["tree"], "PauseLayer"));
    json later = run("seconds 2\n");
    EXPECT_EQ(std::stoi(read(later).clock), std::stoi(before) - 2) << "and runs again after continue";
}

}  // namespace
