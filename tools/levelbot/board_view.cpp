/*
 * Turns the level screen's node tree into a plain BoardView and gives the points where its buttons
 * can be pressed. readBoard goes once through the page's direct children and sorts them by type:
 * sprites become pieces or link marks, labels become numbers, and overlays set the outcome or the
 * tip flag. Labels are told apart only by where they stand, so the positions here must agree with
 * the layout the screen uses. Nothing is kept between calls; each reading starts from a fresh
 * view.
 */
#include "board_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GamePage.h"
#include "LoseLayer.h"
#include "PauseLayer.h"
#include "Rules/LevelLayout.h"
#include "Util/ModalDialog.h"
#include "WinLayer.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

namespace levelbot {

namespace {

// The box's inside and the places of the screen's labels, read from where the level
// screen lays them out on the 640 × 960 design screen.
using Layout = rules::LevelLayout;
constexpr float kBoxLeft = Layout::kBoxLeft, kBoxRight = Layout::kBoxRight, kBoxFloor = Layout::kBoxFloor,
                kLid = Layout::kBoxLid;
constexpr float kGoalCounterY = Layout::kGoalRowY, kPropCountY = Layout::kPropCountY;
constexpr float kClockX = Layout::kClockLabel.x, kClockY = Layout::kClockLabel.y;
constexpr float kScoreX = 320, kScoreY = Layout::kScoreRowY + Layout::kScoreLift;
constexpr float kPropCountX[3] = {Layout::propCount(0).x, Layout::propCount(1).x, Layout::propCount(2).x};
constexpr float kPropButtonY = Layout::kPropBarY;
constexpr float kPauseButtonX = Layout::kPause.x, kPauseButtonY = Layout::kPause.y;

// Label positions are floats, so they are matched within half a design unit instead of exactly.
bool near(float a, float b) { return std::fabs(a - b) < 0.5f; }

// "gamerole/animal_0K.png", "gamerole/animal_0K_click.png" (linked) or
// "gamerole/animal_stone_0K.png": the kind K, and whether it is a stone picture.
bool pieceImage(const std::string& image, int& kind, bool& stone) {
    // On true, kind is 1 to 6: "gamerole/animal_stone_03.png" gives kind 3 and stone true. On
    // false the outputs mean nothing, as stone may already have been set.
    static const char kPrefix[] = "gamerole/animal_";
    if (image.compare(0, sizeof kPrefix - 1, kPrefix) != 0) return false;
    const char* rest = image.c_str() + sizeof kPrefix - 1;
    stone = std::strncmp(rest, "stone_", 6) == 0;
    if (stone) rest += 6;
    // The tests run left to right, so a name that ends early stops at its terminator before the
    // next character is read.
    if (rest[0] != '0' || rest[1] < '1' || rest[1] > '6') return false;
    kind = rest[1] - '0';
    rest += 2;
    // The whole rest must match, and a stone has no linked picture, so "_click.png" after "stone_"
    // is refused.
    return std::strcmp(rest, ".png") == 0 || (!stone && std::strcmp(rest, "_click.png") == 0);
}

// A counter's text: its number, 0 for "OK".
int counterValue(const std::string& text) { return std::atoi(text.c_str()); }

// "score/target".
void readScore(const std::string& text, BoardView& view) {
    // For "1200/3000" the first atoi stops at the slash and gives 1200, and the second starts
    // behind it and gives 3000. Text without a slash leaves the view as it was.
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return;
    view.score = std::atoi(text.c_str());
    view.target_score = std::atoi(text.c_str() + slash + 1);
}

void readResult(const engine::Node& overlay, BoardView& view) {
    // The overlay's image numbers: the level, the score, then ten times the seconds left.
    std::vector<const engine::AtlasLabel*> numbers;
    for (const engine::Node* child : overlay.getChildren())
        if (auto* number = dynamic_cast<const engine::AtlasLabel*>(child)) numbers.push_back(number);
    // With fewer than three numbers the result fields stay 0. The last number is in tenths, so 125
    // becomes 12 whole seconds.
    if (numbers.size() >= 3) {
        view.result_score = std::atoi(numbers[1]->getString().c_str());
        view.result_seconds_left = std::atoi(numbers[2]->getString().c_str()) / 10;
    }
}

}  // namespace

BoardView readBoard(const GamePage& page) {
    BoardView view;
    struct Counter {
        float x;
        int value;
    };
    std::vector<Counter> goals;
    for (const engine::Node* child : page.getChildren()) {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
            const engine::Vec2& at = sprite->getPosition();
            int kind = 0;
            bool stone = false;
            // The bounds are strict, so a piece whose position is on or outside the box's edges,
            // such as one still above the lid, is not reported.
            if (sprite->isVisible() && at.y < kLid && at.y > kBoxFloor && at.x > kBoxLeft && at.x < kBoxRight &&
                pieceImage(sprite->imageName(), kind, stone)) {
                SeenPiece piece;
                piece.kind = kind;
                piece.stone = stone;
                piece.x = at.x;
                piece.y = at.y;
                // The node's address tells this piece from others of the same kind, for as long as
                // the node lives.
                piece.id = sprite;
                view.pieces.push_back(piece);
            } else if (sprite->imageName() == "bone.png" && sprite->isVisible()) {
                ++view.links_drawn;
            }
            continue;
        }
        if (auto* label = dynamic_cast<const engine::Label*>(child)) {
            const engine::Vec2& at = label->getPosition();
            // The x is kept beside the value because the order of the children need not be the
            // order of the goals.
            if (near(at.y, kGoalCounterY)) goals.push_back({at.x, counterValue(label->getString())});
            if (near(at.x, kClockX) && near(at.y, kClockY)) view.clock_shown = std::atoi(label->getString().c_str());
            if (near(at.x, kScoreX) && near(at.y, kScoreY)) readScore(label->getString(), view);
            for (int i = 0; i < 3; ++i)
                if (near(at.x, kPropCountX[i]) && near(at.y, kPropCountY))
                    view.prop_counts[i] = std::atoi(label->getString().c_str());
            continue;
        }
        // Win and lose overlays are tested before the colour layer, so one that is also a colour
        // layer is not taken for a tip.
        if (dynamic_cast<const WinLayer*>(child)) {
            view.outcome = Outcome::kWon;
            readResult(*child, view);
        } else if (dynamic_cast<const LoseLayer*>(child)) {
            view.outcome = Outcome::kLost;
            readResult(*child, view);
        } else if (dynamic_cast<const engine::ColorLayer*>(child) && !dynamic_cast<const ModalDialog*>(child)) {
            view.tip_shown = true;  // a tip panel is the screen's one plain colour layer
        }
    }
    // Goals are numbered from left to right: counters 3 at x 400 and 7 at x 200 come out as 7, 3.
    std::sort(goals.begin(), goals.end(), [](const Counter& a, const Counter& b) { return a.x < b.x; });
    for (const Counter& goal : goals) view.goal_counters.push_back(goal.value);
    return view;
}

ScreenPoint propButton(int prop_index) {
    // An index out of range is moved to the nearest button: -1 gives the first and 5 the last.
    return {Layout::kPropButtonX[std::clamp(prop_index, 0, 2)], kPropButtonY};
}

ScreenPoint pauseButton() { return {kPauseButtonX, kPauseButtonY}; }

// Finds the button by its tag in the overlay's menus, so it needs no fixed position. The result is
// empty when there is no pause overlay or none of its items has the tag.
std::optional<ScreenPoint> pauseContinueButton(const GamePage& page) {
    for (const engine::Node* child : page.getChildren()) {
        auto* overlay = dynamic_cast<const PauseLayer*>(child);
        if (!overlay) continue;
        for (engine::Menu* menu : overlay->GetMenus())
            for (engine::Node* item : menu->getChildren()) {
                if (item->getTag() != PauseLayer::kContinueTag) continue;
                const engine::Size& size = item->getContentSize();
                // The middle of the item in its own coordinates, carried over to the screen, so
                // the point stays right wherever the overlay's nodes have been placed.
                const engine::Vec2 at = item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
                return ScreenPoint{at.x, at.y};
            }
    }
    return std::nullopt;
}

}  // namespace levelbot
