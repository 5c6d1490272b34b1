/*
 * Runs timed and instant actions on a node and composes them into sequences, parallel groups and
 * repeats. A step adds frame time to an interval and turns it into progress t from 0 to 1, which
 * update applies to target_. Composites hand their children t directly through update, never
 * through step, so a child's own elapsed_ plays no part there; RepeatForever is the exception and
 * steps its inner action. Each start records the state to interpolate from, so startWithTarget
 * must come before update. A child is given update(1) before it is stopped, so it lands exactly on
 * its end value.
 */
#include "engine/actions.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

namespace {
// Seconds of tolerance for rounding in summed frame times, so an action is not held over for one
// more frame by a tiny shortfall. Animate also adds it to a frame position, where it is a fraction
// of a frame.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

// --- base classes ------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
}

// A zero or negative duration goes straight to t = 1 and avoids the division. Within the slack of
// the end t is forced to 1: with a duration of 1, an elapsed 0.99995 gives 1. isDone makes the
// same test, so an action is not reported done before its final update.
void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= 0.f ? 1.f : std::min(1.f, elapsed_ / duration_);
    if (elapsed_ + kTimeSlack >= duration_) t = 1.f;
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeSlack >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Cleared on each start so that the same instant can run again.
    done_ = false;
}

// The frame time does not matter: the whole effect happens in one update. A composite calls update
// itself, leaving done_ alone.
void ActionInstant::step(float) {
    update(1.f);
    done_ = true;
}

// --- movement, scale, fade ---------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& to) {
    auto* a = createAutoreleased<MoveTo>();
    a->initWithDuration(duration);
    a->to_ = to;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a move that follows another in a sequence begins
    // where that one ended.
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = createAutoreleased<MoveBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the recorded start rather than added frame by frame, so rounding does not
    // build up. It also overrides position changes made by others while it runs.
    if (target_) target_->setPosition(from_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = createAutoreleased<ScaleTo>();
    a->initWithDuration(duration);
    a->to_x_ = scaleX;
    a->to_y_ = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_x_ = target->getScaleX();
    from_y_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(from_x_ + (to_x_ - from_x_) * t);
    target_->setScaleY(from_y_ + (to_y_ - from_y_) * t);
}

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* a = createAutoreleased<FadeTo>();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The difference is taken in float so that fading down gives a negative step, and rounding
    // keeps the result nearest: from 0 to 255 at t = 0.5, 127.5 becomes 128.
    if (target_) target_->setOpacity((unsigned char)std::lround(from_ + (float(to_) - float(from_)) * t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = createAutoreleased<FadeIn>();
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = createAutoreleased<FadeOut>();
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}

DelayTime* DelayTime::create(float duration) {
    auto* a = createAutoreleased<DelayTime>();
    a->initWithDuration(duration);
    return a;
}

// --- instants ----------------------------------------------------------------

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

// Wraps a callback that takes no node. The wrapper itself is never empty, so an empty callback is
// tested inside it.
CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* a = createAutoreleased<CallFunc>();
    a->callback_ = [callback](Node*) {
        if (callback) callback();
    };
    return a;
}

CallFunc* CallFunc::create(std::function<void(Node*)> callback) {
    auto* a = createAutoreleased<CallFunc>();
    a->callback_ = std::move(callback);
    return a;
}

void CallFunc::update(float) {
    if (!callback_ || !target_) return;
    // The call may remove the target; keep it alive until the call returns.
    Node* target = target_;
    target->retain();
    // Called through a local copy, which stays whole even if the call drops this action and its
    // callback_ with it.
    auto callback = callback_;
    callback(target);
    target->release();
}

// --- frame animation ---------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    auto* a = createAutoreleased<Animate>();
    a->animation_ = animation;
    // A null animation gives a zero-length action whose update does nothing.
    a->initWithDuration(animation ? animation->duration() : 0.f);
    return a;
}

void Animate::update(float t) {
    if (!animation_ || animation_->frames().empty() || !target_) return;
    int count = int(animation_->frames().size());
    // Splits the duration into equal shares. With 4 frames, t = 0.5 gives frame 2, and t = 1 gives
    // 4, which is clamped to the last frame, 3.
    int index = std::min(count - 1, int(t * float(count) + kTimeSlack));
    if (index == shown_) return;
    shown_ = index;
    // A target that is not a Sprite is left unchanged.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setDisplayFrame(animation_->frames()[index].get());
}

// --- composition -------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

// Null entries are skipped. ends_ runs parallel to actions_ and holds each action's end time from
// the sequence's start: durations 0.5 and 1 give ends 0.5 and 1.5.
Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = createAutoreleased<Sequence>();
    float total = 0.f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        a->actions_.emplace_back(action);
        total += action->duration();
        a->ends_.push_back(total);
    }
    a->initWithDuration(total);
    return a;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    current_started_ = false;
}

// One call may finish several actions after a long frame, and none is skipped. With ends 0.5 and
// 1.5, t = 0.5 is 0.75 s: the first action gets update(1), then the second starts and gets (0.75 -
// 0.5) / 1 = 0.25.
void Sequence::update(float t) {
    float now = t * duration_;
    if (t >= 1.f) now = duration_ + kTimeSlack;
    // Finish every action whose end has passed, in order, then advance the current one.
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!current_started_) {
            // Started only when its turn comes, so it records the state its predecessors left.
            // target_ is tested on each round because an action may stop this sequence.
            action->startWithTarget(target_);
            current_started_ = true;
        }
        float begin = current_ == 0 ? 0.f : ends_[current_ - 1];
        if (now + kTimeSlack >= ends_[current_]) {
            action->update(1.f);
            action->stop();
            ++current_;
            current_started_ = false;
            continue;
        }
        float d = action->duration();
        action->update(d > 0.f ? std::clamp((now - begin) / d, 0.f, 1.f) : 1.f);
        break;
    }
}

void Sequence::stop() {
    // Earlier actions were stopped as they finished and later ones have not started, so at most
    // one needs stopping.
    if (current_ < actions_.size() && current_started_) actions_[current_]->stop();
    ActionInterval::stop();
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* a = createAutoreleased<Spawn>();
    float longest = 0.f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        a->actions_.emplace_back(action);
        longest = std::max(longest, action->duration());
    }
    a->initWithDuration(longest);
    return a;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& action : actions_) action->startWithTarget(target);
}

// Each child runs on its own duration. With children of 1 s and 2 s, t = 0.25 is 0.5 s and gives
// them 0.5 and 0.25. A finished child is stopped once and skipped from then on.
void Spawn::update(float t) {
    float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i] || !target_) continue;
        float d = actions_[i]->duration();
        bool last = t >= 1.f || now + kTimeSlack >= d;
        actions_[i]->update(last ? 1.f : (d > 0.f ? now / d : 1.f));
        if (last) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* a = createAutoreleased<Repeat>();
    a->inner_ = action;
    // Zero times counts as one.
    a->times_ = std::max(1u, times);
    a->initWithDuration(action ? action->duration() * float(a->times_) : 0.f);
    return a;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

// With an inner action of 0.5 s run 3 times, t = 0.5 is 0.75 s: the first round is finished and
// stopped, the second started and given (0.75 - 0.5) / 0.5 = 0.5. A zero-length inner action runs
// all its rounds in one call.
void Repeat::update(float t) {
    if (!inner_ || !target_) return;
    float d = inner_->duration();
    float now = t >= 1.f ? duration_ : t * duration_;
    while (done_ < times_ && target_) {
        float end = d * float(done_ + 1);
        if (now + kTimeSlack >= end) {
            inner_->update(1.f);
            inner_->stop();
            ++done_;
            if (done_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(d > 0.f ? (now - d * float(done_)) / d : 1.f);
        break;
    }
}

void Repeat::stop() {
    // Once the last round has ended, update has already stopped the inner action.
    if (inner_ && done_ < times_) inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = createAutoreleased<RepeatForever>();
    a->inner_ = action;
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// Time past the end of a round is not carried over: an inner action of 0.5 s stepped by 0.3 ends
// at 0.6 and restarts from 0.
void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    if (inner_->isDone() && target_) {
        // A zero-length inner action would spin; it restarts on the next frame instead.
        inner_->stop();
        inner_->startWithTarget(target_);
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

}  // namespace engine
