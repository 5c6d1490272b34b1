#include "level_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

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

bool goalsMet(const BoardView& view) {
    return std::all_of(view.goal_counters.begin(), view.goal_counters.end(), [](int left) { return left <= 0; });
}

bool levelMet(const BoardView& view) { return rules::LevelEnd::met(goalsMet(view), view.score, view.target_score); }

size_t restingCount(const BoardView& view) {
    return size_t(std::count_if(view.pieces.begin(), view.pieces.end(), [](const SeenPiece& p) { return p.resting; }));
}

// The player's own randomness (reaction times, overlooked runs, when to pause): a
// stream that follows the seed and the model, so a run can be played again exactly.
class PlayerDice {
public:
    PlayerDice(long seed, const std::string& model) {
        uint64_t mixed = 1469598103934665603ull;  // FNV-1a over the model's name and the seed
        for (char c : model + ":" + std::to_string(seed)) mixed = (mixed ^ uint8_t(c)) * 1099511628211ull;
        engine_.seed(mixed);
    }
    // Uniform in [0, 1).
    float roll() { return float(engine_() >> 40) / float(1ull << 24); }
    float within(float low, float high) { return low + (high - low) * roll(); }

private:
    std::mt19937_64 engine_;
};

class Player {
public:
    Player(LevelSession& session, const Profile& profile, const LevelConfig::LevelInfo& level, const SessionSetup& setup,
           std::FILE* trace)
        : session_(session), profile_(profile), level_(level), trace_(trace), dice_(setup.seed, profile.name) {
        // A new player pauses once, somewhere in the first half of the level.
        if (setup.new_player)
            pause_at_ = session.frames() + framesOf(dice_.within(8.f, std::max(10.f, float(level.time_limit) / 2)));
    }

    // One frame's look and move; the touch goes in before the frame runs.
    void act(const BoardView& view, const GamePage& page, RunResult& result) {
        if (tapping_) {
            session_.touch(engine::TouchPhase::Ended, tap_at_.x, tap_at_.y);
            tapping_ = false;
            return;
        }
        if (finger_) {
            draw(view, result);
            return;
        }
        if (pausing(view, page, result)) return;
        if (session_.frames() < next_look_ || view.tip_shown) return;
        if (profile_.use_props && reachForProp(view, result)) return;
        const std::vector<GoalLeft> goals = goalsLeft(level_, view);
        const Plan plan = planChain(noticed(view.pieces), goals, profile_.planner);
        const bool take = !plan.empty() && worthTaking(plan, view, goals);
        if (trace_) {
            std::fprintf(trace_, "%7.2f s  clock %2d  pieces %2zu resting %2zu  score %d/%d  plan %zu of kind %d%s%s\n",
                         double(session_.frames()) / kFramesPerSecond, view.clock_shown, view.pieces.size(),
                         restingCount(view), view.score, view.target_score, plan.length(), plan.kind,
                         plan.for_goal ? " for its goal" : "", plan.empty() || take ? "" : ", waiting for a longer one");
        }
        if (!take) {
            if (plan.empty() && stuck_since_ < 0) stuck_since_ = session_.frames();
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
    // The board as this look takes it in: the runs of a kind overlooked are left out
    // (its pieces are still in the way).
    std::vector<SeenPiece> noticed(const std::vector<SeenPiece>& pieces) {
        std::vector<SeenPiece> seen = pieces;
        if (profile_.miss_chance <= 0) return seen;
        for (int kind = 1; kind <= 6; ++kind) {
            if (dice_.roll() >= profile_.miss_chance) continue;
            for (SeenPiece& piece : seen)
                if (piece.kind == kind) piece.resting = false;
        }
        return seen;
    }

    // A greedy player takes every run; a patient one holds out for a long one while
    // the box has room and the clock has time.
    bool worthTaking(const Plan& plan, const BoardView& view, const std::vector<GoalLeft>& goals) const {
        if (profile_.strategy == Strategy::kGreedy) return true;
        const Patience& patience = profile_.patience;
        const int length = int(plan.length()), pieces = int(view.pieces.size());
        if (length >= patience.wanted_length || pieces >= patience.anything_from_pieces) return true;
        if (view.clock_shown <= patience.anything_last_seconds) return true;
        if (length >= 4 && pieces >= patience.four_from_pieces) return true;
        // A run that closes a goal is worth more than the wait.
        for (const GoalLeft& goal : goals)
            if (goal.kind == plan.kind && goal.left > 0 && goal.left <= length) return true;
        return false;
    }

    long reactionFrames() {
        const float jitter = profile_.reaction_jitter;
        return framesOf(profile_.reaction_seconds * dice_.within(1.f - jitter, 1.f + jitter));
    }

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
            next_look_ = session_.frames() + reactionFrames();
        }
    }

    void tap(ScreenPoint at) {
        session_.touch(engine::TouchPhase::Began, at.x, at.y);
        tap_at_ = at;
        tapping_ = true;
    }

    // The new player's one pause: the pause button, a few seconds on the overlay, then
    // its continue. True while it takes the player's attention.
    bool pausing(const BoardView& view, const GamePage& page, RunResult& result) {
        if (pause_at_ < 0) return false;
        if (session_.frames() < pause_at_) return paused_;  // reading the overlay
        if (!paused_) {
            if (view.tip_shown) return false;
            tap(pauseButton());
            paused_ = true;
            pause_at_ = session_.frames() + framesOf(dice_.within(2.f, 5.f));  // reading the overlay
            ++result.pauses;
            if (trace_) std::fprintf(trace_, "%7.2f s  paused\n", double(session_.frames()) / kFramesPerSecond);
            return true;
        }
        const std::optional<ScreenPoint> resume = pauseContinueButton(page);
        if (resume) tap(*resume);
        pause_at_ = -1;
        next_look_ = session_.frames() + reactionFrames();
        return true;
    }

    bool reachForProp(const BoardView& view, RunResult& result) {
        int prop = -1;
        if (view.pieces.size() >= kBombAtPieces && view.prop_counts[kBombProp] > 0) prop = kBombProp;
        else if (view.clock_shown <= kAddTimeAtSeconds && !levelMet(view) && view.prop_counts[kAddTimeProp] > 0)
            prop = kAddTimeProp;
        else if (stuck_since_ >= 0 && session_.frames() - stuck_since_ >= framesOf(kResetAfterSecondsStuck) &&
                 restingCount(view) >= kResetWithRestingPieces && view.prop_counts[kResetProp] > 0)
            prop = kResetProp;
        if (prop < 0) return false;
        tap(propButton(prop));
        ++result.props_used;
        stuck_since_ = -1;
        next_look_ = session_.frames() + reactionFrames();
        return true;
    }

    LevelSession& session_;
    const Profile& profile_;
    const LevelConfig::LevelInfo& level_;
    std::FILE* trace_;
    PlayerDice dice_;
    std::unique_ptr<Finger> finger_;
    // A button pressed this frame, let go the next.
    bool tapping_ = false;
    ScreenPoint tap_at_;
    long next_look_ = 0;
    long stuck_since_ = -1;
    long pause_at_ = -1;  // the frame of the pause, then of its continue; -1 once done
    bool paused_ = false;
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
    result.new_player = setup.new_player;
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

    Profile as_played = profile;
    as_played.use_props = profile.use_props || setup.new_player;  // a new player has the first-start gift
    Player player(session, as_played, level, setup, trace);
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
        // The score as the last goal counter turned OK: what meeting the goals scored.
        if (result.goals_met_score < 0 && goalsMet(view)) result.goals_met_score = view.score;
        player.act(view, *page, result);
        session.frame();
    }
    result.problem = "the level did not end within " + std::to_string(level.time_limit + kSpareSeconds) + " s";
    return result;
}

}  // namespace levelbot
