// A level from start to end on the real screen: the clock and its label, the tips,
// the end judged once, the win recorded, the props, and bad level data.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "ChapterManager.h"
#include "GameConfig.h"
#include "LoseLayer.h"
#include "PauseLayer.h"
#include "WinLayer.h"
#include "Util/ModalDialog.h"
#include "Util/readerwriter.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/engine.h"
#include "game_page_probe.h"
#include "harness.h"

namespace {

using datamanager::GuideDataManage;
using datamanager::ProNumManager;

// Writes one level entry: a is the target score, b the time limit and goals a list of name,count
// pairs. Negative numbers pass through as they are, which the tests for bad data rely on.
std::string level(int target, int time, const std::string& goals = "", int interval = 0, int stones = 0) {
    char text[256];
    std::snprintf(text, sizeof text, "<level id=\"1\" a=\"%d\" b=\"%d\" c=\"0\" d=\"%d\" e=\"%d\"><goals>%s</goals></level>",
                  target, time, interval, stones, goals.c_str());
    return text;
}
// Repeats one entry. All copies carry id 1, so it is the place in the table that tells the levels
// apart.
std::string levels(int count, const std::string& one) {
    std::string all;
    for (int i = 0; i < count; ++i) all += one;
    return all;
}

// Runs whole levels on the shared chapter 0. Opening a level spends one energy and leaves the
// clock stopped; start() posts the event that sets clock and drops going. The first-time flags are
// stored settings, so tests switch off the tips they do not want.
class LevelRoundTest : public ::testing::Test {
protected:
    testing_support::Harness h_;
    Chapter* chapter_ = nullptr;
    GamePageProbe* page_ = nullptr;

    void SetUp() override {
        ChapterManager::SharedInstance()->InitChapteres();
        chapter_ = ChapterManager::SharedInstance()->GetChapter(0);
    }
    // Level `index` of a table whose levels are all `one`, on stage, its intro gone.
    void open(const std::string& one, int index = 1) {
        // Twenty equal levels, so a test can pick its index freely and gets the same target and
        // limit. The index must be set before the screen is opened.
        useLevelTable(h_.dataDir(), levels(20, one));
        chapter_->set_level(index);
        page_ = GamePageProbe::open(h_, chapter_);
    }
    void start() { util::post_notification(GameConfig::kGameStart); }
    // Moves the pieces out of the way: the board keeps only the count.
    void fill(int pieces) {
        // Nine to a row, with the kinds going round from 1 to 6. Piece 10, for example, has kind 5
        // and stands at (140, 150).
        for (int i = 0; i < pieces; ++i) page_->place(1 + i % 6, 80 + 60 * float(i % 9), 80 + 70 * float(i / 9));
    }
    // The clock's timer is the sign that the level is running; tips, the pause, the reset and the
    // end all take it off.
    bool running() const { return page_->isScheduled("flushTime"); }
    // Tip panels are plain colour layers on the page (the overlays are dialogs).
    int tipPanels() const {
        int n = 0;
        for (engine::Node* child : page_->getChildren())
            n += dynamic_cast<engine::ColorLayer*>(child) && !dynamic_cast<ModalDialog*>(child);
        return n;
    }
};

// The label shows the time as it was before the tick. With a limit of 3 the ticks show 3, 2 and 1,
// and the level ends with 1 on the label and 0 left.
TEST_F(LevelRoundTest, TheClockLabelShowsEachSecondBeforeItGoesAndTheLastTickEndsTheLevel) {
    struct Case {
        int limit;
        std::vector<std::string> labels;  // before the start, then after each tick
    };
    // A limit of 0 or below reads 0 and still takes one tick before the level ends.
    const Case cases[] = {{3, {"3", "3", "2", "1"}}, {0, {"0", "0"}}, {-5, {"0", "0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit);
        // With this flag set the low-time tip would show up and stop the clock in the middle of
        // the count.
        GuideDataManage::SetIsFirstTimeLeft10(false);
        open(level(1000, c.limit));
        std::vector<std::string> seen = {page_->time_label_->getString()};
        start();
        // Stops by itself when the last tick removes the timer, so seen gets one entry for each
        // tick.
        while (running()) {
            h_.seconds(1);
            seen.push_back(page_->time_label_->getString());
        }
        EXPECT_EQ(seen, c.labels);
        EXPECT_TRUE(page_->round().ended());
        EXPECT_TRUE(page_->round().timeOver());
        EXPECT_FALSE(page_->input_enabled_);
        EXPECT_FALSE(page_->isScheduled("initByTime"));
        EXPECT_EQ(h_.findImage("scorepage/losetips.png")->getParent(), page_);
        EXPECT_EQ(h_.findAllOf<LoseLayer>().size(), 1u);
    }
}

// Two things happen on one tick, the tip and the loss. The tip's later restart must not bring a
// finished level back to life.
TEST_F(LevelRoundTest, OneResultEvenWhenATipShowsOnTheLastTickAndRestartsLater) {
    // Three seconds: after the last tick 0 < 0.3 left, so the low-time tip and the loss share it.
    GuideDataManage::SetIsFirstTimeLeft10(true);
    ProNumManager::SetProNum(1, 12);  // bought: the tip adds its five
    open(level(1000, 3));
    // Read after the screen has opened, so the unit the level cost is already taken off.
    const int energy = datamanager::EnergyManager::GetEnergyNum();
    start();
    // The extra 0.05 seconds puts the check just after the third tick.
    h_.seconds(3.05);
    EXPECT_EQ(tipPanels(), 1);
    EXPECT_TRUE(page_->round().ended());
    EXPECT_EQ(ProNumManager::GetProNum(1), 17);
    h_.seconds(6);  // the tip has slid away and posted its restart
    EXPECT_EQ(tipPanels(), 0);
    EXPECT_FALSE(running());
    EXPECT_FALSE(page_->input_enabled_);
    util::post_notification(GameConfig::kRestartAllTime);  // a message dialog's OK
    util::post_notification(GameConfig::kGameStart);
    EXPECT_FALSE(running());
    EXPECT_EQ(page_->time_label_->getString(), "1");
    // Asks for a win on a level already lost. The checks below show that the first result stands.
    page_->showSuccedLayer();
    EXPECT_EQ(chapter_->GetStarNum(1), 0) << "no second result is recorded";
    EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), energy) << "nor rewarded";
    EXPECT_EQ(h_.findImage("scorepage/sussedtips.png"), nullptr) << "nor shown";
    EXPECT_TRUE(h_.findAllOf<WinLayer>().empty());
    EXPECT_EQ(h_.findAllOf<LoseLayer>().size(), 1u);
}

// The stars depend on the share of the time that is left. 11 of 60 is just under a fifth and gives
// one star, 12 is exactly a fifth and gives two, and 36 of 60 gives three.
TEST_F(LevelRoundTest, AWinRecordsTheStarsOpensTheNextLevelAndGivesTheEnergyBack) {
    struct Case {
        int left_after_tick, stars;
    };
    const Case cases[] = {{11, 1}, {12, 2}, {36, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left_after_tick << " of 60 left");
        // Ratings only grow, so the cases go from one star to three.
        util::ReaderWriter::SaveIntegerToXML(datamanager::kTotalEnergyNumKey, 7);
        GuideDataManage::SetIsFirstTimeLeft10(false);
        open(level(30, 60, "deer,3"), 0);
        EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), 6);
        start();
        // One more than the case asks for, because the tick that judges the level takes a second
        // off first.
        page_->round_.setTimeLeft(c.left_after_tick + 1);
        std::vector<b2Body*> deer;
        // Three deer score 30 and fill the goal of three, so this one chain meets both the target
        // and the goal.
        for (int i = 0; i < 3; ++i) deer.push_back(page_->place(2, 100 + 70 * float(i), 300));
        h_.down(100, 300);
        for (b2Body* body : deer) h_.move(body->GetPosition().x * 32, body->GetPosition().y * 32);
        h_.up(0, 0);
        EXPECT_FALSE(page_->round().ended()) << "judged on the next tick only";
        h_.seconds(1);
        ASSERT_TRUE(page_->round().ended());
        EXPECT_FALSE(running());
        EXPECT_EQ(chapter_->GetStarNum(0), c.stars);
        EXPECT_EQ(chapter_->current_barrier(), 1);
        // Opening took the count from 7 to 6 and the win gives that unit back.
        EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), 7);
        EXPECT_NE(h_.findImage("scorepage/sussedtips.png"), nullptr);
        EXPECT_EQ(h_.findAllOf<WinLayer>().size(), 1u);
        // The result is also in storage by now, with the stars at the end of the string.
        EXPECT_EQ(util::ReaderWriter::LoadStringFromXML("kChapter_0", ""), "1_1_" + std::to_string(c.stars));
    }
}

// A target of 0 is met from the start, so the first tick wins, although that same tick takes the
// time to -1.
TEST_F(LevelRoundTest, ALevelWonWithATimeLimitOf0RatesOneStarAndShowsNoNegativeTime) {
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(0, 0), 0);
    start();
    h_.seconds(1.05);
    ASSERT_TRUE(page_->round().ended());
    ASSERT_EQ(h_.findAllOf<WinLayer>().size(), 1u);
    EXPECT_EQ(page_->round().timeLeft(), -1);
    EXPECT_EQ(chapter_->GetStarNum(0), 1) << "-1 of 0 left: under a fifth";
    // Time for the overlay to come in and for its stars and numbers to appear.
    h_.seconds(2.5 + 1.5);
    WinLayer* win = h_.findAllOf<WinLayer>().front();
    // Searching below the win overlay leaves out the stars and numbers of the level screen behind
    // it.
    EXPECT_EQ(h_.findAll([](engine::Node* n) {
                    auto* sprite = dynamic_cast<engine::Sprite*>(n);
                    return sprite && sprite->imageName() == "scorepage/lizistar.png";
                }, win).size(), 1u) << "the overlay shows the stars recorded";
    std::vector<std::string> numbers;
    for (engine::AtlasLabel* label : h_.findAllOf<engine::AtlasLabel>(win)) numbers.push_back(label->getString());
    // The level number counts from 1 while the index counts from 0, and the time of -1 is shown as
    // 0.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "0", "0"})) << "level, score, time";
}

TEST_F(LevelRoundTest, AComboWordStillShowingMakesWayForTheResult) {
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(0, 60), 0);
    start();
    // Stands in for the chain: the banner is simply made visible, as a combo would leave it.
    page_->combo_banner_->setVisible(true);  // a run of five released just before the tick
    h_.seconds(1.05);
    ASSERT_TRUE(page_->round().ended());
    EXPECT_FALSE(page_->combo_banner_->isVisible());
    EXPECT_NE(h_.findImage("scorepage/sussedtips.png"), nullptr);
}

// A full box is judged before the goals: with 45 pieces the level is lost although the target of 0
// is met, and with 44 it is won.
TEST_F(LevelRoundTest, AFullBoxLosesEvenWithTheGoalsMet) {
    struct Case {
        int pieces;
        bool won;
    };
    for (const Case& c : {Case{45, false}, Case{44, true}}) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces");
        GuideDataManage::SetIsFirstNum25(false);
        open(level(0, 60), 0);
        // Starting the level adds a batch of six, so 45 pieces means placing 39.
        fill(c.pieces - 6);
        start();
        h_.seconds(1.05);
        ASSERT_TRUE(page_->round().ended());
        EXPECT_EQ(h_.findImage("scorepage/sussedtips.png") != nullptr, c.won);
        EXPECT_EQ(h_.findImage("scorepage/losetips.png") != nullptr, !c.won);
    }
}

// Each tip adds five of its prop, stops the clock and the input, and starts both again when it
// leaves. It depends on the number of pieces, the level and the number of starts.
TEST_F(LevelRoundTest, TipsOfferTheirPropOnceAndHandTheLevelBackAfterFiveAndAHalfSeconds) {
    struct Case {
        const char* what;
        int level_index, pieces, times_played;
        int prop;  // -1: no tip
        int held, after;  // the tip's prop before and after: five more, stopping at the top
    };
    // 26 pieces bring the crowded tip, but not on level index 0. 11 pieces bring the other tip on
    // the second start and not on the third. In the fourth case INT_MAX - 3 plus five would
    // overflow, so the count stops at INT_MAX - 1.
    const Case cases[] = {
        {"crowded box", 1, 26, 1, 2, 12, 17},
        {"crowded box on a first level", 0, 26, 1, -1, 0, 0},
        {"busy box on the second start", 1, 11, 2, 0, 5, 10},
        {"busy box holding nearly the most", 1, 11, 2, 0, INT_MAX - 3, INT_MAX - 1},
        {"busy box on the third start", 1, 11, 3, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideDataManage::SetIsFirstNum25(true);
        GuideDataManage::SetIsFirstTimeLeft10(false);
        GuideDataManage::SetTimePlayGame(c.times_played);
        // The other props are set to 0, so counts from an earlier case cannot be mistaken for the
        // tip's.
        for (int i = 0; i < 3; ++i) ProNumManager::SetProNum(i, c.prop == i ? c.held : 0);
        open(level(1000, 600), c.level_index);
        fill(c.pieces - 6);
        start();
        h_.seconds(1.05);
        if (c.prop < 0) {
            EXPECT_EQ(tipPanels(), 0);
            EXPECT_TRUE(running());
            continue;
        }
        EXPECT_EQ(tipPanels(), 1);
        EXPECT_EQ(ProNumManager::GetProNum(c.prop), c.after);
        EXPECT_EQ(page_->prop_labels_[c.prop]->getString(), std::to_string(c.after));
        EXPECT_FALSE(running());
        EXPECT_FALSE(page_->input_enabled_);
        // The tip came up on the tick at 1 second, so at 6.45 seconds it is just about to go, and
        // 0.2 seconds later it has gone.
        h_.seconds(5.4);
        EXPECT_EQ(tipPanels(), 1);
        h_.seconds(0.2);
        EXPECT_EQ(tipPanels(), 0);
        EXPECT_TRUE(running());
        EXPECT_TRUE(page_->input_enabled_);
        // The crowded tip must switch off its own flag, or it would come back in the next level.
        EXPECT_FALSE(GuideDataManage::GetIsFirstNum25() && c.prop == 2);
        if (c.prop == 0) {
            // The count moves on from 2 to 3, which is the case above that shows no tip.
            EXPECT_EQ(GuideDataManage::GetTimePlayGame(), 3);
        }
    }
}

// The button tags and the prop numbers are not the same: tag 1 is the bomb and spends prop 0,
// while tag 0 adds time and spends prop 1. Tag 2, the reset, does match prop 2.
TEST_F(LevelRoundTest, PropsSpendOneUnitOrShakeAndLog) {
    ProNumManager::SetProNum(0, 0);
    ProNumManager::SetProNum(1, 1);
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(1000, 60, "deer,5"));  // not started: no batch falls into the bomb's square
    auto item = [&](int tag) { return static_cast<engine::MenuItem*>(page_->prop_menu_->getChildByTag(tag)); };

    // No bombs: the button shakes back to where it was, nothing else changes.
    b2Body* deer = page_->place(2, 300, 300);
    const engine::Vec2 home = item(1)->getPosition();
    page_->ProButtonClick(item(1));
    EXPECT_EQ(h_.countLog("pro not entouth"), 1);
    EXPECT_TRUE(page_->alive(deer));
    // Three frames are enough to catch the button away from its place, and 0.4 seconds later the
    // shake is over.
    h_.frames(3);
    EXPECT_GT(item(1)->getPosition().x, home.x) << "shaking";
    h_.seconds(0.4);
    EXPECT_NEAR(item(1)->getPosition().x, home.x, 1e-3) << "back where it was";

    // Three seconds left and one add-time: 13 on the label, 12 left.
    page_->round_.setTimeLeft(3);
    page_->ProButtonClick(item(0));
    EXPECT_EQ(page_->time_label_->getString(), "13");
    EXPECT_EQ(page_->round().timeLeft(), 12);
    EXPECT_EQ(ProNumManager::GetProNum(1), 0);
    EXPECT_EQ(page_->prop_labels_[1]->getString(), "0");

    // A bomb clears the goal kind's pieces in its square and counts them, but scores nothing;
    // a stone there is turned back instead.
    ProNumManager::SetProNum(0, 1);
    b2Body* stone = page_->place(3, 400, 400, true);
    // A deer too, but outside the square. It must survive, and it must not be counted towards the
    // goal.
    b2Body* outside = page_->place(2, 620, 300);
    page_->ProButtonClick(item(1));
    EXPECT_FALSE(page_->alive(deer));
    EXPECT_TRUE(page_->alive(outside));
    ASSERT_TRUE(page_->alive(stone));
    EXPECT_FALSE(GamePage::infoOf(stone)->is_stone);
    // One deer of the five needed was cleared by the bomb.
    EXPECT_EQ(page_->goal_labels_[0]->getString(), "4");
    EXPECT_EQ(page_->round().score(), 0);
    // Long enough for the explosions to end, which is when the score label is brought up to date.
    h_.seconds(0.3);
    EXPECT_EQ(page_->score_label_->getString(), "0/1000");

    // An empty box takes a bomb without harm.
    ProNumManager::SetProNum(0, 1);
    page_->ProButtonClick(item(1));
    EXPECT_EQ(ProNumManager::GetProNum(0), 0);
}

// The size is worked out again whenever the number changes. 100 is drawn smaller, and after one
// use 99 gets the full size back, while 105 becomes 104 and stays small.
TEST_F(LevelRoundTest, APropCountTooWideForItsBadgeIsDrawnSmallerInItsPlace) {
    // The add-time badge holds 34 points at full size: two digits.
    struct Case {
        int count;
        bool full_size;  // before and after one is used
        bool full_size_after;
    };
    const Case cases[] = {{5, true, true}, {12, true, true}, {100, false, true}, {105, false, false},
                          {99999, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GuideDataManage::SetIsFirstTimeLeft10(false);
        ProNumManager::SetProNum(1, c.count);
        open(level(1000, 60, "deer,5"));
        const float bs = util::WindowUtil::button_scale;
        const engine::Vec2 centre(355 * util::WindowUtil::scale_x, 900 * util::WindowUtil::scale_y);
        engine::Label* label = page_->prop_labels_[1];
        // The drawn width is the label's own width times its scale. It must not pass 34 scaled
        // points, and the label must stay centred on the badge at either size.
        auto expectOnBadge = [&](const std::string& text, bool full_size) {
            EXPECT_EQ(label->getString(), text);
            EXPECT_LE(label->getContentSize().width * label->getScale(), 34 * bs + 1e-3f);
            if (full_size) EXPECT_FLOAT_EQ(label->getScale(), bs);
            else EXPECT_LT(label->getScale(), bs);
            EXPECT_EQ(label->getPosition(), centre);
        };
        expectOnBadge(std::to_string(c.count), c.full_size);
        // Tag 0 is the add-time button, which uses up one unit of prop 1.
        page_->ProButtonClick(page_->prop_menu_->getChildByTag(0));
        expectOnBadge(std::to_string(c.count - 1), c.full_size_after);
    }
}

// The tip appears when less than a tenth of the limit is left. The clock must then go on from the
// same second, with no time lost under the tip.
TEST_F(LevelRoundTest, TheLowTimeTipHoldsTheClockAndTheChainsForItsFiveAndAHalfSeconds) {
    GuideDataManage::SetIsFirstTimeLeft10(true);
    ProNumManager::SetProNum(1, 0);
    open(level(1000, 60, "deer,3"));
    start();
    page_->round_.setTimeLeft(6);  // the next tick leaves 5, under a tenth of 60
    h_.seconds(1.05);
    ASSERT_EQ(tipPanels(), 1);
    EXPECT_EQ(ProNumManager::GetProNum(1), 5);
    // Now 6.05 seconds after the start, with the tip due to leave at about 6.5.
    h_.seconds(5);
    EXPECT_EQ(page_->round().timeLeft(), 5) << "the clock stands still under the tip";
    // Three deer would turn the goal of three into OK if the chain were accepted, so an unchanged
    // 3 shows that the touch was ignored.
    std::vector<b2Body*> deer;
    for (int i = 0; i < 3; ++i) deer.push_back(page_->place(2, 150 + 70 * float(i), 420));
    h_.down(150, 420);
    for (b2Body* body : deer) h_.move(body->GetPosition().x * 32, body->GetPosition().y * 32);
    h_.up(0, 0);
    EXPECT_EQ(page_->goal_labels_[0]->getString(), "3") << "no chain while the tip shows";
    h_.seconds(0.5);
    EXPECT_EQ(tipPanels(), 0);
    EXPECT_TRUE(running());
    // The clock starts with a full second when it comes back, so one second gives exactly one
    // tick, from 5 to 4.
    h_.seconds(1);
    EXPECT_EQ(page_->round().timeLeft(), 4);
}

// Two things hold the clock here. The reset ends first, and it must not start the timers while the
// pause still covers the screen.
TEST_F(LevelRoundTest, TheResetEndingUnderThePauseOverlayLeavesTheClockToContinue) {
    ProNumManager::SetProNum(2, 1);
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(1000, 60));
    start();
    h_.seconds(1.05);
    h_.tap(400, 920);  // the reset
    h_.tap(150, 920);  // and pause before its 0.8 s are up
    ASSERT_EQ(h_.findAllOf<PauseLayer>().size(), 1u);
    // Goes past the end of the reset's 0.8 seconds while the pause is still up.
    h_.seconds(1);
    EXPECT_FALSE(running()) << "the reset's end does not restart the timers under the pause";
    h_.tap(420, 360);  // continue
    h_.seconds(0.4);
    EXPECT_TRUE(running());
}

// A batch is asked for on a timer tick and lands a little later, so one can still be on its way
// when the level is won. Its landing must not schedule the next drop.
TEST_F(LevelRoundTest, AFourthBatchLandingAfterAWinDoesNotRestartTheDrops) {
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(10, 60));
    start();
    // At 60 frames a second this is just before the tick at 9 seconds, which is frame 540.
    h_.frames(530);
    page_->round_.setScore(10);  // met: the tick at 9 s wins, with the fourth batch still waiting
    h_.frames(20);
    ASSERT_TRUE(page_->round().ended());
    ASSERT_FALSE(page_->round().timeOver());
    // Up to frame 590. A batch lands 36 frames after its tick, so the fourth one comes down at
    // frame 576.
    h_.frames(40);
    EXPECT_EQ(page_->round().dropCount(), 4) << "the waiting batch has landed";
    EXPECT_FALSE(page_->isScheduled("initByTime"));
}

// The clock stays off from the tap on pause until the overlay has gone, and not just until
// continue is pressed.
TEST_F(LevelRoundTest, PauseStopsTheClockUntilContinueHasSlidTheOverlayAway) {
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(1000, 60));
    start();
    h_.seconds(2.05);
    // Two ticks have run. The first showed 60 and the second 59, as the label is one behind the
    // time left.
    EXPECT_EQ(page_->time_label_->getString(), "59");
    h_.tap(150, 920);  // the pause button
    ASSERT_EQ(h_.findAllOf<PauseLayer>().size(), 1u);
    EXPECT_FALSE(running());
    h_.seconds(3);
    EXPECT_EQ(page_->time_label_->getString(), "59");
    h_.tap(420, 360);  // continue
    h_.seconds(0.3);
    EXPECT_FALSE(running()) << "not while the overlay slides away";
    h_.seconds(0.1);
    EXPECT_TRUE(h_.findAllOf<PauseLayer>().empty());
    EXPECT_TRUE(running());
    // A full second after the restart gives one more tick, so the label moves on by one.
    h_.seconds(1);
    EXPECT_EQ(page_->time_label_->getString(), "58");
}

TEST_F(LevelRoundTest, ATipEndingUnderThePauseOverlayLeavesTheClockToContinue) {
    GuideDataManage::SetIsFirstNum25(true);
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(1000, 600), 1);
    // Twenty placed here and the six of the first batch make 26, enough for the crowded tip.
    fill(20);
    start();
    h_.seconds(1.05);
    ASSERT_EQ(tipPanels(), 1);
    h_.tap(150, 920);  // pause while the tip shows
    ASSERT_EQ(h_.findAllOf<PauseLayer>().size(), 1u);
    // Longer than the tip's five and a half seconds. It still leaves on its own under the pause,
    // but must not start the clock.
    h_.seconds(6);
    EXPECT_EQ(tipPanels(), 0);
    EXPECT_FALSE(running()) << "still paused";
    h_.tap(420, 360);
    h_.seconds(0.5);
    EXPECT_TRUE(running());
}

// Follows the reset from the button to the next batch. Every piece must change to a different kind
// while the bodies stay the same, and the drop timer must go on from where it stopped.
TEST_F(LevelRoundTest, TheResetStopsTheTimersRetypesEveryPieceKeepsStonesAndResumesTheCadence) {
    ProNumManager::SetProNum(2, 1);
    GuideDataManage::SetIsFirstTimeLeft10(false);
    open(level(1000, 600));
    start();
    h_.frames(1);
    const size_t before = page_->pieces().size();
    b2Body* stone = page_->place(4, 300, 300, true);
    // The kinds before the reset, kept with their bodies, which remain valid because the reset
    // removes nothing.
    std::vector<std::pair<b2Body*, int>> kinds;
    for (b2Body* body : page_->pieces()) kinds.push_back({body, GamePage::infoOf(body)->kind});
    page_->ProButtonClick(page_->prop_menu_->getChildByTag(2));
    EXPECT_FALSE(running());
    h_.seconds(0.75);
    for (auto& [body, kind] : kinds) EXPECT_EQ(GamePage::infoOf(body)->kind, kind) << "not before 0.8 s";
    // Now 0.85 seconds after the button, just past the moment when the kinds change.
    h_.seconds(0.1);
    for (auto& [body, kind] : kinds) {
        AnimalInfo* info = GamePage::infoOf(body);
        EXPECT_NE(info->kind, kind);
        EXPECT_EQ(info->name, "animal_0" + std::to_string(info->kind));
        EXPECT_EQ(info->sprite->imageName(), "gamerole/animal_0" + std::to_string(info->kind) + ".png");
    }
    // The stone changes kind like the others but stays a stone, so the stone picture has to follow
    // the new kind.
    AnimalInfo* info = GamePage::infoOf(stone);
    EXPECT_TRUE(info->is_stone);
    EXPECT_EQ(info->stone_sprite->imageName(), "gamerole/animal_stone_0" + std::to_string(info->kind) + ".png");
    EXPECT_TRUE(running());
    // The first drop tick still runs 3 s after the start, late by the reset's 0.8 s: its
    // batch falls 264 frames after the start.
    h_.seconds(3.3);  // frame 250
    // Just the stone has been added since the first count. Eighteen frames later the batch of six
    // is there as well, which makes seven.
    EXPECT_EQ(page_->pieces().size(), before + 1);
    h_.seconds(0.3);  // frame 268
    EXPECT_EQ(page_->pieces().size(), before + 7);
}

// Feeds in level numbers and counts outside their proper range. The screen has to clamp what it
// can and never show a negative number.
TEST_F(LevelRoundTest, BadLevelDataPlaysSafely) {
    // A level outside the table is clamped into it, with one line.
    struct Case {
        int asked, played;
    };
    for (const Case& c : {Case{25, 19}, Case{-3, 0}, Case{19, 19}}) {
        // The log keeps growing over the cases, so new lines are found as a difference.
        const int before = h_.countLog("outside 0..19");
        open(level(100, 60), c.asked);
        EXPECT_EQ(chapter_->Current_level(), c.played);
        EXPECT_EQ(h_.countLog("outside 0..19") - before, c.asked == c.played ? 0 : 1);
    }
    // Counts that would show negative show 0; a goal of INT_MIN does not wrap when its kind clears.
    ProNumManager::SetProNum(2, -3);
    open(level(-50, 60, "deer,-2147483648,cat,2"));
    EXPECT_EQ(page_->prop_labels_[2]->getString(), "0");
    EXPECT_EQ(page_->score_label_->getString(), "0/0");
    EXPECT_EQ(page_->goal_labels_[0]->getString(), "0");
    // Names the deer goal directly. Taking 1 from INT_MIN would overflow, so a goal already at or
    // below zero has to become OK without the subtraction wrapping.
    page_->reduceNeedClearNum("animal_02", 1);
    EXPECT_EQ(page_->goal_labels_[0]->getString(), "OK");
    // The cat goal, given after the bad number in the same list, was still read properly and is
    // not touched by the deer.
    EXPECT_EQ(page_->goal_labels_[1]->getString(), "2");
}

}  // namespace
