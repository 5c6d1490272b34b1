// They touch the scene graph and the store, so the Java side delivers them on the
// game's thread.
#include "Platform/platform_natives.h"

#include "JNI.h"
#include "Pay.h"
#include "datamanager.h"
#include "engine/log.h"
#include "engine/render_target.h"

namespace natives {

void payOK(int result) {
    engine::log("pay ok");
    Pay::getInstance()->payOK(result);
}

void payFail(int result) { Pay::getInstance()->payFail(result); }

void addCoins() { datamanager::CoinManager::AddCoin(2000); }

// The Java side reads the file as soon as this returns.
void getScreenPic() {
    JNI::getScreenPic();
    engine::RenderTarget::waitForSavedFiles();
}

}  // namespace natives
