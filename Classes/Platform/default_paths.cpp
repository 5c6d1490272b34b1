/*
 * Picks the data folder from environment variables, first match first, without creating or
 * checking it.
 */
#include "Platform/default_paths.h"

#include <cstdlib>

namespace paths {

namespace {
std::string environment(const char* name) {
    // getenv returns null for an unset name, which std::string must not be built from.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
}  // namespace

std::string defaultDataDir() {
    std::string chosen = environment("TUMBLEFOLD_DATA_DIR");
    if (!chosen.empty()) return chosen;
    std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg + "/tumblefold";
    std::string home = environment("HOME");
    return (home.empty() ? std::string(".") : home) + "/.local/share/tumblefold";
}

}  // namespace paths
