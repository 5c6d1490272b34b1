// The level screen's prop bar: spending a prop, its effect (extra time, the bomb, the
// reset of every kind), the refusal without units, and the pause button.
#include "GamePage.h"

#include "LevelScreen/Board.h"
#include "LevelScreen/Effects.h"
#include "LevelScreen/Hud.h"
#include "PauseLayer.h"
#include "Rules/EffectAreas.h"
#include "Rules/Props.h"
#include "Util/musicutil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {

using engine::Vec2;
using util::WindowUtil;
using rules::kAddTimeProp;
using rules::kBombProp;
using rules::kResetProp;

engine::Texture* texture(const std::string& image) { return engine::TextureCache::instance().addImage(image); }

}  // namespace

// Spends one unit of a prop: with 3 stored, 2 are written back and the result is true. At 0 or
// below nothing is written and the caller has to withhold the effect. The store is written before
// FlushProNum, which reads the labels' numbers back from it.
bool GamePage::UserPro(int index) {
    const int count = datamanager::ProNumManager::GetProNum(index);
    if (count <= 0) {
        engine::log("pro not entouth");
        return false;
    }
    datamanager::ProNumManager::SetProNum(index, count - 1);
    FlushProNum();
    return true;
}

// Rewrites all the prop labels from the store rather than from a passed count, so it also fits
// after a gift of props. Slots without a label are skipped.
void GamePage::FlushProNum() {
    for (int i = 0; i < rules::Props::kCount; ++i)
        if (prop_labels_[i]) level_screen::showPropCount(prop_labels_[i], datamanager::ProNumManager::GetProNum(i));
}

void GamePage::ProButtonClick(engine::Ref* object) {
    auto* item = dynamic_cast<engine::MenuItem*>(object);
    if (!item) return;
    // The pause button shares this handler with the props but costs no unit, so its tag is dealt
    // with before the prop lookup.
    if (item->getTag() == rules::Props::kPauseTag) {
        StopAllTime();
        if (auto* button = dynamic_cast<engine::MenuItemSprite*>(item))
            button->setNormalImage(engine::Sprite::create("gamepage/pause.png"));
        // The overlay has to be a child of the page: pauseShown searches the children for it, and
        // the delayed restarts hold back while it is found.
        if (PauseLayer* pause = PauseLayer::create()) addChild(pause);
        return;
    }
    const rules::Prop* prop = rules::Props::byMenuTag(item->getTag());
    if (!prop) return;
    // The unit is paid before the effect runs; without one the button shakes and the round is left
    // alone.
    if (!UserPro(prop->index)) return level_screen::shake(item);
    switch (prop->index) {
    case kAddTimeProp:
        round_.addTime();
        // Runs the clock handler at once, so that the label and the verdict follow the added time
        // without waiting for the next tick. The handler ignores its argument.
        flushTime(0);
        break;
    case kBombProp: useBomb(); break;
    case kResetProp: DealResetPro(); break;
    }
}

void GamePage::useBomb() {
    level_screen::playEffect(this, "boomb_01.png", Vec2(WindowUtil::width / 2, WindowUtil::height / 2), 0,
                             getBigBombAnimation(), [this](engine::Node* node) { bigBombCallBack(node, nullptr); })
        ->setScale(2.0f);
    clearBodyInRect(
        level_screen::toRect(rules::EffectAreas::bombArea(WindowUtil::scale_x, WindowUtil::scale_y, WindowUtil::button_scale)));
    destroyCollected();
    util::MusicUtil::PlayEffectMusic("music/boom.wav");
}

// The goal is reduced first because the kind is read through the body, which destroyPiece then
// takes away. The list is emptied at the end, as its pointers must not be used again.
void GamePage::destroyCollected() {
    for (b2Body* body : clear_list_) {
        reduceGoals(infoOf(body)->kind, 1);
        destroyPiece(body);
    }
    clear_list_.clear();
}

// First half of the reset: the ticks stop and the pieces blink, and 0.8 s later
// DelayRestartAllTime changes the kinds and asks for the restart. endLevel unschedules kResetEnd,
// so a level that ends in between is not touched by the second half.
void GamePage::DealResetPro() {
    StopAllTime();
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        AnimalInfo* info = infoOf(body);
        if (!info) continue;
        level_screen::blinkBeforeReset(info->is_stone && info->stone_sprite ? info->stone_sprite : info->sprite);
    }
    scheduleOnce(kResetEnd, [this](float dt) { DelayRestartAllTime(dt); }, 0.8f);
}

void GamePage::DelayRestartAllTime(float) {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        AnimalInfo* info = infoOf(body);
        if (!info) continue;
        const int kind = GetRandTypeBySelf(info->kind);
        // Kind 3 loads gamerole/animal_03.png and gives the name animal_03. The plain sprite is
        // changed under a stone too, so picture, kind and name stay in step.
        info->sprite->setTexture(texture(util::str_format("gamerole/animal_0%d.png", kind)));
        if (info->is_stone && info->stone_sprite)
            info->stone_sprite->setTexture(texture(util::str_format("gamerole/animal_stone_0%d.png", kind)));
        info->kind = kind;
        info->name = util::str_format("animal_0%d", kind);
        level_screen::playEffect(this, "boom_01.png", info->sprite->getPosition(), 0, getSmallBombAnimation(),
                                 [this](engine::Node* node) { DeleteWhenOver(node); })
            ->setScale(1.5f * WindowUtil::button_scale);
    }
    if (!pauseShown()) util::post_notification(GameConfig::kRestartAllTime);
}
