/*
 * Shows a panel that drops in from above with a message and two buttons, both chosen from one type
 * number. The message and the effect of the sure button follow that type, while cancel only
 * closes. Both buttons share one handler, which posts the prop's index when a purchase is
 * confirmed and then removes the dialog; the purchase itself is left to whoever receives the
 * notice.
 */
#include "PayTipLayer.h"

#include "CShopLayer.h"
#include "MultilanguageUtil.h"
#include "Rules/Props.h"
#include "Util/buttonutil.h"
#include "Util/musicutil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/value_objects.h"

using util::WindowUtil;

namespace {
constexpr float kMessageMargin = 20.f;  // to the panel's inner ring
}

PayTipLayer* PayTipLayer::create(int type) { return engine::createAutoreleased<PayTipLayer>(type); }

bool PayTipLayer::init(int type) {
    // A failed colour layer still gets its content: the base's result is not needed.
    ModalDialog::init(engine::Color4B(0, 0, 0, 147));
    // Must come before IsPropType is asked below, which reads the field and not the parameter.
    type_ = type;
    content_ = engine::Node::create();
    content_->setPosition(0, 0);
    addChild(content_, kContentZ);

    const float sy = WindowUtil::scale_y;
    engine::Sprite* background = engine::Sprite::create("shoppage/tipbg.png");
    // Starts 400 scaled units above the centre; the MoveBy at the end of init takes off the same
    // distance, so the two numbers must change together.
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2 + 400 * sy);
    background->setScaleX(WindowUtil::scale_x);
    background->setScaleY(sy);
    content_->addChild(background);

    for (int prop = 0; prop < rules::Props::kCount; ++prop)
        PROP_NAME[prop] = MultilanguageUtil::LoadStringByTag(rules::Props::of(prop).name_tag);
    std::string text = MultilanguageUtil::LoadStringByTag("4");
    // Type 3, for example, gives prop 1: its price and name are set between strings 1, 2 and 3. A
    // type outside 2..4 keeps string 4.
    if (IsPropType()) {
        const int prop = type - kFirstPropType;
        text = MultilanguageUtil::LoadStringByTag("1") + std::to_string(rules::Props::of(prop).price) +
               MultilanguageUtil::LoadStringByTag("2") + PROP_NAME[prop] + MultilanguageUtil::LoadStringByTag("3");
    }
    const engine::Size size = background->getContentSize();
    message_ = engine::Label::create(text, MultilanguageUtil::CurrentFontFileName(), 32);
    // As a child of the background the label is placed in the picture's own pixels and scaled
    // along with it, which is why the fit below starts from 1.
    message_->setPosition(size.width / 2, size.height / 2);
    message_->setColor(engine::Color3B(110, 62, 28));  // the dialog's picture is pale
    // A long translation is drawn smaller rather than over the panel's rim.
    ScaleToFit(message_, 1.f, size.width - 2 * kMessageMargin);
    background->addChild(message_);

    auto click = [this](engine::Ref* s) { ClickButton(s); };
    engine::MenuItem* cancel = util::MakeShrinkingButton("shoppage/cancel.png", 0.95f, click);
    cancel->setTag(kCancelTag);
    cancel->setPosition(145, 3);
    engine::MenuItem* sure = util::MakeShrinkingButton("shoppage/sure.png", 0.95f, click);
    sure->setTag(kSureTag);
    sure->setPosition(365, 4);
    engine::Menu* menu = engine::Menu::create({cancel, sure});
    menu->setPosition(0, 0);
    background->addChild(menu);
    menus_.push_back(menu);

    background->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, -400 * sy)));
    return true;
}

void PayTipLayer::ClickButton(engine::Ref* sender) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    const bool sure = static_cast<engine::Node*>(sender)->getTag() == kSureTag;
    // Type 4 posts index 2. The notice goes out before the removal, since the dialog may be
    // destroyed by it and type_ must not be read afterwards.
    if (sure && IsPropType())
        util::post_notification(CShopLayer::kUpdatePropName, engine::IntegerObject::create(type_ - kFirstPropType));
    removeFromParentAndCleanup(true);
}
