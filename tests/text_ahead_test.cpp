// Label texts made ahead over earlier frames: a label takes the picture made for its
// exact text, font and size, and it is the picture the label would have drawn itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CShopLayer.h"
#include "Chapter.h"
#include "ChapterManager.h"
#include "GamePage.h"
#include "LevelConfig.h"
#include "LevelScreen/Hud.h"
#include "MainMap.h"
#include "MapPage.h"
#include "PauseLayer.h"
#include "engine/engine.h"
#include "harness.h"
#include "screens_test_support.h"
#include "test_env.h"

using engine::Label;
using engine::LabelText;
using engine::RefPtr;
using engine::TextAhead;
using engine::Texture;

namespace {

// Equality compares every byte, so a label made ahead has to match exactly, not just look alike.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool operator==(const Picture& o) const { return width == o.width && height == o.height && rgba == o.rgba; }
};

// Gives an empty picture when the label has no texture or the texture keeps no pixels. Two empty
// pictures compare equal, so a test needs to know that at least one is not.
Picture pictureOf(const Label& label) {
    Picture picture;
    const Texture* texture = label.texture();
    if (!texture || !texture->pixels()) return picture;
    picture.width = texture->width();
    picture.height = texture->height();
    picture.rgba.assign(texture->pixels(), texture->pixels() + size_t(picture.width) * size_t(picture.height) * 4);
    return picture;
}

// Draws afresh only while nothing has been made ahead for this text; otherwise the label takes
// that picture and uses it up. The tests therefore call it before asking when they want a
// reference.
Picture onTheSpot(const LabelText& text) {
    RefPtr<Label> label(Label::create(text.text, text.fontName, text.fontSize));
    return pictureOf(*label.get());
}

// Each entry takes a different path through font choice and layout; the tests below also pick
// entries by index, so their order matters.
const LabelText kTexts[] = {
    {"7", "font/fzzzh.ttf", 50},
    {"Tumble\nfold", "fonts/en.ttf", 32},
    {"سلام", "fonts/FA.ttf", 30},    // shaped right to left
    {"Game paused", "", 24.4f},      // the default font, the size rounded
    {"Coins", "fonts/none.ttf", 20}, // a missing font falls back to the default
};

// The first chapter's newest open level for a new player: its first.
std::vector<LabelText> levelTexts() { return level_screen::entryTexts(LevelConfig::GetLevelInfo(0, 0)); }

}  // namespace

TEST(TextAhead, ALabelTakesThePictureMadeAheadAndItIsTheSameAsOneMadeOnTheSpot) {
    testing_support::TestEnv env;
    TextAhead& ahead = TextAhead::instance();
    ahead.clear();
    for (const LabelText& text : kTexts) {
        SCOPED_TRACE(text.text);
        const Picture spot = onTheSpot(text);
        // Without this, a text that failed to draw both ways would pass as two equal empty
        // pictures.
        ASSERT_GT(spot.width, 0);
        ahead.ask({text});
        EXPECT_TRUE(ahead.makeNext());
        EXPECT_FALSE(ahead.makeNext()) << "one text asked, one made";
        RefPtr<Label> label(Label::create(text.text, text.fontName, text.fontSize));
        EXPECT_EQ(ahead.size(), 0u) << "the label took the picture made for it";
        EXPECT_TRUE(pictureOf(*label.get()) == spot);
        // Besides the pixels, the label must take its content size from the picture, since layout
        // depends on it.
        EXPECT_EQ(label->getContentSize(), engine::Size(float(spot.width), float(spot.height)));
    }
}

TEST(TextAhead, ALabelWhoseTextIsNotMadeYetDrawsItOnTheSpot) {
    testing_support::TestEnv env;
    TextAhead& ahead = TextAhead::instance();
    ahead.clear();
    const LabelText number = kTexts[0], words = kTexts[1];
    // Drawn before the ask, or this label would use up the entry the test is about.
    const Picture spot = onTheSpot(number);
    ahead.ask({number, words});
    // Nothing has been made yet, so the label draws its own picture and its entry is withdrawn. Of
    // the two asked, only words is left, which is why makeNext succeeds once and then has nothing
    // to do.
    RefPtr<Label> label(Label::create(number.text, number.fontName, number.fontSize));
    EXPECT_TRUE(pictureOf(*label.get()) == spot);
    EXPECT_EQ(ahead.size(), 1u) << "the text drawn now is not made again";
    EXPECT_TRUE(ahead.makeNext());
    EXPECT_FALSE(ahead.makeNext());

    // Made in the default font before the language changed it: not the label's any more.
    const LabelText plain{"Game paused", "", 24};
    ahead.ask({plain});
    ahead.makeNext();
    // The default font is shared by the whole process, so it is saved here and put back below
    // before later checks and tests rely on it.
    const std::string font = Label::defaultFont();
    Label::setDefaultFont("font/fzzzh.ttf");
    // The text and size match the entry but the font behind the empty name does not, so the label
    // draws for itself and the entry stays.
    const Picture other = onTheSpot(plain);
    EXPECT_EQ(ahead.size(), 1u) << "left for a label in the font it was made in";
    Label::setDefaultFont(font);
    // With the first font back, this label matches the entry and takes it, which brings the size
    // to 0.
    EXPECT_FALSE(onTheSpot(plain) == other) << "the fonts draw it differently";
    EXPECT_EQ(ahead.size(), 0u);
}

// size counts one entry per label still expected, whether its picture is made or not. The steps
// are: ask a and b (2), make a, ask a twice and c (3, with b gone), make c, let two labels take a
// (1), then replace everything by b and add c beside it (2).
TEST(TextAhead, AskingAgainKeepsWhatWasMadeAndDropsWhatIsNoLongerAsked) {
    testing_support::TestEnv env;
    TextAhead& ahead = TextAhead::instance();
    ahead.clear();
    const LabelText a = kTexts[0], b = kTexts[1], c = kTexts[3];
    ahead.ask({a, {"", "", 20}, b});
    EXPECT_EQ(ahead.size(), 2u) << "nothing for an empty text";
    EXPECT_TRUE(ahead.makeNext());  // a
    ahead.ask({{a, c}, {a}});
    EXPECT_EQ(ahead.size(), 3u) << "a for two labels, and c";
    EXPECT_TRUE(ahead.makeNext());  // c: a was kept made
    EXPECT_FALSE(ahead.makeNext());
    // A label with b's text finds no entry, draws its own picture and leaves the count alone.
    RefPtr<Label> notAsked(Label::create(b.text, b.fontName, b.fontSize));
    EXPECT_EQ(ahead.size(), 3u) << "b was dropped";

    RefPtr<Label> first(Label::create(a.text, a.fontName, a.fontSize));
    RefPtr<Label> second(Label::create(a.text, a.fontName, a.fontSize));
    // Compares texture pointers, not pixels: one picture is shared by both labels.
    EXPECT_EQ(first->texture(), second->texture()) << "both take the one picture";
    EXPECT_EQ(ahead.size(), 1u);
    // Both uses of a are spent by now. first is still alive, so its texture's address cannot be
    // reused and the pointers can be compared.
    RefPtr<Label> third(Label::create(a.text, a.fontName, a.fontSize));
    EXPECT_NE(third->texture(), first->texture()) << "a third draws its own";

    // Asked beside what was asked before, which stays made.
    ahead.ask({b});
    EXPECT_TRUE(ahead.makeNext());
    ahead.askToo({c});
    EXPECT_EQ(ahead.size(), 2u);
    EXPECT_TRUE(ahead.makeNext());  // c
    EXPECT_FALSE(ahead.makeNext()) << "b was kept made";
}

// Through the world map to chapter 1's map: its numbers, its coins, then its shop's
// texts and those of its newest level's screen asked.
void reachChapterMap(testing_support::Harness& h) {
    testing_support::loadGameData();
    TextAhead& ahead = TextAhead::instance();
    h.start(MainMap::scene());
    // At least one entry per level button; it is a lower bound because the shop's texts are asked
    // too.
    EXPECT_GE(ahead.size(), size_t(MapPage::kColumns * MapPage::kRows)) << "the shop's texts beside them";
    // One second is 60 frames, in which the pictures are made without the test calling makeNext.
    h.seconds(1);
    EXPECT_FALSE(ahead.makeNext()) << "the frames made every number";
    h.tap(320, 720);  // the first chapter
    h.frames(1);
    ASSERT_NE(h.findOf<MapPage>(), nullptr);
    // Building the chapter map's labels uses up their entries, so exactly the shop's and the
    // level's texts are left.
    EXPECT_EQ(ahead.size(), CShopLayer::TextsAhead().size() + levelTexts().size())
        << "every level button took its number, the top bar its coins";
    // Another second lets those be made as well, so the tests that follow start with finished
    // pictures.
    h.seconds(1);
}

TEST(TextAhead, TheChapterMapsNumbersAndItsNewestLevelsTextsAreMadeBeforeTheyShow) {
    testing_support::Harness h;
    reachChapterMap(h);
    TextAhead& ahead = TextAhead::instance();
    // Only the touch's start is sent, with no frame after it, so the drop in size below must come
    // from the touch itself. The level's entries are used and the shop's remain.
    h.down(87, 760);  // level 1, through the tutorial: made as the touch begins
    EXPECT_EQ(ahead.size(), CShopLayer::TextsAhead().size()) << "the level screen's labels took their texts";
    h.frames(1);
    h.up(87, 760);
    h.frames(1);
    ASSERT_NE(h.findOf<GamePage>(), nullptr);
    // Entering the level replaces the map's list, so the unused shop texts are gone too.
    EXPECT_EQ(ahead.size(), 1u) << "the tutorial's hint in place of the map's";
}

TEST(TextAhead, TheShopTakesTheTextsMadeForIt) {
    testing_support::Harness h;
    reachChapterMap(h);
    h.tap(570, 890);  // the shop
    h.frames(1);
    ASSERT_NE(h.findOf<CShopLayer>(), nullptr);
    // The shop's own labels used up their entries; had any been drawn on the spot without a match,
    // more than the level's texts would be left.
    EXPECT_EQ(TextAhead::instance().size(), levelTexts().size()) << "the level's stay for the way back";
}

TEST(TextAhead, TheLevelScreenHasItsPauseTitleMadeAhead) {
    testing_support::Harness h;
    testing_support::loadGameData();
    TextAhead& ahead = TextAhead::instance();
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(0);
    chapter->set_level(1);
    h.start(GamePage::scene(chapter));
    // start has already stepped one frame; this second one is where the title gets made.
    h.frames(1);
    ASSERT_EQ(ahead.size(), 1u);
    // The size is still 1 because a made picture counts until a label takes it, while makeNext
    // finds nothing left to make.
    EXPECT_FALSE(ahead.makeNext()) << "made in the frame after the entry";
    // Creating the overlay is enough to take the title; it is not added to the scene.
    RefPtr<PauseLayer> pause(PauseLayer::create());
    EXPECT_EQ(ahead.size(), 0u) << "the overlay's title took it";
}
