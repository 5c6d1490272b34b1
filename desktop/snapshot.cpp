/*
 * Describes the running game as JSON: the scene stack, the running scene's node tree, the stored
 * values, the sound and the recorded Java calls. takeSnapshot gathers the parts and nodeJson walks
 * the tree, adding fields to a node according to its dynamic type. Keys keep the order in which
 * they are assigned, so moving an assignment changes the output text. Building a snapshot also
 * drains the effects and Java calls, so a second one taken at once will not repeat them.
 */
#include "snapshot.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/engine.h"
#include "Platform/java_bridge.h"

namespace {

using Json = nlohmann::ordered_json;

// The node must not be null. typeid on the dereferenced pointer gives the dynamic class; the
// demangled name is allocated with malloc and so is released with free. If demangling fails, the
// raw name is used.
std::string className(const engine::Node* node) {
    int status = 0;
    const char* mangled = typeid(*node).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// Screen numbers are rounded to hundredths so snapshots stay readable and stable.
double tidy(double value) { return std::round(value * 100.0) / 100.0; }

Json nodeJson(const engine::Node* node) {
    Json j;
    j["class"] = className(node);
    j["tag"] = node->getTag();
    j["z"] = node->getZOrder();
    engine::AffineTransform world = node->nodeToWorldTransform();
    const engine::Size& size = node->getContentSize();
    const engine::Vec2& anchor = node->getAnchorPoint();
    // The anchor is a fraction of the content size, so x and y give the anchor point in world
    // coordinates, not a corner of the box.
    engine::Vec2 at = world.apply({anchor.x * size.width, anchor.y * size.height});
    engine::Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}),
                               world.apply({size.width, size.height}), world.apply({0, size.height})};
    // Rotation or a negative scale can make any corner the outermost, so all four are compared. An
    // unscaled 100 by 50 node turned a quarter way round is reported as 50 wide and 100 high.
    float min_x = corners[0].x, max_x = min_x, min_y = corners[0].y, max_y = min_y;
    for (const auto& c : corners) {
        min_x = std::min(min_x, c.x);
        max_x = std::max(max_x, c.x);
        min_y = std::min(min_y, c.y);
        max_y = std::max(max_y, c.y);
    }
    j["x"] = tidy(at.x);
    j["y"] = tidy(at.y);
    j["w"] = tidy(max_x - min_x);
    j["h"] = tidy(max_y - min_y);
    j["visible"] = node->isVisible();
    j["opacity"] = node->getOpacity();
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) j["image"] = sprite->imageName();
    if (auto* label = dynamic_cast<const engine::Label*>(node)) j["text"] = label->getString();
    if (auto* atlas = dynamic_cast<const engine::AtlasLabel*>(node)) {
        j["image"] = atlas->charMapFile();
        j["text"] = atlas->getString();
    }
    if (auto* bar = dynamic_cast<const engine::ProgressBar*>(node)) {
        j["percent"] = tidy(bar->getPercentage());
        // Without a sprite the bar has no "image" key at all.
        if (bar->getSprite()) j["image"] = bar->getSprite()->imageName();
    }
    if (auto* item = dynamic_cast<const engine::MenuItem*>(node)) j["enabled"] = item->isEnabled();
    // Starts as an array so that a leaf shows [] and not null.
    Json children = Json::array();
    for (const engine::Node* child : node->getChildren()) children.push_back(nodeJson(child));
    j["children"] = std::move(children);
    return j;
}

Json storeJson() {
    // Starts as an object so that an empty store shows {} and not null.
    Json j = Json::object();
    for (const auto& [key, entry] : engine::UserStore::instance().entries()) {
        switch (entry.type) {
            case engine::UserStore::Type::Int: j[key] = entry.number; break;
            // Booleans are kept in the entry's number field; any value but zero is true.
            case engine::UserStore::Type::Bool: j[key] = entry.number != 0; break;
            case engine::UserStore::Type::Text: j[key] = entry.text; break;
        }
    }
    return j;
}

// A scene goes by the class of its first Layer child, or of its first child if none is a Layer.
// Only a scene without children shows its own class.
std::string sceneName(const engine::Scene* scene) {
    const auto& children = scene->getChildren();
    for (const engine::Node* child : children)
        if (dynamic_cast<const engine::Layer*>(child)) return className(child);
    return children.empty() ? className(scene) : className(children.front());
}

}  // namespace

std::string describeNode(const engine::Node* node) { return nodeJson(node).dump(); }

std::string takeSnapshot(unsigned long frame) {
    auto& director = engine::Director::instance();
    auto& audio = engine::AudioEngine::instance();
    Json j;
    j["frame"] = frame;
    j["clock"] = tidy(engine::Clock::instance().now());
    j["ended"] = director.isEnded();
    Json scenes = Json::array();
    for (const engine::Scene* scene : director.sceneStack()) scenes.push_back(sceneName(scene));
    j["scenes"] = std::move(scenes);
    // With no running scene the key stays, holding null.
    j["tree"] = director.runningScene() ? nodeJson(director.runningScene()) : Json(nullptr);
    j["store"] = storeJson();
    Json sound;
    sound["background"] = audio.backgroundTrack();
    sound["playing"] = audio.isBackgroundMusicPlaying();
    sound["loop"] = audio.backgroundLoop();
    sound["effects"] = audio.takeEffects();
    j["audio"] = std::move(sound);
    j["java"] = javabridge::takeRecordedCalls();
    // An indent of -1 keeps the object on one line. Bytes that are not valid UTF-8 are replaced,
    // where the default handler would throw and lose the snapshot.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}
