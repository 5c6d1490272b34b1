/*
 * Fills the shared result overlay with the layout of a win and adds the star animation. init gives
 * Build two callbacks, one for the buttons and one for the stars. A press is offered to the common
 * buttons first and only then tested for the next level.
 */
#include "WinLayer.h"

#include "JNI.h"
#include "ResultOverlay.h"
#include "Rules/LevelEnd.h"
#include "Util/windowutil.h"
#include "engine/actions.h"
#include "engine/sprite.h"

namespace {

const result_overlay::Layout kLayout = {
    "scorepage/succedbg.png",
    {170, 250}, {320, 250}, {300, 100},
    true, {470, 250},
    {310, 470}, {310, 410}, {310, 365},
};

}  // namespace

WinLayer* WinLayer::create(GameConfig::GameInfo info) { return engine::createAutoreleased<WinLayer>(info); }

bool WinLayer::init(GameConfig::GameInfo info) {
    ModalDialog::init(engine::Color4B(50, 50, 50, 230));
    // Kept as a member because the callbacks read it long after the argument is gone.
    info_ = info;
    menus_.push_back(result_overlay::Build(
        this, kLayout, info_, [this](engine::Ref* item) { clickMenu(item); }, [this] { PlayStarAnimation(); }));
    return true;
}

// The rating the level screen recorded for this win: one rule for both.
int WinLayer::StarCount(int time_left, int time_limit) { return rules::LevelEnd::stars(time_left, time_limit); }

void WinLayer::clickMenu(engine::Ref* object) {
    auto* item = dynamic_cast<engine::Node*>(object);
    if (!item) return;
    if (result_overlay::HandleCommonButton(item->getTag(), info_, true)) return;
    // The visibility test keeps a hidden button from opening a level beyond the chapter's last.
    if (item->getTag() == result_overlay::kNextLevelTag && item->isVisible())
        result_overlay::OpenLevel(info_.chapter_id, info_.level + 1);
}

void WinLayer::PlayStarAnimation() {
    using util::WindowUtil;
    const float sx = WindowUtil::scale_x, sy = WindowUtil::scale_y;
    // One place for each star, in design units: the loop below relies on a rating of at most 3.
    const float xs[] = {243, 310, 378};
    const int stars = StarCount(info_.time_left, info_.time_limit);
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::create("scorepage/lizistar.png");
        star->setScale(5 * WindowUtil::button_scale);
        star->setPosition(xs[i] * sx, 570 * sy);
        addChild(star);
        engine::ScaleTo* land = engine::ScaleTo::create(0.5f, sx, sy);
        if (i == 0) {
            star->runAction(land);
        } else {
            // Each landing takes 0.5 s, so a star appears as the one before it lands: the third
            // waits 1 s and lands at 1.5 s. Hiding it first keeps the enlarged picture off the
            // screen while it waits.
            star->runAction(engine::Sequence::create(
                {engine::Hide::create(), engine::DelayTime::create(0.5f * float(i)), engine::Show::create(), land}));
        }
    }
    JNI::getScreenPic();
}
