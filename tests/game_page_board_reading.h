#pragma once
// Reading a level's board from a scenario snapshot, and the level bot's choice of the
// chain a finger drags next, for scenarios that play levels from outside.
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "Rules/LevelLayout.h"
#include "path_planner.h"
#include "seen_piece.h"

namespace board_reading {

using levelbot::SeenPiece;

constexpr float kLidY = rules::LevelLayout::kBoxLid;

// A piece image inside the box: "gamerole/animal_0K.png" below the lid (the preview
// row above it uses the same pictures; stones show another picture). A snapshot shows no
// motion, so the piece counts as resting.
inline bool readPiece(const std::string& image, float x, float y, SeenPiece& piece) {
    static const std::regex pattern("gamerole/animal_0([1-6])\\.png");
    std::smatch m;
    if (!std::regex_match(image, m, pattern) || y >= kLidY) return false;
    piece = SeenPiece{};
    piece.kind = std::stoi(m[1]);
    piece.x = x;
    piece.y = y;
    piece.resting = true;
    return true;
}

inline bool isScoreText(const std::string& text) { return std::regex_match(text, std::regex("[0-9]+/[0-9]+")); }

// The visible pieces and score labels of a snapshot's tree; whether a level screen is in it.
inline void collect(const nlohmann::json& node, std::vector<SeenPiece>& pieces, std::vector<std::string>& scores,
                    bool& level_screen) {
    const std::string cls = node.value("class", "");
    if (cls.find("GamePage") != std::string::npos) level_screen = true;
    if (!node.value("visible", true)) return;
    SeenPiece piece;
    if (node.contains("image") &&
        readPiece(node["image"].get<std::string>(), node.value("x", 0.f), node.value("y", 0.f), piece))
        pieces.push_back(piece);
    if (node.contains("text") && isScoreText(node["text"].get<std::string>()))
        scores.push_back(node["text"].get<std::string>());
    if (node.contains("children"))
        for (const auto& child : node["children"]) collect(child, pieces, scores, level_screen);
}

inline bool hasClass(const nlohmann::json& node, const std::string& cls) {
    if (node.value("class", "") == cls) return true;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (hasClass(child, cls)) return true;
    return false;
}

// The chain the level bot's own planner draws next on this board, at most max_length
// long; goal kinds first while their counters are open. Empty when there is none.
inline std::vector<SeenPiece> plannedChain(const std::vector<SeenPiece>& pieces,
                                           const std::vector<levelbot::GoalLeft>& goals, int max_length) {
    levelbot::PlannerRules rules;
    rules.max_length = max_length;
    std::vector<SeenPiece> chain;
    for (size_t i : levelbot::planChain(pieces, goals, rules).pieces) chain.push_back(pieces[i]);
    return chain;
}

// "path X1 Y1 X2 Y2 ..." through the pieces' centres.
inline std::string pathThrough(const std::vector<SeenPiece>& chain) {
    std::string line = "path";
    for (const SeenPiece& p : chain) line += " " + std::to_string(p.x) + " " + std::to_string(p.y);
    return line + "\n";
}

}  // namespace board_reading
