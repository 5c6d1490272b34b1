#pragma once
// What the Java side's native calls do, for hosts that make those calls without Java
// (the scenario driver): payment result, payment failure, coin grant, share screenshot.
namespace natives {

void payOK(int result);
void payFail(int result);
void addCoins();
void getScreenPic();

}  // namespace natives
