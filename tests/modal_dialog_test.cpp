// The modal scheme: what a touch reaches while a dialog is up, the dialog's place on
// top of its siblings, and the message dialog's OK.
#include <gtest/gtest.h>

#include <cstdio>

#include "GameConfig.h"
#include "MessageDialog.h"
#include "Util/ModalDialog.h"
#include "Util/windowutil.h"
#include "engine/render_target.h"
#include "engine/engine.h"
#include "harness.h"

namespace {

// Stands in for a level screen: a board that takes touches at priority 0 and one
// ordinary button at (100, 100).
class Screen : public engine::Layer {
public:
    // The same picture serves both button states. The item sits at its menu's origin, so moving
    // the menu to (100, 100) puts the button there.
    bool init() override {
        engine::Layer::init();
        setTouchEnabled(true);
        button_ = engine::MenuItemSprite::create(engine::Sprite::create("shoppage/sure.png"),
                                                 engine::Sprite::create("shoppage/sure.png"),
                                                 [this](engine::Ref*) { ++button_presses; });
        engine::Menu* menu = engine::Menu::create({button_});
        menu->setPosition(100, 100);
        addChild(menu);
        return true;
    }
    // The comma expression counts the touch first and then returns true, so a touch that gets this
    // far is claimed by the board.
    bool touchBegan(engine::Touch*) override { return ++board_touches, true; }

    int board_touches = 0;
    int button_presses = 0;
    engine::MenuItemSprite* button_ = nullptr;
};

// A dialog that forgot to list its menu.
class UnlistedMenuDialog : public ModalDialog {
public:
    // The menu becomes a child, but GetMenus() hands back the empty menus_, so the base class has
    // no way to learn of it through the list.
    bool init() override {
        ModalDialog::init(engine::Color4B(0, 0, 0, 100));
        addChild(engine::Menu::create({MakeButton("shoppage/sure.png", [this](engine::Ref*) { ++presses; })}));
        return true;
    }
    const std::vector<engine::Menu*>& GetMenus() const override { return menus_; }
    std::vector<engine::Menu*> menus_;
    int presses = 0;
};

// Sets up a running scene with a Screen in it and counts the restart notifications, which the
// tests use as the sign that a dialog's OK was carried out.
class ModalDialogTest : public ::testing::Test {
protected:
    testing_support::Harness h_;
    engine::Scene* scene_ = nullptr;
    Screen* screen_ = nullptr;
    int restarts_ = 0;
    engine::Ref observer_;

    void SetUp() override {
        util::WindowUtil::DoInit();
        scene_ = engine::Scene::create();
        screen_ = engine::createAutoreleased<Screen>();
        scene_->addChild(screen_);
        h_.start(scene_);
        // The address of observer_ is the key of this registration. The callback captures the
        // fixture, so TearDown has to remove it before the fixture is destroyed.
        engine::NotificationCenter::instance().addObserver(&observer_, GameConfig::kRestartAllTime,
                                                           [this](engine::Ref*) { ++restarts_; });
    }
    void TearDown() override { engine::NotificationCenter::instance().removeAllObservers(&observer_); }

    MessageDialog* show(int z = 0) {
        MessageDialog* dialog = MessageDialog::create("no energy", 2);
        screen_->addChild(dialog, z);
        return dialog;
    }
    // Relies on the dialog listing at least one menu whose first child is the OK item; front() on
    // an empty list is undefined.
    engine::Vec2 okButton(MessageDialog* dialog) {
        return testing_support::Harness::centreOf(dialog->GetMenus().front()->getChildren().front());
    }
};

// A dialog blocks what lies beneath it while it is visible, and its own OK works from the next
// tick on. In the first tick the menu still has priority -128, behind the dialog's -129, so the
// dialog takes the touch. One frame later the menu is at -130 and comes first.
TEST_F(ModalDialogTest, WhatATouchReaches) {
    enum Where { kBoard, kScreenButton, kOkInFirstTick, kOkLater, kBoardWhileHidden };
    struct Case {
        const char* name;
        Where where;
        int board, button, restarts;
        bool dialog_stays;
    } cases[] = {
        {"board", kBoard, 0, 0, 0, true},
        {"the screen's own button", kScreenButton, 0, 0, 0, true},
        {"OK in the tick the dialog appeared", kOkInFirstTick, 0, 0, 0, true},
        {"OK a tick later", kOkLater, 0, 0, 1, false},
        {"board beneath an invisible dialog", kBoardWhileHidden, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one screen, so its counters have to start from zero each time.
        screen_->board_touches = screen_->button_presses = restarts_ = 0;
        MessageDialog* dialog = show();
        // OK removes the dialog from its parent. The extra reference keeps the object alive for
        // the getParent() checks below and is given back at the end of the case.
        dialog->retain();
        engine::Vec2 ok = okButton(dialog);
        // The frames(1) calls let the dialog's menu reach its final priority before the tap; the
        // first-tick case leaves it out on purpose.
        switch (c.where) {
            case kBoard: h_.frames(1); h_.tap(320, 700); break;
            case kScreenButton: h_.frames(1); h_.tap(100, 100); break;
            case kOkInFirstTick: h_.tap(ok.x, ok.y); break;
            case kOkLater: h_.frames(1); h_.tap(ok.x, ok.y); break;
            case kBoardWhileHidden: h_.frames(1); dialog->setVisible(false); h_.tap(320, 700); break;
        }
        EXPECT_EQ(screen_->board_touches, c.board);
        EXPECT_EQ(screen_->button_presses, c.button);
        EXPECT_EQ(restarts_, c.restarts);
        EXPECT_EQ(dialog->getParent() == screen_, c.dialog_stays);
        // Where the dialog stays, it has to be taken down by hand, or it would still block touches
        // in the next case.
        if (dialog->getParent()) dialog->removeFromParent();
        dialog->release();
    }
    // With the dialog gone the screen is touchable again.
    screen_->board_touches = screen_->button_presses = 0;
    h_.tap(100, 100);
    h_.tap(320, 700);
    EXPECT_EQ(screen_->button_presses, 1);
    EXPECT_EQ(screen_->board_touches, 1);
}

// The requested z of 0, 3 or -5 must make no difference: each lies below the sibling added at 10,
// yet the dialog has to end up last among the children. 2147483647 is the largest 32-bit signed
// integer, so no sibling can be placed above it.
TEST_F(ModalDialogTest, PrioritiesAndTopmostPlaceWhateverTheZOrderItCameWith) {
    auto& touches = engine::Director::instance().touchDispatcher();
    for (int z : {0, 3, -5}) {
        SCOPED_TRACE(z);
        screen_->addChild(engine::Sprite::create("shoppage/tipbg.png"), 10);
        MessageDialog* dialog = show(z);
        engine::Menu* menu = dialog->GetMenus().front();
        EXPECT_EQ(dialog->getZOrder(), 2147483647);
        EXPECT_EQ(screen_->getChildren().back(), dialog);
        EXPECT_EQ(touches.priorityOf(dialog), -129);
        EXPECT_EQ(touches.priorityOf(menu), -128);
        h_.frames(1);
        // The menu starts one step behind the dialog and moves one step ahead of it within the
        // first frame: -128, then -130, around -129.
        EXPECT_EQ(touches.priorityOf(menu), -130);
        dialog->removeFromParent();
        EXPECT_FALSE(touches.isRegistered(dialog));
    }
}

// Sixty wide letters force the label to shrink until it fits the panel's width, while a short text
// keeps scale 1.
TEST_F(ModalDialogTest, ALongMessageStaysInsideItsPanel) {
    std::string text(60, 'W');
    MessageDialog* dialog = MessageDialog::create(text.c_str(), 2);
    screen_->addChild(dialog);
    engine::Label* label = h_.findText(text, dialog);
    engine::Sprite* panel = h_.findImage("shoppage/tipbg.png", dialog);
    ASSERT_TRUE(label && panel);
    EXPECT_LT(label->getScaleX(), 1.f);
    EXPECT_LE(label->boundingBox().size.width, panel->boundingBox().size.width);
    EXPECT_EQ(h_.findText("short", MessageDialog::create("short", 2))->getScaleX(), 1.f);
}

TEST_F(ModalDialogTest, EnteringRefreshesTheShareScreenshot) {
    std::string shot = engine::FileUtils::instance().writablePath() + "share.jpg";
    // An older screenshot is deleted first, so finding the file afterwards proves that showing the
    // dialog wrote it.
    std::remove(shot.c_str());
    show();
    engine::RenderTarget::waitForSavedFiles();  // written off the game thread
    FILE* file = std::fopen(shot.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, file), 4u);
    std::fclose(file);
    // A PNG file has the letters P, N, G from its second byte on. The content is therefore PNG
    // although the name ends in .jpg.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
}

// Two frames pass, yet the log line must appear exactly once. The unlisted menu is never moved
// ahead of its dialog, so the dialog takes the tap, and the board beneath gets nothing either.
TEST_F(ModalDialogTest, AnUnlistedMenuIsReportedAndNeverReached) {
    auto* dialog = engine::createAutoreleased<UnlistedMenuDialog>();
    screen_->addChild(dialog);
    h_.frames(2);
    EXPECT_EQ(h_.countLog("assert failed: __ (Classes/Util/modaldialog, ChangeMenuPriority, line 47)"), 1);
    // The menu is the dialog's first child and the button is the menu's first child, so both
    // front() calls depend on the order in which they were added.
    engine::Vec2 button = testing_support::Harness::centreOf(dialog->getChildren().front()->getChildren().front());
    h_.tap(button.x, button.y);
    EXPECT_EQ(dialog->presses, 0);
    EXPECT_EQ(screen_->board_touches, 0);
}

}  // namespace
