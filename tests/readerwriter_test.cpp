/*
 * Exercises the typed load and save calls of ReaderWriter against a store that each test sets up
 * by creating a TestEnv first. A load returns the caller's default until the key has been saved,
 * and a save is visible to later loads at once. Values outlive a reopened store only after
 * Flush(), so the tests save, flush, reopen and load in that order.
 */
#include "Util/readerwriter.h"

#include <gtest/gtest.h>

#include "test_env.h"

using testing_support::TestEnv;
using util::ReaderWriter;

TEST(ReaderWriterTest, IntegerDefaultsUntilWrittenAndSurvivesRestartOnlyWhenFlushed) {
    TestEnv env;
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kNeverWritten", 42), 42);

    ReaderWriter::SaveIntegerToXML("kLost", -5);
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kLost", 0), -5);
    env.reopenStore();
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kLost", 0), 0);

    ReaderWriter::SaveIntegerToXML("kKept", -5);
    ReaderWriter::Flush();
    env.reopenStore();
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kKept", 0), -5);
}

TEST(ReaderWriterTest, BooleansRoundTripBothWays) {
    TestEnv env;
    EXPECT_TRUE(ReaderWriter::LoadBooleanFromXML("kFlag", true));
    EXPECT_FALSE(ReaderWriter::LoadBooleanFromXML("kFlag", false));

    // Each load passes the opposite of the saved value as its default, so falling back to the
    // default would fail.
    ReaderWriter::SaveBooleanToXML("kFlag", false);
    EXPECT_FALSE(ReaderWriter::LoadBooleanFromXML("kFlag", true));
    ReaderWriter::SaveBooleanToXML("kFlag", true);
    EXPECT_TRUE(ReaderWriter::LoadBooleanFromXML("kFlag", false));

    ReaderWriter::SaveBooleanToXML("kOff", false);
    ReaderWriter::Flush();
    env.reopenStore();
    EXPECT_FALSE(ReaderWriter::LoadBooleanFromXML("kOff", true));
    // The one Flush() covered both keys, and kFlag kept its last value.
    EXPECT_TRUE(ReaderWriter::LoadBooleanFromXML("kFlag", false));
}

TEST(ReaderWriterTest, TextPassesThroughVerbatim) {
    TestEnv env;
    EXPECT_EQ(ReaderWriter::LoadStringFromXML("kText", "0_0_0"), "0_0_0");
    const std::string text = "2014_363|2014_364|2015_0|2015_1|2015_2";
    ReaderWriter::SaveStringToXML("kText", text);
    ReaderWriter::Flush();
    env.reopenStore();
    EXPECT_EQ(ReaderWriter::LoadStringFromXML("kText", ""), text);
    // Keys are case-sensitive and used as given.
    EXPECT_EQ(ReaderWriter::LoadStringFromXML("ktext", "absent"), "absent");
}
