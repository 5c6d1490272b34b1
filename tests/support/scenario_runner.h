#pragma once
// Runs the desktop binary's scenario driver on a script and collects what it printed.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

struct ScenarioRun {
    int status = -1;
    std::vector<nlohmann::json> snapshots;  // one per stdout line
    std::string errors;                     // stderr
    std::string output;                     // stdout as written
};

// extraArgs are added to the command line (for example "--size 320x480").
ScenarioRun runScenarioScript(const std::string& script, const std::string& dataDir,
                              const std::string& extraArgs = "");

// The desktop binary with exactly these arguments (words split at spaces), stderr
// collected in dataDir.
ScenarioRun runDesktopHost(const std::string& arguments, const std::string& dataDir);

// Width and height from a PNG file's header; false when it is not a PNG.
bool pngSize(const std::string& path, int& width, int& height);

}  // namespace testing_support
