#include "shell_configuration.h"

#include <cstdlib>

#include "Platform/default_paths.h"
#include "engine/log.h"

namespace shellconfig {

namespace {

Paths& configured() {
    static Paths paths;
    return paths;
}
bool given = false;

Paths fromEnvironment() {
    const char* assets = std::getenv("TUMBLEFOLD_ASSETS");
    return Paths{assets && *assets ? std::string(assets) : std::string("assets/"), paths::defaultDataDir()};
}

}  // namespace

void configure(const std::string& assets, const std::string& filesDir) {
    if (assets.empty()) engine::log("nativeConfigure: no assets named, they come from the environment");
    if (filesDir.empty()) engine::log("nativeConfigure: no files folder named, saves go where the environment says");
    configured() = Paths{assets, filesDir};
    given = true;
}

Paths pathsForStart() {
    Paths paths = fromEnvironment();
    if (!given) {
        engine::log("nativeInit without nativeConfigure: assets from %s, saves in %s", paths.assets.c_str(),
                    paths.dataDir.c_str());
        return paths;
    }
    if (!configured().assets.empty()) paths.assets = configured().assets;
    if (!configured().dataDir.empty()) paths.dataDir = configured().dataDir;
    return paths;
}

}  // namespace shellconfig
