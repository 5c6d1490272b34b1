/*
 * Puts a title and two image buttons on a tinted modal layer and sorts taps by button tag.
 * Continue starts a slide and, beside it, a named timer whose callback posts the restart notice
 * and closes the layer, so the notice waits for the slide. Quit goes straight to the title and
 * posts nothing.
 */
#include "PauseLayer.h"
#include "PicturesAhead.h"

#include "GameConfig.h"
#include "JNI.h"
#include "MainPage.h"
#include "MultilanguageUtil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"

PauseLayer* PauseLayer::create() { return engine::createAutoreleased<PauseLayer>(); }

// init builds its label from this same text, font and size, so a title made ahead from here
// matches the one shown. Change the size here, not in init.
engine::LabelText PauseLayer::TitleText() {
    return {MultilanguageUtil::LoadStringByTag("9"), MultilanguageUtil::CurrentFontFileName(), 40};
}

bool PauseLayer::init() {
    using util::WindowUtil;
    const float sx = WindowUtil::scale_x, sy = WindowUtil::scale_y, bs = WindowUtil::button_scale;
    if (!ModalDialog::init(engine::Color4B(100, 100, 100, 200))) return false;

    engine::Sprite* background = engine::Sprite::create("shoppage/tipbg.png");
    background->setScale(bs);
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    addChild(background);

    const engine::LabelText text = TitleText();
    engine::Label* title = engine::Label::create(text.text, text.fontName, text.fontSize);
    title->setColor(kPanelTextColour);
    // The title is a sibling of the background, not its child, so the picture's scale has to be
    // multiplied in by hand to get 85% of its width on screen.
    ScaleToFit(title, bs, 0.85f * background->getContentSize().width * bs);
    title->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    addChild(title);

    auto click = [this](engine::Ref* item) { clickMenu(item); };
    engine::MenuItemSprite* resume = MakeButton("scorepage/backGame.png", click, kContinueTag);
    resume->setPosition(100 * sx, -120 * sy);
    engine::MenuItemSprite* quit = MakeButton("scorepage/quit.png", click, kQuitTag);
    quit->setPosition(-100 * sx, -120 * sy);
    engine::Menu* menu = engine::Menu::create({resume, quit});
    addChild(menu);

    // Quit leads to the title, whose pictures went when the level came.
    PicturesAhead::DecodeToo(PicturesAhead::Title());
    JNI::getScreenPic();
    menus_.push_back(menu);
    return true;
}

void PauseLayer::clickMenu(engine::Ref* object) {
    auto* item = dynamic_cast<engine::Node*>(object);
    if (!item) return;
    switch (item->getTag()) {
        case kContinueTag:
            // A second press while sliding away must not restart the timers twice.
            if (isScheduled("LayerDisapper")) return;
            runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 960 * util::WindowUtil::scale_y)));
            // The delay is 0.05 s longer than the slide, so the move is over when the callback
            // closes the layer. The key must stay the one tested above, or a second press would no
            // longer be ignored.
            schedule("LayerDisapper", [this](float dt) { LayerDisapper(dt); }, kRestartDelay);
            break;
        case kQuitTag:
            // Abandoned: nothing is saved and the energy spent on entering stays spent.
            MainPage::ReturnTo();
            break;
        default:
            break;
    }
}

void PauseLayer::LayerDisapper(float) {
    PostAndClose(GameConfig::kRestartAllTime);
}
