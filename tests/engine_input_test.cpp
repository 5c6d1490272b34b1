// Touch priority, claiming and swallowing; menus; the Back key; notifications.
#include <gtest/gtest.h>

#include "harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// A layer that writes each event it receives to a shared journal as name and event. Comparing the
// journal shows both who got an event and in which order.
class Catcher : public Layer {
public:
    static Catcher* create(std::vector<std::string>* journal, const std::string& name, int priority, bool swallow,
                           bool claim) {
        auto* c = createAutoreleased<Catcher>();
        c->journal_ = journal;
        c->name_ = name;
        c->priority_ = priority;
        c->swallow_ = swallow;
        c->claim_ = claim;
        // Touch is enabled after the fields are set because registerWithTouchDispatcher() reads
        // the priority and the swallow flag.
        c->setTouchEnabled(true);
        c->setKeypadEnabled(true);
        return c;
    }
    void registerWithTouchDispatcher() override {
        Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, swallow_);
    }
    bool touchBegan(Touch*) override {
        journal_->push_back(name_ + ".began");
        // The result decides whether this layer goes on to get the moves and the end of the touch.
        return claim_;
    }
    void touchMoved(Touch*) override { journal_->push_back(name_ + ".moved"); }
    void touchEnded(Touch*) override { journal_->push_back(name_ + ".ended"); }
    void keyBackClicked() override { journal_->push_back(name_ + ".back"); }

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
    int priority_ = 0;
    bool swallow_ = false, claim_ = false;
};

}  // namespace

TEST(Touches, LowerPriorityFirstSwallowingHidesTheTouchAndClaimersGetTheRest) {
    std::vector<std::string> j;  // outlives the scenes that write to it
    Harness h;
    Scene* scene = Scene::create();
    // The layers are added in the reverse of their priorities, so the order in the journal can
    // only come from the priorities -5, -1 and 0.
    scene->addChild(Catcher::create(&j, "board", 0, true, true));
    scene->addChild(Catcher::create(&j, "watcher", -1, false, true));
    scene->addChild(Catcher::create(&j, "picky", -5, true, false));
    h.start(scene);
    h.down(10, 10);
    h.move(20, 20);
    h.up(20, 20);
    // picky asks to swallow but does not claim, so the touch passes on and picky gets nothing
    // more. watcher claims without swallowing, so board still sees the touch and both get the
    // rest.
    EXPECT_EQ(j, (std::vector<std::string>{"picky.began", "watcher.began", "board.began", "watcher.moved",
                                           "board.moved", "watcher.ended", "board.ended"}));

    j.clear();
    scene->addChild(Catcher::create(&j, "dialog", -129, true, true));
    h.frames(1);
    h.down(10, 10);
    h.up(10, 10);
    // The dialog claims and swallows at -129, ahead of the other three, so none of them sees even
    // the beginning.
    EXPECT_EQ(j, (std::vector<std::string>{"dialog.began", "dialog.ended"}));
}

TEST(Touches, AClaimedTouchEndsAtItsClaimerEvenAfterAHigherHandlerArrives) {
    std::vector<std::string> j;  // outlives the scenes that write to it
    Harness h;
    Scene* scene = Scene::create();
    scene->addChild(Catcher::create(&j, "board", 0, true, true));
    h.start(scene);
    h.down(1, 1);
    // The dialog arrives while the touch is down. It never claimed this touch, so the release
    // belongs to board alone.
    scene->addChild(Catcher::create(&j, "dialog", -129, true, true));
    h.frames(1);
    h.up(1, 1);
    EXPECT_EQ(j, (std::vector<std::string>{"board.began", "board.ended"}));
}

TEST(Touches, MenusActivateOnReleaseOverTheItemAndCanBeRaised) {
    std::vector<std::string> j;  // outlives the scenes that write to it
    Harness h;
    Scene* scene = Scene::create();
    int pressed = 0;
    MenuItemImage* item = MenuItemImage::create("LOADING.png", "", [&](Ref*) { ++pressed; });
    item->setScale(0.1f);
    item->setPosition(0, 0);
    Menu* menu = Menu::create({item});  // centred on the window
    scene->addChild(menu);
    scene->addChild(Catcher::create(&j, "dialog", -129, true, true));
    h.start(scene);
    h.tap(320, 480);
    EXPECT_EQ(pressed, 0) << "a dialog above the default menu priority takes the touch";
    // Lower numbers go first, so -130 puts the menu ahead of the dialog at -129.
    menu->setHandlerPriority(-130);
    h.tap(320, 480);
    EXPECT_EQ(pressed, 1);
    h.down(320, 480);
    h.move(0, 0);  // slid off the button
    h.up(0, 0);
    // The press began on the item but the release was elsewhere, so the count stays at 1.
    EXPECT_EQ(pressed, 1);
    item->setEnabled(false);
    h.tap(320, 480);
    EXPECT_EQ(pressed, 1);
}

TEST(Touches, AToggleSwitchesBeforeItsCallback) {
    Harness h;
    Scene* scene = Scene::create();
    std::vector<unsigned> seen;
    // Declared before it is created because the callback captures the variable by reference; by
    // the time of a tap it holds the finished item.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::create([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); },
                                    {MenuItemImage::create("LOADING.png", ""), MenuItemImage::create("LOADING.png", "")});
    Menu* menu = Menu::create({toggle});
    scene->addChild(menu);
    h.start(scene);
    h.tap(320, 480);
    h.tap(320, 480);
    // The index starts at 0, so the callback sees 1 and then 0. Called before the switch, it would
    // see 0 and then 1.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
}

TEST(Keys, BackGoesToLayersOnStageOnly) {
    std::vector<std::string> j;  // outlives the scenes that write to it
    Harness h;
    Scene* below = Scene::create();
    below->addChild(Catcher::create(&j, "splash", 0, false, false));
    h.start(below);
    Scene* top = Scene::create();
    top->addChild(Catcher::create(&j, "title", 0, false, false));
    Director::instance().pushScene(top);
    h.frames(1);
    h.back();
    // Both layers listen for the key, but the pushed scene covers the splash, so only the title
    // answers.
    EXPECT_EQ(j, (std::vector<std::string>{"title.back"}));
}

TEST(Notifications, ObserversRunInsideThePostInOrderAndMayRemoveThemselves) {
    Harness h;
    auto& center = NotificationCenter::instance();
    Node* a = Node::create();
    Node* b = Node::create();
    std::vector<std::string> j;
    center.addObserver(a, "go", [&](Ref*) {
        j.push_back("a");
        center.removeObserver(a, "go");
    });
    center.addObserver(b, "go", [&](Ref* object) {
        j.push_back(object ? "b+object" : "b");
        center.addObserver(a, "go", [&](Ref*) { j.push_back("a again"); });
    });
    center.addObserver(b, "go", [&](Ref*) { j.push_back("twice"); });  // ignored: b observes "go" already
    IntegerObject* object = IntegerObject::create(2);
    center.postNotification("go", object);
    j.push_back("after");
    center.postNotification("go");
    // In the first post a removes itself without disturbing b, and the observer that b adds does
    // not run until the next post. There a comes after b, since it was registered again later.
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b+object", "after", "b", "a again"}));
    // The callbacks refer to locals of this test, so they must leave the shared center before it
    // returns.
    center.removeAllObservers(a);
    center.removeAllObservers(b);
    EXPECT_EQ(center.observerCount("go"), 0);
}
