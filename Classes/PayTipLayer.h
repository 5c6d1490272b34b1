#pragma once
// The shop's confirmation dialog. Type 0 says coins are short; types 2, 3 and 4 ask to
// buy one prop of index type − 2, and their sure button posts "UpdateProp" with that
// index for the shop to complete the purchase.
#include <vector>

#include "Util/ModalDialog.h"
#include "engine/label.h"

class PayTipLayer : public ModalDialog {
public:
    static constexpr int kNotEnoughCoins = 0;
    static constexpr int kFirstPropType = 2;  // types 2..4: props 0..2
    static constexpr int kCancelTag = 0;
    static constexpr int kSureTag = 1;
    static constexpr int kContentZ = 10;

    static PayTipLayer* create(int type);
    virtual bool init(int type);
    const std::vector<engine::Menu*>& GetMenus() const override { return menus_; }

    void ClickButton(engine::Ref* sender);

    int type() const { return type_; }
    engine::Label* message() const { return message_; }

private:
    using ModalDialog::init;
    bool IsPropType() const { return type_ >= kFirstPropType && type_ < kFirstPropType + 3; }

    std::vector<engine::Menu*> menus_;
    int type_ = kNotEnoughCoins;
    engine::Label* message_ = nullptr;
    engine::Node* content_ = nullptr;  // child of the dialog: the sliding picture and its buttons
};
