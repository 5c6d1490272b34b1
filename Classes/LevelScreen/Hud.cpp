/*
 * Lays out the level screen's fixed nodes and writes the changing numbers into them. The text
 * helpers at the top decide string, font and size in one place; the builders and entryTexts both
 * go through them, so texts made ahead match those the level opens with. Nothing is remembered
 * here: the builders return the labels and the bar, and the caller passes them back to the show
 * functions. Positions are design coordinates multiplied by the screen scales, while buttons,
 * labels and icons are sized by button_scale.
 */
#include "LevelScreen/Hud.h"

#include <algorithm>
#include <string>

#include "GameConfig.h"
#include "MultilanguageUtil.h"
#include "Rules/LevelLayout.h"
#include "Rules/Props.h"
#include "Rules/Saturating.h"
#include "Util/ModalDialog.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace level_screen {

namespace {

using engine::Vec2;
using util::WindowUtil;
using Layout = rules::LevelLayout;

// Width a prop count may take on its badge of the prop bar, which is slim to clear the
// next prop's button.
const float kPropCountRoom = 34;
// Width a goal count may take on its pill, which is slim to clear the next goal's icon.
const float kGoalCountRoom = 28;

std::string format(const char* pattern, int value) { return util::str_format(pattern, value); }

// Each axis has its own scale, so a place keeps its relative position on screens of another shape:
// (100, 200) at scales 1.5 and 2 becomes (150, 400).
Vec2 placed(rules::Place at) { return Vec2(at.x * WindowUtil::scale_x, at.y * WindowUtil::scale_y); }

// Only the target goes through shownCount; the score is written as it is passed in.
engine::LabelText scoreText(int score, int target_score) {
    return {util::str_format("%d/%d", score, rules::shownCount(target_score)), MultilanguageUtil::CurrentFontFileName(),
            30};
}
engine::LabelText clockText(int time_left) {
    return {format("%d", rules::shownCount(time_left)), MultilanguageUtil::CurrentFontFileName(), 30};
}
engine::LabelText propCountText(int count) { return {format("%d", rules::shownCount(count)), "", 30}; }
// A negative goal is shown as 0: -2 gives "0".
engine::LabelText goalText(int num) { return {format("%d", std::max(num, 0)), "", 30}; }

engine::Label* labelOf(const engine::LabelText& text) {
    return engine::Label::create(text.text, text.fontName, text.fontSize);
}

// "OK" and counts wider than the pill's room are drawn smaller to stay on it.
void fitGoalCount(engine::Label* counter) {
    // The room grows with button_scale because the pill is drawn at that scale: 28 at scale 1, 42
    // at 1.5.
    ModalDialog::ScaleToFit(counter, WindowUtil::button_scale, kGoalCountRoom * WindowUtil::button_scale);
}

// Scales the axes separately, so the picture covers its share of the screen even if that changes
// its proportions.
engine::Sprite* stretched(const std::string& image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    sprite->setScaleX(WindowUtil::scale_x);
    sprite->setScaleY(WindowUtil::scale_y);
    return sprite;
}

}  // namespace

void addBackground(engine::Node* page, int chapter_id) {
    // Chapter ids count from 0 and the picture files from 1: chapter 0 loads gamebg_1.jpg,
    // leftitem_1.png and rightitem_1.png.
    const int n = chapter_id + 1;
    engine::Sprite* background = stretched(util::str_format("gamepage/gamebg_%d.jpg", n));
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    page->addChild(background, 0);

    engine::Sprite* left = stretched(util::str_format("gamepage/leftitem_%d.png", n));
    left->setPosition(0, 0);
    left->setAnchorPoint(Vec2(0, 0));
    // The side pictures lie at z 2, over the background (0) and the prop menu (1) but under the
    // score bar (3) and the score (10).
    page->addChild(left, 2);

    engine::Sprite* right = stretched(util::str_format("gamepage/rightitem_%d.png", n));
    // With the anchor in the lower right corner, x is where the picture's right edge goes: 640
    // design units, or 960 at scale_x 1.5.
    right->setPosition(640 * WindowUtil::scale_x, 0);
    right->setAnchorPoint(Vec2(1, 0));
    page->addChild(right, 2);
}

engine::Menu* addPropBar(engine::Node* page, const std::function<void(engine::Ref*)>& click) {
    std::vector<engine::MenuItem*> items;
    for (const rules::Prop& prop : rules::Props::kAll) {
        engine::MenuItem* item = engine::MenuItemImage::create(prop.image, prop.pressed_image, click);
        // The buttons share one callback, so the tag is what tells them apart:
        // GamePage::ProButtonClick looks the prop up by it.
        item->setTag(prop.menu_tag);
        item->setScale(WindowUtil::button_scale);
        // The column comes from the prop's own index, not from its place in kAll, so reordering
        // that list does not move the buttons.
        item->setPosition(placed({Layout::kPropButtonX[prop.index], Layout::kPropBarY}));
        items.push_back(item);
    }
    engine::Sprite* pause_pressed = engine::Sprite::create("gamepage/pause.png");
    pause_pressed->setScale(0.9f * WindowUtil::button_scale);
    engine::MenuItem* pause =
        engine::MenuItemSprite::create(engine::Sprite::create("gamepage/pause.png"), pause_pressed, click);
    pause->setTag(rules::Props::kPauseTag);
    pause->setScale(WindowUtil::button_scale);
    pause->setPosition(placed(Layout::kPause));
    items.push_back(pause);

    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setAnchorPoint(Vec2(0, 0));
    menu->setPosition(0, 0);
    page->addChild(menu, 1);

    engine::Sprite* bar = engine::Sprite::create("gamepage/probg.png");
    bar->setScale(WindowUtil::button_scale);
    bar->setPosition(WindowUtil::width / 2, Layout::kPropBarY * WindowUtil::scale_y);
    // Added after the menu yet drawn behind it, because z 0 lies below the menu's 1.
    page->addChild(bar, 0);
    return menu;
}

engine::ProgressBar* addScoreBar(engine::Node* page) {
    engine::ProgressBar* bar = engine::ProgressBar::create(stretched("timeBar.png"));
    bar->setScaleX(WindowUtil::scale_x);
    bar->setScaleY(WindowUtil::scale_y);
    // The midpoint at the left and a change rate along x only make the bar grow from left to right
    // at full height.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    // The 16 is added after scaling and so stays the same on every screen: at scale_y 1.5 the bar
    // stands at 694 * 1.5 + 16 = 1057.
    bar->setPosition(349 * WindowUtil::scale_x, 694 * WindowUtil::scale_y + 16);
    bar->setPercentage(0);
    page->addChild(bar, 3);
    return bar;
}

Labels addLabels(engine::Node* page, int target_score, int time_left) {
    engine::Sprite* clock = engine::Sprite::create("gamepage/timebg.png");
    clock->setPosition(placed(Layout::kClockPicture));
    clock->setScale(WindowUtil::button_scale);
    page->addChild(clock, 0);

    Labels labels;
    labels.score = labelOf(scoreText(0, target_score));
    labels.score->setColor(engine::Color3B(255, 255, 255));
    labels.score->setPosition(WindowUtil::width / 2, Layout::kScoreRowY * WindowUtil::scale_y + Layout::kScoreLift);
    labels.score->setScale(WindowUtil::button_scale);
    // z 10 keeps the numbers readable over the score bar, which lies at 3.
    page->addChild(labels.score, 10);

    labels.clock = labelOf(clockText(time_left));
    labels.clock->setPosition(placed(Layout::kClockLabel));
    labels.clock->setScale(WindowUtil::button_scale);
    page->addChild(labels.clock, 0);

    for (int i = 0; i < rules::Props::kCount; ++i) {
        // Made from propCountText to get the same font and size as the later counts, then emptied.
        // The badge stays blank until the caller runs showPropCount on it.
        engine::LabelText blank = propCountText(0);
        blank.text.clear();  // shown by showPropCount
        engine::Label* count = labelOf(blank);
        count->setPosition(placed(Layout::propCount(i)));
        count->setScale(WindowUtil::button_scale);
        page->addChild(count, 0);
        // The slot number is the prop index. Labels::props has three slots, so a higher
        // Props::kCount needs a larger array there.
        labels.props[size_t(i)] = count;
    }
    return labels;
}

std::vector<engine::Label*> addGoalRow(engine::Node* page, const std::vector<LevelConfig::NeedNum>& goals) {
    engine::Sprite* panel = engine::Sprite::create("gamepage/taskbg.png");
    panel->setScale(WindowUtil::button_scale);
    panel->setPosition(WindowUtil::width / 2, Layout::kGoalPanel.y * WindowUtil::scale_y);
    page->addChild(panel, 0);

    std::vector<engine::Label*> counters;
    for (size_t i = 0; i < goals.size(); ++i) {
        const LevelConfig::NeedNum& goal = goals[i];
        // A type without a file name, like a negative count below, is logged but not skipped:
        // leaving the goal out would shift the counters that follow against their goals.
        std::string file = GameConfig::GetAnimalFileName(goal.type);
        if (file.empty())
            engine::log("GamePage: goal %zu names no animal kind (\"%s\"); it can never be met", i, goal.type.c_str());
        if (goal.num < 0) engine::log("GamePage: goal %zu asks for %d pieces; nothing to clear", i, goal.num);
        engine::Sprite* icon = engine::Sprite::create("gamerole/" + file);
        icon->setScale(0.5f * WindowUtil::button_scale);
        icon->setPosition(placed(Layout::goalIcon(int(i))));
        page->addChild(icon, 0);

        engine::Sprite* pill = engine::Sprite::create("gamepage/numbg.png");
        pill->setScale(WindowUtil::button_scale);
        pill->setPosition(placed(Layout::goalCount(int(i))));
        page->addChild(pill, 0);

        engine::Label* counter = labelOf(goalText(goal.num));
        counter->setColor(engine::Color3B(255, 255, 255));
        fitGoalCount(counter);
        counter->setPosition(placed(Layout::goalCount(int(i))));
        page->addChild(counter, 0);
        // One counter is pushed per goal, so counters[i] belongs to goals[i] and no goals give an
        // empty vector.
        counters.push_back(counter);
    }
    return counters;
}

// Has to be kept in step with addLabels, showPropCount and addGoalRow: a text changed there but
// not here would be prepared in a form the level does not use. The score starts at 0 and the clock
// at the full time limit, as when the level opens.
std::vector<engine::LabelText> entryTexts(const LevelConfig::LevelInfo& level) {
    std::vector<engine::LabelText> texts{scoreText(0, level.target_score), clockText(level.time_limit)};
    for (int prop = 0; prop < rules::Props::kCount; ++prop)
        texts.push_back(propCountText(datamanager::ProNumManager::GetProNum(prop)));
    for (const LevelConfig::NeedNum& goal : level.need_nums) texts.push_back(goalText(goal.num));
    return texts;
}

// The fit is repeated with each new string, since the width changes with it. It starts from the
// full button_scale rather than from the label's present scale, so an earlier shrink is not
// carried on.
void showPropCount(engine::Label* label, int count) {
    label->setString(propCountText(count).text);
    // Longer counts are drawn smaller rather than past the badge's ends.
    ModalDialog::ScaleToFit(label, WindowUtil::button_scale, kPropCountRoom * WindowUtil::button_scale);
}

void showGoalCount(engine::Label* label, int left) {
    // The switch is made at exactly 0: 1 left still shows "1". The label is fitted again
    // afterwards because "OK" differs in width from the digit it replaces.
    label->setString(left != 0 ? format("%d", left) : std::string("OK"));
    fitGoalCount(label);
}

// Updates the text and the bar together so they cannot disagree. The casts keep the fraction: 150
// of 600 gives 25, where integer division would give 0 until the target is reached. A score past
// the target is passed on above 100, so 900 of 600 gives 150.
void showScore(engine::Label* label, engine::ProgressBar* bar, int score, int target_score) {
    label->setString(scoreText(score, target_score).text);
    // A level without a target is full from the start rather than dividing by zero.
    bar->setPercentage(target_score > 0 ? float(score) / float(target_score) * 100.f : 100.f);
}

}  // namespace level_screen
