// Keyed timers, per-frame updates and actions, counted in frames of 1/60 s.
#include <gtest/gtest.h>

#include "harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// A layer on stage in a running scene.
Layer* stagedLayer(Harness& h) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    h.start(scene);
    // The scene owns the layer, so the pointer is good only while that scene lives; callers do not
    // release it.
    return layer;
}

// Runs total frames and lists those in which the counter changed, numbered from 1 at this call and
// not from the start of the test. The counter is a reference so that changes made by callbacks are
// seen. Two runs within one frame would be listed once.
std::vector<int> framesWhere(Harness& h, int total, const int& counter) {
    std::vector<int> at;
    int seen = counter;
    for (int f = 1; f <= total; ++f) {
        h.frames(1);
        if (counter != seen) at.push_back(f);
        seen = counter;
    }
    return at;
}

}  // namespace

TEST(Scheduler, IntervalRepeatAndDelayCountFrames) {
    struct Case {
        float interval;
        // Counts the runs after the first, so 4 means five runs and 0 means one.
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // Without a delay the first run waits a whole interval: 3 s is frame 180. With a delay the
    // first run comes when the delay is over and the interval only spaces the later ones: 1 s,
    // then twice 0.5 s, gives 60, 90 and 120.
    const Case cases[] = {
        {3.0f, 4, 0.f, {180, 360, 540, 720, 900}},  // five runs, the first one interval after
        {1.0f, kRepeatForever, 0.f, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600, 660, 720, 780, 840, 900}},
        {0.f, 0, 1.0f, {60}},            // one shot after a delay
        {0.f, 0, 0.f, {1}},              // one shot on the next tick
        {0.5f, 2, 1.0f, {60, 90, 120}},  // delay first, then the interval
    };
    for (const Case& c : cases) {
        Harness h;
        Layer* layer = stagedLayer(h);
        int runs = 0;
        layer->schedule("tick", [&](float) { ++runs; }, c.interval, c.repeat, c.delay);
        // The 900 frames are 15 seconds, just enough for the fifth run at 3 s and long enough to
        // show the one-shot and short cases staying quiet afterwards.
        EXPECT_EQ(framesWhere(h, 900, runs), c.frames) << "interval " << c.interval << " repeat " << c.repeat;
    }
}

TEST(Scheduler, SchedulingAnExistingKeyOnlyChangesItsInterval) {
    Harness h;
    Layer* layer = stagedLayer(h);
    int first = 0, second = 0;
    layer->schedule("drop", [&](float) { ++first; }, 3.0f, 4, 0.f);
    h.frames(180);
    ASSERT_EQ(first, 1);
    // Only the new interval of 1 s is taken over; the new callback and the endless repeat are
    // ignored because the key is already in use.
    layer->schedule("drop", [&](float) { ++second; }, 1.0f, kRepeatForever, 0.f);
    // One of the five runs is used up, so four remain, now 60 frames apart. The rest of the 600
    // frames must stay silent.
    std::vector<int> at = framesWhere(h, 600, first);
    EXPECT_EQ(second, 0) << "the first callback is kept";
    EXPECT_EQ(at, (std::vector<int>{60, 120, 180, 240})) << "the repeat count is kept too: five runs in all";
}

TEST(Scheduler, SecondsToNextRunCountDownTheDelayThenEachInterval) {
    Harness h;
    Layer* layer = stagedLayer(h);
    // A negative answer stands for a key with no timer, so callers must test for it before using
    // the value as a time.
    EXPECT_LT(layer->secondsToNextRun("tick"), 0.0) << "not scheduled";
    layer->schedule("tick", [](float) {}, 2.0f, kRepeatForever, 0.5f);
    EXPECT_NEAR(layer->secondsToNextRun("tick"), 0.5, 1e-6);
    h.frames(31);  // the delayed run at frame 30, then one frame of the interval
    EXPECT_NEAR(layer->secondsToNextRun("tick"), 2.0 - 1.0 / 60, 1e-4);
    // Together with the one frame already counted this makes 60 frames, or 1 s, of the 2 s
    // interval.
    h.frames(59);
    EXPECT_NEAR(layer->secondsToNextRun("tick"), 1.0, 1e-4);
    layer->unschedule("tick");
    EXPECT_LT(layer->secondsToNextRun("tick"), 0.0);
}

TEST(Scheduler, CallbacksAndActionsPauseOffStage) {
    Harness h;
    Layer* layer = stagedLayer(h);
    int runs = 0;
    layer->schedule("tick", [&](float) { ++runs; }, 1.0f);
    Node* mover = Node::create();
    layer->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Half of the timer's second and half of the move pass before the scene is covered.
    h.frames(30);
    Director::instance().pushScene(Scene::create());
    // Ten seconds under another scene would be ten runs and a finished move if time off stage
    // counted.
    h.frames(600);
    EXPECT_EQ(runs, 0);
    // Half the move is 30. The allowed band, 27.5 to 30.5, leaves room for a frame lost at the
    // start or at the change of scene.
    EXPECT_NEAR(mover->getPosition().x, 29.f, 1.5f);
    Director::instance().popScene();
    // Thirty frames of the second are left, and one more allows for the frame in which the pop
    // takes effect.
    h.frames(31);
    EXPECT_EQ(runs, 1) << "the timer resumes where it stopped";
    EXPECT_FLOAT_EQ(mover->getPosition().x, 60.f);
}

TEST(Scheduler, UnscheduleFromInsideTheCallbackAndCleanupStopEverything) {
    Harness h;
    Layer* layer = stagedLayer(h);
    int runs = 0;
    // The timer removes itself while it is being run, so the scheduler must cope with an entry
    // that goes away during its own call. With interval 0 it would otherwise run in all five
    // frames.
    layer->schedule("once", [&](float) {
        ++runs;
        layer->unschedule("once");
    }, 0.f);
    h.frames(5);
    EXPECT_EQ(runs, 1);
    int updates = 0;
    layer->schedule("again", [&](float) { ++updates; }, 0.f);
    h.frames(2);
    EXPECT_EQ(updates, 2);
    // The scene held the layer, so the pointer is not used again after this; the checks read only
    // the local counter.
    layer->removeFromParent();  // with cleanup
    h.frames(5);
    EXPECT_EQ(updates, 2);
}

TEST(Actions, SequenceStepsAreCountedInFrames) {
    Harness h;
    Layer* layer = stagedLayer(h);
    Node* node = Node::create();
    layer->addChild(node);
    std::vector<int> calls;
    // Declared outside the loop because the callbacks capture it by reference and note the frame
    // in which they run.
    int frame = 0;
    // The move takes 30 frames and the delay 60. The call and hide steps take no time of their own
    // and run in the frame that ends the step before them, which gives 30 and 90 with no frames
    // lost between.
    node->runAction(Sequence::create({MoveTo::create(0.5f, Vec2(100, 0)), CallFunc::create([&] { calls.push_back(frame); }),
                                      DelayTime::create(1.0f), Hide::create(),
                                      CallFunc::create([&](Node* n) {
                                          calls.push_back(frame);
                                          n->removeFromParent();
                                      })}));
    for (frame = 1; frame <= 120; ++frame) {
        h.frames(1);
        if (frame == 15) {
            EXPECT_NEAR(node->getPosition().x, 50.f, 0.5f);
        }
    }
    EXPECT_EQ(calls, (std::vector<int>{30, 90}));
    EXPECT_EQ(layer->getChildren().size(), 0u) << "a call-back may remove its own node";
}

TEST(Actions, SpawnRepeatAndFadeEndExactly) {
    Harness h;
    Layer* layer = stagedLayer(h);
    Sprite* s = Sprite::create("LOADING.png");
    layer->addChild(s);
    // Both run side by side from the same frame: the fade ends after 12 frames, the scaling after
    // 24. At frame 12 the sprite is therefore fully faded but not yet at full scale.
    s->runAction(Spawn::create({ScaleTo::create(0.4f, 1.5f), FadeOut::create(0.2f)}));
    Node* blinker = Node::create();
    layer->addChild(blinker);
    int shows = 0;
    // One round is 0.1 s hidden and 0.1 s before hiding, 12 frames in all, so four rounds end at
    // frame 48, the sum of the three waits below. A frame lost between rounds would leave the last
    // one unfinished.
    blinker->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), Hide::create(), DelayTime::create(0.1f), Show::create(),
                          CallFunc::create([&] { ++shows; })}),
        4));
    h.frames(12);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_LT(s->getScaleX(), 1.5f);
    h.frames(12);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.5f);
    h.frames(24);
    EXPECT_EQ(shows, 4);
    EXPECT_TRUE(blinker->isVisible());
    EXPECT_EQ(blinker->numberOfRunningActions(), 0);
}

TEST(Actions, FrameAnimationShowsEachFrameInTurn) {
    Harness h;
    Layer* layer = stagedLayer(h);
    Texture* sheet = TextureCache::instance().addImage("LOADING.png");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::create(sheet, Rect(float(i) * 10, 0, 10, 10), "f" + std::to_string(i)));
    Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
    layer->addChild(s);
    s->runAction(Animate::create(Animation::create(frames, 0.1f)));
    std::vector<std::string> seen;
    // Three frames of 0.1 s take 18 frames. The six beyond that show that the last picture stays
    // and the sprite does not go back to f0.
    for (int f = 0; f < 24; ++f) {
        h.frames(1);
        // Only changes of picture are noted, so a picture held for several frames appears once,
        // while a return to an earlier one would be listed again.
        if (seen.empty() || seen.back() != s->imageName()) seen.push_back(s->imageName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST(Scheduler, FinishedTimersGoWhileTheirNeighboursKeepRunning) {
    Harness h;
    Layer* layer = stagedLayer(h);
    int kept = 0, once = 0;
    for (int i = 0; i < 12; ++i) {
        // One-shot and lasting timers alternate, so each one that finishes sits beside one that
        // must go on. The index keeps the keys distinct, since a repeated key would only change an
        // existing timer.
        if (i % 2) layer->schedule("keep" + std::to_string(i), [&](float) { ++kept; }, 0.f);
        else layer->scheduleOnce("once" + std::to_string(i), [&](float) { ++once; }, 0.f);
    }
    h.frames(3);
    EXPECT_EQ(once, 6);
    // Six lasting timers over three frames make 18. A neighbour skipped while finished timers are
    // removed would lower the count, and one run twice would raise it.
    EXPECT_EQ(kept, 18);
    for (int i = 1; i < 12; i += 2) EXPECT_TRUE(layer->isScheduled("keep" + std::to_string(i)));
}
