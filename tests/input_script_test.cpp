// The scenario language read line by line, and the input steps it shares with the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_script.h"

using inputscript::Command;
using inputscript::LineKind;

namespace {

// Gives the parser's message for a refused line and "(read)" for both a command and a skipped
// line, so a bad line that is silently skipped fails the comparison too.
std::string problemOf(const std::string& line) {
    Command command;
    std::string problem;
    return inputscript::parseLine(line, command, problem) == LineKind::Error ? problem : "(read)";
}

}  // namespace

TEST(InputScript, LinesBeyondTheLimitsOrUnreadableAreRefusedWithWhatIsWrong) {
    // The lines are std::string because two of them hold a NUL byte, where a C string would be cut
    // short. Numbers are refused in two ways: 1e7 is read but lies out of range, while 1e400 does
    // not fit a double and is not a number at all. The long path covers 900000 units, which at 8
    // units a step is 112500 steps, over the limit of 100000.
    const std::pair<std::string, const char*> cases[] = {
        {"frames 1000001", "frames needs a whole number from 0 to 1000000"},
        {"frames 1e7", "frames needs a whole number from 0 to 1000000"},
        {"frames -1", "frames needs a whole number from 0 to 1000000"},
        {"frames 2.5", "frames needs a whole number from 0 to 1000000"},
        {"seconds 1e7", "seconds needs seconds from 0 to 3600"},
        {"seconds 3600.01", "seconds needs seconds from 0 to 3600"},
        {"seconds -0.5", "seconds needs seconds from 0 to 3600"},
        {"advance -1", "advance needs seconds from 0 to 2147483647"},
        {"advance 2147483648", "advance needs seconds from 0 to 2147483647"},
        {"tap 100000.5 0", "coordinates lie within ±100000"},
        {"path 0 0 1e12 0", "coordinates lie within ±100000"},
        {"path 0 0 100000 0 -100000 0 100000 0 -100000 0 100000 0", "path takes at most 100000 steps of 8 units"},
        {"path 1 2 3", "path needs pairs of numbers X Y"},
        {"path 1 2", "path needs pairs of numbers X Y"},
        {std::string("frames 1\0", 9) + "5", "NUL byte in the line"},
        {std::string("frames 1", 8) + '\0', "NUL byte in the line"},
        {"frames inf", "'inf' is not a number"},
        {"tap nan 1", "'nan' is not a number"},
        {"frames 5x", "'5x' is not a number"},
        {"seconds 0x10", "'0x10' is not a number"},
        {"frames ++1", "'++1' is not a number"},
        {"seconds 1e400", "'1e400' is not a number"},
        {"tap 1", "tap needs 2 numbers"},
        {"dump now", "dump takes no arguments"},
        {"screenshot", "screenshot needs one file name"},
        {"jump 3", "unknown command 'jump'"},
    };
    for (const auto& [line, problem] : cases) EXPECT_EQ(problemOf(line), problem) << line;
}

TEST(InputScript, ReadLinesCarryTheFramesTheyWillRun) {
    // A second is 60 frames, so 3600 seconds give 216000. Time that is a whole number of frames
    // gets no extra one (0.05 gives 3), and any shorter positive time still runs one frame, as
    // 1e-9 shows. Exponents, a leading plus and a tab as separator are all accepted.
    const std::pair<const char*, long> cases[] = {
        {"frames 1000000", 1000000}, {"frames +3", 3},       {"frames 1e3", 1000},   {"seconds 3600", 216000},
        {"seconds 1.1", 66},         {"seconds 0.05", 3},    {"seconds 1e-9", 1},    {"seconds +2.5e1", 1500},
        {"seconds 0", 0},            {"seconds -0", 0},      {"seconds .5", 30},     {"seconds\t0.001 ", 1},
    };
    for (const auto& [line, frames] : cases) {
        Command command;
        std::string problem;
        // Stops at the first line not read, since its frame count would mean nothing.
        ASSERT_EQ(inputscript::parseLine(line, command, problem), LineKind::Command) << line << ": " << problem;
        EXPECT_EQ(command.frames, frames) << line;
    }
    // The harness's seconds read a double the same way.
    EXPECT_EQ(inputscript::framesForSeconds(1.1, 1000), 66);
    EXPECT_EQ(inputscript::framesForSeconds(0.05, 1000), 3);
    EXPECT_EQ(inputscript::framesForSeconds(-1.0, 1000), 0);
    // The second argument caps the result, so a huge time gives 1000 frames; the negative time
    // above gives none.
    EXPECT_EQ(inputscript::framesForSeconds(1e9, 1000), 1000);
}

TEST(InputScript, BlankAndCommentLinesAreSkippedAndAPathJustInsideTheLimitIsRead) {
    // The last line has its length spelled out so that the NUL after the # stays in it: a NUL byte
    // is refused in a command but skipped in a comment.
    for (std::string line : {std::string(""), std::string(" \t\r"), std::string("# frames x"),
                             std::string("  #\0 a comment", 15)}) {
        Command command;
        std::string problem;
        EXPECT_EQ(inputscript::parseLine(line, command, problem), LineKind::Skip) << line;
    }
    Command command;
    std::string problem;
    ASSERT_EQ(inputscript::parseLine("path 0 0 100000 0 -100000 0 100000 0 -100000 0", command, problem),
              LineKind::Command)
        << problem;
    // The first leg is 100000 / 8 = 12500 steps and the three legs of 200000 are 25000 each, 87500
    // together. One more such leg makes the path refused in the table above.
    EXPECT_EQ(inputscript::pathSteps(command.points, inputscript::kMaxPathSteps), 87500);
}

namespace {

// What the steps asked for, in order.
class RecordingTarget : public inputscript::InputTarget {
public:
    void frame() override {
        events.push_back("frame");
        // The countdown ends the game during the frame that brings it to exactly 0, after that
        // frame is recorded.
        if (--frames_left == 0) done = true;
    }
    void touch(engine::TouchPhase phase, const inputscript::Point& at) override {
        // Any phase other than Began and Moved is recorded as "up". std::to_string writes six
        // decimals, hence "5.000000" in the expected events.
        const char* name = phase == engine::TouchPhase::Began   ? "down"
                           : phase == engine::TouchPhase::Moved ? "move"
                                                                : "up";
        events.push_back(std::string(name) + " " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    void backKey() override { events.push_back("back"); }
    bool ended() const override { return done; }

    std::vector<std::string> events;
    // Frames to run before the game ends; from -1 the count moves away from 0, so the game goes on
    // unless a test sets a positive number.
    int frames_left = -1;
    bool done = false;
};

}  // namespace

TEST(InputScript, APathStepsAtMostEightUnitsAndLandsExactlyOnEachPoint) {
    RecordingTarget target;
    // Ten units are more than one step of 8 allows, so the leg is split into two equal steps of 5,
    // not 8 and 2. A frame follows each move and the final lift, but not the first touch.
    inputscript::path(target, {{0, 0}, {10, 0}, {10, 0}});
    EXPECT_EQ(target.events, (std::vector<std::string>{
                                 "down 0.000000 0.000000", "move 5.000000 0.000000", "frame",
                                 "move 10.000000 0.000000", "frame",
                                 "move 10.000000 0.000000", "frame",  // a zero-length segment still moves
                                 "up 10.000000 0.000000", "frame"}));
}

TEST(InputScript, StepsStopOnceTheGameHasEnded) {
    RecordingTarget target;
    // The game ends in the tap's first frame, so the touch is never lifted.
    target.frames_left = 1;
    inputscript::tap(target, {3, 4});
    EXPECT_EQ(target.events, (std::vector<std::string>{"down 3.000000 4.000000", "frame"}));
    inputscript::runFrames(target, 5);
    inputscript::back(target);
    // Still the two events of the tap: neither runFrames nor back reaches a target that has ended.
    EXPECT_EQ(target.events.size(), 2u);
}
