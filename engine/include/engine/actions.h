/*
 * Declares the changes that can be run on a Node over time, all under one protocol:
 * startWithTarget binds the node, step moves time on, isDone reports the end and stop unbinds it.
 * Actions of finite length also take update, which gives progress as a fraction and so does not
 * depend on frame times. Sequence, Spawn and Repeat are themselves such actions and hold others by
 * reference, so they can be nested in each other.
 */
#pragma once
// Timed changes of a node. Every frame an action advances by the frame time; an action
// of d seconds ends on the frame at which its elapsed time reaches d.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Overrides must still clear target_, or target() would go on giving a node that the action no
    // longer works on.
    virtual void stop() { target_ = nullptr; }
    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    // A plain pointer that does not keep the node alive: the action has to be stopped before its
    // node is destroyed.
    Node* target_ = nullptr;
    int tag_ = -1;
};

// Because update takes a fraction and no time, a containing action can drive its children through
// it. A quarter of the way through 2 seconds is t = 0.25, at 0.5 seconds.
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    // t from 0 to 1.
    virtual void update(float t) = 0;

protected:
    float duration_ = 0.f;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    void initWithDuration(float d) { duration_ = d; }
    float elapsed_ = 0.f;
};

// Its duration stays at the base's 0, so the end is kept as a flag and not worked out from elapsed
// time.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// create is given no node, so where the move starts cannot be known before startWithTarget.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Vec2 from_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float from_x_ = 1.f, from_y_ = 1.f, to_x_ = 1.f, to_y_ = 1.f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    // Opacity runs from 0, invisible, to 255, opaque.
    unsigned char from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    // Changes nothing on the node; only its duration counts, for instance to hold back the next
    // action of a Sequence.
    void update(float) override {}
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

// Calls back once, with the action's target.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    static CallFunc* create(std::function<void(Node*)> callback);
    void update(float t) override;
private:
    // Only the form that takes a node is stored, so a callback without arguments has to be wrapped
    // to fit it.
    std::function<void(Node*)> callback_;
};

// Frames of an animation, then the frame it ends on stays.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void update(float t) override;
private:
    RefPtr<Animation> animation_;
    // No frame has index -1, so before the first update none counts as shown.
    int shown_ = -1;
};

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The children have target pointers of their own, which the base's stop does not reach.
    void stop() override;
private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;  // end time of each action
    size_t current_ = 0;
    // Needed beside current_, since index 0 alone cannot tell a first action that is running from
    // one not yet started.
    bool current_started_ = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // One flag per child, as children of different lengths end at different moments.
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    // One object serves all the rounds, so it must be able to start again after it has ended.
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;
};

// Has no duration and is not a FiniteTimeAction, so the compiler refuses it inside a Sequence,
// Spawn or Repeat. It never reports being done: only stopping it from outside ends it.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
