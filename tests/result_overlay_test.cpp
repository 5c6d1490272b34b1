// The won and lost overlays: their entrance, numbers, stars and where their buttons lead.
#include <gtest/gtest.h>

#include "Chapter.h"
#include "ChapterManager.h"
#include "GamePage.h"
#include "LoseLayer.h"
#include "MainMap.h"
#include "Platform/java_bridge.h"
#include "ResultOverlay.h"
#include "WinLayer.h"
#include "overlay_test_support.h"

namespace {

using result_overlay::kBackTag;
using result_overlay::kNextLevelTag;
using result_overlay::kRetryTag;
using result_overlay::kShareTag;

// Levels here count from zero, as do the picked levels in Chapter: level 0 is shown to the player
// as 1. A time_left of -1 is a legal input, left by a clock that started at 0.
GameConfig::GameInfo result(int level, int score, int time_left, int time_limit, int chapter = 0) {
    GameConfig::GameInfo info;
    info.level = level;
    info.score = score;
    info.time_left = time_left;
    info.time_limit = time_limit;
    info.chapter_id = chapter;
    return info;
}

class ResultOverlayTest : public overlay_testing::OverlayTest {
protected:
    // The base fixture goes first, then the chapters are set up afresh, since the tests change
    // picked levels. The bridge's recorded calls are taken and dropped so that a test counts just
    // its own.
    void SetUp() override {
        OverlayTest::SetUp();
        ChapterManager::SharedInstance()->InitChapteres();
        javabridge::takeRecordedCalls();
    }
    // The board holds the overlay as its child, so the returned pointer is meant for use while the
    // overlay stays attached there.
    template <class Overlay>
    Overlay* show(const GameConfig::GameInfo& info) {
        Overlay* overlay = Overlay::create(info);
        board_->addChild(overlay);
        return overlay;
    }
    // Finds stars by image name whether or not they are visible, so a star that is placed but
    // still hidden counts too.
    std::vector<engine::Sprite*> stars(engine::Node* overlay) {
        std::vector<engine::Sprite*> out;
        for (engine::Sprite* s : h_.findAllOf<engine::Sprite>(overlay))
            if (s->imageName() == "scorepage/lizistar.png") out.push_back(s);
        return out;
    }
    // The image numbers in the order level, score, time.
    std::vector<std::pair<std::string, engine::Vec2>> numbers(engine::Node* overlay) {
        std::vector<std::pair<std::string, engine::Vec2>> out;
        for (engine::AtlasLabel* n : h_.findAllOf<engine::AtlasLabel>(overlay)) {
            EXPECT_EQ(n->charMapFile(), "num.png");
            EXPECT_EQ(n->getScaleX(), 3.f);
            EXPECT_EQ(n->texture()->sampling(), engine::Texture::Sampling::Nearest) << "pixel digits stay sharp";
            out.push_back({n->getString(), n->getPosition()});
        }
        return out;
    }
    Chapter* chapter(int id) { return ChapterManager::SharedInstance()->GetChapter(id); }
    template <class Screen>
    bool showing() const {
        // Looks at the first child of the running scene, which must therefore have one. While an
        // overlay is up, that child is still the board.
        return dynamic_cast<Screen*>(h_.running()->getChildren().front()) != nullptr;
    }
};

TEST_F(ResultOverlayTest, StarsFollowTheShareOfTimeLeft) {
    struct Case {
        // With a limit of 60 the steps lie at a fifth (12) and three fifths (36), and both belong
        // to the higher star count. A limit of 0 gives three stars at 0 left but one at -1.
        int left, limit, stars;
    } cases[] = {{0, 60, 1}, {11, 60, 1}, {12, 60, 2}, {35, 60, 2}, {36, 60, 3}, {60, 60, 3}, {0, 0, 3}, {-1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " of " << c.limit);
        EXPECT_EQ(WinLayer::StarCount(c.left, c.limit), c.stars);
    }
    // What the overlay shows once it has slid down.
    for (const Case& c : {cases[1], cases[2], cases[4]}) {
        WinLayer* win = show<WinLayer>(result(3, 200, c.left, c.limit));
        // 2.5 s covers the 2.2 s wait and the 0.3 s slide; the other 1.5 s lets the stars come in.
        h_.seconds(2.5 + 1.5);
        EXPECT_EQ(stars(win).size(), size_t(c.stars));
        win->removeFromParent();
    }
}

TEST_F(ResultOverlayTest, WinWaitsSlidesDownThenLandsItsStarsOneByOne) {
    std::string shot = engine::FileUtils::instance().writablePath() + "share.jpg";
    WinLayer* win = show<WinLayer>(result(0, 260, 50, 60));
    h_.frames(1);
    h_.tap(320, 700);
    EXPECT_EQ(board_->touches, 0);  // blocking while still above the screen
    // A picture left by an earlier run would satisfy the check for the file further down. A
    // missing file is fine, so the result is ignored.
    std::remove(shot.c_str());
    // Three frames are allowed for the frame and the tap above, and one is held back, so the
    // checks below fall just before the wait ends.
    h_.frames(132 - 3 - 1);  // 2.2 s is 132 frames
    EXPECT_EQ(win->getPosition(), engine::Vec2(0, 960));
    EXPECT_TRUE(stars(win).empty());
    h_.frames(1 + 18 + 1);  // then 0.3 s of slide
    EXPECT_EQ(win->getPosition(), engine::Vec2(0, 0));
    auto placed = stars(win);
    // Fatal on failure, because the lines below index into the list.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_TRUE(engine::FileUtils::instance().isFileExist(shot));  // captured with the stars starting
    std::vector<bool> shown;
    for (engine::Sprite* s : placed) shown.push_back(s->isVisible());
    // All three stars exist from the start and are merely revealed in turn. The extra parentheses
    // keep the macro from splitting the braces at their commas.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(placed[0]->getPosition(), engine::Vec2(243, 570));
    EXPECT_EQ(placed[2]->getPosition(), engine::Vec2(378, 570));
    h_.seconds(1.6);
    for (engine::Sprite* s : placed) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.f);
    }
}

TEST_F(ResultOverlayTest, NumbersShowLevelFromOneScoreAndTenfoldTimeLeft) {
    using Numbers = std::vector<std::pair<std::string, engine::Vec2>>;
    // The 12 seconds left appear as 120, and level 0 as 1. The lost panel below has its rows at
    // other heights, so each overlay is compared with its own positions.
    EXPECT_EQ(numbers(show<WinLayer>(result(0, 260, 12, 60))),
              (Numbers{{"1", {310, 470}}, {"260", {310, 410}}, {"120", {310, 365}}}));
    EXPECT_EQ(numbers(show<LoseLayer>(result(7, 90, 0, 60))),
              (Numbers{{"8", {310, 500}}, {"90", {310, 455}}, {"0", {310, 410}}}));
    // A clock of 0 s ends at -1: no negative time on screen.
    EXPECT_EQ(numbers(show<LoseLayer>(result(0, 0, -1, 0)))[2].first, "0");
}

TEST_F(ResultOverlayTest, ButtonsByTagAndWhereTheyLead) {
    enum Leads { kWorldMap, kLevel, kStays };
    struct Case {
        const char* name;
        bool won;
        int level, tag;
        Leads leads;
        // Level 4 was played but 9 is picked, so the value afterwards tells which one a button
        // used: 4 for again after a win, 5 for next, 9 where the pick is left alone.
        int picked;  // the chapter's picked level afterwards
    } cases[] = {
        {"won: back", true, 4, kBackTag, kWorldMap, 9},
        {"won: again, whatever was picked since", true, 4, kRetryTag, kLevel, 4},
        {"won: next level", true, 4, kNextLevelTag, kLevel, 5},
        {"won: share", true, 4, kShareTag, kStays, 9},
        {"lost: back", false, 4, kBackTag, kWorldMap, 9},
        {"lost: again keeps the picked level", false, 4, kRetryTag, kLevel, 9},
        {"lost: share", false, 4, kShareTag, kStays, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases end on another screen, so each begins from a fresh start.
        restart();
        chapter(1)->set_level(9);
        GameConfig::GameInfo info = result(c.level, 100, 30, 60, 1);
        // Casting one branch to the base class gives the conditional a common type that the other
        // pointer can convert to.
        ModalDialog* overlay = c.won ? static_cast<ModalDialog*>(show<WinLayer>(info)) : show<LoseLayer>(info);
        // Just past the 2.5 s of wait and slide, so the buttons are in place when pressed.
        h_.seconds(2.6);
        ASSERT_EQ(overlay->GetMenus().size(), 1u);
        press(item(overlay, c.tag));
        // Sharing leaves the overlay up, so its button has to work a second time; the count below
        // expects both calls.
        if (c.tag == kShareTag) press(item(overlay, c.tag));
        // The change of screen is looked for one frame after the press.
        h_.frames(1);
        EXPECT_EQ(showing<MainMap>(), c.leads == kWorldMap);
        EXPECT_EQ(showing<GamePage>(), c.leads == kLevel);
        EXPECT_EQ(chapter(1)->Current_level(), c.picked);
        auto calls = javabridge::takeRecordedCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "openShareBoard()"), c.leads == kStays ? 2 : 0);
        // The overlay is looked at again only if the board stayed, as its pointer may be stale
        // once the screen has changed.
        if (c.leads == kStays) {
            EXPECT_EQ(overlay->getParent(), board_);
        }
    }
}

TEST_F(ResultOverlayTest, NoNextLevelOnTheLostOverlayNorAfterAChaptersLastLevel) {
    LoseLayer* lost = show<LoseLayer>(result(3, 1, 1, 60));
    // The lost overlay has no such item at all, whereas the last level's win below has one that is
    // hidden.
    EXPECT_EQ(item(lost, kNextLevelTag), nullptr);
    lost->removeFromParent();
    chapter(0)->set_level(19);
    WinLayer* last = show<WinLayer>(result(19, 300, 40, 60));
    h_.seconds(2.6);
    engine::MenuItem* next = item(last, kNextLevelTag);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isVisible());
    // Back and again stand centred under the panel instead of beside a gap.
    EXPECT_EQ(item(last, kBackTag)->getPosition(), engine::Vec2(245, 250));
    EXPECT_EQ(item(last, kRetryTag)->getPosition(), engine::Vec2(395, 250));
    // A hidden button must do nothing even when pressed directly: the board stays and the picked
    // level remains 19 instead of moving on to 20.
    press(next);
    EXPECT_EQ(h_.running()->getChildren().front(), board_);
    EXPECT_EQ(chapter(0)->Current_level(), 19);
}

}  // namespace
