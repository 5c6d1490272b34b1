#pragma once
// Reading a level's board from a scenario snapshot and choosing chains a finger can
// drag, for scenarios that play levels from outside.
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "Rules/LevelLayout.h"

namespace board_reading {

struct SeenPiece {
    int kind;
    float x, y;
};

constexpr float kPieceRadius = 37.121f;
constexpr float kLidY = rules::LevelLayout::kBoxLid;

// A piece image inside the box: "gamerole/animal_0K.png" below the lid (the preview
// row above it uses the same pictures; stones show another picture).
inline bool readPiece(const std::string& image, float x, float y, SeenPiece& piece) {
    static const std::regex pattern("gamerole/animal_0([1-6])\\.png");
    std::smatch m;
    if (!std::regex_match(image, m, pattern) || y >= kLidY) return false;
    piece = {std::stoi(m[1]), x, y};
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

// The longest chain (at most max_length) of equal pieces of a wanted kind, each touching
// the next, such that a finger going from centre to centre crosses no other piece: the
// chain holds exactly those pieces. Empty when there is none of at least min_length.
inline std::vector<SeenPiece> chainable(const std::vector<SeenPiece>& pieces, const std::function<bool(int)>& wanted,
                                        size_t min_length = 3, size_t max_length = 3) {
    auto touching = [](const SeenPiece& a, const SeenPiece& b) {
        return std::hypot(a.x - b.x, a.y - b.y) <= 2 * kPieceRadius + 2;
    };
    auto clearPath = [&](const SeenPiece& a, const SeenPiece& b, const std::vector<size_t>& own) {
        for (int s = 0; s <= 100; ++s) {
            float t = float(s) / 100.f, x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
            for (size_t i = 0; i < pieces.size(); ++i) {
                bool mine = false;
                for (size_t o : own) mine = mine || o == i;
                // A margin for the pieces' small motion while the finger travels.
                if (!mine && std::hypot(pieces[i].x - x, pieces[i].y - y) < kPieceRadius + 4) return false;
            }
        }
        return true;
    };
    std::vector<size_t> best, path;
    std::function<void()> extend = [&] {
        if (path.size() > best.size()) best = path;
        if (path.size() >= max_length) return;
        const SeenPiece& last = pieces[path.back()];
        for (size_t i = 0; i < pieces.size(); ++i) {
            bool used = false;
            for (size_t p : path) used = used || p == i;
            if (used || pieces[i].kind != last.kind || !touching(last, pieces[i])) continue;
            path.push_back(i);
            if (clearPath(last, pieces[i], path)) extend();
            path.pop_back();
        }
    };
    for (size_t i = 0; i < pieces.size() && best.size() < max_length; ++i) {
        if (!wanted(pieces[i].kind)) continue;
        path = {i};
        extend();
    }
    std::vector<SeenPiece> out;
    if (best.size() >= min_length)
        for (size_t i : best) out.push_back(pieces[i]);
    return out;
}

// "path X1 Y1 X2 Y2 ..." through the pieces' centres.
inline std::string pathThrough(const std::vector<SeenPiece>& chain) {
    std::string line = "path";
    for (const SeenPiece& p : chain) line += " " + std::to_string(p.x) + " " + std::to_string(p.y);
    return line + "\n";
}

}  // namespace board_reading
