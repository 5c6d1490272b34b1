#include "monkey.h"

#include <cxxabi.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <typeinfo>
#include <vector>

#include "AppDelegate.h"
#include "BarrierItem.h"
#include "GamePage.h"
#include "MainPage.h"
#include "Util/ModalDialog.h"
#include "board_view.h"
#include "datamanager.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/user_store.h"

namespace monkey {

namespace {

constexpr float kWidth = 640, kHeight = 960;  // the design screen
constexpr int kFinger = 0;
constexpr long kPlanFrames = 3 * 60 * 60;  // longer than any level's clock
// No screen holds a player this long while the monkey keeps pressing its buttons and Back.
constexpr long kStuckFrames = 10 * 60 * 60;

std::string makeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumblefold-monkey-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

std::string demangled(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    free(readable);
    return name;
}

// What the player owns, as the game holds it: the same before the game ends and after
// it starts again, or a store write was lost.
std::string belongings() {
    using namespace datamanager;
    std::string held = "coins " + std::to_string(CoinManager::GetCurCoinNumber()) + ", props";
    for (int prop = 0; prop < kPropKinds; ++prop) held += " " + std::to_string(ProNumManager::GetProNum(prop));
    return held + ", energy " + std::to_string(EnergyManager::GetEnergyNum());
}

std::string className(const engine::Node& node) { return demangled(typeid(node).name()); }

void collectDialogs(engine::Node* node, std::vector<ModalDialog*>& dialogs) {
    if (!node->isVisible()) return;
    if (auto* dialog = dynamic_cast<ModalDialog*>(node)) dialogs.push_back(dialog);
    for (engine::Node* child : node->getChildren()) collectDialogs(child, dialogs);
}

// What a finger could press now, with every node up to the scene shown: enabled
// buttons and the map's open levels (which the map page takes the touches for).
void collectButtons(engine::Node* node, std::vector<engine::Node*>& buttons) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        if (item->isEnabled()) buttons.push_back(item);
        return;
    }
    if (auto* level = dynamic_cast<BarrierItem*>(node)) {
        if (level->is_unlock()) buttons.push_back(level);
        return;
    }
    for (engine::Node* child : node->getChildren()) collectButtons(child, buttons);
}

}  // namespace

Monkey::Monkey(const MonkeySetup& setup) : setup_(setup), random_(std::uint32_t(setup.seed)) {
    data_dir_ = makeDataDir();
    if (data_dir_.empty()) {
        problem_ = "cannot make a data folder under " + std::filesystem::temp_directory_path().string();
        return;
    }
    startGame();
}

Monkey::~Monkey() {
    stopGame();
    if (!data_dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }
}

bool Monkey::startGame() {
    engine::UserStore::instance().close();  // the next access opens this folder's store
    engine::HostOptions options;
    options.assetsDir = setup_.assets_dir;
    options.dataDir = data_dir_;
    options.width = int(kWidth);
    options.height = int(kHeight);
    options.fixedClock = true;
    // A relaunch carries on from the time the last run ended.
    options.clockStart = frames_ == 0 ? kFirstStart + double(setup_.seed) : engine::Clock::instance().now();
    if (!engine::Host::instance().start(options)) {
        problem_ = "the headless host did not start";
        return false;
    }
    if (!setup_.draw) engine::Director::instance().setRenderer(nullptr);
    app_ = std::make_unique<AppDelegate>();
    app_->run();
    return true;
}

void Monkey::stopGame() {
    engine::Director::instance().reset();
    app_.reset();  // saves the audio settings as it goes
    engine::Host::instance().shutdown();
    engine::UserStore::instance().close();
}

int Monkey::depth() const { return int(engine::Director::instance().sceneStack().size()); }

float Monkey::uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

int Monkey::between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

void Monkey::step() {
    if (!problem_.empty()) return;
    if (engine::Director::instance().isEnded()) {
        const std::string before = belongings();
        stopGame();
        ++restarts_;
        drag_path_.clear();
        if (!startGame()) return;
        if (const std::string after = belongings(); after != before) {
            problem_ = "after a relaunch at frame " + std::to_string(frames_) + " the player holds " + after +
                       " instead of " + before;
            return;
        }
    }
    if (dragging()) continueDrag();
    else act();
    engine::Host::instance().frame();
    ++frames_;
    if (depth() > max_depth_) max_depth_ = depth();
    noteScreen();
}

void Monkey::pickLevelPlan() {
    // Half leave soon (which spends energy fast); a quarter play on to the end; a
    // quarter put the phone down and let the clock run out.
    const int pick = between(0, 3);
    plan_ = pick < 2 ? LevelPlan::kRestless : pick == 2 ? LevelPlan::kPlaysOn : LevelPlan::kWaitsItOut;
    plan_ends_ = frames_ + kPlanFrames;
}

void Monkey::act() {
    // About three actions a second, as a restless player.
    if (between(0, 19) != 0) return;
    struct Odds {
        int button, anywhere, drag, back;  // percent; the rest goes away
    };
    // A dialog up: mostly its buttons. On a level mostly chains, so that levels run
    // to their end now and then; elsewhere mostly buttons. A player set on a level
    // draws chains only, or nothing at all, until its result shows.
    const bool restless = plan_ == LevelPlan::kRestless || frames_ >= plan_ends_;
    Odds odds{50, 20, 20, 7};
    if (topDialog()) odds = Odds{70, 10, 5, 10};
    else if (levelPage() && restless) odds = Odds{30, 4, 63, 3};
    else if (levelPage() && plan_ == LevelPlan::kPlaysOn) odds = Odds{0, 0, 100, 0};
    else if (levelPage()) return;
    int pick = between(0, 99);
    if ((pick -= odds.button) < 0) tapButton();
    else if ((pick -= odds.anywhere) < 0) tapAnywhere();
    else if ((pick -= odds.drag) < 0) startDrag();
    else if ((pick -= odds.back) < 0) pressBack();
    else goAway();
}

void Monkey::tapButton() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene || scene->getChildren().empty()) return tapAnywhere();
    // The dialog on top is what the eye goes to; now and then a finger still tries
    // what shows beneath it.
    engine::Node* looked_at = scene;
    if (ModalDialog* dialog = topDialog(); dialog && between(0, 9) != 0) looked_at = dialog;
    std::vector<engine::Node*> buttons;
    collectButtons(looked_at, buttons);
    if (buttons.empty()) return tapAnywhere();
    // The middle of each one's area, which is in its parent's coordinates.
    std::vector<engine::Vec2> middles;
    std::vector<std::string> keys;
    std::vector<double> weights;
    const std::string screen = className(*scene->getChildren().front());
    for (engine::Node* button : buttons) {
        const engine::Rect area = button->boundingBox();
        const engine::Vec2 middle((area.minX() + area.maxX()) / 2, (area.minY() + area.maxY()) / 2);
        const engine::Vec2 at = button->getParent() ? button->getParent()->convertToWorldSpace(middle) : middle;
        middles.push_back(at);
        keys.push_back(screen + "@" + std::to_string(int(at.x) / 8) + "," + std::to_string(int(at.y) / 8));
        // The less pressed so far, the likelier: buttons that lead somewhere new get found.
        weights.push_back(1.0 / (1.0 + double(presses_[keys.back()])));
    }
    const std::size_t chosen = std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_);
    ++presses_[keys[chosen]];
    const engine::Vec2 at = middles[chosen];
    engine::Host& host = engine::Host::instance();
    host.touch(engine::TouchPhase::Began, kFinger, at);
    host.touch(engine::TouchPhase::Ended, kFinger, at);
}

void Monkey::tapAnywhere() {
    const engine::Vec2 at(uniform(0, kWidth), uniform(0, kHeight));
    engine::Host& host = engine::Host::instance();
    host.touch(engine::TouchPhase::Began, kFinger, at);
    host.touch(engine::TouchPhase::Ended, kFinger, at);
}

void Monkey::startDrag() {
    drag_path_.clear();
    drag_frame_ = 0;
    // On a level, mostly a chain as a player draws one: from a piece through the
    // nearest ones of its kind. Otherwise from anywhere to anywhere.
    if (GamePage* page = levelPage(); page && between(0, 3) != 0) {
        const levelbot::BoardView board = levelbot::readBoard(*page);
        if (!board.pieces.empty()) {
            std::vector<levelbot::SeenPiece> left = board.pieces;
            levelbot::SeenPiece at = left[std::size_t(between(0, int(left.size()) - 1))];
            const int length = between(2, 6);
            while (int(drag_path_.size()) < length) {
                drag_path_.emplace_back(at.x, at.y);
                left.erase(std::remove_if(left.begin(), left.end(), [&](const auto& p) { return p.id == at.id; }),
                           left.end());
                const levelbot::SeenPiece* next = nullptr;
                float best = 0;
                for (const levelbot::SeenPiece& piece : left) {
                    const float far = (piece.x - at.x) * (piece.x - at.x) + (piece.y - at.y) * (piece.y - at.y);
                    if (piece.kind == at.kind && (!next || far < best)) next = &piece, best = far;
                }
                if (!next) break;
                at = *next;
            }
        }
    }
    if (drag_path_.size() < 2) {
        drag_path_.assign({engine::Vec2(uniform(0, kWidth), uniform(0, kHeight)),
                           engine::Vec2(uniform(0, kWidth), uniform(0, kHeight))});
    }
    frames_per_leg_ = between(2, 12);
    engine::Host::instance().touch(engine::TouchPhase::Began, kFinger, drag_path_.front());
}

bool Monkey::dragging() const { return !drag_path_.empty(); }

void Monkey::continueDrag() {
    ++drag_frame_;
    const int last = int(drag_path_.size() - 1) * frames_per_leg_;
    const int leg = std::min(drag_frame_ / frames_per_leg_, int(drag_path_.size()) - 2);
    const float along = std::min(1.0f, float(drag_frame_ - leg * frames_per_leg_) / float(frames_per_leg_));
    const engine::Vec2& from = drag_path_[std::size_t(leg)];
    const engine::Vec2& to = drag_path_[std::size_t(leg) + 1];
    const engine::Vec2 at(from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along);
    // Now and then the system takes the finger away (a call, a notification shade).
    const bool cancelled = drag_frame_ < last && between(0, 199) == 0;
    const engine::TouchPhase phase = cancelled            ? engine::TouchPhase::Cancelled
                                     : drag_frame_ < last ? engine::TouchPhase::Moved
                                                          : engine::TouchPhase::Ended;
    engine::Host::instance().touch(phase, kFinger, at);
    if (phase != engine::TouchPhase::Moved) drag_path_.clear();
}

bool Monkey::titleUp() const {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<MainPage*>(child)) return true;
    return false;
}

GamePage* Monkey::levelPage() const {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* page = dynamic_cast<GamePage*>(child)) return page;
    return nullptr;
}

void Monkey::pressBack() {
    // Back on the title ends the game; so does Back on a level, and presses queued in
    // one frame on the world map reach the title and end it, so it still ends often.
    if (!setup_.back_on_title && titleUp()) return;
    // Mostly one press; sometimes a few queued before one frame, as a slow frame does.
    const int presses = between(0, 3) == 0 ? between(2, 4) : 1;
    for (int i = 0; i < presses; ++i) engine::Host::instance().backKey();
}

void Monkey::goAway() {
    engine::Host& host = engine::Host::instance();
    host.enterBackground();
    // No frames while away; the clock still moves (the refill timers see it). Mostly a
    // glance at another app, now and then long enough for energy to come back.
    const int seconds = between(0, 9) == 0 ? between(60, 1200) : between(1, 30);
    engine::Clock::instance().advance(double(seconds));
    host.enterForeground();
}

ModalDialog* Monkey::topDialog() const {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    std::vector<ModalDialog*> dialogs;
    collectDialogs(scene, dialogs);
    ModalDialog* top = nullptr;
    for (ModalDialog* dialog : dialogs)
        if (!top || dialog->getZOrder() >= top->getZOrder()) top = dialog;
    return top;
}

void Monkey::noteScreen() {
    std::set<std::string> up;
    if (engine::Scene* scene = engine::Director::instance().runningScene()) {
        // The scene's layers, the dialogs they hold and the title's About panel.
        for (engine::Node* child : scene->getChildren()) {
            if (dynamic_cast<engine::Layer*>(child)) up.insert(className(*child));
            for (engine::Node* overlay : child->getChildren()) {
                if (dynamic_cast<ModalDialog*>(overlay)) up.insert(className(*overlay));
                if (dynamic_cast<MainPage*>(child) && overlay->getZOrder() == MainPage::kAboutPanelZ) up.insert("About");
            }
        }
    }
    for (const std::string& screen : up) {
        if (up_.count(screen)) continue;
        ++arrivals_[screen];
        // The tutorial has no clock or result to wait for: it gets the restless player.
        if (screen == "GamePage") pickLevelPlan();
        if (screen == "GuidePage") plan_ = LevelPlan::kRestless;
    }
    if (up != up_) last_change_ = frames_;
    up_ = std::move(up);
    if (frames_ - last_change_ > kStuckFrames) {
        std::string screens;
        for (const std::string& screen : up_) screens += (screens.empty() ? "" : " ") + screen;
        problem_ = "stuck for 10 minutes of game time on: " + (screens.empty() ? "no screen" : screens);
    }
}

}  // namespace monkey
