/*
 * Turns one line of text into a checked Command, and separately runs such a Command on a host. The
 * table kCommands joins the two halves: its row gives the name to match, the kind of arguments to
 * read and the handler to call, and the parsed Command keeps a pointer to that row. Form and range
 * errors are therefore found before the host is touched, and while running only the clock and
 * screenshot handlers can report an error.
 */
#include "input_script.h"

#include <charconv>
#include <cmath>

namespace inputscript {

namespace {

// Plain comparisons, free of the locale and of std::isspace's undefined behaviour on negative
// chars, so bytes above 127 count as part of a word.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The words are views into line and live no longer than it does. There is no quoting, so a file
// name cannot contain a space.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The whole word, in decimal, and finite.
bool readNumber(std::string_view word, double& value, std::string& problem) {
    std::string_view digits = word;
    // from_chars refuses a leading plus, so one is dropped here: "+5" reads as 5. "+-5" keeps its
    // plus and is refused.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The pointer check refuses trailing text, as in "12abc", and the finite check refuses "inf"
    // and "nan", which from_chars would accept.
    if (read.ec != std::errc() || read.ptr != digits.data() + digits.size() ||
        !std::isfinite(value)) {
        problem = quoted(word) + " is not a number";
        return false;
    }
    return true;
}

// Starts at 1 because words[0] is the command name.
bool readNumbers(const std::vector<std::string_view>& words, std::vector<double>& numbers, std::string& problem) {
    for (size_t i = 1; i < words.size(); ++i) {
        double value = 0.0;
        if (!readNumber(words[i], value, problem)) return false;
        numbers.push_back(value);
    }
    return true;
}

bool readPoints(const std::vector<double>& numbers, std::vector<Point>& points, std::string& problem) {
    // An odd last number would be dropped silently, so the callers check the word count first.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        for (double v : {numbers[i], numbers[i + 1]}) {
            if (std::fabs(v) > kMaxCoordinate) {
                problem = "coordinates lie within ±100000";
                return false;
            }
        }
        points.push_back({numbers[i], numbers[i + 1]});
    }
    return true;
}

// True means the count is wrong and problem is filled. The extra one in the comparison is the
// command name.
bool wrongCount(const std::vector<std::string_view>& words, size_t count, std::string& problem) {
    if (words.size() == count + 1) return false;
    const std::string name(words[0]);
    if (count == 0) problem = name + " takes no arguments";
    else problem = name + " needs " + std::to_string(count) + (count == 1 ? " number" : " numbers");
    return true;
}

bool readArguments(const std::vector<std::string_view>& words, Command& command, std::string& problem) {
    const std::string name(words[0]);
    std::vector<double> n;
    switch (command.entry->arguments) {
    case Arguments::None:
        return !wrongCount(words, 0, problem);
    case Arguments::File:
        if (words.size() != 2) {
            problem = name + " needs one file name";
            return false;
        }
        command.file = std::string(words[1]);
        return true;
    case Arguments::FrameCount:
        if (wrongCount(words, 1, problem) || !readNumbers(words, n, problem)) return false;
        // Comparing with the floor tests the value, not the spelling: "1e3" is taken as 1000
        // frames and "2.5" is refused.
        if (!(n[0] >= 0.0 && n[0] <= double(kMaxFrames) && n[0] == std::floor(n[0]))) {
            problem = name + " needs a whole number from 0 to 1000000";
            return false;
        }
        command.frames = long(n[0]);
        return true;
    case Arguments::Seconds:
        if (wrongCount(words, 1, problem) || !readNumbers(words, n, problem)) return false;
        if (!(n[0] >= 0.0 && n[0] <= kMaxSeconds)) {
            problem = name + " needs seconds from 0 to 3600";
            return false;
        }
        // The count comes from the typed text, not from the double, so that "1.1" gives 66 frames.
        // Zero returns early with frames still 0 from the reset in parseLine; this also lets "-0"
        // through, whose minus sign framesForSeconds would refuse.
        if (n[0] == 0.0 || framesForSeconds(words[1], long(kMaxSeconds) * 60, command.frames)) return true;
        problem = quoted(words[1]) + " is not a decimal number";
        return false;
    case Arguments::ClockSeconds:
        if (wrongCount(words, 1, problem) || !readNumbers(words, n, problem)) return false;
        // Bounds the step alone; whether the clock can move that far from where it stands is for
        // the host to say when the command runs.
        if (!(n[0] >= 0.0 && n[0] <= kMaxClock)) {
            problem = name + " needs seconds from 0 to 2147483647";
            return false;
        }
        command.seconds = n[0];
        return true;
    case Arguments::Point:
        return !wrongCount(words, 2, problem) && readNumbers(words, n, problem) &&
               readPoints(n, command.points, problem);
    case Arguments::Path:
        // The name and whole pairs make an odd number of words, and two points are the least:
        // "path 0 0 8 0" has five.
        if (words.size() < 5 || words.size() % 2 == 0) {
            problem = name + " needs pairs of numbers X Y";
            return false;
        }
        if (!readNumbers(words, n, problem) || !readPoints(n, command.points, problem)) return false;
        // Each step runs a frame, so the total length has to be bounded as well as the
        // coordinates. "path 0 0 80 0" takes 10 steps.
        if (pathSteps(command.points, kMaxPathSteps) > kMaxPathSteps) {
            problem = name + " takes at most 100000 steps of 8 units";
            return false;
        }
        return true;
    }
    return false;
}

Outcome touch(const Call& c, engine::TouchPhase phase) {
    // Touches go straight to the host here, so the ended check that tap and path make for
    // themselves is needed. No frame runs; the script must ask for frames after a down, move or
    // up.
    if (!c.host.ended()) c.host.touch(phase, c.command.points[0]);
    return Outcome::Next;
}

Outcome oneFrame(const Call& c) {
    runFrames(c.host, 1);
    return Outcome::Next;
}

Outcome native(const Call& c, Native which) {
    c.host.callNative(which);
    return Outcome::Next;
}

// For host calls that can fail; the host has already written the reason through the problem
// reference.
Outcome checked(bool done) { return done ? Outcome::Next : Outcome::Error; }

// Each handler runs its command; the input steps own the frame counts.
const std::vector<CommandEntry> kCommands = {
    {"frames", Arguments::FrameCount, [](const Call& c) { return runFrames(c.host, c.command.frames), Outcome::Next; }},
    {"seconds", Arguments::Seconds, [](const Call& c) { return runFrames(c.host, c.command.frames), Outcome::Next; }},
    {"down", Arguments::Point, [](const Call& c) { return touch(c, engine::TouchPhase::Began); }},
    {"move", Arguments::Point, [](const Call& c) { return touch(c, engine::TouchPhase::Moved); }},
    {"up", Arguments::Point, [](const Call& c) { return touch(c, engine::TouchPhase::Ended); }},
    {"tap", Arguments::Point, [](const Call& c) { return tap(c.host, c.command.points[0]), Outcome::Next; }},
    {"path", Arguments::Path, [](const Call& c) { return path(c.host, c.command.points), Outcome::Next; }},
    {"back", Arguments::None, [](const Call& c) { return back(c.host), Outcome::Next; }},
    {"pause", Arguments::None, [](const Call& c) { return c.host.enterBackground(), oneFrame(c); }},
    {"resume", Arguments::None, [](const Call& c) { return c.host.enterForeground(), oneFrame(c); }},
    {"advance", Arguments::ClockSeconds,
     [](const Call& c) { return checked(c.host.advanceClock(c.command.seconds, c.problem)); }},
    {"pay-ok", Arguments::None, [](const Call& c) { return native(c, Native::PayOk); }},
    {"pay-fail", Arguments::None, [](const Call& c) { return native(c, Native::PayFail); }},
    {"add-coins", Arguments::None, [](const Call& c) { return native(c, Native::AddCoins); }},
    {"screen-pic", Arguments::None, [](const Call& c) { return native(c, Native::ScreenPic); }},
    {"dump", Arguments::None, [](const Call& c) { return c.host.dump(), Outcome::Next; }},
    {"screenshot", Arguments::File,
     [](const Call& c) { return checked(c.host.screenshot(c.command.file, c.problem)); }},
    {"quit", Arguments::None, [](const Call&) { return Outcome::Quit; }},
};

}  // namespace

const std::vector<CommandEntry>& commands() { return kCommands; }

LineKind parseLine(std::string_view line, Command& command, std::string& problem) {
    // The caller may reuse one Command for many lines, and readPoints appends, so points left from
    // an earlier line would otherwise join the new ones.
    command = Command();
    size_t first = 0;
    while (first < line.size() && isSpace(line[first])) ++first;
    // Only a '#' that comes first on the line makes a comment; later it is part of a word.
    // Skipping comes before the NUL check, so a comment may hold any byte.
    if (first == line.size() || line[first] == '#') return LineKind::Skip;
    // A NUL would cut the text short wherever it is passed on as a C string, as when the driver
    // prints the problem.
    if (line.find('\0') != std::string_view::npos) {
        problem = "NUL byte in the line";
        return LineKind::Error;
    }
    // The line has a character that is not a space, so there is at least one word and words[0] is
    // valid.
    const std::vector<std::string_view> words = splitWords(line);
    for (const CommandEntry& candidate : kCommands)
        if (candidate.name == words[0]) command.entry = &candidate;
    if (!command.entry) {
        problem = "unknown command " + quoted(words[0]);
        return LineKind::Error;
    }
    return readArguments(words, command, problem) ? LineKind::Command : LineKind::Error;
}

// Call only after parseLine returned LineKind::Command. After Skip or Error the entry can be null,
// or the arguments a handler reads can be absent.
Outcome run(ScenarioHost& host, const Command& command, std::string& problem) {
    return command.entry->run(Call{host, command, problem});
}

}  // namespace inputscript
