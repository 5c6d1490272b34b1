/*
 * Gives the time in seconds since the epoch, from the system or from a fixed value that moves only
 * through advance(). Dates are worked out from now(), so they follow whichever mode is set.
 */
#include "engine/clock.h"

#include <cmath>
#include <ctime>

#include "engine/log.h"

namespace engine {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

double Clock::now() const {
    if (fixed_) return fixed_now_;
    timespec wall;
    if (clock_gettime(CLOCK_REALTIME, &wall) != 0) return static_cast<double>(std::time(nullptr));
    return static_cast<double>(wall.tv_sec) + static_cast<double>(wall.tv_nsec) / 1e9;
}

Clock::Date Clock::localDate() const {
    // tzset first: localtime_r alone may keep a TZ read earlier in the process.
    tzset();
    // Floor, as a plain cast rounds towards zero: -0.5 must become -1, the second before the
    // epoch.
    time_t seconds = static_cast<time_t>(std::floor(now()));
    tm local{};
    Date date;
    if (!localtime_r(&seconds, &local)) return date;
    date.year = local.tm_year + 1900;
    // Counted from 0, so the first of January is day 0.
    date.dayOfYear = local.tm_yday;
    return date;
}

void Clock::useSystemTime() { fixed_ = false; }

void Clock::useFixedStart(double epochSeconds) {
    if (!std::isfinite(epochSeconds)) {
        log("clock: fixed start %f is not a time; using 0", epochSeconds);
        epochSeconds = 0.0;
    }
    fixed_ = true;
    fixed_now_ = epochSeconds;
}

void Clock::advance(double seconds) {
    // System time cannot be pushed forward.
    if (!fixed_) return;
    if (!std::isfinite(seconds) || seconds < 0.0) {
        log("clock: advance by %f ignored", seconds);
        return;
    }
    fixed_now_ += seconds;
}

}  // namespace engine
