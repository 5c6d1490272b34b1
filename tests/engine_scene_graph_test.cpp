// The director's scene stack, stage lifecycle, z-order and ownership.
#include <gtest/gtest.h>

#include <functional>

#include "harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Records enter and exit calls into a shared journal.
class Probe : public Layer {
public:
    // The journal is borrowed, not copied into the probe, so it must still exist when the probe
    // leaves the stage, since that writes to it too.
    static Probe* create(std::vector<std::string>* journal, const std::string& name) {
        auto* p = createAutoreleased<Probe>();
        p->journal_ = journal;
        p->name_ = name;
        return p;
    }
    // The base class enters first and the entry is written afterwards, while onExit does the two
    // in reverse. Both entries therefore fall inside the time the layer counts as entered.
    void onEnter() override {
        Layer::onEnter();
        journal_->push_back(name_ + ".enter");
    }
    void onExit() override {
        journal_->push_back(name_ + ".exit");
        Layer::onExit();
    }

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

// Writes its name into a shared journal when drawn.
class DrawProbe : public Node {
public:
    static DrawProbe* create(std::vector<std::string>* journal, const std::string& name) {
        auto* p = createAutoreleased<DrawProbe>();
        p->journal_ = journal;
        p->name_ = name;
        return p;
    }
    // The arguments are ignored: one entry per call is enough, because the tests compare the order
    // in which nodes are drawn and not what they draw.
    void draw(Renderer*, const AffineTransform&, float) override { journal_->push_back(name_); }

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

// The scene takes its own reference to the child, so the caller need only hand the scene on to the
// director.
Scene* sceneWith(Node* child) {
    Scene* s = Scene::create();
    s->addChild(child);
    return s;
}

}  // namespace

TEST(SceneStack, ChangesTakeEffectAtTheNextFrameWithEnterAndExit) {
    std::vector<std::string> journal;  // outlives the scenes that write to it
    Harness h;
    auto& director = Director::instance();
    // Kept as a plain pointer for the comparisons below. It stays valid because this scene remains
    // on the stack under every scene that follows.
    Scene* a = sceneWith(Probe::create(&journal, "a"));
    director.runWithScene(a);
    EXPECT_TRUE(journal.empty()) << "nothing happens before the next frame";
    h.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter"}));

    director.pushScene(sceneWith(Probe::create(&journal, "b")));
    // The push is only a request so far, and the old scene goes on running until a frame carries
    // the change out.
    EXPECT_EQ(director.runningScene(), a);
    h.frames(1);
    EXPECT_EQ(director.sceneStack().size(), 2u);
    // Replacing swaps the top scene alone: the stack goes from a, b to a, c. That is why the pop
    // below uncovers a rather than ending the director.
    director.replaceScene(sceneWith(Probe::create(&journal, "c")));
    h.frames(1);
    director.popScene();
    h.frames(1);
    EXPECT_EQ(director.runningScene(), a);
    // At each change the outgoing scene exits before the incoming one enters. The second a.enter
    // comes from the same scene object being uncovered by the pop, so onEnter can run more than
    // once in a layer's life.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.exit", "b.enter", "b.exit", "c.enter", "c.exit",
                                                 "a.enter"}));
    EXPECT_FALSE(director.isEnded());
}

TEST(SceneStack, EndStopsAtTheNextFrameEvenWithScenesBeneath) {
    std::vector<std::string> journal;  // outlives the scenes that write to it
    Harness h;
    auto& director = Director::instance();
    h.start(sceneWith(Probe::create(&journal, "splash")));
    director.pushScene(sceneWith(Probe::create(&journal, "title")));
    h.frames(1);
    // Ending is a request like the scene changes, which is why the director still reports that it
    // has not ended until a frame has run.
    director.end();
    EXPECT_FALSE(director.isEnded());
    h.frames(1);
    EXPECT_TRUE(director.isEnded());
    EXPECT_EQ(director.runningScene(), nullptr);
    // The splash scene already exited when it was covered. If ending popped the scenes one at a
    // time, splash would enter again and its entries would come last instead.
    EXPECT_EQ(journal.back(), "title.exit");
    unsigned long frames = director.frameCount();
    h.frames(3);
    EXPECT_EQ(director.frameCount(), frames) << "an ended director runs no more frames";
}

TEST(SceneStack, FrameEndWorkRunsOnceAfterDrawingTheLastAskWinning) {
    std::vector<std::string> journal;  // outlives the harness, whose end exits the screen
    Harness h(true);
    auto& director = Director::instance();
    // The entry is copied into the stored function because the parameter it refers to is gone by
    // the time the frame ends. The journal lives as long as the test, so a reference is enough
    // there.
    auto ask = [&](const std::string& key, const std::string& entry) {
        director.runAtFrameEnd(key, [&journal, entry] { journal.push_back(entry); });
    };
    Probe* screen = Probe::create(&journal, "screen");
    screen->addChild(DrawProbe::create(&journal, "drawn"));
    h.start(sceneWith(screen));
    // A zero delay makes this run in the next frame, so all three asks are made while a frame is
    // in progress and have to wait for its drawing.
    screen->scheduleOnce("ask", [&](float) {
        ask("shot", "first shot");
        ask("other", "other");
        ask("shot", "second shot");
    }, 0.f);
    // Drops whatever starting the scene wrote, leaving only the entries of the one frame under
    // test.
    journal.clear();
    h.frames(1);
    // The third ask replaces the first under the same key but keeps its place in the queue, so
    // "second shot" still comes before "other", which was asked for earlier.
    EXPECT_EQ(journal, (std::vector<std::string>{"drawn", "second shot", "other"}));
    journal.clear();
    ask("shot", "between frames");
    EXPECT_EQ(journal, (std::vector<std::string>{"between frames"})) << "no frame running: at once";
}

// A screen that leaves part of its entry to the frame after.
class SlowEntry : public Layer {
public:
    static SlowEntry* create(std::vector<std::string>* journal) {
        auto* screen = createAutoreleased<SlowEntry>();
        screen->journal_ = journal;
        return screen;
    }
    void onEnter() override {
        Layer::onEnter();
        // The pointer is copied to a local so that the stored function captures the journal and
        // not this layer, which may be gone before the next frame.
        std::vector<std::string>* journal = journal_;
        Director::instance().runNextFrameUnlessSceneChanges([journal] { journal->push_back("after entry"); });
    }

private:
    std::vector<std::string>* journal_ = nullptr;
};

TEST(SceneStack, WorkLeftToTheNextFrameRunsThereUnlessThatFrameChangesTheScene) {
    std::vector<std::string> journal;
    Harness h;
    auto& director = Director::instance();
    h.start(Scene::create());
    director.replaceScene(sceneWith(SlowEntry::create(&journal)));
    h.frames(1);
    EXPECT_TRUE(journal.empty()) << "not in the entry's frame";
    // The first frame made the scene change and ran onEnter, which left the work behind; this
    // second frame changes no scene, so the work runs.
    h.frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"after entry"});
    h.frames(2);
    EXPECT_EQ(journal.size(), 1u) << "once";

    journal.clear();
    director.replaceScene(sceneWith(SlowEntry::create(&journal)));
    h.frames(1);
    director.replaceScene(Scene::create());  // gone before the frame after its entry
    // The first of these frames makes the replacement and so discards the waiting work. The other
    // two show that it was dropped and not merely put off.
    h.frames(3);
    EXPECT_TRUE(journal.empty());
}

TEST(SceneStack, PoppingTheLastSceneEnds) {
    Harness h;
    h.start(Scene::create());
    // The only scene is popped, so nothing is left to uncover and the director ends, again at the
    // next frame.
    Director::instance().popScene();
    h.frames(1);
    EXPECT_TRUE(Director::instance().isEnded());
}

TEST(SceneGraph, ChildrenDrawByZOrderThenArrival) {
    Harness h;
    Node* parent = Node::create();
    Node* late_low = Node::create();
    Node* high = Node::create();
    Node* early_low = Node::create();
    // The highest child is added first, so plain insertion order would fail the check. The two
    // children at z 1 tie and keep the order in which they were added.
    parent->addChild(high, 5);
    parent->addChild(early_low, 1);
    parent->addChild(late_low, 1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{early_low, late_low, high}));
    // Moving to a z that is already taken counts as a new arrival: early_low goes behind high,
    // although both are now at 5.
    parent->reorderChild(early_low, 5);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{late_low, high, early_low}));
}

TEST(SceneGraph, ANodeDrawsAfterItsNegativeZChildrenAndBeforeTheRest) {
    Harness h(true);
    std::vector<std::string> journal;
    DrawProbe* parent = DrawProbe::create(&journal, "parent");
    // The children are added from the highest z to the lowest, so the expected order can only come
    // from sorting.
    parent->addChild(DrawProbe::create(&journal, "z1"), 1);
    parent->addChild(DrawProbe::create(&journal, "z0"), 0);
    parent->addChild(DrawProbe::create(&journal, "z-1"), -1);
    DrawProbe* below = DrawProbe::create(&journal, "z-2");
    parent->addChild(below, -2);
    below->addChild(DrawProbe::create(&journal, "z-2 child"), 3);  // its parent's place, not its own z
    // The visit is called directly on the parent, so no scene or frame is involved and the journal
    // holds exactly one pass over the tree.
    parent->visit(h.renderer(), AffineTransform::identity(), 1.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"z-2", "z-2 child", "z-1", "parent", "z0", "z1"}));
}

TEST(SceneGraph, TransformAppliesAnchorScaleClockwiseRotationAndParents) {
    Harness h;
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise: the content's +x axis points down the screen
    parent->addChild(child);
    // With anchor 0.5, 0.5 and size 10 by 20, the point (5, 10) is the anchor itself. It lands on
    // the child's position whatever the rotation: 100 + 2 * 10 = 120 and 200 + 2 * 0 = 200.
    Vec2 anchor = child->convertToWorldSpace({5, 10});
    EXPECT_NEAR(anchor.x, 120.f, 1e-3);
    EXPECT_NEAR(anchor.y, 200.f, 1e-3);
    // This point is 5 to the right of the anchor. The clockwise quarter turn makes that 5 down,
    // and the parent's scale doubles it: 200 - 10 = 190.
    Vec2 right_edge = child->convertToWorldSpace({10, 10});
    EXPECT_NEAR(right_edge.x, 120.f, 1e-3);
    EXPECT_NEAR(right_edge.y, 190.f, 1e-3);
    Vec2 back = child->convertToNodeSpace(right_edge);
    EXPECT_NEAR(back.x, 10.f, 1e-3);
    EXPECT_NEAR(back.y, 10.f, 1e-3);
    // The box is measured in the parent's space: the turn swaps 10 by 20 into 20 by 10, and the
    // parent's scale of 2 is left out.
    Rect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 20.f, 1e-3);
    EXPECT_NEAR(box.size.height, 10.f, 1e-3);

    // Every change after a transform was used shows in the next one.
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 at;  // where the child's point (5, 10) lands afterwards
    };
    // The changes add up, so the order of the rows matters. Turning leaves the anchor point at
    // 140. The wider size moves the anchor to (10, 10), so the point is 5 to its left: 140 - 10 =
    // 130. Anchor (0, 0) gives 100 + 2 * (20 + 5) = 150, and scale 3 gives 100 + 2 * (20 + 15) =
    // 170.
    const Change changes[] = {
        {"position", [&] { child->setPosition(20, 0); }, {140, 200}},
        {"rotation", [&] { child->setRotation(0); }, {140, 200}},
        {"size", [&] { child->setContentSize(Size(20, 20)); }, {130, 200}},
        {"anchor", [&] { child->setAnchorPoint(Vec2(0, 0)); }, {150, 220}},
        {"scale", [&] { child->setScaleX(3.f); }, {170, 220}},
        {"parent", [&] { parent->setPosition(0, 0); }, {70, 20}},
    };
    for (const Change& change : changes) {
        change.apply();
        Vec2 at = child->convertToWorldSpace({5, 10});
        EXPECT_NEAR(at.x, change.at.x, 1e-3) << change.what;
        EXPECT_NEAR(at.y, change.at.y, 1e-3) << change.what;
    }
}

TEST(Ownership, ReplacedScenesAndRemovedNodesAreFreedByTheNextDrain) {
    // Empties the pool first, so that objects left over from earlier tests are not counted in the
    // baseline and then freed during this one.
    AutoreleasePool::instance().drain();
    long before = Ref::liveCount();
    {
        // The inner scope ends the harness before the last drain and count, so nothing it keeps on
        // stage is still alive then.
        Harness h;
        h.start(sceneWith(Layer::create()));
        Node* kept = Node::create();
        // This extra reference belongs to the test and carries the node through the frames of the
        // loop, which drain the pool.
        kept->retain();
        // Each round puts twelve objects on stage, a scene, a layer and ten nodes, and lets go of
        // the previous round's. A leak of any of them would show in the final count.
        for (int i = 0; i < 5; ++i) {
            Scene* s = Scene::create();
            Layer* layer = Layer::create();
            s->addChild(layer);
            for (int j = 0; j < 10; ++j) layer->addChild(Node::create());
            Director::instance().replaceScene(s);
            h.frames(1);
        }
        Node* parent = Node::create();
        parent->addChild(kept);
        parent->removeChild(kept);
        EXPECT_EQ(kept->referenceCount(), 1u) << "removing gives back the parent's reference only";
        kept->release();
    }
    // The parent was created after the last frame of the loop, so it may still be waiting in the
    // pool until here.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), before);
}
