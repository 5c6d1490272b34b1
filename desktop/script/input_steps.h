#pragma once
// How a scenario's input reaches the game, frame by frame: the frame count of every
// input command (a tap, a path, the Back key, a stretch of seconds) is worked out here
// and nowhere else, for the scenario driver and the test harness alike.
#include <string_view>
#include <vector>

#include "engine/host.h"

namespace inputscript {

// Design units of the 640 × 960 screen, origin at the lower left.
struct Point {
    double x = 0.0, y = 0.0;
};

// What the steps drive. Touches are touch id 0; nothing runs once ended() is true.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    virtual void frame() = 0;  // one frame of 1/60 s
    virtual void touch(engine::TouchPhase phase, const Point& at) = 0;
    virtual void backKey() = 0;
    virtual bool ended() const { return false; }
};

// A path moves in steps of at most this many units.
constexpr double kPathStepLength = 8.0;

// ⌈S × 60⌉, exact for the decimal S as written: in binary floating point 1.1 × 60 comes
// out a little above 66 and would add a frame. False when the text is not a plain
// decimal number (sign, digits, point, exponent) or the count passes limit.
bool framesForSeconds(std::string_view decimal, long limit, long& frames);
// The same for a number held in a double, read as its shortest decimal form; 0 for
// nothing positive, limit at most.
long framesForSeconds(double seconds, long limit);

// Steps from one point of a path to the next: at least one, so that a zero-length
// segment still moves and runs a frame.
long pathSegmentSteps(const Point& from, const Point& to);
// Steps of the whole path, counting no further than past limit.
long pathSteps(const std::vector<Point>& points, long limit);

void runFrames(InputTarget& target, long count);
// Down, a frame, up, a frame.
void tap(InputTarget& target, const Point& at);
// Down at the first point, a move and a frame after each step, then up at the last
// point and a frame.
void path(InputTarget& target, const std::vector<Point>& points);
// The Back key, then a frame.
void back(InputTarget& target);

}  // namespace inputscript
