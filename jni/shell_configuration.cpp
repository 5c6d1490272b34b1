/*
 * Stores the paths the shell names and, when a start asks, lays them field by field over the ones
 * from the environment. A mutex guards the stored pair and the flag that says it was given.
 * Callers receive copies, so no reference to the guarded strings leaves this code.
 */
#include "shell_configuration.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "Platform/default_paths.h"
#include "engine/log.h"

namespace shellconfig {

namespace {

// The shell calls on its GL thread; a stray call from another one must not tear a string.
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}
Paths& configured() {
    static Paths paths;
    return paths;
}
bool given = false;

Paths fromEnvironment() {
    const char* assets = std::getenv("TUMBLEFOLD_ASSETS");
    // A variable that is set but empty counts as unset.
    return Paths{assets && *assets ? std::string(assets) : std::string("assets/"), paths::defaultDataDir()};
}

}  // namespace

void configure(const std::string& assets, const std::string& filesDir) {
    if (assets.empty()) engine::log("nativeConfigure: no assets named, they come from the environment");
    if (filesDir.empty()) engine::log("nativeConfigure: no files folder named, saves go where the environment says");
    std::lock_guard<std::mutex> hold(lock());
    configured() = Paths{assets, filesDir};
    given = true;
}

Paths pathsForStart() {
    Paths paths = fromEnvironment();
    std::lock_guard<std::mutex> hold(lock());
    if (!given) {
        engine::log("nativeInit without nativeConfigure: assets from %s, saves in %s", paths.assets.c_str(),
                    paths.dataDir.c_str());
        return paths;
    }
    // Each field is judged alone: after configure("", "/files") the assets still come from the
    // environment and the saves go to "/files".
    if (!configured().assets.empty()) paths.assets = configured().assets;
    if (!configured().dataDir.empty()) paths.dataDir = configured().dataDir;
    return paths;
}

bool fixedClockStart(double& start) {
    const char* text = std::getenv("TUMBLEFOLD_CLOCK_START");
    if (!text || !*text) return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // "12x" stops at the x and is refused. "inf" and "nan" are read to their end, so they need the
    // isfinite check.
    if (*end != '\0' || !std::isfinite(value) || value < 0) {
        engine::log("TUMBLEFOLD_CLOCK_START=%s is not a time: the system clock is used", text);
        return false;
    }
    // Written only on success; after a false return the caller's value is unchanged.
    start = value;
    return true;
}

}  // namespace shellconfig
