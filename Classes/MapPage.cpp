/*
 * Lays out a chapter's levels as a grid and turns a touch into a level start. While the page is
 * being made, init stores the chapter, then adds the background, the barrier items and the top
 * bar. Entering starts the bar's countdown and queues pictures and texts for screens likely to
 * come next; leaving detaches the bar again. A touch runs from touchBegan through the barrier list
 * to StartLevel, which writes the pick into the shared Chapter before building the next scene from
 * it.
 */
#include "MapPage.h"
#include "PicturesAhead.h"

#include "CShopLayer.h"
#include "Chapter.h"
#include "GamePage.h"
#include "GuidePage.h"
#include "JNI.h"
#include "LevelConfig.h"
#include "LevelScreen/Hud.h"
#include "MainMap.h"
#include "MessageDialog.h"
#include "MultilanguageUtil.h"
#include "Util/musicutil.h"
#include "Util/sceneutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/director.h"
#include "engine/sprite.h"

using util::WindowUtil;

engine::Scene* MapPage::scene(Chapter* chapter) { return util::SceneWith<MapPage>(chapter); }

MapPage* MapPage::create(Chapter* chapter) { return engine::createAutoreleased<MapPage>(chapter); }

std::vector<engine::LabelText> MapPage::TextsAhead() {
    std::vector<engine::LabelText> texts;
    for (int level = 0; level < kColumns * kRows; ++level) texts.push_back(BarrierItem::NumberText(level));
    texts.push_back(MapTopBar::CoinText());
    return texts;
}

bool MapPage::init(Chapter* chapter) {
    if (!engine::Layer::init()) return false;
    // AddBarriers reads the chapter without a null test, so it must be set, and not null, before
    // that call.
    chapter_ = chapter;
    engine::Sprite* background = engine::Sprite::create("themepage/mainmap.jpg");
    background->setScaleX(WindowUtil::scale_x);
    background->setScaleY(WindowUtil::scale_y);
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    addChild(background);
    AddBarriers();
    top_bar_.Build(this, [this](engine::Ref* s) { GoBack(s); }, [this](engine::Ref* s) { GoToShop(s); });
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void MapPage::AddBarriers() {
    const float sx = WindowUtil::scale_x, sy = WindowUtil::scale_y;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int i = kColumns * r + c;
            // With current_barrier() at 3, items 0 to 3 get true here and 4 to 19 get false.
            BarrierItem* item =
                BarrierItem::create(BarrierItem::BarrierInfo(i <= chapter_->current_barrier(), i, chapter_->GetStarNum(i)));
            item->setScale(WindowUtil::button_scale);
            // Rows go down the screen: level 6 is row 1, column 2, so it sits at x = 397 * sx, y =
            // 605 * sy.
            item->setPosition(87 * sx + 155 * c * sx, 760 * sy - 155 * r * sy);
            addChild(item);
            barriers_.push_back(item);
        }
    }
}

void MapPage::onEnter() {
    engine::Layer::onEnter();
    top_bar_.Enter([this](float dt) { UpdateRemainTime(dt); });
    // Fifty-odd pictures to look up and queue, and the level table to read for the texts
    // of the level most likely played next, the newest open one: the frame after the
    // entry can do that.
    const int chapter_id = chapter_ ? chapter_->id() : 0;
    const int newest = chapter_ ? chapter_->current_barrier() : 0;
    // The ids are captured by value, so the delayed call never reaches back into the page.
    engine::Director::instance().runNextFrameUnlessSceneChanges([chapter_id, newest] {
        PicturesAhead::Decode(PicturesAhead::ChapterMap(chapter_id));
        // The level table has to be filled before GetLevelInfo looks into it; an already filled
        // one is not read again.
        if (LevelConfig::theme_levels.empty()) LevelConfig::DoInit();
        engine::TextAhead::instance().askToo(level_screen::entryTexts(LevelConfig::GetLevelInfo(chapter_id, newest)));
    });
    engine::TextAhead::instance().ask(CShopLayer::TextsAhead());
    JNI::getScreenPic();
}

void MapPage::onExit() {
    top_bar_.Exit();
    engine::Layer::onExit();
}

void MapPage::registerWithTouchDispatcher() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void MapPage::UpdateRemainTime(float) { top_bar_.Tick(); }

bool MapPage::touchBegan(engine::Touch* touch) {
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    for (BarrierItem* item : barriers_) {
        // A locked item is passed over, and the first open hit ends the loop, so one touch starts
        // at most one level.
        if (item->ContainsPoint(point) && item->is_unlock()) {
            StartLevel(item->info().level);
            break;
        }
    }
    // Claimed wherever it lands: nothing beneath the page takes touches.
    return true;
}

void MapPage::StartLevel(int level) {
    // Stored before the energy test, so the pick stays in the chapter even when only the message
    // appears.
    chapter_->set_level(level);
    if (datamanager::EnergyManager::GetEnergyNum() > 0) {
        // The first level of every chapter opens through the tutorial.
        engine::Director::instance().replaceScene(level == 0 ? GuidePage::scene(chapter_) : GamePage::scene(chapter_));
        util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
        return;
    }
    addChild(MessageDialog::create(MultilanguageUtil::LoadStringByTag("10").c_str(), 2));
}

void MapPage::GoBack(engine::Ref*) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    engine::Director::instance().replaceScene(MainMap::scene());
}

void MapPage::GoToShop(engine::Ref*) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    // Pushed rather than replaced, so this page stays on the stack beneath the shop.
    engine::Director::instance().pushScene(CShopLayer::scene());
}
