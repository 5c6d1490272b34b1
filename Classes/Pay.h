#pragma once
// Real-money coin packs: the shop starts a payment through the Java side, which
// answers later with payOK or payFail for the pending pay id. Either result ends the
// purchase, so a repeated payOK credits nothing.

// Asks the Java side to pay for a pack; logs "Jni pay" once the call went through.
void pay(int payId);
// Asks the Java side to run its exit confirmation; logs "exitGame".
void exitGame();

class Pay {
public:
    static Pay* getInstance();

    void payWithId();
    void payOK(int result);
    void payFail(int result);
    void cExitGame();

    // Coins of a pack, 0 for an id that is not a pack.
    static int CoinsForPayId(int payId);

    static constexpr int kNoPayment = 0;
    static Pay* mPayGold;
    static int payId;  // the payment in progress, set by the shop; kNoPayment once answered
};
