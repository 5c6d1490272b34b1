// A level played from outside: let the first batches settle, read the board from the
// scene tree, drag across three equal touching pieces and watch the score label.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <regex>
#include <sstream>

#include "GameConfig.h"
#include "Util/stringutil.h"
#include "engine/engine.h"
#include "game_page_probe.h"
#include "harness.h"
#include "menu_taps.h"
#include "scenario_runner.h"
#include "screens_test_support.h"

namespace {

struct SeenPiece {
    int kind;
    float x, y;
};

const float kPieceRadius = 37.121f;
// The intro's OK button: 295 below the centre of the screen.
const engine::Vec2 kIntroOk(320, 185);
const float kLidY = 680.f;

// A piece image inside the box: "gamerole/animal_0K.png" below the lid (the preview
// row above it uses the same pictures).
bool readPiece(const std::string& image, float x, float y, SeenPiece& piece) {
    static const std::regex pattern("gamerole/animal_0([1-6])\\.png");
    std::smatch m;
    if (!std::regex_match(image, m, pattern) || y >= kLidY) return false;
    piece = {std::stoi(m[1]), x, y};
    return true;
}

// Three pieces of one kind, each touching the next, such that a finger going from
// centre to centre crosses no other piece: the chain holds exactly those three.
std::optional<std::array<SeenPiece, 3>> chainableTriple(const std::vector<SeenPiece>& pieces) {
    auto touching = [](const SeenPiece& a, const SeenPiece& b) {
        return std::hypot(a.x - b.x, a.y - b.y) <= 2 * kPieceRadius + 2;
    };
    auto clearPath = [&](const SeenPiece& a, const SeenPiece& b, const std::array<const SeenPiece*, 3>& own) {
        for (int s = 0; s <= 100; ++s) {
            float t = float(s) / 100.f, x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
            for (const SeenPiece& other : pieces) {
                if (&other == own[0] || &other == own[1] || &other == own[2]) continue;
                // A margin for the pieces' small motion while the finger travels.
                if (std::hypot(other.x - x, other.y - y) < kPieceRadius + 4) return false;
            }
        }
        return true;
    };
    for (const SeenPiece& a : pieces)
        for (const SeenPiece& b : pieces) {
            if (&a == &b || a.kind != b.kind || !touching(a, b)) continue;
            for (const SeenPiece& c : pieces) {
                if (&c == &a || &c == &b || c.kind != a.kind || !touching(b, c)) continue;
                std::array<const SeenPiece*, 3> own = {&a, &b, &c};
                if (clearPath(a, b, own) && clearPath(b, c, own)) return std::array<SeenPiece, 3>{a, b, c};
            }
        }
    return std::nullopt;
}

bool isScoreText(const std::string& text) { return std::regex_match(text, std::regex("[0-9]+/[0-9]+")); }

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
    ASSERT_TRUE(triple) << "no three equal touching pieces on this board";

    engine::Label* score = static_cast<engine::Label*>(h.find([](engine::Node* n) {
        auto* label = dynamic_cast<engine::Label*>(n);
        return label && isScoreText(label->getString());
    }));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "0/170");
    h.drag({{(*triple)[0].x, (*triple)[0].y}, {(*triple)[1].x, (*triple)[1].y}, {(*triple)[2].x, (*triple)[2].y}});
    h.seconds(0.5);
    EXPECT_EQ(score->getString(), "30/170");
}

// The same through the desktop binary's scenario driver.
void collect(const nlohmann::json& node, std::vector<SeenPiece>& pieces, std::vector<std::string>& scores,
             bool& level_screen) {
    const std::string cls = node.value("class", "");
    if (cls.find("GamePage") != std::string::npos) level_screen = true;
    if (node.value("visible", true)) {
        SeenPiece piece;
        if (node.contains("image") &&
            readPiece(node["image"].get<std::string>(), node.value("x", 0.f), node.value("y", 0.f), piece))
            pieces.push_back(piece);
        if (node.contains("text") && isScoreText(node["text"].get<std::string>()))
            scores.push_back(node["text"].get<std::string>());
    }
    if (node.contains("children"))
        for (const auto& child : node["children"]) collect(child, pieces, scores, level_screen);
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
    ASSERT_TRUE(triple) << "no three equal touching pieces on this board";

    // The same walk from the same kind of store, then straight on to the same frame.
    testing_support::TestEnv replay_env;
    const long walk_frames = first.snapshots[0]["frame"].get<long>() - 15;
    std::ostringstream replay;
    replay << walkToLevel2(replay_env) << "frames " << board["frame"].get<long>() - walk_frames << "\ndump\npath";
    for (const SeenPiece& p : *triple) replay << ' ' << p.x << ' ' << p.y;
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
