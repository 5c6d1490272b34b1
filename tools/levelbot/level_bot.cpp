#include "level_bot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "Chapter.h"
#include "ChapterManager.h"
#include "GameConfig.h"
#include "GamePage.h"
#include "LevelConfig.h"
#include "Rules/LevelEnd.h"
#include "board_view.h"
#include "finger.h"
#include "path_planner.h"
#include "piece_tracker.h"

namespace levelbot {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kBombProp = 0, kAddTimeProp = 1, kResetProp = 2;
// When a player with props reaches for them.
constexpr size_t kBombAtPieces = 38;
constexpr int kAddTimeAtSeconds = 5;
constexpr float kResetAfterSecondsStuck = 3.f;
constexpr size_t kResetWithRestingPieces = 12;
// Longer than any level can last: a run past it is reported, not waited for.
constexpr int kSpareSeconds = 120;

long framesOf(float seconds) { return std::lround(seconds * kFramesPerSecond); }

// The goals as the counters show them, with the kinds the intro named.
std::vector<GoalLeft> goalsLeft(const LevelConfig::LevelInfo& level, const BoardView& view) {
    std::vector<GoalLeft> goals;
    for (size_t i = 0; i < level.need_nums.size() && i < view.goal_counters.size(); ++i)
        goals.push_back({GameConfig::GetAnimalIndexByType(level.need_nums[i].type) + 1, view.goal_counters[i]});
    return goals;
}

bool levelMet(const BoardView& view) {
    const bool goals_met =
        std::all_of(view.goal_counters.begin(), view.goal_counters.end(), [](int left) { return left <= 0; });
    return rules::LevelEnd::met(goals_met, view.score, view.target_score);
}

size_t restingCount(const BoardView& view) {
    return size_t(std::count_if(view.pieces.begin(), view.pieces.end(), [](const SeenPiece& p) { return p.resting; }));
}

class Player {
public:
    Player(LevelSession& session, const Profile& profile, const LevelConfig::LevelInfo& level, std::FILE* trace)
        : session_(session), profile_(profile), level_(level), trace_(trace) {}

    // One frame's look and move; the touch goes in before the frame runs.
    void act(const BoardView& view, RunResult& result) {
        if (tapping_) {
            session_.touch(engine::TouchPhase::Ended, tap_at_.x, tap_at_.y);
            tapping_ = false;
            return;
        }
        if (finger_) {
            draw(view, result);
            return;
        }
        if (session_.frames() < next_look_ || view.tip_shown) return;
        if (profile_.use_props && reachForProp(view)) return;
        const Plan plan = planChain(view.pieces, goalsLeft(level_, view), profile_.planner);
        if (trace_) {
            std::fprintf(trace_, "%7.2f s  clock %2d  pieces %2zu resting %2zu  score %d/%d  plan %zu of kind %d%s\n",
                         double(session_.frames()) / kFramesPerSecond, view.clock_shown, view.pieces.size(),
                         restingCount(view), view.score, view.target_score, plan.length(), plan.kind,
                         plan.for_goal ? " for its goal" : "");
        }
        if (plan.empty()) {
            if (stuck_since_ < 0) stuck_since_ = session_.frames();
            next_look_ = session_.frames() + framesOf(profile_.look_again_seconds);
            return;
        }
        stuck_since_ = -1;
        std::vector<const void*> targets;
        for (size_t i : plan.pieces) targets.push_back(view.pieces[i].id);
        finger_ = std::make_unique<Finger>(std::move(targets), profile_.finger_speed / kFramesPerSecond);
        draw(view, result);
    }

private:
    void draw(const BoardView& view, RunResult& result) {
        const std::optional<FingerTouch> touch = finger_->next(view.pieces);
        if (touch && touch->phase == engine::TouchPhase::Ended) {
            ++result.chains;
            const int linked = view.links_drawn > 0 ? view.links_drawn + 1 : 0;
            result.longest_run = std::max(result.longest_run, linked);
            if (trace_)
                std::fprintf(trace_, "%7.2f s  released a chain of %d\n", double(session_.frames()) / kFramesPerSecond,
                             linked);
        }
        if (touch) session_.touch(touch->phase, touch->x, touch->y);
        if (finger_->lifted()) {
            finger_.reset();
            next_look_ = session_.frames() + framesOf(profile_.reaction_seconds);
        }
    }

    bool reachForProp(const BoardView& view) {
        int prop = -1;
        if (view.pieces.size() >= kBombAtPieces && view.prop_counts[kBombProp] > 0) prop = kBombProp;
        else if (view.clock_shown <= kAddTimeAtSeconds && !levelMet(view) && view.prop_counts[kAddTimeProp] > 0)
            prop = kAddTimeProp;
        else if (stuck_since_ >= 0 && session_.frames() - stuck_since_ >= framesOf(kResetAfterSecondsStuck) &&
                 restingCount(view) >= kResetWithRestingPieces && view.prop_counts[kResetProp] > 0)
            prop = kResetProp;
        if (prop < 0) return false;
        const ScreenPoint at = propButton(prop);
        session_.touch(engine::TouchPhase::Began, at.x, at.y);
        tap_at_ = at;
        tapping_ = true;
        stuck_since_ = -1;
        next_look_ = session_.frames() + framesOf(profile_.reaction_seconds);
        return true;
    }

    LevelSession& session_;
    const Profile& profile_;
    const LevelConfig::LevelInfo& level_;
    std::FILE* trace_;
    std::unique_ptr<Finger> finger_;
    // A prop button pressed this frame, let go the next.
    bool tapping_ = false;
    ScreenPoint tap_at_;
    long next_look_ = 0;
    long stuck_since_ = -1;
};

void finish(const BoardView& view, const SessionSetup& setup, RunResult& result) {
    result.won = view.outcome == Outcome::kWon;
    result.score = view.result_score;
    result.seconds_left = view.result_seconds_left;
    if (result.won) {
        // The stars as the chapter recorded them (a fresh save has no better rating).
        if (Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(setup.chapter_id))
            result.stars = chapter->GetStarNum(setup.level_index);
    } else {
        result.loss_cause = rules::LevelEnd::boxFull(int(view.pieces.size())) ? "box" : "time";
    }
}

}  // namespace

RunResult playLevel(const SessionSetup& setup, const Profile& profile, std::FILE* trace) {
    RunResult result;
    result.chapter = setup.chapter_id + 1;
    result.level = setup.level_index + 1;
    result.profile = profile.name;
    result.seed = setup.seed;

    LevelSession session(setup);
    if (!session.problem().empty()) {
        result.problem = session.problem();
        return result;
    }
    const auto& table = LevelConfig::theme_levels;
    if (size_t(setup.chapter_id) >= table.size() || size_t(setup.level_index) >= table[size_t(setup.chapter_id)].levels.size()) {
        result.problem = "levelconfig.xml has no chapter " + std::to_string(result.chapter) + " level " +
                         std::to_string(result.level);
        return result;
    }
    // What the intro showed: the goals' kinds, and how long the level can last.
    const LevelConfig::LevelInfo level = LevelConfig::GetLevelInfo(setup.chapter_id, setup.level_index);
    const long first_frame = session.frames();
    const long last_frame = session.frames() + long(std::max(level.time_limit, 0) + kSpareSeconds) * kFramesPerSecond;

    Player player(session, profile, level, trace);
    PieceTracker tracker;
    while (session.frames() < last_frame) {
        GamePage* page = session.page();
        if (!page) {
            result.problem = "the level screen went away before the level ended";
            return result;
        }
        BoardView view = readBoard(*page);
        if (view.goal_counters.size() != level.need_nums.size() || view.target_score != level.target_score) {
            // The screen's labels are not where the bot reads them: it would play blind.
            result.problem = "the level screen's goal counters or score label are not where the bot looks";
            return result;
        }
        tracker.update(view.pieces);
        if (view.outcome != Outcome::kPlaying) {
            finish(view, setup, result);
            result.frames = session.frames() - first_frame;
            return result;
        }
        player.act(view, result);
        session.frame();
    }
    result.problem = "the level did not end within " + std::to_string(level.time_limit + kSpareSeconds) + " s";
    return result;
}

}  // namespace levelbot
