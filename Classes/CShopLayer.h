#pragma once
// The shop, pushed over either map: the three props for coins, one at a time after a
// confirmation, and a panel of coin packs bought with real money through the payment
// bridge. Closing it pops back to the map beneath.
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/text_ahead.h"

// The props' display names; each confirmation dialog sets them from the strings.
extern std::string PROP_NAME[3];

class CShopLayer : public engine::Layer {
public:
    static constexpr const char* kUpdatePropName = "UpdateProp";
    static constexpr int kPanelZ = 10;
    static constexpr float kCoinRoom = 100;  // on the pill right of the coin icon, bottom left

    static engine::Scene* scene();
    // The texts it shows on entering, as the store has them now, for the screen before
    // it to make ahead.
    static std::vector<engine::LabelText> TextsAhead();
    static CShopLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override { Close(nullptr); }

    void ClickCoinButton(engine::Ref* sender);
    void ClickToRmbButton(engine::Ref* sender);
    void ClickRmbButton(engine::Ref* sender);
    void ShopClosed(engine::Ref* sender);
    void Close(engine::Ref* sender);
    // Completes a confirmed purchase: object is the prop index (an engine::IntegerObject).
    void UpdateProp(engine::Ref* object);
    void UpdateDiamond(engine::Ref* object);

private:
    void ShowCount(int prop, int count);
    engine::Label* prop_count_labels_[3] = {};
    engine::Label* coin_label_ = nullptr;
    engine::Node* coin_pack_panel_ = nullptr;  // a child while open; at most one
    engine::Menu* menu_ = nullptr;             // the shop's own buttons, off while the panel covers them
};
