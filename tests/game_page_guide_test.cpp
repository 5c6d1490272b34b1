// The tutorial: chapter 0's fixed batch and hint, what a release clears there, the one
// hand-over to the real first level, and the chapters without a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "Chapter.h"
#include "ChapterManager.h"
#include "GameConfig.h"
#include "GuidePage.h"
#include "MultilanguageUtil.h"
#include "NeedScore.h"
#include "Util/readerwriter.h"
#include "Util/stringutil.h"
#include "datamanager.h"
#include "engine/engine.h"
#include "harness.h"

namespace {

// A piece as the player sees it, with its kind read from the picture. The position is read from
// the sprite on each call, so the sprite must still be on stage.
struct Piece {
    engine::Sprite* sprite;
    int kind;
    engine::Vec2 at() const { return sprite->getPosition(); }
};

// Runs the tutorial with the shared chapter manager and the stored counters, and looks at it
// mostly through its sprites and labels.
class GuideTest : public ::testing::Test {
protected:
    testing_support::Harness h_;

    // The manager and the stored numbers outlive a test, so each one starts by resetting them.
    // Energy 7 and one unit of prop 0 are there so that any spending shows.
    void SetUp() override {
        ChapterManager::SharedInstance()->InitChapteres();
        util::ReaderWriter::SaveIntegerToXML(datamanager::kTotalEnergyNumKey, 7);
        datamanager::ProNumManager::SetProNum(0, 1);
    }
    void open(int chapter_id) {
        Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(chapter_id);
        chapter->set_level(0);
        h_.start(GuidePage::scene(chapter));
    }
    // The pieces in the box, left to right; a selected piece shows its kind too.
    std::vector<Piece> pieces() {
        // The first group captures the kind, so "animal_04_click.png" gives 4. It is static to
        // build the pattern just once.
        static const std::regex image("gamerole/animal_0([1-6])(_click)?\\.png");
        std::vector<Piece> out;
        for (engine::Sprite* s : h_.findAllOf<engine::Sprite>()) {
            std::smatch m;
            // The match results point into this string, so it needs a name and must live as long
            // as m is read.
            const std::string name = s->imageName();
            // Matching pictures at y = 680 or higher are outside the box and are not counted as
            // pieces.
            if (s->isVisible() && std::regex_match(name, m, image) && s->getPosition().y < 680)
                out.push_back({s, std::stoi(m[1])});
        }
        // Sorted so that a test can name pieces by their place, whatever their order on stage.
        std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.at().x < b.at().x; });
        return out;
    }
    std::vector<Piece> ofKind(int kind) {
        std::vector<Piece> out;
        for (const Piece& p : pieces())
            if (p.kind == kind) out.push_back(p);
        return out;
    }
    // Needs at least one piece. As the first is moved over again after the touch, a list of one
    // really links that piece.
    void chain(const std::vector<Piece>& chain) {
        h_.down(chain.front().at().x, chain.front().at().y);
        for (const Piece& p : chain) h_.move(p.at().x, p.at().y);
        h_.up(chain.back().at().x, chain.back().at().y);
    }
    // Gives null when nothing runs or the scene is empty. The tutorial page is a GamePage too, so
    // tests cast the result once more to tell it from a real level.
    GamePage* levelScreen() {
        return h_.running() && !h_.running()->getChildren().empty()
                   ? dynamic_cast<GamePage*>(h_.running()->getChildren().front())
                   : nullptr;
    }
    bool hintShown() {
        engine::Sprite* finger = h_.findImage("guidepage/finger.png");
        // The finger may be hidden for a moment in the middle of its animation, so a running
        // action counts as shown as well.
        return finger && (finger->isVisible() || finger->numberOfRunningActions() > 0);
    }
    // Returns the text of the first label that looks like "12/1000", or an empty string when there
    // is none.
    std::string score() {
        for (engine::Label* label : h_.findAllOf<engine::Label>())
            if (std::regex_match(label->getString(), std::regex("[0-9]+/[0-9]+"))) return label->getString();
        return "";
    }
};

// Follows the tutorial without any chain being made: what is there at the start, when the hint
// comes, and that nothing else happens afterwards.
TEST_F(GuideTest, ChapterZeroDropsItsFixedBatchAndShowsTheHintAfterTwoSeconds) {
    MultilanguageUtil::initAllStringFromXML();  // the hint has its words
    open(0);
    EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), 7) << "the tutorial is free";
    EXPECT_TRUE(h_.findAllOf<NeedScore>().empty());
    std::vector<int> kinds;
    for (const Piece& p : pieces()) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, (std::vector<int>{4, 1, 1, 1, 2, 3})) << "the batch as it falls, left to right";
    EXPECT_EQ(h_.findImage("gamepage/taskbg.png"), nullptr) << "no goal panel";
    h_.seconds(1.9);
    EXPECT_EQ(h_.findImage("guidepage/finger.png"), nullptr);
    EXPECT_EQ(engine::TextAhead::instance().size(), 1u) << "the hint's text, made ahead";
    // One text is held but makeNext() finds nothing to do: the text is already made and just waits
    // to be used.
    EXPECT_FALSE(engine::TextAhead::instance().makeNext());
    // Now 2.1 seconds in, just past the hint's two seconds.
    h_.seconds(0.2);
    ASSERT_NE(h_.findImage("guidepage/finger.png"), nullptr);
    EXPECT_EQ(engine::TextAhead::instance().size(), 0u) << "taken by the hint";
    EXPECT_NE(h_.findImage("shoppage/tipbg.png"), nullptr);
    // Two link marks are what a chain of three pieces shows.
    EXPECT_EQ(h_.findAll([](engine::Node* n) {
                  auto* s = dynamic_cast<engine::Sprite*>(n);
                  return s && s->imageName() == "bone.png";
              }).size(),
              2u);
    // The prop buttons do nothing, and are drawn dimmed so that they do not look pressable.
    engine::Node* bomb = h_.findImage("gamepage/probomb.png");
    // Guards the two getParent() steps that follow, which lead from the picture to its button and
    // on to the menu.
    ASSERT_TRUE(bomb && bomb->getParent() && bomb->getParent()->getParent());
    EXPECT_LT(bomb->getParent()->getParent()->getOpacity(), 128) << "the prop menu";
    h_.tap(240, 920);
    // SetUp() stored one unit, so a bomb that went off would leave 0 here.
    EXPECT_EQ(datamanager::ProNumManager::GetProNum(0), 1);
    h_.seconds(3);
    EXPECT_EQ(pieces().size(), 6u) << "no further batch";
}

TEST_F(GuideTest, ReleasesWithoutARunOfThreeClearNothingAndTheHintStaysAway) {
    open(0);
    h_.seconds(2.5);
    ASSERT_TRUE(hintShown());
    const std::string before = score();
    // The sprites stay valid through the whole test because neither release clears anything.
    std::vector<Piece> ones = ofKind(1);
    ASSERT_EQ(ones.size(), 3u);
    chain({ones[0], ones[1]});
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(pieces().size(), 6u);
    EXPECT_EQ(score(), before);
    for (const Piece& p : ofKind(1)) EXPECT_EQ(p.sprite->imageName(), "gamerole/animal_01.png");
    chain({ones[2]});
    EXPECT_EQ(ones[2].sprite->imageName(), "gamerole/animal_01.png") << "a chain of one is unmarked";
    h_.seconds(3);
    EXPECT_FALSE(hintShown()) << "the hint does not come back";
    EXPECT_NE(dynamic_cast<GuidePage*>(levelScreen()), nullptr);
}

// Plays the tutorial as it is meant to end and checks that the change to the real level happens a
// single time and costs a single unit of energy.
TEST_F(GuideTest, ClearingTheThreeHandsOverOnceToTheRealFirstLevel) {
    open(0);
    h_.seconds(2.5);
    // The batch falls as 4, 1, 1, 1, 2, 3, so the odd piece is right beside the three and can
    // start the chain. On release it is a run of one and stays, with the 2 and the 3.
    std::vector<Piece> chain_pieces = ofKind(4);
    ASSERT_EQ(chain_pieces.size(), 1u);
    for (const Piece& p : ofKind(1)) chain_pieces.push_back(p);
    chain(chain_pieces);
    EXPECT_EQ(ofKind(1).size(), 0u);
    EXPECT_EQ(ofKind(4).size(), 1u) << "the odd piece in front stays";
    EXPECT_EQ(pieces().size(), 3u);
    EXPECT_EQ(score().substr(0, 2), "0/") << "the score shows when the explosions end";
    EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), 7);
    // Once this has run the tutorial's pieces are off the stage, so chain_pieces must not be used
    // below.
    h_.seconds(0.3);
    GamePage* level = levelScreen();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(dynamic_cast<GuidePage*>(level), nullptr);
    EXPECT_EQ(h_.findAllOf<NeedScore>().size(), 1u) << "the real level waits for its intro";
    EXPECT_EQ(ChapterManager::SharedInstance()->GetChapter(0)->Current_level(), 0);
    EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), 6) << "the real level costs its unit, once";
    // Waits on for a second so that a repeated hand-over would show as another screen or as energy
    // 5.
    h_.seconds(1);
    EXPECT_EQ(levelScreen(), level) << "one hand-over";
    EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), 6);
}

TEST_F(GuideTest, ChaptersWithoutAScriptGoStraightToTheirFirstLevel) {
    for (int id = 1; id < ChapterManager::kChapterCount; ++id) {
        SCOPED_TRACE(testing::Message() << "chapter " << id);
        // Each chapter's level takes one unit, so the count is set back to 7 for every pass.
        util::ReaderWriter::SaveIntegerToXML(datamanager::kTotalEnergyNumKey, 7);
        Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(id);
        chapter->set_level(0);
        // The first pass starts the harness. Later ones replace the running scene, since one
        // harness serves the whole loop.
        if (h_.running()) engine::Director::instance().replaceScene(GuidePage::scene(chapter));
        else h_.start(GuidePage::scene(chapter));
        h_.frames(3);
        GamePage* level = levelScreen();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(dynamic_cast<GuidePage*>(level), nullptr);
        EXPECT_EQ(h_.findAllOf<NeedScore>().size(), 1u);
        EXPECT_EQ(datamanager::EnergyManager::GetEnergyNum(), 6) << "only the real level spends";
    }
}

// Checks that the tutorial uses the level screen's touch handling but takes no part in its music,
// its events or its timers.
TEST_F(GuideTest, EntersTakesTouchesAndLeavesAsTheLevelScreenWithoutPlayingARound) {
    auto& audio = engine::AudioEngine::instance();
    // Something must already be playing, or a tutorial that changed the track could not be told
    // from one that left it alone.
    audio.playBackgroundMusic("music/bg.mp3", true);
    open(0);
    auto* tutorial = dynamic_cast<GuidePage*>(levelScreen());
    ASSERT_NE(tutorial, nullptr);
    auto& touches = engine::Director::instance().touchDispatcher();
    EXPECT_TRUE(touches.isRegistered(tutorial));
    EXPECT_EQ(touches.priorityOf(tutorial), 0) << "the board's own registration";
    EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3") << "no level music";
    auto& centre = engine::NotificationCenter::instance();
    EXPECT_EQ(centre.observerCount(GameConfig::kGameStart), 0);
    EXPECT_EQ(centre.observerCount(GameConfig::kRestartAllTime), 0);
    // With no observer this has no effect. In a real level it starts the clock and the drops, and
    // four seconds would be enough for both to show.
    util::post_notification(GameConfig::kGameStart);
    h_.seconds(4);
    EXPECT_EQ(pieces().size(), 6u) << "no drops and no clock";
    EXPECT_EQ(tutorial->round().dropCount(), 1);
    EXPECT_FALSE(tutorial->isScheduled("flushTime"));

    // Keeps the page alive after its scene is replaced, because the pointer is still needed to ask
    // about its registration. The release() at the end balances it.
    tutorial->retain();
    engine::Director::instance().replaceScene(engine::Scene::create());
    h_.frames(1);
    EXPECT_FALSE(touches.isRegistered(tutorial));
    EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3") << "leaving plays no menu music either";
    tutorial->release();
}

}  // namespace
