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
#include "board_view.h"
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
        stopGame();
        ++restarts_;
        drag_path_.clear();
        if (!startGame()) return;
    }
    if (dragging()) continueDrag();
    else act();
    engine::Host::instance().frame();
    ++frames_;
    if (depth() > max_depth_) max_depth_ = depth();
    noteScreen();
}

void Monkey::act() {
    // About three actions a second, as a restless player.
    if (between(0, 19) != 0) return;
    // On a level mostly chains, so that levels run to their end now and then; elsewhere
    // mostly buttons.
    struct Odds {
        int button, anywhere, drag, back;  // percent; the rest goes away
    };
    const Odds odds = levelPage() ? Odds{8, 4, 85, 2} : Odds{50, 20, 20, 7};
    int pick = between(0, 99);
    if ((pick -= odds.button) < 0) tapButton();
    else if ((pick -= odds.anywhere) < 0) tapAnywhere();
    else if ((pick -= odds.drag) < 0) startDrag();
    else if ((pick -= odds.back) < 0) pressBack();
    else goAway();
}

void Monkey::tapButton() {
    std::vector<engine::Node*> buttons;
    if (engine::Scene* scene = engine::Director::instance().runningScene()) collectButtons(scene, buttons);
    if (buttons.empty()) return tapAnywhere();
    engine::Node* button = buttons[std::size_t(between(0, int(buttons.size()) - 1))];
    // The middle of its area, which is in its parent's coordinates.
    const engine::Rect area = button->boundingBox();
    const engine::Vec2 middle((area.minX() + area.maxX()) / 2, (area.minY() + area.maxY()) / 2);
    const engine::Vec2 at = button->getParent() ? button->getParent()->convertToWorldSpace(middle) : middle;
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
    // No frames while away; the clock still moves (the refill timers see it).
    engine::Clock::instance().advance(double(between(1, 600)));
    host.enterForeground();
}

void Monkey::noteScreen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return;
    // The scene's layers and the overlays they hold.
    for (engine::Node* child : scene->getChildren()) {
        layers_seen_.insert(std::type_index(typeid(*child)));
        for (engine::Node* overlay : child->getChildren())
            if (dynamic_cast<engine::Layer*>(overlay)) layers_seen_.insert(std::type_index(typeid(*overlay)));
    }
}

std::set<std::string> Monkey::screensSeen() const {
    std::set<std::string> names;
    for (const std::type_index& layer : layers_seen_) {
        std::string name = demangled(layer.name());
        if (name.rfind("engine::", 0) != 0) names.insert(std::move(name));
    }
    return names;
}

}  // namespace monkey
