/*
 * Builds a tip's panel and lets one action sequence carry it through waiting, sliding away and
 * calling gone. The panel does not remove itself: the callback receives the node and has to do it,
 * as GamePage::GuideTipsDis does before it asks for the ticks to restart.
 */
#include "LevelScreen/TipPanel.h"

#include "MultilanguageUtil.h"
#include "Util/ModalDialog.h"
#include "Util/windowutil.h"
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace level_screen {

using util::WindowUtil;

void showTipPanel(engine::Node* layer, rules::Tip tip, std::function<void(engine::Node*)> gone) {
    const rules::TipContent content = rules::LevelTips::content(tip);
    engine::ColorLayer* panel = engine::ColorLayer::create(engine::Color4B(100, 100, 100, 100));
    panel->setPosition(0, 0);
    panel->setScale(WindowUtil::button_scale);
    engine::Sprite* background = engine::Sprite::create("shoppage/tipbg.png");
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    panel->addChild(background);
    engine::Sprite* prop = engine::Sprite::create(content.prop_image);
    prop->setPosition(WindowUtil::width / 2, WindowUtil::height / 2 - 100 * WindowUtil::scale_y);
    panel->addChild(prop);
    engine::Label* text = engine::Label::create(MultilanguageUtil::LoadStringByTag(content.text_tag),
                                                MultilanguageUtil::CurrentFontFileName(), 40);
    // The text is a child of the background, so this position is in that picture's own
    // coordinates, not the screen's.
    text->setPosition(250, 200);
    text->setColor(ModalDialog::kPanelTextColour);
    // Both the width and the text are in the background's unscaled units, hence scale 1; the
    // panel's button_scale then applies to the two alike.
    fitPanelText(text, background->getContentSize().width, 1.f);
    background->addChild(text);
    layer->addChild(panel, 5);
    panel->runAction(engine::Sequence::create({
        engine::DelayTime::create(rules::LevelTips::kShowSeconds),
        engine::MoveTo::create(rules::LevelTips::kSlideSeconds, engine::Vec2(0, 1000 * WindowUtil::scale_y)),
        engine::CallFunc::create(std::move(gone)),
    }));
}

// Leaves a margin of 8%: a panel 500 wide gives the text 460 at scale 1 and 230 at 0.5.
void fitPanelText(engine::Label* text, float panel_width, float scale) {
    // Long translations are shrunk to stay inside the panel.
    ModalDialog::ScaleToFit(text, scale, panel_width * 0.92f * scale);
}

}  // namespace level_screen
