/*
 * Fills the level intro panel from the chapter's current level and slides it in from above. The
 * press on OK reverses the slide and schedules LayerDisapper, which posts the start of the game
 * and closes the panel. The scheduled key doubles as the mark that the panel is already leaving.
 */
#include "NeedScore.h"

#include "Chapter.h"
#include "GameConfig.h"
#include "LevelConfig.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace {

// The label comes back without a parent; the caller has to add it to a node.
engine::Label* RedNumber(const std::string& text, float scale, float x, float y) {
    engine::Label* label = engine::Label::create(text, "", 50);
    label->setColor(engine::Color3B(255, 0, 0));
    label->setScale(scale);
    label->setPosition(x, y);
    return label;
}

}  // namespace

NeedScore* NeedScore::create(Chapter* chapter) { return engine::createAutoreleased<NeedScore>(chapter); }

bool NeedScore::init(Chapter* chapter) {
    using util::WindowUtil;
    const float sx = WindowUtil::scale_x, sy = WindowUtil::scale_y, bs = WindowUtil::button_scale;
    ModalDialog::init(engine::Color4B(100, 100, 100, 200));

    engine::Sprite* background = engine::Sprite::create("gamepage/needscorebg.png");
    background->setScaleX(sx);
    background->setScaleY(sy);
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    addChild(background);

    LevelConfig::LevelInfo level;
    // Without a chapter the panel shows the defaults of LevelInfo and the number 1.
    if (chapter) level = LevelConfig::GetLevelInfo(chapter->id(), chapter->Current_level());
    // The level's number on the ribbon, in the digits that float up from a cleared run.
    const int number = (chapter ? chapter->Current_level() : 0) + 1;
    engine::AtlasLabel* level_number =
        engine::AtlasLabel::create(util::int2str(number), "gamepage/num.png", 32, 42, '0');
    level_number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    level_number->setScale(bs);
    level_number->setPosition(320 * sx, 772 * sy);
    addChild(level_number);
    addChild(RedNumber(util::int2str(level.target_score), bs, 330 * sx, 590 * sy + 7));
    addChild(RedNumber(util::int2str(level.time_limit), bs, 330 * sx, 530 * sy + 7));

    // Two goals a row, rows going down. A kind that names no animal has no picture:
    // its count still shows in its place (the level screen logs the bad kind).
    for (size_t i = 0; i < level.need_nums.size(); ++i) {
        const LevelConfig::NeedNum& goal = level.need_nums[i];
        const float column = float(i % 2), row = float(i / 2);
        // Goal 3 falls in column 1, row 1: its icon is at x = 380 * sx, its count at x = 450 * sx,
        // both at y = 380 * sy.
        const float y = 470 * sy - row * 90 * sy;
        std::string file = GameConfig::GetAnimalFileName(goal.type);
        if (!file.empty()) {
            engine::Sprite* icon = engine::Sprite::create("gamerole/" + file);
            icon->setScale(0.8f * bs);
            icon->setPosition(180 * sx + column * 200 * sx, y);
            addChild(icon);
        }
        addChild(RedNumber("x" + util::int2str(goal.num), 0.8f * bs, 250 * sx + column * 200 * sx, y));
    }

    engine::MenuItemSprite* ok = MakeButton("shoppage/sure.png", [this](engine::Ref* item) { clickMenu(item); });
    ok->setPosition(0, -295 * sy);
    engine::Menu* menu = engine::Menu::create({ok});
    menus_.push_back(menu);
    addChild(menu);

    // The panel starts 960 design units up and ends at the origin, so everything above is placed
    // as for its resting position.
    setPosition(0, 960 * sy);
    runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0)));
    return true;
}

void NeedScore::clickMenu(engine::Ref*) {
    // A second press while sliding away must not start the level twice.
    if (isScheduled("LayerDisapper")) return;
    // OK can be pressed during the opening slide; left running, that move would pull the panel
    // down while the new one lifts it.
    stopAllActions();
    runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 960 * util::WindowUtil::scale_y)));
    // The delay of 0.35 s outlasts the 0.3 s slide, so the panel has moved away before it is
    // closed.
    schedule("LayerDisapper", [this](float dt) { LayerDisapper(dt); }, kStartDelay);
}

void NeedScore::LayerDisapper(float) {
    PostAndClose(GameConfig::kGameStart);
}
