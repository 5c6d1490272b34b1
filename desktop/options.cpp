/*
 * Turns the command line and environment into a filled Options, or into a message for the first
 * thing wrong. One pass reads the switches, then combinations that make no sense are refused, and
 * only then are the asset and data folders worked out. After a failure the options may be partly
 * filled, so the caller must not use them.
 */
#include "options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "Platform/default_paths.h"

namespace {

// An unset variable and an empty one both come back empty, so the callers' empty() test covers the
// two.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string executableDir(const char* argv0) {
    std::error_code error;
    // On Linux this link names the running binary even when it was started through PATH or a
    // symlink. Where it can't be read, argv[0] is taken relative to the working directory. The
    // error_code forms report failure without throwing.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0, error);
    return self.parent_path().string();
}

bool parseNumber(const std::string& text, double& value) {
    // The whole text must be used up: "12" passes, while "12x", " 12" and an empty text fail.
    // "1e3" reads as 1000, and "nan" and "inf" are read too, so the caller's range test has to
    // turn them away.
    auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

// "WxH", digits only, each side within the renderers' range.
bool parseSize(const std::string& text, int& width, int& height) {
    const char* end = text.data() + text.size();
    auto w = std::from_chars(text.data(), end, width);
    // The end is tested before the character is looked at, so "640" alone fails without reading
    // past the text. For "640x960" the first read stops at the x and the second starts just after
    // it. A minus sign is read as part of a number, then refused by the lower bound.
    if (w.ec != std::errc() || w.ptr == end || *w.ptr != 'x') return false;
    auto h = std::from_chars(w.ptr + 1, end, height);
    return h.ec == std::errc() && h.ptr == end && width >= 1 && height >= 1 && width <= kMaxFrameSide &&
           height <= kMaxFrameSide;
}

bool isFolder(const std::string& path) {
    // With an error_code, a missing or unreachable path gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The asset root by the first source that names one; false when that folder is missing.
bool resolveAssets(const char* argv0, Options& options, std::string& error) {
    // Names where the folder came from, for the message below. A named folder that is missing is
    // an error; the next source is not tried in its place.
    std::string source = "--assets";
    if (options.assetsDir.empty()) {
        options.assetsDir = environment("TUMBLEFOLD_ASSETS");
        source = "TUMBLEFOLD_ASSETS";
    }
    if (options.assetsDir.empty()) {
        options.assetsDir = executableDir(argv0) + "/assets";
        source = "the assets folder next to the binary,";
    }
    if (!isFolder(options.assetsDir)) {
        error = source + " " + options.assetsDir + " is not a folder";
        return false;
    }
    // back() needs a non-empty string, which holds here because an empty path is no folder and has
    // already returned.
    if (options.assetsDir.back() != '/') options.assetsDir += '/';
    return true;
}

}  // namespace

std::string usage() {
    // The limits are spelled out here and again in the error messages below, so a change to a
    // range has to be made in each place as well as in the test.
    return "usage: tumblefold [--gles] [--assets DIR] [--data-dir DIR] [--size WxH]\n"
           "       tumblefold --headless [--assets DIR] [--data-dir DIR] [--now EPOCH] [--size WxH] --script FILE\n"
           "  --headless      no window: run the scenario of --script and print its snapshots\n"
           "  --gles          the window draws with OpenGL ES 2, the phone's renderer, instead of SDL's\n"
           "  --script FILE   the scenario, one command a line (SCENARIOS.md); - reads standard input\n"
           "  --assets DIR    the asset root; else TUMBLEFOLD_ASSETS, else assets/ next to the binary\n"
           "  --data-dir DIR  the writable folder; else TUMBLEFOLD_DATA_DIR, else $XDG_DATA_HOME/tumblefold\n"
           "  --now EPOCH     headless only: the clock's start, seconds since the epoch, 0 to 2147483647\n"
           "  --size WxH      the frame size in pixels, each side 1 to 8192; 640x960 by default\n"
           "  --help          this text\n";
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        const bool takesValue = arg == "--assets" || arg == "--data-dir" || arg == "--now" || arg == "--size" ||
                                arg == "--script";
        if (takesValue) {
            // Refusing an empty value lets an empty string mean "not given" in the later checks. A
            // value that starts with a dash is accepted, as "--script -" needs; so "--script
            // --headless" takes "--headless" as the file name.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (arg == "--help" || arg == "-h") {
            // Returns before the checks and folder defaults, so help works without any assets. The
            // caller has to test help before using the other fields.
            options.help = true;
            return true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--gles") {
            options.gles = true;
        } else if (arg == "--assets") {
            options.assetsDir = value;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--now") {
            // The game keeps times in 32-bit store integers; beyond them its arithmetic breaks.
            if (!parseNumber(value, options.now) || !(options.now >= 0.0 && options.now <= 2147483647.0)) {
                error = "--now takes seconds since the epoch, from 0 to 2147483647";
                return false;
            }
            // A flag of its own, because 0 is a valid start time and can't stand for "not given".
            options.hasNow = true;
        } else if (arg == "--size") {
            if (!parseSize(value, options.width, options.height)) {
                error = "--size takes WxH with each side from 1 to 8192, for example 640x960";
                return false;
            }
        } else if (arg == "--script") {
            options.script = value;
        } else {
            error = "unknown option " + arg + " (tumblefold --help lists them)";
            return false;
        }
    }
    // The window has no scenario and no fixed clock: these would be ignored.
    if (!options.headless && !options.script.empty()) {
        error = "--script needs --headless";
        return false;
    }
    // These combinations are checked after the loop, so the order of the options on the command
    // line doesn't matter.
    if (options.headless && options.gles) {
        error = "--gles needs a window: headless runs draw in software";
        return false;
    }
    if (!options.headless && options.hasNow) {
        error = "--now needs --headless";
        return false;
    }
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    // Opening a folder as a file stream can succeed on Linux, so the caller's open test might not
    // catch it. A file that doesn't exist passes here and is left to that test.
    if (options.script != "-" && !options.script.empty() && isFolder(options.script)) {
        error = "--script " + options.script + " is a folder, not a scenario";
        return false;
    }
    // Comes last, so a wrong combination of options is reported ahead of a missing assets folder.
    if (!resolveAssets(argv[0], options, error)) return false;
    if (options.dataDir.empty()) options.dataDir = paths::defaultDataDir();
    return true;
}
