#pragma once
// The panel of a one-time tip: a grey veil with the tip's prop and text, which stays
// 5 s, slides up off the screen in 0.5 s and then hands itself to its ending.
#include <functional>

#include "Rules/LevelTips.h"
#include "engine/label.h"
#include "engine/node.h"

namespace level_screen {

// Adds the panel of the tip to the layer at z-order 5 and starts it.
void showTipPanel(engine::Node* layer, rules::Tip tip, std::function<void(engine::Node*)> gone);

// Scales a panel's text by scale, less if it would not fit the panel's width.
void fitPanelText(engine::Label* text, float panel_width, float scale);

}  // namespace level_screen
