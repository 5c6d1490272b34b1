#include "JNI.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/render_target.h"
#include "engine/scene.h"
#include "Platform/java_bridge.h"

void JNI::openUmengShareJni() {
    // The board shares the file: the screen's picture must be on disk first.
    engine::RenderTarget::waitForSavedFiles();
    javabridge::callStaticVoid("com/corvalid/tumblefold/Tumblefold", "openShareBoard", "()V");
}

namespace {
void drawAndSaveScreenPic() {
    auto& director = engine::Director::instance();
    engine::Size size = director.winSize();
    engine::RenderTarget* target = engine::RenderTarget::create(int(size.width), int(size.height));
    target->begin();
    if (engine::Scene* scene = director.runningScene()) scene->visit();
    target->end();
    target->saveToFile(engine::FileUtils::instance().writablePath() + "share.jpg");
}
}  // namespace

void JNI::getScreenPic() {
    // A screen and its dialog entered in one frame both ask: one picture at the frame's
    // end shows them both. Between frames (the Java side's request) it is drawn at once.
    engine::Director::instance().runAtFrameEnd("share screenshot", drawAndSaveScreenPic);
}
