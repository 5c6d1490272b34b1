/*
 * Builds one FrameRecord per frame from callbacks around touches and the director loop. The first
 * callback opens the frame with a snapshot of the scene, start() and stop() add up the time of
 * each piece, and afterFrame() compares a second snapshot with the first to name what happened.
 * Snapshots are taken while the clocks are stopped, so their cost stays out of the frame's time.
 * Each before call needs its matching after call.
 */
#include "frame_watch.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "GamePage.h"
#include "Util/ModalDialog.h"
#include "board_view.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace budget {

namespace {

// The node must not be null. The demangled text comes from malloc, hence free as the deleter; if
// demangling fails the raw type name is used.
std::string className(const engine::Node* node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(*node).name();
}

// Searches the whole tree below node, dialogs inside dialogs too. Keying by address lets record()
// tell a new dialog from one of the same class that was already open.
void findDialogs(const engine::Node* node, std::map<const engine::Node*, std::string>& into) {
    for (const engine::Node* child : node->getChildren()) {
        if (dynamic_cast<const ModalDialog*>(child)) into[child] = className(child);
        findDialogs(child, into);
    }
}

// Looks at the scene's direct children and no deeper; null means no level is on screen.
GamePage* levelScreen(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* page = dynamic_cast<GamePage*>(child)) return page;
    return nullptr;
}

}  // namespace

void FrameWatch::newLaunch(const std::string& place) {
    // Dropping the open frame discards touches timed before the restart, so they are not charged
    // to the launch. Records already handed over stay.
    seen_.clear();
    open_ = false;
    place_ = place;
}

FrameWatch::State FrameWatch::read() const {
    State state;
    state.scene = engine::Director::instance().runningScene();
    // With no scene the defaults stand: pieces is -1, which record() tells apart from an empty
    // board.
    if (!state.scene) return state;
    if (!state.scene->getChildren().empty()) state.screen = className(state.scene->getChildren().front());
    findDialogs(state.scene, state.dialogs);
    if (GamePage* page = levelScreen(state.scene)) {
        levelbot::BoardView view = levelbot::readBoard(*page);
        state.pieces = int(view.pieces.size());
        for (int i = 0; i < 3; ++i) state.props[i] = view.prop_counts[i];
    }
    return state;
}

void FrameWatch::open() {
    // Later pieces join the frame already open: touches of 1 and 2 ms before a 5 ms loop make one
    // frame of 8 ms.
    if (open_) return;
    before_ = read();
    decoded_before_ = engine::Texture::decodedOnTheSpot();
    spent_ = 0;
    usage_ = ThreadUsage();
    opened_at_ = monotonicSeconds();
    released_ = 0;
    open_ = true;
}

void FrameWatch::start() {
    usage_started_ = ThreadUsage::now();
    // The CPU clock is read last here and first in stop(), so reading the usage counters is not
    // billed to the game.
    started_ = threadCpuSeconds();
}

void FrameWatch::stop() {
    spent_ += threadCpuSeconds() - started_;
    usage_ += ThreadUsage::now() - usage_started_;
}

void FrameWatch::beforeFrame() {
    open();
    start();
}

void FrameWatch::afterFrame() {
    // Must come before record(), whose snapshot would otherwise count as game time.
    stop();
    record();
}

void FrameWatch::beforeTouch(engine::TouchPhase phase) {
    open();
    if (phase == engine::TouchPhase::Ended)
        if (GamePage* page = levelScreen(engine::Director::instance().runningScene())) {
            // Read before the game handles the release, while the chain is still drawn. Four links
            // join five pieces; no links means no chain, not a chain of one.
            int links = levelbot::readBoard(*page).links_drawn;
            released_ = links > 0 ? links + 1 : 0;
        }
    // Last, so that reading the board above goes untimed.
    start();
}

void FrameWatch::afterTouch() { stop(); }

void FrameWatch::record() {
    // The next callback then opens a new frame.
    open_ = false;
    State after = read();
    struct Seen {
        FrameEvent event;
        std::string detail;
    };
    std::vector<Seen> events;
    // A frame that began without a scene is the launch; otherwise a different scene is a screen
    // entry.
    if (after.scene != before_.scene)
        events.push_back({before_.scene ? FrameEvent::ScreenEntry : FrameEvent::Launch, after.screen});
    for (const auto& [dialog, name] : after.dialogs)
        if (!before_.dialogs.count(dialog)) events.push_back({FrameEvent::Overlay, name});
    if (released_ >= 5) events.push_back({FrameEvent::Release5, ""});
    else if (released_ == 4) events.push_back({FrameEvent::Release4, ""});
    else if (released_ == 3) events.push_back({FrameEvent::Release3, ""});
    // In the order of the counts in State::props.
    static const char* const kProps[3] = {"bomb", "add time", "reset"};
    if (after.scene == before_.scene && after.pieces >= 0)
        for (int i = 0; i < 3; ++i)
            if (after.props[i] < before_.props[i]) events.push_back({FrameEvent::Prop, kProps[i]});
    // Compares totals, so pieces that fall in while as many or more vanish in the same frame do
    // not show as a drop. The test for -1 keeps a board that has just appeared from counting as
    // one.
    if (after.scene == before_.scene && before_.pieces >= 0 && after.pieces > before_.pieces)
        events.push_back({FrameEvent::Drop, ""});

    FrameRecord frame;
    frame.seconds = spent_;
    frame.usage = usage_;
    frame.started = opened_at_;
    std::string key = eventName(FrameEvent::None);
    if (!events.empty()) {
        // The enum runs from most to least telling, so the smallest value wins, and the earlier
        // event wins a tie.
        const Seen* top = &events.front();
        for (const Seen& seen : events)
            if (seen.event < top->event) top = &seen;
        frame.event = top->event;
        key = std::string(eventName(top->event)) + " " + top->detail;
    }
    // insert() reports whether the key was new. The leading event alone is remembered: an overlay
    // that opens together with a new screen still counts as first when it next leads a frame.
    frame.first = seen_.insert(key).second;
    for (const Seen& seen : events) {
        if (!frame.cause.empty()) frame.cause += ", ";
        frame.cause += eventName(seen.event);
        if (!seen.detail.empty()) frame.cause += " " + seen.detail;
    }
    if (frame.cause.empty()) frame.cause = eventName(FrameEvent::None);
    // The counter is a running total, so the difference covers touches and loop together; nothing
    // is added when it is zero.
    if (long decoded = engine::Texture::decodedOnTheSpot() - decoded_before_)
        frame.cause += ", " + std::to_string(decoded) + " pictures decoded on the spot";
    frame.cause += " (" + place_ + ")";
    times_.add(std::move(frame));
}

}  // namespace budget
