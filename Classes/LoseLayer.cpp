/*
 * Fills the shared result overlay with the lost level's pictures and positions, and passes its
 * button presses on to the common handler.
 */
#include "LoseLayer.h"

#include "ResultOverlay.h"

namespace {

const result_overlay::Layout kLayout = {
    "scorepage/losebg.png",
    {220, 250}, {420, 250}, {300, 100},
    false, {},
    {310, 500}, {310, 455}, {310, 410},
};

}  // namespace

LoseLayer* LoseLayer::create(GameConfig::GameInfo info) { return engine::createAutoreleased<LoseLayer>(info); }

bool LoseLayer::init(GameConfig::GameInfo info) {
    ModalDialog::init(engine::Color4B(50, 50, 50, 230));
    // The level's data is kept because clickMenu needs it long after init has returned. The menu
    // built from it goes into menus_, which GetMenus hands out.
    info_ = info;
    menus_.push_back(
        result_overlay::Build(this, kLayout, info_, [this](engine::Ref* item) { clickMenu(item); }, nullptr));
    return true;
}

void LoseLayer::clickMenu(engine::Ref* object) {
    // Retry keeps the chapter's picked level: it is still the level just lost.
    if (auto* item = dynamic_cast<engine::Node*>(object)) result_overlay::HandleCommonButton(item->getTag(), info_, false);
}
