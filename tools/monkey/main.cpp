// The monkey: an hour (or what --minutes says) of seeded random play on the headless
// game. It fails when the scene stack went deeper than --max-depth, the resident
// memory grew more than --rss-growth percent, or a screen --reach names never came up.
// The memory is the least of the readings every 10 s over a stretch as long as
// --baseline-minutes (at most the run's second half): the stretch after the first
// --baseline-minutes against the last stretch. A leak raises the least too; the screen
// that happens to be up at one moment does not.
//
//   tumblefold_monkey [--assets DIR] [--seed N] [--minutes M] [--baseline-minutes B]
//                     [--max-depth D] [--rss-growth PERCENT] [--reach SCREEN,...]
//                     [--draw] [--back-on-title] [--no-rss] [--quiet]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/log.h"
#include "monkey.h"
#include "resident_memory.h"
#include "sdl/sdl_backend.h"

namespace {

// 60 frames a second for 60 seconds. All durations below are counted in frames, so they do not
// depend on how fast the machine runs.
constexpr long kFramesPerMinute = 60 * 60;
constexpr long kSampleFrames = 10 * 60;  // the memory is read every 10 s of game time

struct Options {
    std::string assets_dir;
    long seed = 1;
    long minutes = 60;
    long baseline_minutes = 10;
    long max_depth = 4;
    long rss_growth_percent = 10;
    bool draw = false;
    bool quiet = false;
    bool back_on_title = false;
    bool check_rss = true;
    std::vector<std::string> reach;  // screens that must come up at least once
};

const char* kUsage =
    "usage: tumblefold_monkey [--assets DIR] [--seed N] [--minutes M] [--baseline-minutes B]\n"
    "                         [--max-depth D] [--rss-growth PERCENT] [--reach SCREEN,...]\n"
    "                         [--draw] [--back-on-title] [--no-rss] [--quiet]\n"
    "  --minutes           game time to play (60)\n"
    "  --baseline-minutes  when the resident memory is first taken, and for how long (10)\n"
    "  --max-depth         the deepest scene stack allowed (4)\n"
    "  --rss-growth        the growth allowed after the baseline, in percent (10)\n"
    "  --reach             screens that must come up at least once, by the names the\n"
    "                      report gives, comma-separated\n"
    "  --draw              draw every frame in software (slower)\n"
    "  --back-on-title     press Back on the title too: the game ends and starts again often\n"
    "  --no-rss            report the resident memory but do not fail on it (short runs:\n"
    "                      the figure moves by tens of percent with the screen that is up)\n"
    "  --quiet             drop the game's own log lines\n";

// Takes a whole decimal number from low to 100000000 and leaves out untouched on failure. The *end
// test refuses trailing text such as "10x", and the *text test an empty word, which strtol would
// read as 0. A number too big for long comes back as LONG_MAX, which the upper limit refuses as
// well.
bool readNumber(const char* text, long low, long& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > 100000000L) return false;
    out = value;
    return true;
}

// The environment variable wins; next comes the assets folder beside the executable, which Linux
// names through /proc/self/exe. If that link cannot be read, the folder is looked for under the
// current directory.
std::string defaultAssets() {
    if (const char* from_environment = std::getenv("TUMBLEFOLD_ASSETS")) return from_environment;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("assets") : (self.parent_path() / "assets").string();
}

// False with a reason in error; an empty error asks for the usage.
bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") return false;
        if (word == "--draw") { options.draw = true; continue; }
        if (word == "--quiet") { options.quiet = true; continue; }
        if (word == "--back-on-title") { options.back_on_title = true; continue; }
        if (word == "--no-rss") { options.check_rss = false; continue; }
        // Every option from here on takes a value, so a last word that is not one of the flags
        // above ends here, whether it is unknown or merely lacks its value.
        if (i + 1 >= argc) {
            error = "unknown or incomplete option " + word;
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (word == "--assets") options.assets_dir = value;
        else if (word == "--reach") {
            // Empty names are dropped, so "A,,B" asks for A and B. A second --reach adds to the
            // list instead of replacing it.
            std::stringstream names(value);
            for (std::string name; std::getline(names, name, ',');)
                if (!name.empty()) options.reach.push_back(name);
        }
        else if (word == "--seed") ok = readNumber(value, 0, options.seed);
        else if (word == "--minutes") ok = readNumber(value, 1, options.minutes);
        else if (word == "--baseline-minutes") ok = readNumber(value, 1, options.baseline_minutes);
        else if (word == "--max-depth") ok = readNumber(value, 1, options.max_depth);
        else if (word == "--rss-growth") ok = readNumber(value, 0, options.rss_growth_percent);
        else {
            error = "unknown option " + word;
            return false;
        }
        if (!ok) {
            error = "bad value for " + word + ": " + value;
            return false;
        }
    }
    // Checked after the loop because the two options may come in either order. It leaves at least
    // one minute after the baseline, so the stretch compared in main is never empty.
    if (options.baseline_minutes >= options.minutes) {
        error = "--baseline-minutes must be less than --minutes";
        return false;
    }
    if (options.assets_dir.empty()) options.assets_dir = defaultAssets();
    if (options.assets_dir.back() != '/') options.assets_dir += '/';
    return true;
}

double megabytes(std::size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// The least resident memory seen over a stretch, with and without the heap's free pages.
struct Least {
    // Zero means no reading yet, so the first one is taken whatever its size.
    std::size_t trimmed = 0, raw = 0;
    void take() {
        // The raw figure must be read first: the trimmed reading makes the allocator give free
        // pages back, which would lower a raw reading taken after it.
        const std::size_t now_raw = monkey::residentBytes();
        const std::size_t now = monkey::residentBytesTrimmed();
        if (!raw || now_raw < raw) raw = now_raw;
        if (!trimmed || now < trimmed) trimmed = now;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        if (error.empty()) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "tumblefold_monkey: %s\n", error.c_str());
        return 2;
    }
    // Headless like the scenario driver: the software renderer when drawing at all.
    engine::HostBackends backends;
    engine::addSdlBackends(backends);
    // The backends and the log sink must be set before the Monkey is made, since its constructor
    // already starts the game.
    engine::Host::instance().setBackends(backends);
    if (options.quiet) engine::setLogSink([](const std::string&) {});

    const auto wall_start = std::chrono::steady_clock::now();
    monkey::MonkeySetup setup;
    setup.assets_dir = options.assets_dir;
    setup.seed = options.seed;
    setup.draw = options.draw;
    setup.back_on_title = options.back_on_title;
    monkey::Monkey monkey(setup);
    const long baseline_frame = options.baseline_minutes * kFramesPerMinute;
    const long last_frame = options.minutes * kFramesPerMinute;
    // Halving what follows the baseline keeps the two stretches apart. By default, 60 minutes with
    // a baseline of 10 gives min(36000, 90000) = 36000 frames, so minutes 10-20 are held against
    // 50-60. With 15 minutes in all it is 9000 frames, 2.5 minutes each.
    const long stretch = std::min(baseline_frame, (last_frame - baseline_frame) / 2);
    Least baseline, end;
    // A failed start sets the problem in the constructor, so then no step is taken at all.
    while (monkey.problem().empty() && monkey.frames() < last_frame) {
        monkey.step();
        const long frame = monkey.frames();
        // The end of the baseline stretch is left out and the start of the last one is included,
        // so when the two touch, the reading on the border counts for the last stretch only.
        if (frame % kSampleFrames == 0 && frame >= baseline_frame && frame < baseline_frame + stretch)
            baseline.take();
        if ((frame % kSampleFrames == 0 && frame >= last_frame - stretch) || frame == last_frame) end.take();
        if (monkey.frames() % (10 * kFramesPerMinute) == 0)
            std::printf("minute %ld: stack %d (deepest %d), RSS %.1f MB, heap in use %.1f MB, %d restarts\n",
                        monkey.frames() / kFramesPerMinute, monkey.depth(), monkey.maxDepth(),
                        megabytes(monkey::residentBytes()), megabytes(monkey::heapInUseBytes()), monkey.restarts());
    }
    // A run cut short has no complete last stretch to compare, so it ends before the summary and
    // the checks.
    if (!monkey.problem().empty()) {
        std::fprintf(stderr, "tumblefold_monkey: %s\n", monkey.problem().c_str());
        return 1;
    }
    const double wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();

    std::printf("seed %ld, %ld min of game time in %.0f s of wall time, %d restarts\n", options.seed, options.minutes,
                wall_seconds, monkey.restarts());
    std::printf("scene stack: deepest %d, at the end %d (allowed %ld)\n", monkey.maxDepth(), monkey.depth(),
                options.max_depth);
    // Growth is measured on the trimmed figures, so pages the heap merely holds free do not count:
    // 80 MB growing to 90 MB is 12.5 %, over the default 10. A shrinking process gives a negative
    // figure. The zero for a missing baseline only avoids the division; the check further down
    // reports that case.
    const double growth =
        baseline.trimmed ? 100.0 * (double(end.trimmed) - double(baseline.trimmed)) / double(baseline.trimmed) : 0.0;
    const double from = double(baseline_frame) / kFramesPerMinute, to = double(baseline_frame + stretch) / kFramesPerMinute;
    const double last = double(stretch) / kFramesPerMinute;
    std::printf("RSS, the least of each stretch: %.1f MB in minutes %.0f-%.0f, %.1f MB in the last %.0f (%+.1f %%, "
                "allowed %ld %%)\n",
                megabytes(baseline.trimmed), from, to, megabytes(end.trimmed), last, growth, options.rss_growth_percent);
    std::printf("the same before the allocator gave free pages back: %.1f MB, %.1f MB\n", megabytes(baseline.raw),
                megabytes(end.raw));
    std::string screens;
    for (const auto& [name, count] : monkey.screensReached())
        screens += (screens.empty() ? "" : ", ") + name + " " + std::to_string(count);
    std::printf("screens reached (times each came up): %s\n", screens.c_str());

    // From here each check only sets the status, so one run reports every failure it finds.
    int status = 0;
    // The limit itself is allowed: with the default of 4, a depth of 4 passes and 5 fails.
    if (monkey.maxDepth() > options.max_depth) {
        std::fprintf(stderr, "tumblefold_monkey: the scene stack reached %d\n", monkey.maxDepth());
        status = 1;
    }
    for (const std::string& screen : options.reach) {
        // Names must match exactly as the list above prints them, upper and lower case included.
        if (monkey.screensReached().count(screen)) continue;
        std::fprintf(stderr, "tumblefold_monkey: never reached %s\n", screen.c_str());
        status = 1;
    }
    // With --no-rss neither growth nor an unreadable figure fails the run; the figures were
    // printed above all the same.
    if (!options.check_rss) {
    } else if (!baseline.trimmed || !end.trimmed) {
        std::fprintf(stderr, "tumblefold_monkey: the resident memory cannot be read\n");
        status = 1;
    } else if (growth > double(options.rss_growth_percent)) {
        std::fprintf(stderr, "tumblefold_monkey: RSS grew %.1f %%\n", growth);
        status = 1;
    }
    return status;
}
