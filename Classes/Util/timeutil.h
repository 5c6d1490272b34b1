#pragma once
// Time-to-text formatting for the energy countdown.
#include <string>

namespace util {

class TimeUtil {
public:
    // "MM:SS"; minutes are not capped at 59 (there is no hour field).
    static std::string GetMMSSStrFromMillisecond(long milliseconds);
};

}  // namespace util
