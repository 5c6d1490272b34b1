// Coin packs bought through the Java side: the pending pay id decides the coins.
#include <gtest/gtest.h>

#include "Pay.h"
#include "Util/readerwriter.h"
#include "datamanager.h"
#include "engine/user_store.h"
#include "Platform/java_bridge.h"
#include "Platform/platform_natives.h"
#include "test_env.h"

using testing_support::LogCapture;
using testing_support::TestEnv;

namespace {
// Reopening the store before reading makes the number come from what was flushed rather than from
// memory. The fallback of -1 separates "never written" from a stored balance of 0.
int flushedCoins(TestEnv& env) {
    env.reopenStore();
    return engine::UserStore::instance().getInt("kCoinName", -1);
}
}  // namespace

// The environment is built anew for each pack, so every balance starts from nothing: pay id 3 has
// to read 120, not 130 with the pack before it added on.
TEST(Pay, EachPackCreditsItsCoinsAndFlushes) {
    const std::pair<int, int> packs[] = {{2, 10},    {3, 120},   {4, 250},   {5, 600},  {6, 750},  {7, 1000},
                                         {8, 1500},  {9, 2000},  {10, 2500}, {11, 3200}, {13, 10000}};
    for (const auto& [pay_id, coins] : packs) {
        TestEnv env;
        datamanager::DoInit();
        Pay::payId = pay_id;
        natives::payOK(0);
        EXPECT_EQ(flushedCoins(env), coins) << "pay id " << pay_id;
    }
}

TEST(Pay, FailureAndAResultWithNoPackPendingChangeNothing) {
    TestEnv env;
    datamanager::DoInit();
    LogCapture log;
    for (int pay_id : {2, 13}) {
        Pay::payId = pay_id;
        natives::payFail(0);
    }
    // Each of these five ids gets one payOK and must log "nothing added" once, giving the 5 below.
    // The two failures above must therefore not log that text.
    for (int pay_id : {0, 1, 12, 14, -3}) {
        Pay::payId = pay_id;
        natives::payOK(0);
    }
    EXPECT_EQ(datamanager::CoinManager::GetCurCoinNumber(), 0);
    EXPECT_EQ(log.count("nothing added"), 5);
    EXPECT_EQ(flushedCoins(env), -1) << "nothing was written";
}

// Payment services retry: one purchase answered three times, or answered after its
// failure, is paid out at most once.
TEST(Pay, AResultCreditsThePendingPurchaseOnce) {
    TestEnv env;
    datamanager::DoInit();
    LogCapture log;
    // The first answer pays 10000 and clears the pending purchase; the other two find none and log
    // the 2 lines counted below.
    Pay::payId = 13;
    Pay::getInstance()->payWithId();
    for (int answer = 0; answer < 3; ++answer) natives::payOK(0);
    EXPECT_EQ(flushedCoins(env), 10000);
    EXPECT_EQ(log.count("no coin pack pending"), 2);

    Pay::payId = 2;
    Pay::getInstance()->payWithId();
    // A failure uses up the pending purchase too, so the payOK after it has nothing to credit.
    natives::payFail(0);
    natives::payOK(0);
    EXPECT_EQ(datamanager::CoinManager::GetCurCoinNumber(), 10000) << "a failed purchase stays unpaid";

    Pay::payId = 3;
    Pay::getInstance()->payWithId();
    natives::payOK(0);
    EXPECT_EQ(datamanager::CoinManager::GetCurCoinNumber(), 10120) << "the next purchase is credited";
}

TEST(Pay, TheGrantAndThePaymentCallsAreRecordedWithoutJava) {
    TestEnv env;
    datamanager::DoInit();
    // Drains calls recorded by earlier tests, since the comparison at the end is against the whole
    // record.
    javabridge::takeRecordedCalls();
    // The grant goes straight to the balance and leaves no entry among the Java calls checked
    // below.
    natives::addCoins();
    EXPECT_EQ(datamanager::CoinManager::GetCurCoinNumber(), 2000);
    Pay::payId = 7;
    Pay::getInstance()->payWithId();
    Pay::getInstance()->cExitGame();
    EXPECT_EQ(javabridge::takeRecordedCalls(), (std::vector<std::string>{"payjni(7)", "exitGame()"}));
}
