#pragma once
// Where the shell keeps the assets (its APK, another zip, or a folder) and the saves (its
// files folder), given once before nativeInit. Without that call the environment
// decides, as on the desktop and in the tests: TUMBLEFOLD_ASSETS (else "assets/" under
// the working folder) and TUMBLEFOLD_DATA_DIR (else the desktop's data folder).
#include <string>

namespace shellconfig {

struct Paths {
    std::string assets;
    std::string dataDir;
};

// Tests only: TUMBLEFOLD_CLOCK_START (seconds since 1970) gives the game a fixed clock that
// advances one frame per nativeRender, as headless runs have. False when unset or not a
// number.
bool fixedClockStart(double& start);

// Either may be empty: that one stays as the environment says, with one log line.
void configure(const std::string& assets, const std::string& filesDir);

// What the next start uses; one log line when the shell configured nothing.
Paths pathsForStart();

}  // namespace shellconfig
