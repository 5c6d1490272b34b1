/*
 * Checks the minute and second text made from a millisecond count, capturing the log in both tests
 * because the text alone cannot show whether the input was reported.
 */
#include "Util/timeutil.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

using testing_support::LogCapture;
using util::TimeUtil;

TEST(TimeUtilTest, FormatsMinutesAndSeconds) {
    // Part seconds are dropped, not rounded, so 599999 gives 09:59. Minutes never roll over into
    // hours: 6000000 ms is 6000 s, which reads 100:00.
    const struct {
        long milliseconds;
        const char* text;
    } cases[] = {
        {600000, "10:00"}, {599999, "09:59"}, {0, "00:00"},       {999, "00:00"},
        {61000, "01:01"},  {59999, "00:59"},  {6000000, "100:00"}, {350000, "05:50"},
    };
    LogCapture log;
    for (const auto& c : cases) EXPECT_EQ(TimeUtil::GetMMSSStrFromMillisecond(c.milliseconds), c.text) << c.milliseconds;
    EXPECT_TRUE(log.lines().empty());
}

TEST(TimeUtilTest, NegativeInputAssertsAndStillFormats) {
    LogCapture log;
    // -61 s: minutes -1, seconds -1, truncated toward zero.
    EXPECT_EQ(TimeUtil::GetMMSSStrFromMillisecond(-61000), "-1:-1");
    // Asserted before the element access below, which needs a line to exist.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("Classes/Util/timeutil"), std::string::npos) << line;
    EXPECT_NE(line.find("GetMMSSStrFromMillisecond"), std::string::npos) << line;
    EXPECT_NE(line.find("76"), std::string::npos) << line;
    // Less than a second below zero truncates to zero.
    EXPECT_EQ(TimeUtil::GetMMSSStrFromMillisecond(-999), "00:00");
}
