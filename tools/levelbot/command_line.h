#pragma once
// The bot's command line:
//
//   tumblefold_levelbot [--assets DIR] [--profile novice|casual|expert] [--props] [--new-player]
//                       [--seeds N | --seeds FIRST-LAST] [--header] [--quiet] [--list] [--trace] LEVEL...
//
// LEVEL is CHAPTER:LEVEL (1-based, as players count), CHAPTER:FIRST-LAST, a whole
// CHAPTER, or "all". Every level is played once per seed; --seeds N means 0 to N-1.
// --list prints the single levels the words name, one CHAPTER:LEVEL a line, and plays none.
// --new-player plays every run as a first start: the tips on, the first-start props in
// use and one pause.
#include <string>
#include <vector>

namespace levelbot {

struct LevelRef {
    int chapter_id;   // 0..4
    int level_index;  // 0..19
};

struct CommandLine {
    std::string assets_dir;  // ends with '/'
    std::string profile = "expert";
    bool props = false;
    bool new_player = false;
    long first_seed = 0, last_seed = 0;
    bool header = false;
    bool quiet = false;  // the game's own log lines are dropped
    bool list = false;
    bool trace = false;  // the bot's looks and chains, on stderr
    std::vector<LevelRef> levels;
};

// False with a one-line reason for anything it cannot run.
bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);
std::string usage();

}  // namespace levelbot
