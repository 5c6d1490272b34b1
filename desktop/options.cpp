#include "options.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string executableDir(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0, error);
    return self.parent_path().string();
}

std::string defaultDataDir() {
    std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg + "/tumblefold";
    std::string home = environment("HOME");
    return (home.empty() ? std::string(".") : home) + "/.local/share/tumblefold";
}

bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--assets") {
            if (!value(v)) return false;
            options.assetsDir = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            options.dataDir = v;
        } else if (arg == "--now") {
            if (!value(v)) return false;
            // The game keeps times in 32-bit store integers; beyond them its arithmetic breaks.
            if (!parseNumber(v, options.now) || !(options.now >= 0.0 && options.now <= 2147483647.0)) {
                error = "--now needs seconds since the epoch, from 0 to 2147483647";
                return false;
            }
            options.hasNow = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
                error = "--size needs WxH, for example 640x960";
                return false;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            options.script = v;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    if (options.assetsDir.empty()) options.assetsDir = environment("TUMBLEFOLD_ASSETS");
    if (options.assetsDir.empty()) options.assetsDir = executableDir(argv[0]) + "/assets";
    if (options.dataDir.empty()) options.dataDir = environment("TUMBLEFOLD_DATA_DIR");
    if (options.dataDir.empty()) options.dataDir = defaultDataDir();
    if (options.assetsDir.back() != '/') options.assetsDir += '/';
    return true;
}
