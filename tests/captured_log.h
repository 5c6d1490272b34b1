/*
 * Installs itself as the engine's log sink while it lives, so a test can count or read the lines
 * logged in between.
 */
#pragma once
// Collects the engine's log lines while in scope.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"

class CapturedLog {
public:
    CapturedLog() {
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~CapturedLog() { engine::setLogSink(nullptr); }
    // The sink's lambda holds this object's address, so a copied or moved capture would not
    // receive lines.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& part) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};
