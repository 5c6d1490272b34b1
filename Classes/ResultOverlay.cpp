/*
 * Builds the panel shared by the result screens and carries out the buttons they have in common.
 * Build fills the given overlay, starts its entrance and returns the menu, while taps go to the
 * caller's own callback. That callback can pass the tag to HandleCommonButton, which answers false
 * for a tag it does not handle, such as next level.
 */
#include "ResultOverlay.h"

#include <algorithm>

#include "Chapter.h"
#include "ChapterManager.h"
#include "GamePage.h"
#include "JNI.h"
#include "MainMap.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace result_overlay {

namespace {

// Glyphs '0'..'9' of "num.png", 10 × 13 pixel digits each, drawn as sharp blocks: smooth
// sampling would blur every pixel's edge at this scale.
engine::AtlasLabel* ImageNumber(long long value, const engine::Vec2& at) {
    using util::WindowUtil;
    engine::AtlasLabel* label = engine::AtlasLabel::create(util::str_format("%lld", value), "num.png", 10, 13, '0');
    label->texture()->setSampling(engine::Texture::Sampling::Nearest);
    // At a button scale of 1 a 10 × 13 digit is drawn 30 × 39.
    label->setScale(3 * WindowUtil::button_scale);
    label->setPosition(at.x * WindowUtil::scale_x, at.y * WindowUtil::scale_y);
    return label;
}

}  // namespace

engine::Menu* Build(ModalDialog* overlay, const Layout& layout, const GameConfig::GameInfo& info,
                    const engine::MenuItem::Callback& click, std::function<void()> arrived) {
    using util::WindowUtil;
    const float sx = WindowUtil::scale_x, sy = WindowUtil::scale_y;
    // Layout positions are in unscaled design units, and this is where they become screen
    // positions.
    auto place = [sx, sy](engine::Node* node, const engine::Vec2& at) { node->setPosition(at.x * sx, at.y * sy); };

    engine::Sprite* background = engine::Sprite::create(layout.background);
    background->setScaleX(sx);
    background->setScaleY(sy);
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    overlay->addChild(background);

    std::vector<engine::MenuItem*> items;
    auto button = [&](const char* image, int tag, const engine::Vec2& at) {
        engine::MenuItemSprite* item = ModalDialog::MakeButton(image, click, tag);
        place(item, at);
        items.push_back(item);
        return item;
    };
    // The last level of a chapter has no next level to lead to: its button is hidden and
    // the two left of it move over by half a place, so the row stays centred.
    const bool next_hidden = layout.has_next && info.level >= Chapter::kLastLevel;
    // With retry at x 200 and next at 400 the shift is 100 to the right. Only back and retry take
    // it; share keeps its place.
    const engine::Vec2 shift = next_hidden ? engine::Vec2((layout.next.x - layout.retry.x) / 2, 0) : engine::Vec2(0, 0);
    button("scorepage/backmenu.png", kBackTag, layout.back + shift);
    button("scorepage/retry.png", kRetryTag, layout.retry + shift);
    button("scorepage/sharetoweixin.png", kShareTag, layout.share);
    // With has_next set the button is made even when hidden, so the menu holds the same items on a
    // chapter's last level.
    if (layout.has_next) button("scorepage/nextlevel.png", kNextLevelTag, layout.next)->setVisible(!next_hidden);
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    overlay->addChild(menu);

    // A clock that ran out past zero (a time limit of 0) still shows no negative time.
    overlay->addChild(ImageNumber(info.level + 1LL, layout.level));
    overlay->addChild(ImageNumber(info.score, layout.score));
    // Each unit of time left shows as 10, so 12 appears as 120. The LL factor widens the product,
    // which therefore cannot overflow an int.
    overlay->addChild(ImageNumber(std::max(0, info.time_left) * 10LL, layout.time));

    // The overlay waits above its resting place for kWaitSeconds, then slides down to the origin.
    overlay->setPosition(0, 960 * sy);
    std::vector<engine::FiniteTimeAction*> entrance = {engine::DelayTime::create(kWaitSeconds),
                                                       engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0))};
    // Queued last, so it runs once the slide has ended; an empty function is left out of the
    // sequence.
    if (arrived) entrance.push_back(engine::CallFunc::create(std::move(arrived)));
    overlay->runAction(engine::Sequence::createWithArray(entrance));
    return menu;
}

void GoToWorldMap() { engine::Director::instance().replaceScene(MainMap::scene()); }

// A negative level keeps the one the chapter already holds. When no chapter is found for the id,
// the current scene stays.
void OpenLevel(int chapter_id, int level) {
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(chapter_id);
    if (!chapter) return;
    if (level >= 0) chapter->set_level(level);
    engine::Director::instance().replaceScene(GamePage::scene(chapter));
}

bool HandleCommonButton(int tag, const GameConfig::GameInfo& info, bool repick_level) {
    switch (tag) {
        case kBackTag: GoToWorldMap(); return true;
        // With repick_level the chapter is set back to info.level before it opens; without it, −1
        // replays whatever level the chapter holds now.
        case kRetryTag: OpenLevel(info.chapter_id, repick_level ? info.level : -1); return true;
        case kShareTag: JNI::openUmengShareJni(); return true;
        default: return false;
    }
}

}  // namespace result_overlay
