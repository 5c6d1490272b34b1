// A level played from outside: let the first batches settle, read the board from the
// scene tree, drag across three equal touching pieces and watch the score label.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <regex>
#include <sstream>

#include "GameConfig.h"
#include "LevelConfig.h"
#include "Util/stringutil.h"
#include "engine/engine.h"
#include "game_page_board_reading.h"
#include "game_page_probe.h"
#include "harness.h"
#include "menu_taps.h"
#include "scenario_runner.h"
#include "screens_test_support.h"

namespace {

using namespace board_reading;

// The intro's OK button: 295 below the centre of the screen.
const engine::Vec2 kIntroOk(320, 185);

std::vector<SeenPiece> chainableTriple(const std::vector<SeenPiece>& pieces) { return plannedChain(pieces, {}, 3); }

TEST(LevelPlay, DraggingAcrossThreeEqualPiecesScoresInProcess) {
    Chapter chapter;
    testing_support::Harness h;
    chapter.set_level(1);
    h.start(GamePage::scene(&chapter));
    h.seconds(0.5);  // the intro has slid in and its button is live
    h.tap(kIntroOk.x, kIntroOk.y);
    h.seconds(0.35 + 12.5);

    std::vector<SeenPiece> pieces;
    for (engine::Sprite* sprite : h.findAllOf<engine::Sprite>()) {
        SeenPiece piece;
        if (sprite->isVisible() && readPiece(sprite->imageName(), sprite->getPosition().x, sprite->getPosition().y, piece))
            pieces.push_back(piece);
    }
    ASSERT_EQ(pieces.size(), 24u) << "four batches by 9.6 s";
    auto triple = chainableTriple(pieces);
    ASSERT_FALSE(triple.empty()) << "no three equal touching pieces on this board";

    engine::Label* score = static_cast<engine::Label*>(h.find([](engine::Node* n) {
        auto* label = dynamic_cast<engine::Label*>(n);
        return label && isScoreText(label->getString());
    }));
    ASSERT_NE(score, nullptr);
    const std::string target = std::to_string(LevelConfig::GetLevelInfo(0, 1).target_score);
    EXPECT_EQ(score->getString(), "0/" + target);
    h.drag({{triple[0].x, triple[0].y}, {triple[1].x, triple[1].y}, {triple[2].x, triple[2].y}});
    h.seconds(0.5);
    EXPECT_EQ(score->getString(), "30/" + target);
}

// The walk from the launch to level 2 of chapter 1 with its intro dismissed, on a
// store where level 1 has been won.
std::string walkToLevel2(testing_support::TestEnv& env) {
    testing_support::seedProgress(env, {1});
    namespace taps = testing_support;
    return std::string(taps::kLaunchToTitle) + taps::kTitleToWorldMap + taps::kWorldMapToChapter1 +
           taps::kChapterMapToLevel2 + taps::kIntroOk;
}

TEST(LevelPlay, DraggingAcrossThreeEqualPiecesScoresThroughTheScenarioDriver) {
    testing_support::TestEnv env;
    const std::string walk = walkToLevel2(env);
    // A look every quarter second from the intro's OK on; 12.75 s later the level's
    // first four batches have come to rest.
    std::string looks;
    for (int i = 0; i < 64; ++i) looks += "seconds 0.25\ndump\n";
    auto first = testing_support::runScenarioScript(walk + looks, env.dataDir());
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(first.snapshots.size(), 64u);
    std::vector<SeenPiece> pieces;
    std::vector<std::string> scores;
    bool level_screen = false;
    collect(first.snapshots[0]["tree"], pieces, scores, level_screen);
    ASSERT_TRUE(level_screen) << "the taps lead to the level screen";
    const nlohmann::json& board = first.snapshots[50];
    pieces.clear();
    scores.clear();
    collect(board["tree"], pieces, scores, level_screen);
    ASSERT_EQ(pieces.size(), 24u) << "four batches";
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].substr(0, 2), "0/");
    auto triple = chainableTriple(pieces);
    ASSERT_FALSE(triple.empty()) << "no three equal touching pieces on this board";

    // The same walk from the same kind of store, then straight on to the same frame.
    testing_support::TestEnv replay_env;
    const long walk_frames = first.snapshots[0]["frame"].get<long>() - 15;
    std::ostringstream replay;
    replay << walkToLevel2(replay_env) << "frames " << board["frame"].get<long>() - walk_frames << "\ndump\npath";
    for (const SeenPiece& p : triple) replay << ' ' << p.x << ' ' << p.y;
    replay << "\nseconds 0.5\ndump\n";
    auto second = testing_support::runScenarioScript(replay.str(), replay_env.dataDir());
    ASSERT_EQ(second.status, 0) << second.errors;
    ASSERT_EQ(second.snapshots.size(), 2u);
    EXPECT_EQ(first.errors.find("missing asset"), std::string::npos) << first.errors;
    EXPECT_EQ(second.errors.find("missing asset"), std::string::npos) << second.errors;
    EXPECT_EQ(second.snapshots[0]["tree"], board["tree"]) << "the replay reaches the same board";
    pieces.clear();
    scores.clear();
    collect(second.snapshots[1]["tree"], pieces, scores, level_screen);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].substr(0, 3), "30/");
    EXPECT_EQ(pieces.size(), 21u);
}

}  // namespace
