// The level screen driving its round: the start, the drop and clock ticks, the tips,
// the stops and restarts, and the one result. What is due and what it comes to is the
// round's to say (rules::Round); this side shows it, writes the store and keeps time.
#include "GamePage.h"

#include "ChapterManager.h"
#include "LevelScreen/Effects.h"
#include "LevelScreen/TickPlan.h"
#include "LevelScreen/TipPanel.h"
#include "LoseLayer.h"
#include "PauseLayer.h"
#include "Rules/Props.h"
#include "Rules/Saturating.h"
#include "Util/musicutil.h"
#include "Util/stringutil.h"
#include "WinLayer.h"
#include "datamanager.h"

namespace {

using rules::kAddTimeProp;
using rules::kBombProp;
using rules::kResetProp;

}  // namespace

void GamePage::StartGame(engine::Ref*) {
    // One start per level: a second post, or one after the end, changes nothing.
    if (!round_.mayStart()) return;
    generateNextAnimalType();
    initBalls();
    generateNextAnimalType();
    showNextAnimalList();
    scheduleDropTick(drop_tick_.set(rules::DropCadence::kAtStart));
    scheduleClockTick(clock_tick_.set(rules::DropCadence::kClock));
}

void GamePage::scheduleDropTick(const std::optional<rules::ResumableTick::Plan>& plan) {
    if (plan) level_screen::scheduleTick(*this, kDropTick, [this](float dt) { initByTime(dt); }, *plan);
}

void GamePage::scheduleClockTick(const std::optional<rules::ResumableTick::Plan>& plan) {
    if (plan) level_screen::scheduleTick(*this, kClockTick, [this](float dt) { flushTime(dt); }, *plan);
}

void GamePage::initByTime(float) {
    drop_tick_.ran();
    for (engine::Sprite* preview : next_sprites_)
        if (preview) preview->runAction(engine::ScaleTo::create(rules::DropCadence::kPreviewShrinkSeconds, 0.f));
    scheduleOnce(kDelayedDrop, [this](float dt) { delayInit(dt); }, rules::DropCadence::kDropDelaySeconds);
}

void GamePage::delayInit(float) {
    initBalls();
    generateNextAnimalType();
    showNextAnimalList();
}

void GamePage::flushTime(float) {
    if (round_.ended()) return;
    using datamanager::GuideDataManage;
    const rules::Round::ClockTick tick = round_.tickClock(GuideDataManage::GetIsFirstTimeLeft10());
    time_label_->setString(util::str_format("%d", tick.shown));
    if (tick.low_time_tip) {
        GuideDataManage::SetIsFirstTimeLeft10(false);
        grantTipProps(kAddTimeProp);
        FlushProNum();
        StopAllTime();
        input_enabled_ = false;
        showTip(rules::Tip::kLowTime);
    }

    switch (round_.judge(isBoxFull())) {
    case rules::Verdict::kGoOn: break;
    case rules::Verdict::kLostBoxFull:
        input_enabled_ = false;
        StopAllTime();
        showLoseLayer();
        break;
    case rules::Verdict::kWon:
        showSuccedLayer();
        StopAllTime();
        break;
    case rules::Verdict::kLostTimeUp:
        StopAllTime();
        showLoseLayer();
        break;
    }
}

void GamePage::RestartAllTime(engine::Ref*) {
    // Timers run only between the start and the end of the level.
    if (!round_.timersMayRun()) return;
    // Both ticks go on as they stood when stopped; ticks that run already are left alone.
    scheduleDropTick(drop_tick_.resume());
    scheduleClockTick(clock_tick_.resume());
}

void GamePage::StopAllTime() {
    drop_tick_.stop(secondsToNextRun(kDropTick));
    clock_tick_.stop(secondsToNextRun(kClockTick));
    unschedule(kDropTick);
    unschedule(kClockTick);
}

bool GamePage::isBoxFull() {
    using datamanager::GuideDataManage;
    const rules::Round::BoxCheck box =
        round_.checkBox(GuideDataManage::GetIsFirstNum25(), GuideDataManage::GetTimePlayGame());
    if (box.crowded_tip) {
        GuideDataManage::SetIsFirstNum25(false);
        input_enabled_ = false;
        StopAllTime();
        grantTipProps(kResetProp);
        FlushProNum();
        showTip(rules::Tip::kCrowdedBox);
    }
    if (box.busy_tip) {
        StopAllTime();
        input_enabled_ = false;
        grantTipProps(kBombProp);
        GuideDataManage::SetTimePlayGame(rules::LevelTips::kBusyShownMark);
        FlushProNum();
        showTip(rules::Tip::kBusyBox);
    }
    return box.full;
}

void GamePage::grantTipProps(int prop) {
    // A gift on top of what the player holds (bought ones included), never in place of it.
    const int held = datamanager::ProNumManager::GetProNum(prop);
    datamanager::ProNumManager::SetProNum(prop, rules::saturatingAdd(held, rules::LevelTips::kGrantedProps));
}

bool GamePage::JugeIsScoreAndNumSucced() { return round_.met(); }

void GamePage::showTip(rules::Tip tip) {
    level_screen::showTipPanel(this, tip, [this](engine::Node* node) { GuideTipsDis(node); });
}

bool GamePage::pauseShown() const {
    for (engine::Node* child : getChildren())
        if (dynamic_cast<PauseLayer*>(child)) return true;
    return false;
}

void GamePage::GuideTipsDis(engine::Node* node) {
    removeChild(node);
    // Under the pause overlay the clock waits for its continue.
    if (!pauseShown()) util::post_notification(GameConfig::kRestartAllTime);
    if (!round_.ended()) input_enabled_ = true;
}

void GamePage::DeleteWhenOver(engine::Node* node) { node->removeFromParent(); }

bool GamePage::endLevel() {
    if (!round_.end()) return false;
    input_enabled_ = false;
    StopAllTime();
    unschedule(kResetEnd);
    return true;
}

GameConfig::GameInfo GamePage::gameInfo() const {
    GameConfig::GameInfo info;
    info.level = level_index_;
    info.score = round_.score();
    // As it stands, past 0 too (a time limit of 0): the stars are rated from it, and
    // only what the overlays show is held at 0.
    info.time_left = round_.timeLeft();
    info.time_limit = LevelConfig::GetLevelInfo(chapter_id_, level_index_).time_limit;
    info.chapter_id = chapter_id_;
    return info;
}

void GamePage::showResultBanner(const char* image) {
    // The result has the middle of the screen to itself: a combo word still showing goes.
    combo_banner_->stopAllActions();
    combo_banner_->setVisible(false);
    level_screen::pulseResultBanner(this, image, [this](engine::Node* node) { DeleteWhenOver(node); });
}

void GamePage::showSuccedLayer() {
    if (!endLevel()) return;
    addChild(WinLayer::create(gameInfo()));
    util::MusicUtil::PlayEffectMusic("music/sussed.wav");
    showResultBanner("scorepage/sussedtips.png");
    if (chapter_) ChapterManager::SharedInstance()->UpdateLevel(chapter_, level_index_, round_.stars());
    // A won level gives back the unit it cost.
    datamanager::EnergyManager::AddEnergyNum(1);
}

void GamePage::showLoseLayer() {
    if (!endLevel()) return;
    addChild(LoseLayer::create(gameInfo()));
    showResultBanner("scorepage/losetips.png");
    util::MusicUtil::PlayEffectMusic("music/lose.wav");
}
