// The level intro: what it shows of the picked level, and how its OK starts the level.
#include <gtest/gtest.h>

#include "Chapter.h"
#include "LevelConfig.h"
#include "NeedScore.h"
#include "overlay_test_support.h"

namespace {

using overlay_testing::OverlayTest;

// 170 and 60 differ from each other, so a test can find each label by its text.
LevelConfig::LevelInfo levelWith(std::vector<LevelConfig::NeedNum> goals) {
    LevelConfig::LevelInfo level;
    level.target_score = 170;
    level.time_limit = 60;
    level.need_nums = std::move(goals);
    return level;
}

class LevelIntroTest : public OverlayTest {
protected:
    // A member, not a local of show(), because the intro is created with its address and is used
    // after show() returns.
    Chapter chapter_;
    void TearDown() override {
        LevelConfig::theme_levels.clear();
        OverlayTest::TearDown();
    }
    // The intro for level index 1 of chapter 0.
    NeedScore* show(const LevelConfig::LevelInfo& level) {
        // The first level is a blank filler that puts the one under test at index 1, so reading
        // the wrong index would show the wrong numbers.
        LevelConfig::theme_levels = {{1, {LevelConfig::LevelInfo(), level}}};
        // The table and the index are set before the intro is created, as create() is given only
        // the chapter.
        chapter_.set_level(1);
        NeedScore* intro = NeedScore::create(&chapter_);
        board_->addChild(intro, 3);
        return intro;
    }
    // Goal icons are told from other sprites by their image folder; rfind at position 0 is a
    // starts-with test. The order found is kept, and tests compare it.
    std::vector<engine::Vec2> iconPlaces(NeedScore* intro) {
        std::vector<engine::Vec2> out;
        for (engine::Sprite* s : h_.findAllOf<engine::Sprite>(intro))
            if (s->imageName().rfind("gamerole/", 0) == 0) out.push_back(s->getPosition());
        return out;
    }
};

TEST_F(LevelIntroTest, ShowsTargetsAndGoalsTwoARow) {
    NeedScore* intro = show(levelWith({{"deer", 4}, {"cat", 7}, {"pander", 2}, {"monkey", 9}, {"chicken", 1}}));
    engine::Label* target = h_.findText("170", intro);
    engine::Label* time = h_.findText("60", intro);
    ASSERT_TRUE(target && time);
    // Positions are relative to the intro, so they already hold while it is still above the
    // screen.
    EXPECT_EQ(target->getPosition(), engine::Vec2(330, 597));
    EXPECT_EQ(time->getPosition(), engine::Vec2(330, 537));
    EXPECT_EQ(target->getColor().r, 255);
    EXPECT_EQ(target->getColor().g + target->getColor().b, 0);
    // Goal i sits in column i % 2 and row i / 2, with columns at 180 and 380 and rows 90 apart.
    // The fifth goal, i = 4, is at 180, 470 - 2 * 90 = 290.
    std::vector<engine::Vec2> rows = {{180, 470}, {380, 470}, {180, 380}, {380, 380}, {180, 290}};
    EXPECT_EQ(iconPlaces(intro), rows);
    ASSERT_TRUE(h_.findText("x9", intro));
    EXPECT_EQ(h_.findText("x9", intro)->getPosition(), engine::Vec2(450, 380));
    EXPECT_EQ(h_.findImage("gamerole/animal_02.png", intro)->getPosition(), engine::Vec2(180, 470));
    // The level's number (index 1 is level 2) on the ribbon, in the floating points' digits.
    std::vector<engine::AtlasLabel*> numbers = h_.findAllOf<engine::AtlasLabel>(intro);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->getString(), "2");
    EXPECT_EQ(numbers[0]->charMapFile(), "gamepage/num.png");
    EXPECT_EQ(numbers[0]->getPosition(), engine::Vec2(320, 772));

    // It slides in from one screen height above in 0.3 s.
    EXPECT_EQ(intro->getPosition(), engine::Vec2(0, 960));
    h_.seconds(0.3);
    EXPECT_EQ(intro->getPosition(), engine::Vec2(0, 0));
}

TEST_F(LevelIntroTest, NoGoalsShowOnlyTheNumbersAndAnUnknownKindOnlyItsCount) {
    NeedScore* plain = show(levelWith({}));
    EXPECT_TRUE(iconPlaces(plain).empty());
    // These two are the target and the time; the level number is an AtlasLabel and isn't counted.
    EXPECT_EQ(h_.findAllOf<engine::Label>(plain).size(), 2u);
    plain->removeFromParent();

    NeedScore* odd = show(levelWith({{"dragon", 3}, {"cat", 5}}));
    // The unknown kind keeps its place, so the cat stays second at 380 and the dragon's count
    // stands at 180 + 70 = 250.
    EXPECT_EQ(iconPlaces(odd), (std::vector<engine::Vec2>{{380, 470}}));
    ASSERT_TRUE(h_.findText("x3", odd));
    EXPECT_EQ(h_.findText("x3", odd)->getPosition(), engine::Vec2(250, 470));
}

TEST_F(LevelIntroTest, OkStartsTheLevelOnceWhenTheIntroHasSlidAway) {
    NeedScore* intro = show(levelWith({{"deer", 4}}));
    // The intro leaves the board during this test, so an extra reference keeps it valid for the
    // checks that follow, until the release at the end.
    intro->retain();
    // Long enough for the 0.3 s slide to finish, so OK is pressed at its resting place.
    h_.seconds(0.5);
    board_->touches = 0;
    h_.tap(320, 700);
    EXPECT_EQ(board_->touches, 0);  // the board is blocked until the level starts

    engine::MenuItem* ok = h_.findOf<engine::MenuItem>(intro);
    press(ok);
    press(ok);  // again, where it is while it moves away
    h_.frames(18 - 3);  // the press was 3 frames ago; sliding takes 18, posting waits 21
    EXPECT_EQ(starts_, 0);
    EXPECT_EQ(intro->getPosition(), engine::Vec2(0, 960));
    EXPECT_EQ(intro->getParent(), board_);
    h_.frames(3);
    EXPECT_EQ(starts_, 1);
    EXPECT_EQ(intro->getParent(), nullptr);
    // Gives the repeated press time to cause a second start, if it could.
    h_.seconds(1);
    EXPECT_EQ(starts_, 1);
    EXPECT_EQ(restarts_, 0);
    h_.tap(320, 700);
    EXPECT_EQ(board_->touches, 1);
    intro->release();
}

}  // namespace
