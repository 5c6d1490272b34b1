// What survives the system killing the app (SIGKILL, nothing run on the way out), on
// the real store file of a real game process: a purchase is kept whole, and what was
// still unflushed when the app went to the background is kept too.
#include <gtest/gtest.h>

#include "Util/readerwriter.h"
#include "datamanager.h"
#include "driver_process.h"
#include "menu_taps.h"
#include "screens_test_support.h"

namespace {

using datamanager::CoinManager;
using util::ReaderWriter;

const char* const kBuyBomb = "tap 500 648\nseconds 0.5\ntap 435 284\nseconds 0.5\n";  // buy, then sure
const char* const kBombButton = "tap 240 920\nseconds 0.5\n";

class KilledApp : public ::testing::Test {
protected:
    testing_support::TestEnv env_;

    // A store with this many coins and the first two levels open, then the game
    // started on it.
    void launchWith(int coins) {
        testing_support::loadGameData();
        testing_support::playChapter(0, {1});
        CoinManager::AddCoin(coins);
        env_.reopenStore();
        process_ = std::make_unique<testing_support::DriverProcess>(env_.dataDir());
    }
    // Runs the commands, waits until the game has run them, then kills it; the store
    // reopened as the next start reads it.
    void runThenKill(const std::string& commands) {
        ASSERT_TRUE(process_->send(commands + "dump\n"));
        ASSERT_FALSE(process_->readLine().empty()) << "the driver answered";
        process_->kill();
        env_.reopenStore();
    }
    static int stored(const std::string& key) { return ReaderWriter::LoadIntegerFromXML(key, -1); }

    std::unique_ptr<testing_support::DriverProcess> process_;
};

TEST_F(KilledApp, APropBoughtInTheShopIsKeptWithTheCoinsPaidForIt) {
    namespace taps = testing_support;
    launchWith(1000);
    // The title's first-start gift gives five of each, then one bomb is bought.
    runThenKill(std::string(taps::kLaunchToTitle) + taps::kTitleToWorldMap + taps::kWorldMapToShop + kBuyBomb);
    EXPECT_EQ(stored(datamanager::kCoinNameKey), 100);
    EXPECT_EQ(stored(datamanager::kProBombNumKey), 6);
}

TEST_F(KilledApp, APropSpentBeforeGoingToTheBackgroundStaysSpent) {
    namespace taps = testing_support;
    launchWith(0);
    runThenKill(std::string(taps::kLaunchToTitle) + taps::kTitleToWorldMap + taps::kWorldMapToChapter1 +
                taps::kChapterMapToLevel2 + taps::kIntroOk + kBombButton + "pause\n");
    EXPECT_EQ(stored(datamanager::kProBombNumKey), 4);
    EXPECT_EQ(stored(datamanager::kTotalEnergyNumKey), 6);
}

}  // namespace
