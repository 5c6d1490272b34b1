/*
 * Turns seconds and distances into whole numbers of frames, and plays taps, paths and the Back key
 * on an InputTarget frame by frame. Each input is followed by a frame, and the target is asked
 * whether it has ended before anything more is sent, so a game that ends halfway through a gesture
 * gets no further touches.
 */
#include "input_steps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace inputscript {

namespace {
constexpr long kMostSteps = 1000000000L;  // a guard for points nobody checked

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Works on decimal digits so that no binary rounding creeps in: the digits are multiplied by 6,
// the point moves for the factor 10, and any remainder rounds up. "1.1" has digits "11" with the
// point after 1; the product is "066" with the point after 3, giving 66. "0.01" gives "0006" with
// the point after 3, so 0 and a remainder: 1 frame.
bool framesForSeconds(std::string_view text, long limit, long& frames) {
    std::string digits;
    long point = -1;  // digits before the decimal point
    size_t i = !text.empty() && text[0] == '+' ? 1 : 0;
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] != '.') digits += text[i];
        else if (point >= 0) return false;
        else point = long(digits.size());
    }
    if (digits.empty()) return false;
    if (point < 0) point = long(digits.size());
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (i == text.size()) return false;
        long exponent = 0;
        // The cap keeps exponent from overflowing and bounds the digit loop below, which runs as
        // far as the point.
        for (; i < text.size() && isDigit(text[i]); ++i)
            if ((exponent = exponent * 10 + (text[i] - '0')) > 100000) return false;
        point += negative ? -exponent : exponent;
    }
    if (i != text.size()) return false;
    // digits × 6, then the point moves one place right for × 10.
    std::string product(digits.size() + 1, '0');
    int carry = 0;
    for (size_t k = digits.size(); k-- > 0;) {
        int d = (digits[k] - '0') * 6 + carry;
        product[k + 1] = char('0' + d % 10);
        carry = d / 10;
    }
    product[0] = char('0' + carry);
    point += 2;
    long whole = 0;
    bool fraction = false;
    // With a large exponent the point lies beyond the product, and the missing places count as
    // zeros. Checking the limit at each digit stops whole before it can grow large.
    for (long k = 0; k < long(product.size()) || k < point; ++k) {
        int d = k < long(product.size()) ? product[size_t(k)] - '0' : 0;
        if (k >= point) fraction = fraction || d != 0;
        else if ((whole = whole * 10 + d) > limit) return false;
    }
    frames = whole + (fraction ? 1 : 0);
    // Rounding up can carry the count one past the limit, so it is checked again.
    return frames <= limit;
}

long framesForSeconds(double seconds, long limit) {
    if (!(seconds > 0.0)) return 0;
    if (seconds * 60.0 > double(limit)) return limit;
    char text[64];
    // The shortest text that reads back as the same double, so 1.1 becomes "1.1" and counts as if
    // typed.
    auto written = std::to_chars(text, text + sizeof text, seconds);
    long frames = limit;
    framesForSeconds(std::string_view(text, size_t(written.ptr - text)), limit, frames);
    return frames;
}

long pathSegmentSteps(const Point& from, const Point& to) {
    // Rounded up, so no step is longer than the maximum: 20 units make 3 steps of about 6.67.
    const double steps = std::ceil(std::hypot(to.x - from.x, to.y - from.y) / kPathStepLength);
    // Written as a negation so that NaN is caught too; converting NaN or a huge value to long
    // would be undefined.
    if (!(steps <= double(kMostSteps))) return kMostSteps;
    return std::max(1L, long(steps));
}

long pathSteps(const std::vector<Point>& points, long limit) {
    long total = 0;
    // Counting stops once the limit is passed, so a result above it only says "too many" and may
    // not be the full total.
    for (size_t i = 1; i < points.size() && total <= limit; ++i) total += pathSegmentSteps(points[i - 1], points[i]);
    return total;
}

void runFrames(InputTarget& target, long count) {
    for (long i = 0; i < count && !target.ended(); ++i) target.frame();
}

void tap(InputTarget& target, const Point& at) {
    if (target.ended()) return;
    target.touch(engine::TouchPhase::Began, at);
    runFrames(target, 1);
    if (target.ended()) return;
    target.touch(engine::TouchPhase::Ended, at);
    runFrames(target, 1);
}

void path(InputTarget& target, const std::vector<Point>& points) {
    if (points.empty() || target.ended()) return;
    Point at = points.front();
    target.touch(engine::TouchPhase::Began, at);
    for (size_t i = 1; i < points.size(); ++i) {
        const Point from = at, to = points[i];
        const long steps = pathSegmentSteps(from, to);
        for (long s = 1; s <= steps; ++s) {
            // Asked before each move, since the frame of the step before may have ended the game.
            if (target.ended()) return;
            // The last step lands exactly on the point, whatever the rounding.
            const double t = double(s) / double(steps);
            at = s == steps ? to : Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            target.touch(engine::TouchPhase::Moved, at);
            target.frame();
        }
    }
    if (target.ended()) return;
    target.touch(engine::TouchPhase::Ended, at);
    runFrames(target, 1);
}

void back(InputTarget& target) {
    if (target.ended()) return;
    target.backKey();
    runFrames(target, 1);
}

}  // namespace inputscript
