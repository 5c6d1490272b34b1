#include "LaunchStandIn.h"

#include "Chapter.h"
#include "ChapterManager.h"
#include "GameConfig.h"
#include "GamePage.h"
#include "Util/stringutil.h"

namespace launch_stand_in {

namespace {
// Posts the start once the level screen is on stage and observing, then goes away.
class Starter : public engine::Node {
public:
    void onEnter() override {
        engine::Node::onEnter();
        scheduleOnce("start", [this](float) {
            util::post_notification(GameConfig::kGameStart);
            removeFromParent();
        }, 0.f);
    }
};
}  // namespace

engine::Scene* FirstLevelScene() {
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(0);
    chapter->set_level(1);
    engine::Scene* scene = GamePage::scene(chapter);
    scene->addChild(engine::createAutoreleased<Starter>());
    return scene;
}

}  // namespace launch_stand_in
