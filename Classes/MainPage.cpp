/*
 * Runs the title screen: play, about, exit and the sound switch. The screen stays on the scene
 * stack while others are pushed over it, and ReturnTo finds it there and pops back instead of
 * building a second one. The background is dropped on leaving and rebuilt on entering, so
 * background_ is null while the screen is covered. The music starts in init and again only after
 * ReturnTo.
 */
#include "MainPage.h"
#include "PicturesAhead.h"

#include "JNI.h"
#include "MainMap.h"
#include "MapTopBar.h"
#include "Pay.h"
#include "Util/buttonutil.h"
#include "Util/musicutil.h"
#include "Util/sceneutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/text_ahead.h"

using util::WindowUtil;

engine::Scene* MainPage::scene() { return util::SceneWith<MainPage>(); }

MainPage* MainPage::create() { return engine::createAutoreleased<MainPage>(); }

// Goes back to the title from any depth. If one lies beneath the running scene, the scenes above
// it are popped; otherwise a new title replaces the running scene.
void MainPage::ReturnTo() {
    engine::Director& director = engine::Director::instance();
    // The running scene itself is skipped: with three scenes the loop starts from 2, and the
    // decrement in its condition makes index 1 the first one examined. An empty stack starts at 0
    // and the body does not run.
    const std::vector<engine::Scene*>& stack = director.sceneStack();
    // From just beneath the running (top) scene downwards.
    for (size_t below = stack.empty() ? 0 : stack.size() - 1; below-- > 0;) {
        for (engine::Node* child : stack[below]->getChildren()) {
            auto* title = dynamic_cast<MainPage*>(child);
            if (!title) continue;
            // Set before the pop, because onEnter reads it to decide whether the music has to be
            // started again.
            title->returned_to_ = true;
            // The level is a number of scenes to keep, one more than the index: a title at index 0
            // leaves one scene.
            director.popToSceneStackLevel(int(below) + 1);
            return;
        }
    }
    director.replaceScene(MainPage::scene());
}

bool MainPage::init() {
    if (!engine::Layer::init()) return false;
    StartMusic();

    const float width = WindowUtil::width, height = WindowUtil::height;
    const float sx = WindowUtil::scale_x, sy = WindowUtil::scale_y, bs = WindowUtil::button_scale;
    // onEnter calls this too; on the first showing that second call finds the sprite in place and
    // does nothing.
    ShowBackground();

    play_item_ = util::MakeShrinkingButton("mainpage/ui_button_play01.png", 0.95f, [this](engine::Ref* s) { Play(s); });
    play_item_->setPosition(width / 2, height / 2);
    about_item_ = util::MakeShrinkingButton("mainpage/about.png", 0.95f, [this](engine::Ref* s) { About(s); });
    about_item_->setPosition(width / 2, height / 2 - 80 * sy);
    exit_item_ = util::MakeShrinkingButton("mainpage/exit.png", 0.95f, [this](engine::Ref* s) { exitGame(s); });
    exit_item_->setPosition(width / 2, height / 2 - 160 * sy);

    // Index 0 is "sound on", 1 "off": it shows the stored music switch, or the first
    // press would switch off what is silent already.
    engine::MenuItem* sound_on = engine::MenuItemImage::create("mainpage/sound_on.png", "mainpage/sound_off.png");
    engine::MenuItem* sound_off = engine::MenuItemImage::create("mainpage/sound_off.png", "mainpage/sound_on.png");
    sound_toggle_ = engine::MenuItemToggle::create([this](engine::Ref* s) { MenuToogleCall(s); }, {sound_on, sound_off});
    sound_toggle_->setSelectedIndex(util::MusicUtil::is_background_music_on() ? 0 : 1);
    sound_toggle_->setPosition(550 * sx, height - 70 * sy);

    for (engine::MenuItem* item : {play_item_, about_item_, exit_item_, static_cast<engine::MenuItem*>(sound_toggle_)})
        item->setScale(bs);
    engine::Menu* menu = engine::Menu::create({play_item_, about_item_, exit_item_, sound_toggle_});
    menu->setPosition(0, 0);
    addChild(menu);
    setKeypadEnabled(true);
    return true;
}

// Does nothing while a background exists, so it may be called from both init and onEnter. After a
// return the sprite is added later than the menu, which is why its layer is set by kBackgroundZ
// and not left to the order of adding.
void MainPage::ShowBackground() {
    if (background_) return;
    background_ = engine::Sprite::create("mainpage/mainbg.jpg");
    background_->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    background_->setScaleX(WindowUtil::scale_x);
    background_->setScaleY(WindowUtil::scale_y);
    addChild(background_, kBackgroundZ);
}

void MainPage::StartMusic() { util::MusicUtil::PlayBackgroundMusic("music/bg.mp3", true); }

void MainPage::onEnter() {
    engine::Layer::onEnter();
    ShowBackground();
    // Cleared at once so that it counts for one return only. A plain pop, as from the world map,
    // leaves the flag unset and the music as it is.
    if (returned_to_) {
        returned_to_ = false;
        StartMusic();
    }
    PicturesAhead::Decode(PicturesAhead::WorldMap());
    JNI::getScreenPic();
    // The first start stores 5 units of each prop, then clears the flag so that later entries do
    // not set the counts back to 5.
    if (datamanager::FirstGameManager::IsFirstStart()) {
        for (int prop = 0; prop < datamanager::kPropKinds; ++prop) datamanager::ProNumManager::SetProNum(prop, 5);
        datamanager::FirstGameManager::SetIsFirstStart(false);
        datamanager::FirstGameManager::HasPresentDiamond();
    }
    // The world map's coins, the gift included.
    engine::TextAhead::instance().ask({MapTopBar::CoinText()});
}

void MainPage::onExit() {
    engine::Layer::onExit();
    // Covered, the title keeps its background (a 640 × 960 picture) decoded only while a
    // screen that leads back here asks for it ahead: beneath the chapter maps and the
    // levels it goes.
    if (background_) background_->removeFromParent();
    // Without this ShowBackground would take the removed sprite for a present one, and the title
    // would come back without its picture.
    background_ = nullptr;
}

// Pushed, not replaced: the title has to stay on the stack for ReturnTo and for the map's back
// button.
void MainPage::Play(engine::Ref*) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    engine::Director::instance().pushScene(MainMap::scene());
}

// Ends the application directly, while the exit button goes through Pay.
void MainPage::GoBack() {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    engine::Director::instance().end();
}

void MainPage::exitGame(engine::Ref*) { Pay::getInstance()->cExitGame(); }

// Opens the panel unless one is already open. The title's buttons are disabled behind it, so
// CloseAbout has to enable them again.
void MainPage::About(engine::Ref*) {
    if (about_panel_) return;
    about_panel_ = engine::Node::create();
    about_panel_->setPosition(0, 0);
    // Drawn at its own size: the panel is one picture laid out for the design screen.
    engine::Sprite* picture = engine::Sprite::create("mainpage/about-bg.png");
    // The middle of the 640 × 960 design screen; the close button's place below is given in the
    // same unscaled units.
    picture->setPosition(320, 480);
    about_panel_->addChild(picture, 5);
    engine::MenuItem* close =
        engine::MenuItemImage::create("mainpage/about-close.png", "", [this](engine::Ref* s) { CloseAbout(s); });
    close->setPosition(578, 626);
    engine::Menu* menu = engine::Menu::create({close});
    menu->setPosition(0, 0);
    about_panel_->addChild(menu, 10);
    addChild(about_panel_, kAboutPanelZ);
    SetButtonsEnabled(false);
}

void MainPage::CloseAbout(engine::Ref*) {
    if (!about_panel_) return;
    about_panel_->removeFromParent();
    // About takes a set pointer for an open panel, so it is cleared to let the panel open again.
    about_panel_ = nullptr;
    SetButtonsEnabled(true);
}

void MainPage::SetButtonsEnabled(bool enabled) {
    for (engine::MenuItem* item : {play_item_, about_item_, exit_item_, static_cast<engine::MenuItem*>(sound_toggle_)})
        item->setEnabled(enabled);
}

void MainPage::MenuToogleCall(engine::Ref*) {
    // The click is heard (or not) with the effect switch as it was before this press.
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    // The index is the toggle's new state: 0 shows "sound on". The one button writes both
    // switches, so music and effects are turned on or off together.
    const bool sound_on = sound_toggle_->getSelectedIndex() == 0;
    util::MusicUtil::set_is_background_music_on(sound_on);
    util::MusicUtil::set_is_effect_music_on(sound_on);
}
