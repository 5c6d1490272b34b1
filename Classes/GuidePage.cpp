/*
 * Runs a scripted one-move lesson on top of the level screen. openLevel shuts the prop buttons and
 * picks a path by chapter id: chapter 0 gets a fixed batch and, after a delay, a hint together
 * with touch input, while other chapters only schedule the hand-over. In the lesson, chainStarted
 * hides the hint and the end of a piece's explosion calls handOver. Both paths end there, and
 * handed_over_ lets a single scene replacement through.
 */
#include "GuidePage.h"

#include "Chapter.h"
#include "LevelScreen/TipPanel.h"
#include "MultilanguageUtil.h"
#include "Rules/LevelLayout.h"
#include "Util/ModalDialog.h"
#include "Util/sceneutil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace {

using engine::Vec2;
using util::WindowUtil;

const char* const kShowTips = "ShowTips";
const char* const kHandOver = "handOver";
const float kHintDelaySeconds = 2.0f;

// Chapter 0's batch: slots 1 to 3 are the three equal pieces the hint points at.
const int kFirstBatchKinds[GamePage::kBatchSize] = {4, 1, 1, 1, 2, 3};

// x and y are unscaled layout units, each stretched by its own screen scale; the picture itself
// takes button_scale on both axes, so it keeps its proportions.
engine::Sprite* hintSprite(const char* image, float x, float y) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    sprite->setScale(WindowUtil::button_scale);
    sprite->setPosition(x * WindowUtil::scale_x, y * WindowUtil::scale_y);
    return sprite;
}

// A link mark that lights up after `dark` seconds of a 1.2 s cycle.
engine::Action* blinkAfter(float dark) {
    // With dark = 0.5 the mark is hidden for 0.5 s and shown for 0.7 s. The fixed 1.2 s total
    // equals the finger's 1.0 s sweep plus its 0.2 s return, which keeps marks and finger in step;
    // dark must therefore stay below 1.2.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::Hide::create(), engine::DelayTime::create(dark), engine::Show::create(),
         engine::DelayTime::create(1.2f - dark)}));
}

}  // namespace

engine::Scene* GuidePage::scene(Chapter* chapter) { return util::SceneWith<GuidePage>(chapter); }

GuidePage* GuidePage::create(Chapter* chapter) { return engine::createAutoreleased<GuidePage>(chapter); }

GuidePage::~GuidePage() = default;

void GuidePage::openLevel(Chapter* chapter) {
    prop_menu_->setEnabled(false);
    // Drawn dimmed, with their counts, so that they do not look pressable.
    constexpr unsigned char kDimmed = 110;
    prop_menu_->setOpacity(kDimmed);
    for (engine::Label* count : prop_labels_)
        if (count) count->setOpacity(kDimmed);
    SelectGuideModeBy(chapter);
}

// The hand-over is scheduled with no delay rather than called here, so the scene is not replaced
// while openLevel is still running. A null chapter takes that path too.
void GuidePage::SelectGuideModeBy(Chapter* chapter) {
    if (chapter && chapter->id() == 0) {
        DealFirstLevel();
        return;
    }
    // Only the first chapter has a script: the others go straight to their first level
    // rather than leave the player in an empty box.
    scheduleOnce(kHandOver, [this](float) { handOver(); }, 0.f);
}

void GuidePage::DealFirstLevel() {
    // The slots are filled before initBalls so that the batch it drops is this one.
    for (int i = 0; i < kBatchSize; ++i) next_animals_[i] = {kFirstBatchKinds[i], 0};
    initBalls();
    scheduleOnce(kShowTips, [this](float dt) { ShowTips(dt); }, kHintDelaySeconds);
}

// Shared by ShowTips and TextsAhead, so the text announced ahead has the same string, font and
// size as the one shown.
engine::LabelText GuidePage::HintText() {
    return {MultilanguageUtil::LoadStringByTag("12"), MultilanguageUtil::CurrentFontFileName(), 40};
}

void GuidePage::ShowTips(float) {
    const float W = WindowUtil::width, H = WindowUtil::height;
    engine::Sprite* box = engine::Sprite::create("shoppage/tipbg.png");
    box->setScale(WindowUtil::button_scale);
    box->setPosition(W / 2, H / 2);
    addChild(box, 0);

    const engine::LabelText hint = HintText();
    engine::Label* text = engine::Label::create(hint.text, hint.fontName, hint.fontSize);
    text->setColor(ModalDialog::kPanelTextColour);
    level_screen::fitPanelText(text, box->getContentSize().width, WindowUtil::button_scale);
    text->setPosition(W / 2, H / 2);
    addChild(text, 0);

    finger_ = hintSprite("guidepage/finger.png", 200, 50);
    addChild(finger_, 0);
    // The finger is hidden during the 0.2 s trip back, so the player sees it move only from left
    // to right.
    finger_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, Vec2(350 * WindowUtil::scale_x, 50 * WindowUtil::scale_y)),
         engine::Hide::create(),
         engine::MoveTo::create(0.2f, Vec2(200 * WindowUtil::scale_x, 50 * WindowUtil::scale_y)),
         engine::Show::create()})));

    // The marks lie on the finger's path from x = 200 to 350. After 0.5 s it is at 275, just past
    // the first mark at 220; after 1.0 s it is at 350, past the second at 320. Each one lights up
    // once the finger has crossed it.
    bone_a_ = hintSprite("bone.png", 220, 80);
    addChild(bone_a_, 0);
    bone_a_->runAction(blinkAfter(0.5f));
    bone_b_ = hintSprite("bone.png", 320, 80);
    addChild(bone_b_, 0);
    bone_b_->runAction(blinkAfter(1.0f));

    // Comes last, so the hint is already in place when the first chain can dismiss it.
    input_enabled_ = true;
}

void GuidePage::initNeedClearNum() {
    need_nums_ = level_info_.need_nums;
    // Rebuilt in the order of need_nums_, so that one index means the same goal in both lists.
    goal_labels_.clear();
    for (size_t i = 0; i < need_nums_.size(); ++i) {
        // Hidden: they only keep the goal counting working.
        engine::Label* counter = engine::Label::create(util::str_format("%d", need_nums_[i].num), "", 30);
        counter->setColor(engine::Color3B(255, 255, 255));
        counter->setScale(WindowUtil::button_scale);
        const rules::Place at = rules::LevelLayout::goalCount(int(i));
        counter->setPosition(at.x * WindowUtil::scale_x, at.y * WindowUtil::scale_y);
        counter->setVisible(false);
        addChild(counter);
        goal_labels_.push_back(counter);
    }
}

void GuidePage::chainStarted() {
    // These are null until ShowTips has run. They are hidden, not removed, so a later chain can
    // pass through here again.
    for (engine::Sprite* hint : {finger_, bone_a_, bone_b_}) {
        if (!hint) continue;
        // Without this the repeating sequences would reach their Show step and bring the hint
        // back.
        hint->stopAllActions();
        hint->setVisible(false);
    }
}

void GuidePage::smallBombCallBack(engine::Node* node) {
    node->removeFromParent();
    handOver();
}

void GuidePage::handOver() {
    // Several pieces explode in one clear and each explosion's end leads here; the first replaces
    // the scene and the rest return.
    if (handed_over_) return;
    handed_over_ = true;
    engine::Director::instance().replaceScene(GamePage::scene(chapter_));
}
