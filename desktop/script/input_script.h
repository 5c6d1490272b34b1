#pragma once
// The scenario language, one line at a time: words, numbers, every command with its
// arguments, the limits that keep any line from hanging a run, and what each command
// does to a ScenarioHost. Reading a line runs nothing, so a fuzzer can feed parseLine
// any bytes without a game.
#include <string>
#include <string_view>
#include <vector>

#include "input_steps.h"

namespace inputscript {

// No line may run longer than these.
constexpr long kMaxFrames = 1000000;     // about 4.6 hours of game time
constexpr double kMaxSeconds = 3600.0;
constexpr double kMaxCoordinate = 100000.0;
constexpr long kMaxPathSteps = 100000;   // one path, all its segments
constexpr double kMaxClock = 2147483647.0;  // the game keeps times in 32-bit integers
// A longer line is refused before it fills memory (a script read from a device, say).
constexpr size_t kMaxLineBytes = size_t(1) << 24;

enum class Native { PayOk, PayFail, AddCoins, ScreenPic };

// Everything a scenario does beyond the input steps; the scenario driver is one.
class ScenarioHost : public InputTarget {
public:
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // False, with the problem, when the clock cannot move that far.
    virtual bool advanceClock(double seconds, std::string& problem) = 0;
    virtual void callNative(Native native) = 0;
    virtual void dump() = 0;
    virtual bool screenshot(const std::string& file, std::string& problem) = 0;
};

enum class Arguments { None, FrameCount, Seconds, ClockSeconds, Point, Path, File };
enum class Outcome { Next, Quit, Error };

struct Command;
// What a handler gets: the host to act on, the command read, and where to say what
// went wrong when it returns Error.
struct Call {
    ScenarioHost& host;
    const Command& command;
    std::string& problem;
};
struct CommandEntry {
    std::string_view name;
    Arguments arguments;
    Outcome (*run)(const Call& call);
};

// One command with its arguments read and checked against the limits.
struct Command {
    const CommandEntry* entry = nullptr;
    long frames = 0;            // frames, seconds
    double seconds = 0.0;       // advance
    std::vector<Point> points;  // one for a touch or tap, two or more for a path
    std::string file;           // screenshot
};

// Every command of the language, in the order the scenario documentation lists them.
const std::vector<CommandEntry>& commands();

enum class LineKind { Skip, Command, Error };
// One line without its newline: blank and '#' lines are skipped; a line that cannot be
// read gives Error and what is wrong with it.
LineKind parseLine(std::string_view line, Command& command, std::string& problem);

// Runs a read command; Error (with the problem) when it cannot be done now.
Outcome run(ScenarioHost& host, const Command& command, std::string& problem);

}  // namespace inputscript
