#include "Util/timeutil.h"

#include "engine/log.h"
#include "Util/stringutil.h"

namespace util {

std::string TimeUtil::GetMMSSStrFromMillisecond(long milliseconds) {
    if (milliseconds < 0) {
        // A negative countdown is a caller's fault; report it and format anyway.
        engine::logAssert("Classes/Util/timeutil", "GetMMSSStrFromMillisecond", 76, "milliseconds >= 0");
    }
    long seconds_total = milliseconds / 1000;
    long minutes = seconds_total / 60;
    long seconds = seconds_total - minutes * 60;
    return str_format("%02ld:%02ld", minutes, seconds);
}

}  // namespace util
