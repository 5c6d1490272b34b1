#pragma once
// The top bar both maps share: coin count, energy bar with the refill countdown, shop
// and back buttons. The page that builds it owns its nodes (they are the page's
// children); the bar only keeps pointers to the ones it updates.
#include <functional>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/progress_bar.h"
#include "engine/text_ahead.h"

class MapTopBar {
public:
    // Adds the bar's nodes to page; the buttons call goBack and goToShop.
    void Build(engine::Layer* page, engine::MenuItem::Callback goBack, engine::MenuItem::Callback goToShop);

    // On entering the page: shows the coins, catches the energy up with the time
    // passed and, while energy is short, runs the countdown on page every second
    // through tick. Entering again never starts a second countdown.
    void Enter(const std::function<void(float)>& tick);
    // On leaving the page: the coin label stops following the balance.
    void Exit();
    // One second of the countdown; a finished period gives a unit, full energy stops it.
    // After seconds without ticks (the app was in the background) it catches up with
    // the clock as entering does.
    void Tick();

    engine::Label* coin_label_ = nullptr;
    engine::Label* remain_time_label_ = nullptr;
    engine::ProgressBar* energy_bar_ = nullptr;

    // The coin count as the bar shows it now.
    static engine::LabelText CoinText();

    static constexpr const char* kCountdownKey = "UpdateRemainTime";
    static constexpr float kCoinRoom = 100;  // on the pill right of the coin icon

private:
    void ShowCoins();
    void ShowEnergy();
    void ShowRemainTime();
    void StopCountdown();
    // Energy caught up with the clock, bar and countdown shown; false at full energy.
    bool CatchUp();

    engine::Layer* page_ = nullptr;
    double last_tick_at_ = 0;  // clock time of the last countdown step or entry
};
