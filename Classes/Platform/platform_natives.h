#pragma once
// What the Java side's native calls do: payment result, payment failure, coin grant,
// share screenshot. The JNI entry points call these once the game has started; the
// scenario driver calls them as the Java side would. Game thread only.
namespace natives {

void payOK(int result);
void payFail(int result);
void addCoins();
void getScreenPic();

}  // namespace natives
