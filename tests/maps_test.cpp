// The world map and the chapter map: chapter buttons, the level grid, picking a
// level, and the energy shown and refilled in their shared top bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CShopLayer.h"
#include "GamePage.h"
#include "MainMap.h"
#include "MainPage.h"
#include "MapPage.h"
#include "MessageDialog.h"
#include "Platform/platform_natives.h"
#include "Util/readerwriter.h"
#include "Util/timeutil.h"
#include "engine/engine.h"
#include "harness.h"
#include "screens_test_support.h"

using datamanager::EnergyManager;
using testing_support::Harness;

namespace {

// Drives the two map screens through a Harness that starts scenes, taps, and moves time on by
// frames or seconds. Each test loads the game data, and stores the progress or energy it needs
// before it starts a scene, because entering a map reads those values and catches energy up. Most
// of the top bar tests run once per entry of kPages, since both maps must behave alike there.
// Scene changes show only after a frame has run, which is why taps are followed by h.frames(1).
// kStart is the time the harness clock begins at.
const double kStart = 1767225600.0;
const engine::Vec2 kBackButton(530, 40), kFirstChapter(320, 720), kSecondChapter(320, 580);

// Four buttons to a row, 155 apart, with y growing upwards so later rows sit lower. Level 19 is
// column 3 of row 4: x = 87 + 465 = 552, y = 760 - 620 = 140. The division by 4 must stay an
// integer one.
engine::Vec2 levelButton(int level) { return {87.f + 155.f * (level % 4), 760.f - 155.f * (level / 4)}; }

Chapter* chapter(int id) { return ChapterManager::SharedInstance()->GetChapter(id); }

// Stored energy and the start of its refill period, as play leaves them.
void storeEnergy(int units, double secondsAgo) {
    util::ReaderWriter::SaveIntegerToXML("TotalEnergyNum", units);
    // The start is counted back from the game's clock, not the system's: 250 seconds ago leaves
    // 350 of a 600-second period to run. Call this before the map is entered, since entry is when
    // the stored pair is caught up.
    util::ReaderWriter::SaveIntegerToXML("EnergyBeginTimeName", int(engine::Clock::instance().now() - secondsAgo));
}

// The countdown is recognised by its font alone, so a second Arial label on a map could be picked
// up in its place. The cast is sound because the search accepts nothing but Labels.
engine::Label* countdown(Harness& h) {
    return static_cast<engine::Label*>(h.find([](engine::Node* n) {
        auto* label = dynamic_cast<engine::Label*>(n);
        return label && label->fontName() == "Arial";
    }));
}

float energyPercent(Harness& h) { return h.findOf<engine::ProgressBar>()->getPercentage(); }

// The scene is made by a function, not stored, so that it is built inside each test after the
// harness and the game data are ready.
struct Page {
    const char* name;
    std::function<engine::Scene*()> make;
};
const Page kPages[] = {
    {"world map", [] { return MainMap::scene(); }},
    {"chapter map", [] { return MapPage::scene(chapter(0)); }},
};

}  // namespace

TEST(WorldMap, OnlyOpenChaptersShowTheirOpenPictureAndLeadToTheirMap) {
    Harness h;
    testing_support::loadGameData();
    h.start(MainMap::scene());
    for (int i = 0; i < 5; ++i) {
        const std::string open = "themepage/c" + std::to_string(i + 1) + ".png";
        const std::string locked = "themepage/u" + std::to_string(i + 1) + ".png";
        engine::Sprite* shown = h.findImage(i == 0 ? open : locked);
        ASSERT_NE(shown, nullptr) << "chapter " << i + 1;
        EXPECT_EQ(h.centreOf(shown), engine::Vec2(320, 720 - 140 * i));
        EXPECT_EQ(h.findImage(i == 0 ? locked : open), nullptr);
    }
    auto& audio = engine::AudioEngine::instance();
    // Empties the list of played effects, so the comparison after the tap sees that tap's click
    // and nothing earlier.
    audio.takeEffects();
    h.tap(kSecondChapter.x, kSecondChapter.y);
    h.frames(1);
    EXPECT_NE(h.findOf<MainMap>(), nullptr) << "a locked chapter stays put";
    EXPECT_EQ(audio.takeEffects(), std::vector<std::string>{"music/click.wav"});
    h.tap(kFirstChapter.x, kFirstChapter.y);
    h.frames(1);
    EXPECT_NE(h.findOf<MapPage>(), nullptr);
    EXPECT_EQ(engine::Director::instance().sceneStack().size(), 1u) << "replaced, not pushed";
}

TEST(WorldMap, TheNextChapterOpensAtTheStartAfterItsPredecessorsLastLevelOpened) {
    Harness h;
    testing_support::loadGameData();
    // Nineteen results open level index 19, the last of the chapter's twenty, in the way that five
    // results open index 5 in the chapter map test below.
    testing_support::playChapter(0, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    h.start(MainMap::scene());
    EXPECT_NE(h.findImage("themepage/u2.png"), nullptr) << "not before the next start";
    // The progress is already stored at this point; it is the restart that turns it into an open
    // second chapter.
    testing_support::restartGame(h);
    h.start(MainMap::scene());
    EXPECT_NE(h.findImage("themepage/c2.png"), nullptr);
    h.tap(kSecondChapter.x, kSecondChapter.y);
    h.frames(1);
    EXPECT_NE(h.findOf<MapPage>(), nullptr);
}

TEST(WorldMap, BackButtonAndBackKeyBothReturnToTheTitleScreen) {
    for (bool key : {false, true}) {
        Harness h;
        testing_support::loadGameData();
        h.start(MainPage::scene());
        // The map is pushed over the title screen, so leaving it has something to return to. The
        // check on isEnded makes sure that the back key left the map only and did not quit the
        // game.
        engine::Director::instance().pushScene(MainMap::scene());
        h.frames(1);
        ASSERT_NE(h.findOf<MainMap>(), nullptr);
        if (key)
            h.back();
        else
            h.tap(kBackButton.x, kBackButton.y);
        h.frames(1);
        EXPECT_NE(h.findOf<MainPage>(), nullptr) << (key ? "key" : "button");
        EXPECT_FALSE(engine::Director::instance().isEnded());
    }
}

TEST(ChapterMap, LevelsUpToTheHighestOpenOneAreOpenAndShowTheirStarsInAnArc) {
    Harness h;
    testing_support::loadGameData();
    // Five results put the highest open level at index 5. The fourth has no stars and still
    // counts, so opening levels does not depend on stars.
    Chapter* played = testing_support::playChapter(0, {3, 2, 1, 0, 2});
    ASSERT_EQ(played->current_barrier(), 5);
    h.start(MapPage::scene(played));
    auto* page = h.findOf<MapPage>();
    ASSERT_EQ(page->barriers().size(), 20u);

    struct Row {
        int level;
        bool locked;
        int stars;
    };
    const Row rows[] = {{0, false, 3}, {1, false, 2}, {2, false, 1}, {3, false, 0}, {4, false, 2},
                        {5, false, 0}, {6, true, 0},  {7, true, 0},  {19, true, 0}};
    for (const Row& row : rows) {
        BarrierItem* item = page->barriers()[row.level];
        EXPECT_EQ(Harness::centreOf(item), levelButton(row.level)) << "level " << row.level + 1;
        EXPECT_EQ(item->is_unlock(), !row.locked) << "level " << row.level + 1;
        EXPECT_EQ(h.findImage("mappage/lock.png", item) != nullptr, row.locked) << "level " << row.level + 1;
        ASSERT_NE(h.findText(std::to_string(row.level + 1), item), nullptr);
        std::vector<float> xs;
        float side_y = 0, middle_y = 0;
        // Collects the level's star sprites. The middle star is known by its z order of 1, and its
        // height is kept apart from that of the side ones.
        for (engine::Sprite* s : h.findAllOf<engine::Sprite>(item)) {
            if (s->imageName() != "mappage/star.png") continue;
            xs.push_back(s->getPosition().x);
            (s->getZOrder() == 1 ? middle_y : side_y) = s->getPosition().y;
        }
        // The search order says nothing about screen order, so the positions are sorted before
        // they are compared with the arc.
        std::sort(xs.begin(), xs.end());
        // Left first, then middle, then right; the middle one sits higher, drawn on top.
        const float mid = item->getContentSize().width / 2;
        const std::vector<float> arc[] = {{}, {mid - 36}, {mid - 36, mid}, {mid - 36, mid, mid + 36}};
        EXPECT_EQ(xs, arc[row.stars]) << "level " << row.level + 1;
        if (row.stars >= 2) {
            EXPECT_EQ(middle_y - side_y, 4.f);
        }
    }
}

TEST(ChapterMap, AnOpenLevelIsStoredAsPickedThenOpensTheLevelScreen) {
    for (int level : {0, 1}) {
        Harness h;
        testing_support::loadGameData();
        // One result opens level index 1, so both levels tried here are open: one already played
        // and one new.
        Chapter* played = testing_support::playChapter(0, {2});
        h.start(MapPage::scene(played));
        h.tap(levelButton(level).x, levelButton(level).y);
        // Checked before a frame runs: the pick is stored during the tap itself, ahead of the
        // change of screen.
        EXPECT_EQ(played->Current_level(), level);
        h.frames(1);
        // The tutorial is a kind of level screen.
        EXPECT_NE(h.findOf<GamePage>(), nullptr) << "level " << level + 1;
    }
}

TEST(ChapterMap, LockedLevelsAndEmptySpaceDoNothingButAreStillClaimed) {
    Harness h;
    testing_support::loadGameData();
    h.start(MapPage::scene(chapter(0)));
    auto* page = h.findOf<MapPage>();
    auto& touches = engine::Director::instance().touchDispatcher();
    EXPECT_EQ(touches.priorityOf(page), MapPage::kTouchPriority);

    // A handler beneath the page never sees a touch the page claimed.
    struct Beneath : engine::TouchDelegate {
        int seen = 0;
        bool touchBegan(engine::Touch*) override { return ++seen, true; }
    } beneath;
    touches.addTargetedDelegate(&beneath, 0, true);
    // A fresh chapter has only level 0 open, so the first two points are locked levels. The third
    // lies above the top row, whose buttons are centred at y = 760.
    for (const engine::Vec2& p : {levelButton(1), levelButton(19), engine::Vec2(320, 900)}) h.tap(p.x, p.y);
    h.frames(1);
    // The delegate lives on this function's stack, so the dispatcher must let go of its pointer
    // before the function ends.
    touches.removeDelegate(&beneath);
    EXPECT_EQ(beneath.seen, 0);
    EXPECT_NE(h.findOf<MapPage>(), nullptr);
    EXPECT_EQ(chapter(0)->Current_level(), 0);
}

TEST(ChapterMap, WithoutEnergyAMessageSaysSoAndNoLevelStarts) {
    Harness h;
    testing_support::loadGameData();
    Chapter* played = testing_support::playChapter(0, {1, 1});
    // 100 seconds is less than a refill period, so entering the map earns no unit and the energy
    // is still 0 at the tap.
    storeEnergy(0, 100);
    h.start(MapPage::scene(played));
    h.tap(levelButton(1).x, levelButton(1).y);
    h.frames(1);
    auto* dialog = h.findOf<MessageDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(played->Current_level(), 1) << "the pick is stored even so";
    EXPECT_NE(h.findText(MultilanguageUtil::LoadStringByTag("10"), dialog), nullptr);
    ASSERT_FALSE(MultilanguageUtil::LoadStringByTag("10").empty());

    // The dialog holds every touch; its OK closes it and the map is back.
    h.tap(levelButton(2).x, levelButton(2).y);
    EXPECT_EQ(played->Current_level(), 1);
    h.tap(320, 230);
    h.frames(1);
    EXPECT_EQ(h.findOf<MessageDialog>(), nullptr);
    EXPECT_NE(h.findOf<MapPage>(), nullptr);
    EXPECT_EQ(EnergyManager::GetEnergyNum(), 0);
}

TEST(ChapterMap, BackReplacesItWithTheWorldMap) {
    for (bool key : {false, true}) {
        Harness h;
        testing_support::loadGameData();
        h.start(MapPage::scene(chapter(0)));
        if (key)
            h.back();
        else
            h.tap(kBackButton.x, kBackButton.y);
        h.frames(1);
        EXPECT_NE(h.findOf<MainMap>(), nullptr) << (key ? "key" : "button");
        EXPECT_EQ(engine::Director::instance().sceneStack().size(), 1u);
    }
}

TEST(ChapterMap, AsksForItsLevelsPicturesInTheFrameAfterItsEntry) {
    Harness h;
    testing_support::loadGameData();
    auto asked = [] {
        for (engine::Texture* texture : engine::TextureCache::instance().waitingAhead())
            if (texture->name() == "gamepage/gamebg_1.jpg") return true;
        return false;
    };
    h.start(MapPage::scene(chapter(0)));
    EXPECT_FALSE(asked()) << "the entry's frame has enough to do";
    h.frames(1);
    EXPECT_TRUE(asked());
    // The texture cache is shared by the whole process and would carry the waiting pictures into
    // the next test. The scenes are dropped first, then the cache is emptied.
    engine::Director::instance().reset();
    engine::TextureCache::instance().removeAll();
}

TEST(MapTopBar, EnteringCatchesEnergyUpByWholeRefillPeriods) {
    struct Case {
        int stored;
        double secondsAgo;
        int energy;                   // after entering
        float percent;                // the bar
        const char* countdown;        // nullptr: hidden
        int periods;                  // whole periods the stored start moves on
    };
    // Entry adds one unit per whole 600 seconds, up to 7, and moves the stored start on by those
    // periods, keeping the remainder. From 2 units and 1300 seconds: two periods give 4 units, the
    // start moves 1200, and 100 seconds have run, so 500 are left, shown as 08:20. After 6100
    // seconds the start moves ten periods although only seven units fit. Energy already at 7 or
    // above leaves the start alone, and 9 is not cut back to 7.
    const Case cases[] = {
        {7, 5000, 7, 100.f, nullptr, 0}, {5, 1300, 7, 100.f, nullptr, 2}, {3, 250, 3, 300.f / 7, "05:50", 0},
        {2, 1300, 4, 400.f / 7, "08:20", 2}, {6, 599, 6, 600.f / 7, "00:01", 0},
        {0, 6100, 7, 100.f, nullptr, 10},
        // Retries spend without checking: a debt is kept, but the bar stays within its ends.
        {-2, 0, -2, 0.f, "10:00", 0}, {9, 0, 9, 100.f, nullptr, 0},
    };
    for (const Page& page : kPages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(page.name) + ", stored " + std::to_string(c.stored) + " " +
                         std::to_string(int(c.secondsAgo)) + " s ago");
            Harness h;
            testing_support::loadGameData();
            storeEnergy(c.stored, c.secondsAgo);
            // Read back before the map is entered, because entry may move the stored start on; the
            // check at the end measures that move from here.
            const int begin = util::ReaderWriter::LoadIntegerFromXML("EnergyBeginTimeName", 0);
            h.start(page.make());
            EXPECT_EQ(EnergyManager::GetEnergyNum(), c.energy);
            EXPECT_FLOAT_EQ(energyPercent(h), c.percent);
            engine::Label* label = countdown(h);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->isVisible(), c.countdown != nullptr);
            if (c.countdown) {
                EXPECT_EQ(label->getString(), c.countdown);
            }
            // The scene's first child is the layer that carries the countdown's timer. A full bar
            // must stop the timer as well as hide the label.
            EXPECT_EQ(h.running()->getChildren()[0]->isScheduled(MapTopBar::kCountdownKey), c.countdown != nullptr);
            EXPECT_EQ(util::ReaderWriter::LoadIntegerFromXML("EnergyBeginTimeName", 0), begin + 600 * c.periods);
        }
    }
}

TEST(MapTopBar, ARoundTripThroughTheShopKeepsThePartOfThePeriodAlreadyRun) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        Harness h;
        testing_support::loadGameData();
        // 881 seconds is one period of 600 plus 281, so 319 are left, shown as 05:19. The five
        // seconds in the shop must come off that figure; a period begun afresh on return would
        // show close to 10:00.
        storeEnergy(3, 881);  // one unit earned and 281 s of the next
        h.start(page.make());
        ASSERT_EQ(EnergyManager::GetEnergyNum(), 4);
        EXPECT_EQ(countdown(h)->getString(), "05:19");
        engine::Director::instance().pushScene(CShopLayer::scene());
        h.seconds(5);
        engine::Director::instance().popScene();
        h.frames(1);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), 4);
        EXPECT_EQ(countdown(h)->getString(), "05:14");
    }
}

TEST(MapTopBar, TheCountdownGivesAUnitWhenItRunsOutAndStopsAtFullEnergy) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        Harness h;
        testing_support::loadGameData();
        storeEnergy(5, 250);
        h.start(page.make());
        engine::Label* label = countdown(h);
        h.seconds(1);
        EXPECT_EQ(label->getString(), "05:49");
        // 350 seconds have now run on top of the stored 250, which completes the period. The label
        // still shows the value of the tick before, and the next tick moves it to 09:59.
        h.seconds(349);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), 6);
        EXPECT_FLOAT_EQ(energyPercent(h), 600.f / 7);
        EXPECT_EQ(label->getString(), "00:01") << "not refreshed on the tick that gives the unit";
        h.seconds(1);
        EXPECT_EQ(label->getString(), "09:59");
        h.seconds(599);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), 7);
        EXPECT_FALSE(label->isVisible());
        EXPECT_FALSE(h.running()->getChildren()[0]->isScheduled(MapTopBar::kCountdownKey));
        // One more whole period at full energy must add nothing, as the timer is no longer
        // scheduled.
        h.seconds(600);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), 7);
    }
}

TEST(MapTopBar, AUnitTheCountdownGaveIsNotGivenAgainByTheNextMap) {
    Harness h;
    testing_support::loadGameData();
    storeEnergy(3, 250);
    h.start(MainMap::scene());
    h.seconds(350);
    ASSERT_EQ(EnergyManager::GetEnergyNum(), 4);
    // The unit's period ends at the tick that gave it (the tick runs to frames, so
    // within a second of the clock).
    const int granted_at = util::ReaderWriter::LoadIntegerFromXML("EnergyBeginTimeName", 0);
    // The period began 250 seconds before kStart, so its 600 seconds end at kStart + 350. Had the
    // stored start stayed where it was, the next map would find 610 seconds gone and give the same
    // unit a second time.
    EXPECT_NEAR(granted_at, int(kStart) + 350, 1);
    h.seconds(10);
    engine::Director::instance().replaceScene(MapPage::scene(chapter(0)));
    h.frames(1);
    EXPECT_EQ(EnergyManager::GetEnergyNum(), 4);
    const int elapsed = int(engine::Clock::instance().now()) - granted_at;
    // The expected text is worked out from the stored start, not written as a constant, because
    // the granting tick may fall up to a second off.
    EXPECT_EQ(countdown(h)->getString(), util::TimeUtil::GetMMSSStrFromMillisecond((600 - elapsed) * 1000L));
    EXPECT_LE(elapsed, 11);
}

TEST(MapTopBar, ComingBackToAMapRunsOneCountdownAndShowsCoinsAsTheyAreNow) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        Harness h;
        testing_support::loadGameData();
        storeEnergy(3, 0);
        h.start(page.make());
        // Both labels are held across the push and pop: the map stays on the scene stack
        // underneath, so the same objects are checked after the return.
        engine::Label* label = countdown(h);
        engine::Label* coins = h.findText("0");
        ASSERT_NE(coins, nullptr);
        // Another screen over the map for a while, as the shop is.
        engine::Director::instance().pushScene(engine::Scene::create());
        h.frames(1);
        datamanager::CoinManager::AddCoin(120);
        h.seconds(30);
        engine::Director::instance().popScene();
        h.frames(1);
        EXPECT_EQ(coins->getString(), "120");
        // The map's energy period began at entry and ran on under the other screen: 600 - 30 = 570
        // seconds, or 09:30.
        EXPECT_EQ(label->getString(), "09:30");
        h.seconds(10);
        EXPECT_EQ(label->getString(), "09:20") << "one tick a second, not two";
    }
}

TEST(MapTopBar, TimeAwayInTheBackgroundCountsWhenTheCountdownRunsAgain) {
    struct Case {
        double away;
        int energy;
        const char* countdown;  // nullptr: hidden and stopped
    };
    // Energy 3, 250 s into its period; the frame loop stops for the time away.
    const Case cases[] = {{1300, 5, "04:10"}, {6000, 7, nullptr}, {100, 3, "04:10"}};
    for (const Page& page : kPages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(page.name) + ", away " + std::to_string(int(c.away)) + " s");
            Harness h;
            testing_support::loadGameData();
            storeEnergy(3, 250);
            h.start(page.make());
            // Moves the clock without running a frame, so no tick takes place during the absence.
            // The second run afterwards holds the tick that catches up.
            engine::Clock::instance().advance(c.away);
            h.seconds(1);
            EXPECT_EQ(EnergyManager::GetEnergyNum(), c.energy);
            EXPECT_FLOAT_EQ(energyPercent(h), 100.f * c.energy / 7);
            engine::Label* label = countdown(h);
            EXPECT_EQ(label->isVisible(), c.countdown != nullptr);
            if (c.countdown) {
                EXPECT_EQ(label->getString(), c.countdown);
            }
            EXPECT_EQ(h.running()->getChildren()[0]->isScheduled(MapTopBar::kCountdownKey), c.countdown != nullptr);
        }
    }
}

TEST(MapTopBar, CoinsGrantedWhileAMapIsUpShowAtOnce) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        Harness h;
        testing_support::loadGameData();
        h.start(page.make());
        engine::Label* coins = h.findText("0");
        ASSERT_NE(coins, nullptr);
        // No frame runs between a grant and its check: the label has to change within the call,
        // through the coin notification it observes.
        natives::addCoins();  // the Java side's grant, on whatever screen is up
        EXPECT_EQ(coins->getString(), "2000");
        EXPECT_EQ(coins->getScale(), 1.f);
        // Added to the 2000 already there, this makes exactly 100000000, nine digits, which has to
        // fit the room by scaling the label. The smaller amount above stays at full scale.
        datamanager::CoinManager::AddCoin(99998000);
        EXPECT_EQ(coins->getString(), "100000000");
        EXPECT_LE(coins->getContentSize().width * coins->getScale(), MapTopBar::kCoinRoom) << "stays on its pill";
        auto& centre = engine::NotificationCenter::instance();
        // Replacing the scene drops the map, so coins must not be used from here on. An observer
        // left registered would be notified on behalf of a screen that has gone.
        engine::Director::instance().replaceScene(engine::Scene::create());
        h.frames(1);
        EXPECT_EQ(centre.observerCount(datamanager::CoinManager::kDiamondChangeName_), 0) << "left: no longer following";
    }
}
