#include "Pay.h"

#include "Util/readerwriter.h"
#include "datamanager.h"
#include "engine/log.h"
#include "Platform/java_bridge.h"

namespace {
constexpr const char* kPayClass = "android/pay/PayHub";

struct CoinPack {
    int pay_id;
    int coins;
};
constexpr CoinPack kCoinPacks[] = {{2, 10},    {3, 120},   {4, 250},   {5, 600},   {6, 750},  {7, 1000},
                                   {8, 1500},  {9, 2000},  {10, 2500}, {11, 3200}, {13, 10000}};
}  // namespace

Pay* Pay::mPayGold = nullptr;
int Pay::payId = Pay::kNoPayment;

void pay(int payId) {
    if (javabridge::callStaticVoidInt(kPayClass, "payjni", "(I)V", payId)) engine::log("Jni pay");
}

void exitGame() {
    if (javabridge::callStaticVoid(kPayClass, "exitGame", "()V")) engine::log("exitGame");
}

Pay* Pay::getInstance() {
    if (!mPayGold) mPayGold = new Pay();
    return mPayGold;
}

int Pay::CoinsForPayId(int id) {
    for (const CoinPack& pack : kCoinPacks)
        if (pack.pay_id == id) return pack.coins;
    return 0;
}

void Pay::payWithId() {
    engine::log("pay with id %d", payId);
    pay(payId);
}

void Pay::payOK(int) {
    // The result ends the purchase: payment services retry and repeat their answers, and
    // a repeat must not pay out the pack again.
    const int pending = payId;
    payId = kNoPayment;
    int coins = CoinsForPayId(pending);
    // A result with no pack pending (none started, already credited, or a stray call)
    // credits nothing.
    if (coins == 0) {
        engine::log("pay ok with no coin pack pending (pay id %d): nothing added", pending);
        return;
    }
    datamanager::CoinManager::AddCoin(coins);
    util::ReaderWriter::Flush();
}

void Pay::payFail(int) { payId = kNoPayment; }

void Pay::cExitGame() {
    engine::log("exit game requested");
    exitGame();
}
