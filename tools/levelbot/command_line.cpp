/*
 * Turns the bot's argument words into a CommandLine and builds the help text. parseCommandLine
 * walks the words once: an option sets its field, and a word that is no option goes to addLevels,
 * which appends zero-based level references. What depends on the whole line, at least one level
 * and an existing assets folder, is checked after the loop. Fields set before a failure stay set,
 * so the result is complete only when the return is true.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "profile.h"

namespace levelbot {

namespace {

// The messages in parseCommandLine spell these limits and kMaxSeed out as literals, so change both
// together.
constexpr int kChapters = 5, kLevels = 20;
constexpr long kMaxSeed = 1000000;  // the clock starts at a second per seed; keep it near 2026

// A whole word of decimal digits within [low, high].
bool parseNumber(const std::string& text, long low, long high, long& value) {
    // Twelve digits fit a 64-bit long. Where long has 32 bits, strtol clamps to its maximum, which
    // is still above the limits used here.
    if (text.empty() || text.size() > 12) return false;
    // strtol by itself would accept leading spaces, a sign and trailing text; this refuses "+3", "
    // 3" and "3x".
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // Written before the range check, so value may hold an out-of-range number when the result is
    // false.
    value = std::strtol(text.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

// "A" or "A-B" within [low, high], A ≤ B.
bool parseRange(const std::string& text, long low, long high, long& first, long& last) {
    // Splits at the first dash: "3-5" gives 3 and 5, while "-5", "3-" and "1-2-3" fail because one
    // side is empty or not all digits.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!parseNumber(text, low, high, first)) return false;
        last = first;
        return true;
    }
    return parseNumber(text.substr(0, dash), low, high, first) &&
           parseNumber(text.substr(dash + 1), low, high, last) && first <= last;
}

// Appends the levels a word names, chapter by chapter: "2:3-5" adds {1,2}, {1,3}, {1,4}, "2" adds
// that chapter's 20 levels, and "all" adds 100. The chapter part may be a range too, so "1-2:3" is
// level 3 of both. Both parts are checked before anything is added, so a bad word leaves the list
// as it was; a level named twice is added twice.
bool addLevels(const std::string& word, std::vector<LevelRef>& levels) {
    long first_chapter = 1, last_chapter = kChapters, first_level = 1, last_level = kLevels;
    if (word != "all") {
        const size_t colon = word.find(':');
        // Without a colon, substr(0, npos) is the whole word, and the level range keeps its
        // default of 1 to 20.
        if (!parseRange(word.substr(0, colon), 1, kChapters, first_chapter, last_chapter)) return false;
        if (colon != std::string::npos &&
            !parseRange(word.substr(colon + 1), 1, kLevels, first_level, last_level))
            return false;
    }
    for (long c = first_chapter; c <= last_chapter; ++c)
        for (long l = first_level; l <= last_level; ++l) levels.push_back({int(c - 1), int(l - 1)});
    return true;
}

// Follows Linux's link to the running binary, so the result does not depend on the working
// directory; if the link cannot be read, it falls back to that directory.
std::string executableDir() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

}  // namespace

std::string usage() {
    return std::string("usage: tumblefold_levelbot [--assets DIR] [--profile ") + profileNames() +
           "] [--props] [--new-player]\n"
           "                           [--seeds N | --seeds FIRST-LAST] [--header] [--quiet] [--list] [--trace]\n"
           "                           LEVEL...\n"
           "  LEVEL        CHAPTER:LEVEL (from 1), CHAPTER:FIRST-LAST, CHAPTER, or all\n"
           "  --assets     the asset root; else TUMBLEFOLD_ASSETS, else assets/ next to the binary\n"
           "  --profile    the player model (default expert)\n"
           "  --props      use props as a player would (default: none)\n"
           "  --new-player a first start: tips on, the first-start props in use, one pause\n"
           "  --seeds      N seeds 0..N-1, or a range (default 1: seed 0)\n"
           "  --header     print the CSV header first\n"
           "  --quiet      drop the game's log lines\n"
           "  --trace      print the bot's looks at the board and its chains on stderr\n"
           "  --list       print the levels named, one CHAPTER:LEVEL a line, and play none\n"
           "Prints one CSV row per run.\n";
}

bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again as an option or a level.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--assets") {
            if (!value(line.assets_dir)) return false;
        } else if (arg == "--profile") {
            if (!value(line.profile)) return false;
            if (!profileNamed(line.profile)) {
                error = "--profile " + line.profile + " is not one of " + profileNames();
                return false;
            }
        } else if (arg == "--seeds") {
            if (!value(text)) return false;
            long first = 0, last = 0;
            // The dash decides the meaning: "--seeds 5" is a count and runs seeds 0 to 4, "--seeds
            // 5-5" runs seed 5 alone.
            if (text.find('-') == std::string::npos) {
                if (!parseNumber(text, 1, kMaxSeed, last)) {
                    error = "--seeds " + text + " is not a count from 1 to 1000000";
                    return false;
                }
                line.first_seed = 0, line.last_seed = last - 1;
            } else if (parseRange(text, 0, kMaxSeed, first, last)) {
                line.first_seed = first, line.last_seed = last;
            } else {
                error = "--seeds " + text + " is not a range FIRST-LAST within 0..1000000";
                return false;
            }
        } else if (arg == "--props") {
            line.props = true;
        } else if (arg == "--new-player") {
            line.new_player = true;
        } else if (arg == "--header") {
            line.header = true;
        } else if (arg == "--quiet") {
            line.quiet = true;
        } else if (arg == "--trace") {
            line.trace = true;
        } else if (arg == "--list") {
            line.list = true;
        } else if (arg == "--help" || arg == "-h") {
            // An empty error with a false return tells the caller that help was asked for, not
            // that something went wrong.
            error.clear();
            return false;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (!addLevels(arg, line.levels)) {
            error = "level " + arg + " is not CHAPTER:LEVEL with chapters 1..5 and levels 1..20";
            return false;
        }
    }
    // This and the folder check below apply to --list as well.
    if (line.levels.empty()) {
        error = "no level given";
        return false;
    }
    // The option wins over the environment, and a variable that is set but empty counts as unset.
    if (line.assets_dir.empty()) {
        const char* from_environment = std::getenv("TUMBLEFOLD_ASSETS");
        line.assets_dir = from_environment && *from_environment ? from_environment : executableDir() + "/assets";
    }
    if (!std::filesystem::is_directory(line.assets_dir)) {
        error = "the assets folder " + line.assets_dir + " is not a folder";
        return false;
    }
    // An empty path was replaced above, so back() has a character to read.
    if (line.assets_dir.back() != '/') line.assets_dir += '/';
    return true;
}

}  // namespace levelbot
