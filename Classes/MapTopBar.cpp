#include "MapTopBar.h"

#include <algorithm>

#include "Util/ModalDialog.h"
#include "Util/buttonutil.h"
#include "Util/timeutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/clock.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"

using datamanager::EnergyManager;
using util::WindowUtil;

engine::LabelText MapTopBar::CoinText() {
    return {std::to_string(datamanager::CoinManager::GetCurCoinNumber()), "font/fzzzh.ttf", 30};
}

void MapTopBar::Build(engine::Layer* page, engine::MenuItem::Callback goBack,
                      engine::MenuItem::Callback goToShop) {
    page_ = page;
    const float sx = WindowUtil::scale_x, sy = WindowUtil::scale_y, bs = WindowUtil::button_scale;
    const float width = WindowUtil::width, height = WindowUtil::height;

    // Icons are menu items that nobody can press: they sit outside every menu.
    engine::MenuItemSprite* coin_icon =
        engine::MenuItemSprite::create(engine::Sprite::create("themepage/gold.png"), nullptr);
    coin_icon->setPosition(width / 2 + 40 * sx, height - 60 * sy);
    coin_icon->setScale(bs);
    page->addChild(coin_icon);
    const engine::LabelText coins = CoinText();
    coin_label_ = engine::Label::create("", coins.fontName, coins.fontSize);
    coin_label_->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    coin_label_->setPosition(90, 40);
    coin_icon->addChild(coin_label_);

    engine::MenuItem* back = util::MakeShrinkingButton("themepage/back.png", 0.95f, std::move(goBack));
    back->setPosition(530 * sx, 40 * sy);
    back->setScale(bs);
    engine::MenuItem* shop = util::MakeShrinkingButton("themepage/shop.png", 0.95f, std::move(goToShop));
    shop->setPosition(570 * sx, height - 70 * sy);
    shop->setScale(bs);

    engine::MenuItemSprite* energy_icon =
        engine::MenuItemSprite::create(engine::Sprite::create("themepage/energy.png"), nullptr);
    const engine::Vec2 energy_at(125 * sx, height - 60 * sy);
    energy_icon->setPosition(energy_at);
    energy_icon->setScale(bs);
    page->addChild(energy_icon);

    engine::Menu* menu = engine::Menu::create({shop, back});
    menu->setPosition(0, 0);
    page->addChild(menu);

    remain_time_label_ = engine::Label::create("", "Arial", 28);
    remain_time_label_->setColor(engine::Color3B(0, 0, 0));
    remain_time_label_->setVisible(false);
    // Both offsets follow the vertical factor, as the bar was first laid out.
    remain_time_label_->setPosition(energy_at.x + 28 * sy, energy_at.y + 36 * sy);
    page->addChild(remain_time_label_);

    energy_bar_ = engine::ProgressBar::create(engine::Sprite::create("themepage/bar.png"));
    energy_bar_->setMidpoint(engine::Vec2(0.f, 0.5f));
    energy_bar_->setBarChangeRate(engine::Vec2(1.f, 0.f));
    energy_bar_->setPosition(155 * sx, height - 60 * sy);
    energy_bar_->setScaleX(1.1f * sx);
    energy_bar_->setScaleY(1.6f * sy);
    page->addChild(energy_bar_);
}

void MapTopBar::Enter(const std::function<void(float)>& tick) {
    ShowCoins();
    // The Java side grants coins whatever screen is up: the label follows them.
    engine::NotificationCenter::instance().addObserver(page_, datamanager::CoinManager::kDiamondChangeName_,
                                                       [this](engine::Ref*) { ShowCoins(); });
    if (!CatchUp()) return;
    // A key that is already scheduled is only changed: never a second countdown.
    page_->schedule(kCountdownKey, tick, 1.0f);
}

void MapTopBar::Exit() {
    engine::NotificationCenter::instance().removeObserver(page_, datamanager::CoinManager::kDiamondChangeName_);
}

void MapTopBar::ShowCoins() {
    coin_label_->setString(CoinText().text);
    // A balance too long for the bar's pill is drawn smaller rather than past its end.
    ModalDialog::ScaleToFit(coin_label_, 1.f, kCoinRoom);
}

bool MapTopBar::CatchUp() {
    last_tick_at_ = engine::Clock::instance().now();
    const bool short_of_energy = EnergyManager::CatchUpEnergy();
    ShowEnergy();
    if (!short_of_energy) {
        StopCountdown();
        return false;
    }
    remain_time_label_->setVisible(true);
    ShowRemainTime();
    return true;
}

void MapTopBar::Tick() {
    // Ticks stop with the frame loop while the app is in the background; counting on
    // from where they stopped would hand out the time away to nobody.
    constexpr double kMissedTicks = 2.0;
    if (engine::Clock::instance().now() - last_tick_at_ >= kMissedTicks) {
        CatchUp();
        return;
    }
    last_tick_at_ = engine::Clock::instance().now();
    const int remaining = EnergyManager::GetRemainTime() - 1;
    if (remaining > 0) {
        EnergyManager::SetRemainTime(remaining);
        ShowRemainTime();
        return;
    }
    EnergyManager::SetRemainTime(datamanager::kEnergyRefillSeconds);
    EnergyManager::AddEnergyNum(1);
    // The unit just given closes the stored refill period; leaving it open would give
    // the same period's unit again on the next map entered.
    EnergyManager::SaveEnergyBeginTime();
    ShowEnergy();
    if (EnergyManager::GetEnergyNum() >= datamanager::kMaxEnergy) StopCountdown();
}

void MapTopBar::ShowEnergy() {
    // Retries spend without checking, so the stored count can be below 0; the bar
    // shows it within empty and full.
    const int energy = std::clamp(EnergyManager::GetEnergyNum(), 0, datamanager::kMaxEnergy);
    energy_bar_->setPercentage(float(energy) / float(datamanager::kMaxEnergy) * 100.f);
}

void MapTopBar::ShowRemainTime() {
    remain_time_label_->setString(
        util::TimeUtil::GetMMSSStrFromMillisecond(long(EnergyManager::GetRemainTime()) * 1000));
}

void MapTopBar::StopCountdown() {
    remain_time_label_->setVisible(false);
    page_->unschedule(kCountdownKey);
}
