/*
 * Builds a message box from a tinted layer, a centred panel, the text and one OK button. Pressing
 * OK goes through clickMenu to the base class's PostAndClose, which gets the notification name to
 * post.
 */
#include "MessageDialog.h"

#include "GameConfig.h"
#include "MultilanguageUtil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/label.h"
#include "engine/sprite.h"

MessageDialog* MessageDialog::create(const char* text, int style) {
    return engine::createAutoreleased<MessageDialog>(text, style);
}

bool MessageDialog::init(const char* text, int) {
    using util::WindowUtil;
    ModalDialog::init(engine::Color4B(150, 150, 150, 150));

    engine::Sprite* background = engine::Sprite::create("shoppage/tipbg.png");
    background->setScaleX(WindowUtil::scale_x);
    background->setScaleY(WindowUtil::scale_y);
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    addChild(background);

    // A null text is drawn as an empty message.
    engine::Label* message = engine::Label::create(text ? text : "", MultilanguageUtil::CurrentFontFileName(), 40);
    message->setColor(kPanelTextColour);
    // The content size is unscaled, hence the factor: a panel 600 wide at scale_x 0.5 leaves the
    // text 255.
    ScaleToFit(message, WindowUtil::button_scale, 0.85f * background->getContentSize().width * WindowUtil::scale_x);
    message->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    addChild(message);

    engine::MenuItemSprite* ok = MakeButton("shoppage/sure.png", [this](engine::Ref* item) { clickMenu(item); });
    ok->setPosition(0, -250 * WindowUtil::scale_y);
    engine::Menu* menu = engine::Menu::create({ok});
    addChild(menu);
    // The menu is a child of the box; this list only lets GetMenus hand it out.
    menus_.push_back(menu);
    return true;
}

void MessageDialog::clickMenu(engine::Ref*) {
    PostAndClose(GameConfig::kRestartAllTime);
}
