/*
 * Makes an overlay the first receiver of touches while it is on stage. Entering registers the
 * touch delegate, lifts the dialog above its siblings and schedules the raising of its menus;
 * leaving takes the delegate away again. PostAndClose is the way out for a dialog that has to
 * report before it goes.
 */
#include "Util/ModalDialog.h"

#include "JNI.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"

bool ModalDialog::init(const engine::Color4B& color) { return engine::ColorLayer::initWithColor(color); }

void ModalDialog::onEnter() { onEnter(kRaiseMenuPriority); }

void ModalDialog::onEnter(DealMenuMode mode) {
    engine::ColorLayer::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kDialogTouchPriority, true);
    if (engine::Node* parent = getParent()) parent->reorderChild(this, kTopZOrder);
    if (mode == kRaiseMenuPriority)
        scheduleOnce("ChangeMenuPriority", [this](float dt) { ChangeMenuPriority(dt); }, 0.f);
    JNI::getScreenPic();
}

void ModalDialog::onExit() {
    // Undoes the registration made in onEnter, so that the dispatcher keeps no delegate that has
    // left the stage.
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    engine::ColorLayer::onExit();
}

bool ModalDialog::touchBegan(engine::Touch*) {
    // A hidden parent hides the dialog too: then it must not block anything.
    for (const engine::Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void ModalDialog::ChangeMenuPriority(float) {
    // A copy: a handler priority change must not depend on the list staying put.
    std::vector<engine::Menu*> menus = GetMenus();
    // An empty list is reported and left alone: the dialog still swallows touches, but no menu
    // goes ahead of it.
    if (menus.empty()) {
        engine::logAssert("Classes/Util/modaldialog", "ChangeMenuPriority", 47, "__");
        return;
    }
    for (engine::Menu* menu : menus) menu->setHandlerPriority(kRaisedMenuPriority);
}

void ModalDialog::ScaleToFit(engine::Node* node, float scale, float width) {
    float natural = node->getContentSize().width;
    // A node 400 wide at scale 1.5 would take 600; with width 500 the scale drops to 1.25. The
    // second test keeps a node without width out of the division.
    if (natural * scale > width && natural > 0.f) scale = width / natural;
    node->setScale(scale);
}

engine::MenuItemSprite* ModalDialog::MakeButton(const char* image, engine::MenuItem::Callback callback, int tag) {
    float bs = util::WindowUtil::button_scale;
    engine::Sprite* pressed = engine::Sprite::create(image);
    pressed->setScale(0.9f * bs);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(engine::Sprite::create(image), pressed, std::move(callback));
    item->setScale(bs);
    item->setTag(tag);
    return item;
}

void ModalDialog::PostAndClose(const std::string& notification) {
    retain();  // an observer may drop the last other reference to the dialog
    util::post_notification(notification);
    removeFromParentAndCleanup(true);
    // The dialog may be destroyed here, so nothing after this line may use its members.
    release();
}
