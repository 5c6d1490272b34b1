// The level bot: plays levels of the real game headless and prints one CSV row a run.
#include <cstdio>

#include "command_line.h"
#include "engine/host.h"
#include "engine/log.h"
#include "level_bot.h"
#include "sdl/sdl_backend.h"

// Rows go to stdout, messages and the trace to stderr, so the table can be piped into a file. The
// exit status is 0 on success, 2 for a refused command line and 1 when a run had a problem.
int main(int argc, char** argv) {
    // Headless like the scenario driver: the software renderer, though nothing is drawn.
    engine::HostBackends backends;
    engine::addSdlBackends(backends);
    engine::Host::instance().setBackends(backends);
    levelbot::CommandLine line;
    std::string error;
    if (!levelbot::parseCommandLine(argc, argv, line, error)) {
        // A false result with no message is a request for the usage, not a mistake, hence stdout
        // and status 0.
        if (error.empty()) {
            std::fputs(levelbot::usage().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "tumblefold_levelbot: %s\n", error.c_str());
        return 2;
    }
    if (line.list) {
        // Both numbers are kept from zero and shown from one: chapter_id 0 with level_index 4
        // prints as 1:5.
        for (const levelbot::LevelRef& level : line.levels) std::printf("%d:%d\n", level.chapter_id + 1, level.level_index + 1);
        return 0;
    }
    if (line.quiet) engine::setLogSink([](const std::string&) {});
    levelbot::Profile profile = *levelbot::profileNamed(line.profile);
    profile.use_props = line.props;

    if (line.header) std::printf("%s\n", levelbot::csvHeader().c_str());
    int status = 0;
    for (const levelbot::LevelRef& level : line.levels)
        for (long seed = line.first_seed; seed <= line.last_seed; ++seed) {
            levelbot::SessionSetup setup;
            setup.assets_dir = line.assets_dir;
            setup.chapter_id = level.chapter_id;
            setup.level_index = level.level_index;
            setup.seed = seed;
            setup.new_player = line.new_player;
            setup.nobody_looks = true;
            const levelbot::RunResult result = levelbot::playLevel(setup, profile, line.trace ? stderr : nullptr);
            if (!result.problem.empty()) {
                std::fprintf(stderr, "tumblefold_levelbot: chapter %d level %d seed %ld: %s\n", result.chapter,
                             result.level, seed, result.problem.c_str());
                // A failed run costs only its own row; the sweep goes on, and the status stays 1
                // even when later runs succeed.
                status = 1;
                continue;
            }
            std::printf("%s\n", levelbot::csvRow(result).c_str());
            // Flushed row by row, so a long sweep can be followed through a pipe.
            std::fflush(stdout);
        }
    return status;
}
