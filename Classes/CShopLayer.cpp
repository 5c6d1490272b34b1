#include "CShopLayer.h"
#include "PicturesAhead.h"

#include "JNI.h"
#include "Pay.h"
#include "PayTipLayer.h"
#include "Rules/Props.h"
#include "Util/ModalDialog.h"
#include "Util/buttonutil.h"
#include "Util/musicutil.h"
#include "Util/sceneutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/value_objects.h"

using util::WindowUtil;

std::string PROP_NAME[3] = {"big", "addtime", "reset"};

namespace {

const char* const kShopFont = "font/fzzzh.ttf";
// Pay ids are tried in this range; the bridge says which of them are packs.
constexpr int kFirstPayId = 2;
constexpr int kLastPayId = 13;
const engine::Color3B kPriceColour(110, 62, 28);
// Room for the count on its badge, right of the "X" and short of the price beside it.
constexpr float kCountRoom = 34;
const engine::Vec2 kBuyAt[3] = {{500, 648}, {500, 505}, {500, 360}};
const engine::Vec2 kCountOffset(-360, -43);  // the count's lower left, from its buy button
constexpr float kPriceSize = 30, kTimesSize = 35, kCountSize = 43, kCoinSize = 30;

std::string CoinText() { return std::to_string(datamanager::CoinManager::GetCurCoinNumber()); }

engine::Label* MakeLabel(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at) {
    engine::Label* label = engine::Label::create(text, kShopFont, size);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

engine::Scene* CShopLayer::scene() { return util::SceneWith<CShopLayer>(); }

std::vector<engine::LabelText> CShopLayer::TextsAhead() {
    std::vector<engine::LabelText> texts;
    for (int prop = 0; prop < rules::Props::kCount; ++prop) {
        texts.push_back({std::to_string(rules::Props::of(prop).price), kShopFont, kPriceSize});
        texts.push_back({"X", kShopFont, kTimesSize});
        texts.push_back({std::to_string(datamanager::ProNumManager::GetProNum(prop)), kShopFont, kCountSize});
    }
    texts.push_back({CoinText(), kShopFont, kCoinSize});
    return texts;
}

CShopLayer* CShopLayer::create() { return engine::createAutoreleased<CShopLayer>(); }

bool CShopLayer::init() {
    if (!engine::Layer::init()) return false;
    // The background is stretched to the screen; everything on it is laid out for
    // the design screen and stretches with it.
    engine::Sprite* background = engine::Sprite::create("shoppage/shopbg.png");
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    background->setScaleX(WindowUtil::scale_x);
    background->setScaleY(WindowUtil::scale_y);
    addChild(background);

    std::vector<engine::MenuItem*> items;
    engine::MenuItem* back = util::MakeShrinkingButton("themepage/back.png", 0.95f, [this](engine::Ref* s) { Close(s); });
    back->setPosition(530, 40);
    items.push_back(back);

    for (int prop = 0; prop < rules::Props::kCount; ++prop) {
        engine::MenuItem* buy =
            util::MakeShrinkingButton("shoppage/buy.png", 0.95f, [this](engine::Ref* s) { ClickCoinButton(s); });
        buy->setTag(prop);
        buy->setPosition(kBuyAt[prop]);
        items.push_back(buy);
        // The price sits on a pale strip of the picture: drawn dark to read.
        MakeLabel(background, std::to_string(rules::Props::of(prop).price), kPriceSize,
                  kBuyAt[prop] + engine::Vec2(-240, -14))
            ->setColor(kPriceColour);
        MakeLabel(background, "X", kTimesSize, kBuyAt[prop] + engine::Vec2(-370, -25));
        const int count = datamanager::ProNumManager::GetProNum(prop);
        engine::Label* label = MakeLabel(background, std::to_string(count), kCountSize, kBuyAt[prop] + kCountOffset);
        label->setAnchorPoint(engine::Vec2(0, 0));
        prop_count_labels_[prop] = label;
        ShowCount(prop, count);
    }
    engine::MenuItem* coin_packs =
        util::MakeShrinkingButton("shoppage/buy.png", 0.95f, [this](engine::Ref* s) { ClickToRmbButton(s); });
    coin_packs->setPosition(500, 225);
    items.push_back(coin_packs);

    menu_ = engine::Menu::createWithArray(items);
    menu_->setPosition(0, 0);
    background->addChild(menu_);

    engine::Sprite* coin_icon = engine::Sprite::create("themepage/gold.png");
    coin_icon->setScale(WindowUtil::button_scale);
    coin_icon->setPosition(100, 50);
    background->addChild(coin_icon);
    coin_label_ = MakeLabel(background, CoinText(), kCoinSize, {90, 50});
    coin_label_->setAnchorPoint(engine::Vec2(0, 0.5f));
    UpdateDiamond(nullptr);

    setKeypadEnabled(true);
    return true;
}

void CShopLayer::onEnter() {
    engine::Layer::onEnter();
    // In place of the map's: the level's pictures need not stay decoded beneath the shop,
    // and the map asks for them again once uncovered.
    PicturesAhead::Decode(PicturesAhead::ShopPanels());
    JNI::getScreenPic();
    auto& centre = engine::NotificationCenter::instance();
    centre.addObserver(this, datamanager::CoinManager::kDiamondChangeName_,
                       [this](engine::Ref* object) { UpdateDiamond(object); });
    centre.addObserver(this, kUpdatePropName, [this](engine::Ref* object) { UpdateProp(object); });
}

void CShopLayer::onExit() {
    auto& centre = engine::NotificationCenter::instance();
    centre.removeObserver(this, datamanager::CoinManager::kDiamondChangeName_);
    centre.removeObserver(this, kUpdatePropName);
    engine::Layer::onExit();
}

void CShopLayer::ClickCoinButton(engine::Ref* sender) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    const int prop = static_cast<engine::Node*>(sender)->getTag();
    if (!rules::Props::valid(prop)) return;
    const bool affordable = rules::Props::of(prop).price <= datamanager::CoinManager::GetCurCoinNumber();
    addChild(PayTipLayer::create(affordable ? prop + PayTipLayer::kFirstPropType : PayTipLayer::kNotEnoughCoins));
}

void CShopLayer::UpdateProp(engine::Ref* object) {
    auto* index = dynamic_cast<engine::IntegerObject*>(object);
    const int prop = index ? index->value() : -1;
    if (!rules::Props::valid(prop)) {
        engine::log("CShopLayer: UpdateProp without a prop index");
        return;
    }
    // The prop is written first so that the coins' flush stores both in one go: a
    // purchase is kept or lost whole, never paid for without the prop.
    const int count = datamanager::ProNumManager::GetProNum(prop) + 1;
    datamanager::ProNumManager::SetProNum(prop, count);
    datamanager::CoinManager::SubCoin(rules::Props::of(prop).price);
    ShowCount(prop, count);
}

void CShopLayer::ShowCount(int prop, int count) {
    // Longer counts are drawn smaller rather than spill over the price beside the badge.
    engine::Label* label = prop_count_labels_[prop];
    label->setString(std::to_string(count));
    ModalDialog::ScaleToFit(label, 1.f, kCountRoom);
    // Anchored at its lower left: a smaller count is lifted to the badge's middle.
    const float lift = (1.f - label->getScale()) * label->getContentSize().height / 2;
    label->setPosition(kBuyAt[prop] + kCountOffset + engine::Vec2(0, lift));
}

void CShopLayer::UpdateDiamond(engine::Ref*) {
    coin_label_->setString(CoinText());
    // A balance too long for its pill is drawn smaller rather than past its end.
    ModalDialog::ScaleToFit(coin_label_, 1.f, kCoinRoom);
}

void CShopLayer::ClickToRmbButton(engine::Ref*) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    if (coin_pack_panel_) return;
    coin_pack_panel_ = engine::Node::create();
    coin_pack_panel_->setPosition(0, 0);
    engine::Sprite* background = engine::Sprite::create("shoppage/gold_bg.png");
    background->setPosition(320, 480);
    coin_pack_panel_->addChild(background);

    std::vector<engine::MenuItem*> rows;
    for (int pay_id = kFirstPayId; pay_id <= kLastPayId; ++pay_id) {
        if (Pay::CoinsForPayId(pay_id) == 0) continue;
        engine::MenuItem* row =
            engine::MenuItemImage::create("shoppage/buy.png", "", [this](engine::Ref* s) { ClickRmbButton(s); });
        row->setTag(pay_id);
        row->setPosition(450, 883 - 74 * (pay_id - kFirstPayId));
        rows.push_back(row);
    }
    rows.push_back(engine::MenuItemImage::create("shoppage/btn_close.png", "", [this](engine::Ref* s) { ShopClosed(s); }));
    rows.back()->setPosition(565, 935);
    engine::Menu* menu = engine::Menu::createWithArray(rows);
    menu->setPosition(0, 0);
    coin_pack_panel_->addChild(menu, kPanelZ);
    addChild(coin_pack_panel_, kPanelZ);
    // The panel covers the whole shop: a tap on it must not reach a buy button beneath.
    menu_->setEnabled(false);
}

void CShopLayer::ClickRmbButton(engine::Ref* sender) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    engine::log("tag == %d", tag);
    Pay::payId = tag;
    Pay::getInstance()->payWithId();
}

void CShopLayer::ShopClosed(engine::Ref*) {
    if (!coin_pack_panel_) return;
    coin_pack_panel_->removeFromParent();
    coin_pack_panel_ = nullptr;
    menu_->setEnabled(true);
}

void CShopLayer::Close(engine::Ref*) {
    util::MusicUtil::PlayEffectMusic(util::MusicUtil::kClickSound);
    // Popped first: removing the layer may free it.
    engine::Director::instance().popScene();
    removeFromParent();
}
