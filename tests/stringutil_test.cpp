/*
 * Checks the helpers for formatting text, numbering names, posting notifications and parsing
 * integers. The name tokens come from one counter shared by the whole process and already used
 * while static objects are built, so their values depend on what ran earlier. The tests that use
 * the autorelease pool drain it at the end, after the last look at the results. The parsing checks
 * follow a cursor, which moves on success and stays put on refusal.
 */
#include "Util/stringutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "GameConfig.h"
#include "datamanager.h"
#include "engine/notification_center.h"
#include "engine/ref.h"
#include "engine/value_objects.h"

TEST(StringUtilTest, StrFormatFormatsAndCutsAt102399Characters) {
    EXPECT_STREQ(util::str_format("%s_%d_%lld", "kChapter", 3, 1099511627775LL), "kChapter_3_1099511627775");

    const std::string huge(200000, 'x');
    // 200002 characters go in and 102399 come out; the cut takes the tail, so the start is still
    // "abx". The text of exactly 102399 below must lose nothing.
    const char* cut = util::str_format("ab%s", huge.c_str());
    ASSERT_EQ(std::strlen(cut), 102399u);
    EXPECT_EQ(std::string(cut, 3), "abx");

    const std::string exact(102399, 'y');
    EXPECT_EQ(std::strlen(util::str_format("%s", exact.c_str())), 102399u);
    engine::AutoreleasePool::instance().drain();
}

TEST(StringUtilTest, Int2StrIsDecimal) {
    const struct {
        // INT_MIN is the hard case: its positive counterpart does not fit in an int.
        int value;
        const char* text;
    } cases[] = {{-12, "-12"}, {0, "0"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(util::int2str(c.value), c.text) << c.value;
}

TEST(StringUtilTest, GuidNamesDependOnTextNotAddress) {
    std::string first = "StringUtilTest::token";
    std::string second = first;  // equal text, another buffer
    // Makes sure the test means something: with one shared buffer, equal tokens would prove
    // nothing about the text.
    ASSERT_NE(first.c_str(), second.c_str());
    const std::string token = util::GenerateGUIDName(first.c_str());
    EXPECT_EQ(util::GenerateGUIDName(second.c_str()), token);

    const std::string other = util::GenerateGUIDName("StringUtilTest::other");
    EXPECT_NE(other, token);
    EXPECT_EQ(other.find_first_not_of("0123456789"), std::string::npos) << other;
    // A new text takes the next number. This holds because no other new name is asked for between
    // the two calls.
    EXPECT_EQ(std::stoi(other), std::stoi(token) + 1);

    // The token made while the library loaded is handed out again, not renewed.
    EXPECT_EQ(util::GenerateGUIDName("datamanager::CoinManager::kDiamondChangeName_"),
              datamanager::CoinManager::kDiamondChangeName_);
}

TEST(StringUtilTest, TheThreeLoadTimeTokensAreTheFirstThree) {
    // Which of them gets which number follows the order of static initialisation.
    std::set<std::string> tokens = {GameConfig::kGameStart, GameConfig::kRestartAllTime,
                                    datamanager::CoinManager::kDiamondChangeName_};
    // A set ignores order but drops duplicates, so this also proves that the three tokens differ.
    EXPECT_EQ(tokens, (std::set<std::string>{"0", "1", "2"}));
}

TEST(StringUtilTest, PostNotificationDeliversNameAndObject) {
    engine::Ref target;
    engine::IntegerObject* payload = engine::IntegerObject::create(2);
    std::vector<engine::Ref*> received;
    auto& center = engine::NotificationCenter::instance();
    center.addObserver(&target, "StringUtilTest", [&](engine::Ref* object) { received.push_back(object); });

    util::post_notification("StringUtilTest");
    util::post_notification("StringUtilTest", payload);
    util::post_notification("SomethingElse", payload);
    // The observer writes into a local vector and is registered for a local target, so it has to
    // go before either does.
    center.removeAllObservers(&target);

    // Three posts, two deliveries: the third has a name nobody observes here. The post without an
    // object arrives as a null pointer.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], nullptr);
    EXPECT_EQ(received[1], payload);
    engine::AutoreleasePool::instance().drain();
}

TEST(StringUtilTest, ReadDecimalReadsLikeScanfButRefusesOutOfRange) {
    const struct {
        const char* text;
        long long min, max;
        bool read;
        long long value;
        size_t consumed;
    } cases[] = {
        {"42_7", INT_MIN, INT_MAX, true, 42, 2},
        {"  -3|", INT_MIN, INT_MAX, true, -3, 4},
        {"+8", INT_MIN, INT_MAX, true, 8, 2},
        {"2147483647", INT_MIN, INT_MAX, true, INT_MAX, 10},
        {"-2147483648", INT_MIN, INT_MAX, true, INT_MIN, 11},
        {"2147483648", INT_MIN, INT_MAX, false, 0, 0},
        {"9223372036854775807", LLONG_MIN, LLONG_MAX, true, LLONG_MAX, 19},
        {"9223372036854775808", LLONG_MIN, LLONG_MAX, false, 0, 0},
        {"_5", INT_MIN, INT_MAX, false, 0, 0},
        {"-", INT_MIN, INT_MAX, false, 0, 0},
        {"", INT_MIN, INT_MAX, false, 0, 0},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text;
        long long value = 0;
        EXPECT_EQ(util::ReadDecimal(cursor, c.min, c.max, value), c.read) << c.text;
        // A refused text leaves the value at 0 and the cursor at its start. On success leading
        // spaces and the sign count as consumed: "  -3|" uses 4 characters and stops at the bar.
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(cursor - c.text), c.consumed) << c.text;
    }

    const char* cursor = "_|";
    EXPECT_FALSE(util::ReadLiteral(cursor, '|'));
    EXPECT_TRUE(util::ReadLiteral(cursor, '_'));
    EXPECT_TRUE(util::ReadLiteral(cursor, '|'));
    // The character asked for equals the terminator under the cursor, yet it must be refused, or
    // the cursor would leave the string.
    EXPECT_FALSE(util::ReadLiteral(cursor, '\0'));  // never past the end
    EXPECT_EQ(*cursor, '\0');
}
