// The desktop window's stand-in for the phone's Java side: Exit closes the game, a
// payment is refused without buying anything.
#include <gtest/gtest.h>

#include "MainPage.h"
#include "Pay.h"
#include "Platform/java_bridge.h"
#include "datamanager.h"
#include "engine/engine.h"
#include "harness.h"
#include "screens_test_support.h"
#include "window_java_side.h"

using testing_support::Harness;

namespace {
// Installs the stand-in for one test and always takes it away again.
struct InstalledJavaSide {
    WindowJavaSide side;
    InstalledJavaSide() { javabridge::setJavaCaller(&side); }
    ~InstalledJavaSide() { javabridge::setJavaCaller(nullptr); }
};
}  // namespace

TEST(WindowJavaSide, TheTitlesExitClosesTheWindowAndPaymentsBuyNothing) {
    Harness h;
    testing_support::loadGameData();
    h.start(MainPage::scene());
    InstalledJavaSide installed;

    const int coins = datamanager::CoinManager::GetCurCoinNumber();
    Pay::payId = 5;
    Pay::getInstance()->payWithId();
    EXPECT_EQ(datamanager::CoinManager::GetCurCoinNumber(), coins);
    EXPECT_FALSE(engine::Director::instance().isEnded());

    h.tap(320, 320);  // Exit
    EXPECT_TRUE(engine::Director::instance().isEnded());
    EXPECT_EQ(javabridge::takeRecordedCalls(), (std::vector<std::string>{"payjni(5)", "exitGame()"}));
}
