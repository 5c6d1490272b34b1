#pragma once
// The level screen's fixed parts, placed from LevelLayout by the screen scales: the
// chapter's background and sides, the prop bar with its menu, the score bar, the clock,
// the score and prop counts, and the goal row. Each builder adds its nodes to the page
// in drawing order and hands back the ones the screen updates; the show* calls write a
// count into its label the way the screen shows it.
#include <array>
#include <functional>
#include <vector>

#include "LevelConfig.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress_bar.h"
#include "engine/text_ahead.h"

namespace level_screen {

void addBackground(engine::Node* page, int chapter_id);
// The three prop buttons and the pause button, all calling click, over the bar.
engine::Menu* addPropBar(engine::Node* page, const std::function<void(engine::Ref*)>& click);
engine::ProgressBar* addScoreBar(engine::Node* page);

struct Labels {
    engine::Label* score = nullptr;
    engine::Label* clock = nullptr;
    std::array<engine::Label*, 3> props{};  // by prop index, still empty
};
// The clock's picture and label, the score over the target and the prop counts.
Labels addLabels(engine::Node* page, int target_score, int time_left);
// The goal panel, then per goal its icon, pill and count; the counts in goal order.
std::vector<engine::Label*> addGoalRow(engine::Node* page, const std::vector<LevelConfig::NeedNum>& goals);

// What the labels above show as a level opens (prop counts as stored now), for the
// screen before it to make ahead.
std::vector<engine::LabelText> entryTexts(const LevelConfig::LevelInfo& level);

void showPropCount(engine::Label* label, int count);
// A goal's count, "OK" once met.
void showGoalCount(engine::Label* label, int left);
void showScore(engine::Label* label, engine::ProgressBar* bar, int score, int target_score);

}  // namespace level_screen
