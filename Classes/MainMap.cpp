/*
 * Shows the chapters as a column of buttons and leads on to a chapter's map or the shop. The
 * buttons are built once in init, while the top bar's updates and the preparing of pictures and
 * texts begin anew each time the screen is entered. A press finds its chapter through the button's
 * tag, and the lock is checked at that moment.
 */
#include "MainMap.h"
#include "PicturesAhead.h"

#include "CShopLayer.h"
#include "Chapter.h"
#include "ChapterManager.h"
#include "JNI.h"
#include "MapPage.h"
#include "Util/musicutil.h"
#include "Util/sceneutil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/director.h"
#include "engine/text_ahead.h"

using util::WindowUtil;

engine::Scene* MainMap::scene() { return util::SceneWith<MainMap>(); }

MainMap* MainMap::create() { return engine::createAutoreleased<MainMap>(); }

bool MainMap::init() {
    if (!engine::Layer::init()) return false;
    background_ = engine::Sprite::create("themepage/mainmap.jpg");
    background_->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    background_->setScaleX(WindowUtil::scale_x);
    background_->setScaleY(WindowUtil::scale_y);
    addChild(background_);
    AddMenu();
    InitMap();
    setKeypadEnabled(true);
    return true;
}

void MainMap::AddMenu() {
    top_bar_.Build(this, [this](engine::Ref* s) { GoBack(s); }, [this](engine::Ref* s) { GoToShop(s); });
}

void MainMap::InitMap() {
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < kChapterCount; ++i) {
        const int n = i + 1;
        engine::Sprite* normal = nullptr;
        engine::Sprite* pressed = nullptr;
        // The picture is chosen once, when the screen is built, and is not refreshed on entering.
        // ClickChapter asks for the lock again rather than relying on what is drawn.
        if (ChapterManager::SharedInstance()->GetChapter(i)->is_unlock()) {
            normal = engine::Sprite::create(util::str_format("themepage/c%d.png", n));
            pressed = engine::Sprite::create(util::str_format("themepage/c%d.png", n));
            pressed->setScale(0.95f);
        } else {
            // A locked chapter gets no pressed picture but stays in the menu with the same
            // callback; ClickChapter is what turns the press away.
            normal = engine::Sprite::create(util::str_format("themepage/u%d.png", n));
        }
        engine::MenuItem* item = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* s) { ClickChapter(s); });
        // The column runs downwards in steps of 140: at height 960 and scale 1 the buttons stand
        // at 720, 580, 440, 300 and 160.
        item->setPosition(WindowUtil::width / 2, WindowUtil::height - 240 * WindowUtil::scale_y - 140 * i * WindowUtil::scale_y);
        item->setScale(WindowUtil::button_scale);
        // The tag is the chapter's index, which ClickChapter hands to GetChapter.
        item->setTag(i);
        chapter_items_[i] = item;
        items.push_back(item);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu);
}

void MainMap::onEnter() {
    engine::Layer::onEnter();
    // Paired with Exit in onExit, which runs before the base class leaves, in the reverse of the
    // order here.
    top_bar_.Enter([this](float dt) { UpdateRemainTime(dt); });
    PicturesAhead::Decode(PicturesAhead::ChapterMapsAndShop());
    PicturesAhead::DecodeToo(PicturesAhead::Title());  // its back leads there
    // Both ways on from here are prepared, the chapter map and the shop, and again after each
    // return, as coins or progress may have changed the texts.
    engine::TextAhead::instance().ask({MapPage::TextsAhead(), CShopLayer::TextsAhead()});
    JNI::getScreenPic();
}

void MainMap::onExit() {
    top_bar_.Exit();
    engine::Layer::onExit();
}

void MainMap::UpdateRemainTime(float) { top_bar_.Tick(); }

void MainMap::ClickChapter(engine::Ref* sender) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    auto* item = static_cast<engine::MenuItem*>(sender);
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(item->getTag());
    // Replaces this screen, so the chapter's map does not have it beneath; the shop is pushed
    // instead and pops back to this one. A locked chapter only gets the click sound.
    if (chapter && chapter->is_unlock()) engine::Director::instance().replaceScene(MapPage::scene(chapter));
}

void MainMap::GoBack(engine::Ref*) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    engine::Director::instance().popScene();
}

void MainMap::GoToShop(engine::Ref*) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    engine::Director::instance().pushScene(CShopLayer::scene());
}
