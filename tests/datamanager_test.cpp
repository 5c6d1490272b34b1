/*
 * Checks the player data kept by the datamanager classes: coins, energy, props, hint flags,
 * sign-in days and the user name. The usual path is to fill a store inside a TestEnv, call
 * DoInit() as a start of the app, change something through a manager, then reopen the store and
 * call DoInit() again to see what lasted. Coin changes and the first-start gift also rewrite a
 * check number; when the stored values disagree with it, DoInit() logs kCheckFailed and asks the
 * director to end. Managers hold static state, so tests that depend on loaded values call DoInit()
 * first.
 */
#include "datamanager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "ChapterManager.h"
#include "data_test_support.h"
#include "engine/clock.h"
#include "engine/notification_center.h"
#include "engine/ref.h"
#include "engine/user_store.h"
#include "Util/musicutil.h"
#include "Util/readerwriter.h"
#include "test_env.h"

using namespace datamanager;
using testing_support::directorEndsAtNextFrame;
using testing_support::LogCapture;
using testing_support::TestEnv;
using util::ReaderWriter;

namespace {

const char* const kCheckFailed = "__In DataManager::Check not pass";

// Local dates in the sign-in tests are UTC whatever the machine's zone.
class UtcZone {
public:
    UtcZone() {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // The text is copied because the pointer from getenv may no longer be valid once setenv
        // changes the variable.
        if (had_) old_ = old;
        setenv("TZ", "UTC", 1);
    }
    ~UtcZone() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            // An unset TZ and an empty one mean different things, so a variable that did not exist
            // is removed again instead of being set to empty text.
            unsetenv("TZ");
        }
    }

private:
    bool had_ = false;
    std::string old_;
};

// Noon UTC of the given day of the year (from 0) of 2015.
double noonIn2015(int dayOfYear) { return 1420070400.0 + dayOfYear * 86400.0 + 43200.0; }

// The character goes through unsigned char because islower and isdigit are undefined for negative
// values other than EOF.
bool isLowerOrDigit(char c) { return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)); }

}  // namespace

TEST(DataManagerTest, FirstStartAndTheFirstStartGift) {
    TestEnv env;
    LogCapture log;
    DoInit();
    EXPECT_EQ(CoinManager::GetCurCoinNumber(), 0);
    EXPECT_EQ(EnergyManager::GetEnergyNum(), 7);
    for (int i = 0; i < kPropKinds; ++i) EXPECT_EQ(ProNumManager::GetProNum(i), 0);
    EXPECT_TRUE(FirstGameManager::IsFirstStart());
    EXPECT_TRUE(GuideDataManage::GetIsFirstNum25());
    EXPECT_TRUE(GuideDataManage::GetIsFirstTimeLeft10());
    EXPECT_EQ(GuideDataManage::GetTimePlayGame(), 0);
    // The first start signs in for today, which is a run of one day.
    EXPECT_EQ(SignManager::sign_index_, 1);
    EXPECT_EQ(log.count(kCheckFailed), 0);
    EXPECT_FALSE(directorEndsAtNextFrame());

    // The title screen's gift.
    for (int i = 0; i < kPropKinds; ++i) ProNumManager::SetProNum(i, 5);
    FirstGameManager::SetIsFirstStart(false);
    FirstGameManager::HasPresentDiamond();
    // The fallback is the opposite of the expected value, so a flag that was never written fails
    // here too.
    EXPECT_FALSE(ReaderWriter::LoadBooleanFromXML("kIsFirstKey", true));
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kDMTotalKey", -1), get_check_num());

    // Reopening makes the next start read the gift from the store, not from what the managers
    // still hold in memory.
    env.reopenStore();
    DoInit();
    EXPECT_FALSE(FirstGameManager::IsFirstStart());
    EXPECT_EQ(ProNumManager::GetProNum(0), 5);
    EXPECT_EQ(ProNumManager::GetProNum(1), 5);
    EXPECT_EQ(ProNumManager::GetProNum(2), 5);
    EXPECT_EQ(log.count(kCheckFailed), 0);
    EXPECT_FALSE(directorEndsAtNextFrame());
}

TEST(DataManagerTest, HandEditedCoinsFailTheStartUpCheck) {
    TestEnv env;
    DoInit();
    CoinManager::AddCoin(100);

    auto& store = engine::UserStore::instance();
    // Writing to the store directly skips the manager, so the check number still belongs to 100
    // coins while the balance says 5000.
    store.setInt("kCoinName", 5000);
    store.flush();
    env.reopenStore();

    LogCapture log;
    DoInit();
    EXPECT_EQ(log.count(kCheckFailed), 1);
    EXPECT_TRUE(directorEndsAtNextFrame());
    // Nothing is repaired: the next start fails again.
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kCoinName", 0), 5000);
    // directorEndsAtNextFrame() has reset the director, so the end seen below comes from this
    // second start.
    DoInit();
    EXPECT_EQ(log.count(kCheckFailed), 2);
    EXPECT_TRUE(directorEndsAtNextFrame());
}

TEST(DataManagerTest, HandResetGiftFlagFailsTheStartUpCheck) {
    TestEnv env;
    DoInit();
    FirstGameManager::SetIsFirstStart(false);
    FirstGameManager::HasPresentDiamond();

    // Asking for the gift again.
    engine::UserStore::instance().setBool("kIsFirstKey", true);
    engine::UserStore::instance().flush();
    env.reopenStore();

    LogCapture log;
    DoInit();
    EXPECT_EQ(log.count(kCheckFailed), 1);
    EXPECT_TRUE(directorEndsAtNextFrame());
}

TEST(DataManagerTest, StoreWithoutCheckNumberPasses) {
    // The extreme balances: the check number and the shadow wrap instead of overflowing.
    const struct {
        int coins;
        bool first;
    } cases[] = {{250, false}, {INT_MAX, true}, {INT_MIN, false}, {INT_MIN, true}};
    for (const auto& c : cases) {
        TestEnv env;
        auto& store = engine::UserStore::instance();
        // Only the balance and the flag are written. With no kDMTotalKey in the store there is
        // nothing to compare against, so the start must pass whatever the balance.
        store.setInt("kCoinName", c.coins);
        store.setBool("kIsFirstKey", c.first);
        store.flush();
        env.reopenStore();

        LogCapture log;
        DoInit();
        EXPECT_EQ(log.count(kCheckFailed), 0) << c.coins;
        EXPECT_FALSE(directorEndsAtNextFrame()) << c.coins;
        EXPECT_EQ(CoinManager::GetCurCoinNumber(), c.coins);

        // A change rewrites the check number, and the next start agrees with it.
        CoinManager::AddCoin(c.coins > 0 ? 1 : -1);
        env.reopenStore();
        DoInit();
        EXPECT_EQ(log.count(kCheckFailed), 0) << c.coins;
        EXPECT_FALSE(directorEndsAtNextFrame()) << c.coins;
    }
}

TEST(DataManagerTest, CoinChangesUseTheShadowPostAndPersist) {
    TestEnv env;
    DoInit();
    engine::Ref observer;
    int posts = 0;
    engine::NotificationCenter::instance().addObserver(&observer, CoinManager::kDiamondChangeName_,
                                                       [&](engine::Ref* object) {
                                                           EXPECT_EQ(object, nullptr);
                                                           ++posts;
                                                       });
    CoinManager::AddCoin(40);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(CoinManager::GetCurCoinNumber(), 40);

    // Memory edited behind the manager's back: the shadow wins.
    CoinManager::coin_num_.first = 99999;
    EXPECT_EQ(CoinManager::GetCurCoinNumber(), 40);
    CoinManager::coin_num_.first = 7;
    // AddCoin must also go through the shadow: 40 + 10 gives 50, where trusting the edited 7 would
    // give 17.
    CoinManager::AddCoin(10);
    EXPECT_EQ(CoinManager::GetCurCoinNumber(), 50);

    std::pair<int, int> pair = DataChecker::MakePair(12);
    EXPECT_TRUE(DataChecker::CheckPair(pair));
    pair.first = 13;
    // CheckPair does two things on a mismatch: it returns false and it puts the first number back
    // from the shadow, so 13 becomes 12 again.
    EXPECT_FALSE(DataChecker::CheckPair(pair));
    EXPECT_EQ(pair.first, 12);

    // No lower bound: callers check the balance first.
    CoinManager::SubCoin(60);
    // The three posts are the grants of 40 and 10 and this spending of 60. Writing coin_num_
    // directly posts nothing.
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(CoinManager::GetCurCoinNumber(), -10);
    // The callback holds references to locals of this test and the center outlives them, so the
    // observer has to go before the test returns.
    engine::NotificationCenter::instance().removeAllObservers(&observer);

    env.reopenStore();
    LogCapture log;
    DoInit();
    EXPECT_EQ(CoinManager::GetCurCoinNumber(), -10);
    EXPECT_EQ(log.count(kCheckFailed), 0);
    EXPECT_FALSE(directorEndsAtNextFrame());
}

// A balance near the top of the range plus a grant must not wrap into a huge debt
// that the check number then blesses.
TEST(DataManagerTest, CoinBalancesSaturateInsteadOfWrapping) {
    // The exact results of the first three rows lie outside int: INT_MAX + 1900, 0 - INT_MIN,
    // which is INT_MAX + 1, and INT_MIN - 5. Each stops at the nearer end of the range.
    struct Case {
        const char* name;
        int start;
        bool add;
        int amount;
        int expected;
    } cases[] = {
        {"grant at the top", INT_MAX - 100, true, 2000, INT_MAX},
        {"spending the lowest amount", 0, false, INT_MIN, INT_MAX},
        {"debt at the bottom", INT_MIN + 5, false, 10, INT_MIN},
        {"an ordinary grant", 2000, true, 2000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv env;
        // The balance is stored before DoInit() so that the managers load it as their starting
        // point.
        ReaderWriter::SaveIntegerToXML("kCoinName", c.start);
        ReaderWriter::SaveIntegerToXML("kDMTotalKey", get_check_num());
        DoInit();
        if (c.add) {
            CoinManager::AddCoin(c.amount);
        } else {
            CoinManager::SubCoin(c.amount);
        }
        EXPECT_EQ(CoinManager::GetCurCoinNumber(), c.expected);
        env.reopenStore();
        // The capture begins after the change, so it sees only the second start, which compares
        // the saturated balance with the check number saved beside it.
        LogCapture log;
        DoInit();
        EXPECT_EQ(CoinManager::GetCurCoinNumber(), c.expected);
        EXPECT_EQ(log.count(kCheckFailed), 0);
    }
}

// Counts that callers raise by one (the splash screen a start, the shop a purchase)
// stop at the top of the range instead of overflowing.
TEST(DataManagerTest, CountsRaisedByOneStayAtTheTopOfTheRange) {
    for (int stored : {INT_MAX, INT_MAX - 1}) {
        TestEnv env;
        ReaderWriter::SaveIntegerToXML("kTimeOfPlay", stored);
        ReaderWriter::SaveIntegerToXML("kProBombNumKey", stored);
        DoInit();
        // The addition happens in the caller, so a getter that returned INT_MAX would make it
        // overflow. A stored INT_MAX is therefore read as INT_MAX - 1, and adding one stores
        // INT_MAX again.
        GuideDataManage::SetTimePlayGame(GuideDataManage::GetTimePlayGame() + 1);
        EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kTimeOfPlay", 0), INT_MAX);
        for (int purchase = 0; purchase < 2; ++purchase)
            ProNumManager::SetProNum(0, ProNumManager::GetProNum(0) + 1);
        // The second purchase left INT_MAX in the store; the getter still reports one less, so the
        // next caller can add one as well.
        EXPECT_EQ(ProNumManager::GetProNum(0), INT_MAX - 1);
    }
}

TEST(DataManagerTest, AddEnergyNumCapsAtSevenOnly) {
    TestEnv env;
    // There is a ceiling of 7 but no floor at zero: 0 - 1 stays -1. Sums beyond int are held too,
    // so 6 + INT_MAX gives 7 and INT_MIN + 2 - 5 gives INT_MIN.
    const struct {
        int start, add, stored;
    } cases[] = {{5, 5, 7},       {0, -1, -1},      {7, 1, 7},       {3, 2, 5},
                 {6, 1, 7},       {-1, 3, 2},       {6, INT_MAX, 7}, {INT_MIN + 2, -5, INT_MIN},
                 {INT_MIN, INT_MIN, INT_MIN}, {-1, 3, 2}};
    for (const auto& c : cases) {
        // No DoInit() runs in this test: EnergyManager works from the stored number, so writing
        // the key is enough to set the start value.
        ReaderWriter::SaveIntegerToXML("TotalEnergyNum", c.start);
        EnergyManager::AddEnergyNum(c.add);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), c.stored) << c.start << " + " << c.add;
    }
    env.reopenStore();  // AddEnergyNum flushes
    // The last row, -1 + 3, left 2, and that is what the reopened store must hold.
    EXPECT_EQ(EnergyManager::GetEnergyNum(), 2);
}

TEST(DataManagerTest, EnergyCatchUpOnMapEntry) {
    TestEnv env(1767225600.0);
    const int now = 1767225600;
    // One unit is earned per 600 s. For energy 2 begun 1250 s ago: 1250 / 600 gives 2 units, so
    // energy is 4; the begin time moves on by 1200 s to now - 50, and 600 - 50 leaves 550 s to
    // show.
    const struct {
        int energy, beganAgo;
        bool countdown;
        int energyAfter, beginAfter, remaining;
    } cases[] = {
        {7, 5000, false, 7, now - 5000, -1},  // full: nothing happens
        {5, 1300, false, 7, now - 100, -1},   // two units, capped; the start moves on two periods
        {3, 250, true, 3, now - 250, 350},    // nothing earned yet: shows 05:50
        {2, 1250, true, 4, now - 50, 550},    // two earned, 50 s into the next, which is kept
        {6, 599, true, 6, now - 599, 1},
        {0, 6000, false, 7, now, -1},         // ten periods, capped at seven
        {4, -300, true, 4, now, 600},         // clock went back: no loss, the period starts now
    };
    for (const auto& c : cases) {
        ReaderWriter::SaveIntegerToXML("TotalEnergyNum", c.energy);
        ReaderWriter::SaveIntegerToXML("EnergyBeginTimeName", now - c.beganAgo);
        // The -1 is a mark: when no countdown is needed, CatchUpEnergy leaves the remaining time
        // alone and the mark is still there to compare.
        EnergyManager::SetRemainTime(-1);
        EXPECT_EQ(EnergyManager::CatchUpEnergy(), c.countdown) << c.energy << "/" << c.beganAgo;
        EXPECT_EQ(EnergyManager::GetEnergyNum(), c.energyAfter) << c.energy << "/" << c.beganAgo;
        EXPECT_EQ(EnergyManager::GetEnergyBeginTime(), c.beginAfter) << c.energy << "/" << c.beganAgo;
        EXPECT_EQ(EnergyManager::GetRemainTime(), c.remaining) << c.energy << "/" << c.beganAgo;
    }

    engine::Clock::instance().advance(30);
    EnergyManager::SaveEnergyBeginTime();
    env.reopenStore();
    EXPECT_EQ(EnergyManager::GetEnergyBeginTime(), now + 30);
}

TEST(DataManagerTest, ARefillStartInTheFutureStartsThePeriodWhenReadSoTimeAwayCounts) {
    TestEnv env(1767225600.0);
    const int now = 1767225600;
    ReaderWriter::SaveIntegerToXML("TotalEnergyNum", 3);
    ReaderWriter::SaveIntegerToXML("EnergyBeginTimeName", now + 86400);  // the clock went back a day
    EXPECT_TRUE(EnergyManager::CatchUpEnergy());
    // The begin time is pulled back to now. Left a day ahead, it would keep the next day from
    // earning anything.
    EXPECT_EQ(EnergyManager::GetEnergyBeginTime(), now);
    env.reopenStore();
    EXPECT_EQ(EnergyManager::GetEnergyBeginTime(), now) << "stored at once";
    engine::Clock::instance().advance(1300);
    EXPECT_TRUE(EnergyManager::CatchUpEnergy());
    EXPECT_EQ(EnergyManager::GetEnergyNum(), 5) << "the time away counts";
    // Of the 1300 s, 1200 pay for two units and 100 run into the third period, which leaves 500.
    EXPECT_EQ(EnergyManager::GetRemainTime(), 500);
}

TEST(DataManagerTest, EnergyRefillKeepsCountingPast32BitTimes) {
    // 2038-01-19 and 2106-02-07: the stored begin time no longer fits in 32 bits as is.
    for (double start : {2147483648.0 + 100.0, 4294967296.0 + 100.0}) {
        TestEnv env(start);
        ReaderWriter::SaveIntegerToXML("TotalEnergyNum", 3);
        EnergyManager::SaveEnergyBeginTime();
        // 1250 s again make two units, 3 to 5, with 50 s carried into the next period, although
        // the clock is past the 32-bit limits.
        engine::Clock::instance().advance(1250);
        EXPECT_TRUE(EnergyManager::CatchUpEnergy()) << start;
        EXPECT_EQ(EnergyManager::GetEnergyNum(), 5) << start;
        EXPECT_EQ(EnergyManager::GetRemainTime(), 550) << start;

        // The 50 s run into the third period count: it ends 550 s later.
        engine::Clock::instance().advance(549);
        EXPECT_TRUE(EnergyManager::CatchUpEnergy()) << start;
        EXPECT_EQ(EnergyManager::GetEnergyNum(), 5) << start;
        EXPECT_EQ(EnergyManager::GetRemainTime(), 1) << start;
        engine::Clock::instance().advance(1);
        EXPECT_TRUE(EnergyManager::CatchUpEnergy()) << start;
        EXPECT_EQ(EnergyManager::GetEnergyNum(), 6) << start;
        EXPECT_EQ(EnergyManager::GetRemainTime(), 600) << start;
    }
}

TEST(DataManagerTest, SignInRunLengths) {
    // Records run from oldest to newest as year and day of the year, counted from 0. The run is
    // counted backwards from the last record and stops at the first pair that is not one day
    // apart; a single record makes a run of 1.
    const struct {
        int records[kSignRecords][2];
        int run;
    } cases[] = {
        {{{2014, 363}, {2014, 364}, {2015, 0}, {2015, 1}, {2015, 2}}, 5},  // 2014 ends on day 364
        {{{2016, 361}, {2016, 362}, {2016, 363}, {2016, 364}, {2017, 0}}, 1},  // 2016 ends on day 365
        {{{2016, 362}, {2016, 363}, {2016, 364}, {2016, 365}, {2017, 0}}, 5},
        {{{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}}, 1},
        {{{2015, 1}, {2015, 3}, {2015, 4}, {2015, 5}, {2015, 6}}, 4},
        {{{2015, 5}, {2015, 6}, {2015, 6}, {2015, 7}, {2015, 8}}, 3},  // a repeated day breaks the run
        {{{2013, 364}, {2015, 0}, {2015, 1}, {2015, 2}, {2015, 3}}, 4},  // a skipped year too
        {{{0, 0}, {0, 0}, {0, 0}, {-2147483647 - 1, 2147483647}, {2147483647, -2147483647 - 1}}, 1},
    };
    for (const auto& c : cases) {
        int records[kSignRecords][2];
        for (int i = 0; i < kSignRecords; ++i) {
            records[i][0] = c.records[i][0];
            records[i][1] = c.records[i][1];
        }
        // The newest record is printed on failure to tell which row of the table went wrong.
        EXPECT_EQ(SignManager::GetSignNum(records), c.run) << c.records[4][0] << "_" << c.records[4][1];
    }
}

// What a start does to the stored sign-in records, and that a second start later the
// same day changes nothing.
TEST(DataManagerTest, SignInAtStartUp) {
    // Five records are kept. A sign-in on a new day drops the oldest and appends today, so the
    // first row loses 2014_300 and gains 2015_2. Damaged text is read up to the fault and the rest
    // comes from the defaults: 2015_3x still yields day 3, and the records after it become 0_4,
    // 0_6 and 0_8.
    const struct {
        const char* name;
        const char* stored;  // nullptr: never signed in
        int today;           // day of 2015
        const char* after;
        int run;
        int damaged;  // "damaged sign-in" lines
    } cases[] = {
        {"a run over the new year grows to five", "2014_300|2014_363|2014_364|2015_0|2015_1", 2,
         "2014_363|2014_364|2015_0|2015_1|2015_2", 5, 0},
        {"the first start has the default records", nullptr, 40, "0_2|0_4|0_6|0_8|2015_40", 1, 0},
        {"fields damaged text cannot supply come from the defaults", "2015_38|2015_3x|junk", 40,
         "2015_3|0_4|0_6|0_8|2015_40", 1, 1},
        {"the same day of another year is a new day", "2013_364|2014_0|2014_1|2014_2|2014_2", 2,
         "2014_0|2014_1|2014_2|2014_2|2015_2", 1, 0},
        // Cut to 32 bits, 4294969311 would read as 2015 and make a run of five.
        {"numbers beyond int are damage", "2015_36|2015_37|4294969311_38|2015_39|2015_40", 40,
         "2015_37|0_4|0_6|0_8|2015_40", 1, 1},
    };
    // Made before the loop so that all the day numbers below are worked out in UTC; in another
    // zone noon could fall on a different date.
    UtcZone utc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv env(noonIn2015(c.today));
        // A null row leaves the key absent, which is how a player who never signed in looks.
        if (c.stored) ReaderWriter::SaveStringToXML("kSignInKey", c.stored);
        ReaderWriter::Flush();
        LogCapture log;
        DoInit();
        EXPECT_EQ(log.count("damaged sign-in"), c.damaged);
        EXPECT_EQ(log.lines().size(), size_t(c.damaged)) << "nothing else to say";
        EXPECT_EQ(ReaderWriter::LoadStringFromXML("kSignInKey", ""), c.after);
        EXPECT_EQ(SignManager::sign_index_, c.run);
        EXPECT_TRUE(SignManager::IsFirstTimeToday());
        // Asking uses up the answer: the first call after a new day's sign-in says true, and the
        // second must say false.
        EXPECT_FALSE(SignManager::IsFirstTimeToday());

        // The clock stood at noon, so an hour later is still the same date and the second start
        // must neither append a record nor report a first time.
        engine::Clock::instance().advance(3600);
        env.reopenStore();
        DoInit();
        EXPECT_EQ(ReaderWriter::LoadStringFromXML("kSignInKey", ""), c.after);
        EXPECT_EQ(SignManager::sign_index_, c.run);
        EXPECT_FALSE(SignManager::IsFirstTimeToday());
        // The first start rewrote the damaged text in good form, so the second start reads it
        // without adding another line.
        EXPECT_EQ(log.count("damaged sign-in"), c.damaged);
    }
}

TEST(DataManagerTest, UserNameIsGeneratedOnceAndKept) {
    TestEnv env;
    DoInit();
    const std::string name = UserManager::GetTheUserName();
    ASSERT_EQ(name.size(), 6u);
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[0]))) << name;
    for (char c : name) EXPECT_TRUE(isLowerOrDigit(c)) << name;

    env.reopenStore();
    DoInit();
    EXPECT_EQ(UserManager::GetTheUserName(), name);

    // A stored name is taken as it is, even one with capitals and a space that the generator would
    // not make.
    ReaderWriter::SaveStringToXML("kUserNameKey", "Player One");
    DoInit();
    EXPECT_EQ(UserManager::GetTheUserName(), "Player One");
    EXPECT_EQ(ReaderWriter::LoadStringFromXML("kUserNameKey", ""), "Player One");
}

TEST(DataManagerTest, UserNamesAreSeededFromTheClock) {
    // Unseeded, the generator makes the same name for every new player.
    auto nameAt = [](double clock) {
        // A fresh environment per call means no name is stored yet, so DoInit() has to generate
        // one.
        TestEnv env(clock);
        srand48(2026);  // whatever ran before does not decide the name
        DoInit();
        return UserManager::GetTheUserName();
    };
    const std::string first = nameAt(1767225600.0);
    EXPECT_EQ(nameAt(1767225600.0), first) << "a fixed clock gives a reproducible name";
    // A single second is enough to change the seed and with it the name.
    EXPECT_NE(nameAt(1767225601.0), first);
    EXPECT_NE(first, "alcr2d");
}

TEST(DataManagerTest, PropsAndHintFlagsWriteThroughAndRejectBadIndices) {
    TestEnv env;
    DoInit();
    ProNumManager::SetProNum(1, 4);
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kProAddtimeNumKey", 0), 4);

    LogCapture log;
    // The number of entries is taken first, so that a rejected index which still created a key
    // would be noticed.
    const size_t entries = engine::UserStore::instance().entries().size();
    EXPECT_EQ(ProNumManager::GetProNum(3), 0);
    EXPECT_EQ(ProNumManager::GetProNum(-1), 0);
    ProNumManager::SetProNum(3, 9);
    ProNumManager::SetProNum(-1, 9);
    // Each of the two reads and two writes with a bad index logs one line.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(engine::UserStore::instance().entries().size(), entries);
    EXPECT_EQ(ProNumManager::GetProNum(0), 0);
    EXPECT_EQ(ProNumManager::GetProNum(2), 0);

    GuideDataManage::SetIsFirstNum25(false);
    GuideDataManage::SetIsFirstTimeLeft10(false);
    GuideDataManage::SetTimePlayGame(3);
    // The hint flags and the play count are flushed by hand here before the store is read again.
    ReaderWriter::Flush();
    env.reopenStore();
    DoInit();
    EXPECT_EQ(ProNumManager::GetProNum(1), 4);
    EXPECT_FALSE(GuideDataManage::GetIsFirstNum25());
    EXPECT_FALSE(GuideDataManage::GetIsFirstTimeLeft10());
    EXPECT_EQ(GuideDataManage::GetTimePlayGame(), 3);
}

// The splash screen's order, on a fresh store and again after a restart.
TEST(DataManagerTest, StartUpSequenceOnFreshAndExistingStore) {
    TestEnv env;
    // One capture spans both starts, so a complaint from either fails the test.
    LogCapture log;
    for (int start = 1; start <= 2; ++start) {
        DoInit();
        GuideDataManage::SetTimePlayGame(GuideDataManage::GetTimePlayGame() + 1);
        util::MusicUtil::DoInit();
        EXPECT_EQ(ChapterManager::SharedInstance()->InitChapteres(), 1);
        EXPECT_EQ(GuideDataManage::GetTimePlayGame(), start);
        util::MusicUtil::End();  // the delegate's shutdown flushes the store
        env.reopenStore();
    }
    // The first line is only evaluated when the expectation fails, and then the list is not empty,
    // so the index is valid.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_FALSE(directorEndsAtNextFrame());
}
