// Linking pieces with a finger and what a release clears, scores and counts down,
// on pieces placed by hand in the real world of a level screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "game_page_probe.h"
#include "harness.h"

namespace {

using engine::Vec2;

// Fixture that keeps one level screen open and drives it by touch. No test here posts the start
// event, so the board holds just the pieces a test places. Chains, scores and clearing can be
// checked right after release(), while link marks, the score label and animations need frames to
// run first.
class ChainTest : public ::testing::Test {
protected:
    // Declared before the harness so that it is destroyed after it: the screen on the harness's
    // stage is opened with this chapter's address.
    Chapter chapter_;
    testing_support::Harness h_;
    // Belongs to the latest open(). Bodies and sprites taken from an earlier screen must not be
    // used once open() has been called again.
    GamePageProbe* page_ = nullptr;

    void SetUp() override { open(""); }

    // Puts a fresh screen on stage, with a target score of 1000 and a limit of 60 seconds. Tests
    // that loop over cases call it for each one, so score and board start from nothing.
    void open(const std::string& goals) {
        // The fixed text takes about 70 of these characters and snprintf cuts off what does not
        // fit, so goals has to stay a short list of name,count pairs.
        char text[256];
        std::snprintf(text, sizeof text,
                      "<level id=\"1\" a=\"1000\" b=\"60\" c=\"0\" d=\"0\" e=\"0\"><goals>%s</goals></level>",
                      goals.c_str());
        // The table has to be in place before the screen is opened, because the goals and the
        // target come from it.
        useLevelTable(h_.dataDir(), text);
        page_ = GamePageProbe::open(h_, &chapter_);
        // Throws away the sounds recorded so far, so that a later takeEffects() returns just what
        // the test itself caused.
        engine::AudioEngine::instance().takeEffects();
    }

    // The physics world counts in metres and the screen in pixels, 32 to the metre: a body at x =
    // 6.25 is at pixel 200.
    static Vec2 at(b2Body* body) { return Vec2(body->GetPosition().x * 32, body->GetPosition().y * 32); }
    static AnimalInfo* info(b2Body* body) { return GamePage::infoOf(body); }

    // A finger over the centres of the bodies, in order, then lifted; no frame runs.
    void link(const std::vector<b2Body*>& bodies) {
        // The list must not be empty, since front() is read without a check. The finger is still
        // down when link() returns, which lets a test look at chain_ before it calls release().
        Vec2 first = at(bodies.front());
        h_.down(first.x, first.y);
        // The first body is visited again because touching down links nothing by itself; a piece
        // joins the chain when the finger moves over it.
        for (b2Body* body : bodies) h_.move(at(body).x, at(body).y);
    }
    // Lifting far away from the pieces is fine: the chain is what the moves gathered, whatever the
    // place where the finger leaves.
    void release() { h_.up(0, 0); }
    void chainThrough(const std::vector<b2Body*>& bodies) {
        link(bodies);
        release();
    }

    // A row of pieces at y, 70 pixels apart from x = 100: "AAB" gives kinds 1, 1, 2;
    // a lower-case letter is a stone of that kind.
    std::vector<b2Body*> row(const std::string& kinds, float y = 300) {
        // The 70 pixel step is well inside the 120 pixel reach of a link, so neighbours in a row
        // can be chained in order.
        std::vector<b2Body*> out;
        for (size_t i = 0; i < kinds.size(); ++i) {
            char c = kinds[i];
            // The cast keeps the argument in the range islower() accepts; a negative char would be
            // undefined behaviour.
            bool stone = std::islower((unsigned char)c);
            // For "CcC" each letter gives 'C' - 'A' + 1 = 3, so the stone in the middle at x = 170
            // has the same kind as its neighbours.
            int kind = std::toupper((unsigned char)c) - 'A' + 1;
            out.push_back(page_->place(kind, 100 + 70 * float(i), y, stone));
        }
        return out;
    }

    // Compares by image name, so it also finds sprites that a test holds no pointer to, such as
    // the effects a release adds.
    int countImages(const std::string& image) {
        return int(h_.findAll([&](engine::Node* n) {
                         auto* s = dynamic_cast<engine::Sprite*>(n);
                         return s && s->imageName() == image;
                     }).size());
    }
    int countFloatingPoints() {
        int n = 0;
        // The comparison adds 1 for each label that reads ":10" and 0 for the others.
        for (auto* label : h_.findAllOf<engine::AtlasLabel>()) n += label->getString() == ":10";
        return n;
    }
};

// A chain may mix kinds. On release it is split where the kind changes, and a run of three or more
// is cleared while shorter runs stay.
TEST_F(ChainTest, ReleasedChainsAreCutIntoRunsOfEqualPieces) {
    struct Case {
        const char* pieces;     // see row()
        int score;
        const char* survivors;  // per piece: 1 stays, 0 is cleared
        int small_explosions;
    };
    // "AAABAAA" holds two runs of three at 30 points each, so 60, and the B between them stays. In
    // "CcC" the stone counts towards the run of three but survives it as an ordinary piece.
    // "ABABAB" is six runs of one.
    const Case cases[] = {
        {"AABBB", 30, "11000", 3},
        {"AAABAAA", 60, "0001000", 6},
        {"CcC", 30, "010", 3},
        {"ABABAB", 0, "111111", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        // Starts each case at score 0; on a shared screen the points and survivors of the case
        // before would be counted too.
        open("");
        std::vector<b2Body*> pieces = row(c.pieces);
        chainThrough(pieces);
        // No frame has run since the release, so this also shows that scoring and clearing happen
        // inside the touch handler and not in a later update.
        EXPECT_EQ(page_->round().score(), c.score);
        EXPECT_EQ(countImages("boom_01.png"), c.small_explosions);
        EXPECT_EQ(countFloatingPoints(), c.small_explosions);
        EXPECT_TRUE(page_->chain_.empty());
        EXPECT_TRUE(page_->clear_list_.empty());
        for (size_t i = 0; i < pieces.size(); ++i) {
            bool stays = c.survivors[i] == '1';
            // Has to be an ASSERT that comes before info(): a cleared piece's body is gone and
            // must not be read.
            ASSERT_EQ(page_->alive(pieces[i]), stays) << "piece " << i;
            if (!stays) continue;
            AnimalInfo* piece = info(pieces[i]);
            EXPECT_FALSE(piece->is_stone) << "a stone in a cleared run is turned back";
            EXPECT_TRUE(piece->sprite->isVisible());
            EXPECT_EQ(piece->sprite->imageName(), "gamerole/" + piece->name + ".png") << "unmarked";
        }
        // No stone picture may be left on stage. "CcC" is the case that puts one there.
        EXPECT_EQ(countImages("gamerole/animal_stone_03.png"), 0);
    }
}

// Follows one run of three through its effects. The round has the 30 points at once, but the label
// and the bar wait until the explosions are over.
TEST_F(ChainTest, TheScoreShowsOnlyWhenTheExplosionsEnd) {
    chainThrough(row("DDD"));
    // Each piece of the run gets its points and its explosion where its image was.
    std::vector<engine::AtlasLabel*> points = h_.findAllOf<engine::AtlasLabel>();
    std::vector<engine::Node*> booms = h_.findAll([](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->imageName() == "boom_01.png";
    });
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(booms.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The pieces stood at x = 100, 170 and 240. The points start 10 pixels above the piece,
        // hence y = 310, and the explosion starts right on it.
        const float x = 100 + 70 * float(i);
        EXPECT_EQ(points[i]->getPosition(), Vec2(x, 310));
        EXPECT_EQ(points[i]->getZOrder(), 0);
        EXPECT_EQ(points[i]->getParent(), page_);
        EXPECT_EQ(booms[i]->getPosition(), Vec2(x, 300));
        EXPECT_EQ(booms[i]->getZOrder(), 0);
    }
    // After 0.2 of 0.5 seconds two fifths are done: 310 + 40 * 0.4 = 326 for the height, and 255 *
    // 0.6 = 153 for the opacity.
    h_.seconds(0.2);
    EXPECT_NEAR(points[0]->getPosition().y, 326, 0.5) << "rising 40 pixels over 0.5 s";
    EXPECT_NEAR(points[0]->getOpacity(), 153, 3) << "while fading out";
    EXPECT_EQ(page_->score_label_->getString(), "0/1000");
    EXPECT_EQ(engine::AudioEngine::instance().takeEffects(),
              (std::vector<std::string>{"music/clear.wav", "music/clear.wav", "music/clear.wav"}));
    // Now 0.25 seconds after the release. The label and the bar change between these two checks,
    // and 30 of 1000 points is 3 percent of the bar.
    h_.seconds(0.05);
    EXPECT_EQ(page_->score_label_->getString(), "30/1000");
    EXPECT_FLOAT_EQ(page_->score_bar_->getPercentage(), 3.f);
    EXPECT_EQ(countImages("boom_06.png"), 0) << "explosions remove themselves";
    h_.seconds(0.5);
    EXPECT_EQ(countFloatingPoints(), 0) << "faded points go away";
}

// Calls the scoring directly. The table is indexed by run length: 10 points a piece for three, 20
// for four, 40 for five and 50 for six, then a flat 300 from there on.
TEST_F(ChainTest, PointsGrowWithTheRunLength) {
    const int points[] = {0, 0, 0, 30, 80, 200, 300, 300, 300};
    for (int n = 0; n <= 8; ++n) {
        // The score adds up over the loop, so each step is measured as a difference.
        int before = page_->round().score();
        page_->setScoreByCount(n);
        EXPECT_EQ(page_->round().score() - before, points[n]) << "run of " << n;
    }
    EXPECT_EQ(page_->score_label_->getString(), "0/1000") << "only the effects show the score";
}

// The strike's height is drawn at random among the pieces, so the test reads where it landed and
// works out from that which pieces should be gone.
TEST_F(ChainTest, ARunOfFourStrikesABandAcrossTheLeftOfTheBox) {
    std::vector<b2Body*> run = row("AAAA", 200);
    std::vector<b2Body*> others = {
        page_->place(2, 400, 200),         // beside the run
        page_->place(3, 460, 200, true),   // a stone in reach
        page_->place(4, 540, 200),         // right of x = 480
        page_->place(5, 300, 245),         // just above the run
        page_->place(6, 300, 330),         // well above it
    };
    chainThrough(run);
    // Four pieces are worth 80 whatever the strike hits; the pieces it clears as well add no
    // points.
    EXPECT_EQ(page_->round().score(), 80);
    for (b2Body* body : run) EXPECT_FALSE(page_->alive(body));

    // The strike is drawn along the band, centred on the random piece's height.
    engine::Sprite* strike = static_cast<engine::Sprite*>(h_.find([](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->imageName() == "0.png";
    }));
    ASSERT_NE(strike, nullptr);
    // The middle of a band that reaches from x = 0 to 480.
    EXPECT_FLOAT_EQ(strike->getPosition().x, 240.f);
    const float band_y = strike->getPosition().y;
    // The heights at which pieces stood, and so the values the draw can give.
    const float heights[] = {200, 245, 330};
    EXPECT_NE(std::find(std::begin(heights), std::end(heights), band_y), std::end(heights));
    const Vec2 places[] = {{400, 200}, {460, 200}, {540, 200}, {300, 245}, {300, 330}};
    for (size_t i = 0; i < others.size(); ++i) {
        // Within 50 pixels of the strike counts as hit. At 200 or 245 the band takes in the pieces
        // at y = 200 up to x = 480 and the one at 245; at 330 it takes in just the piece at 330.
        bool in_band = places[i].x <= 480 && std::fabs(places[i].y - band_y) <= 50;
        bool stone = i == 1;
        SCOPED_TRACE(testing::Message() << "piece at " << places[i].x << "," << places[i].y << ", band at " << band_y);
        // A stone in the band is not cleared; it loses its stone and stays on the board.
        EXPECT_EQ(page_->alive(others[i]), !in_band || stone);
        if (stone) {
            EXPECT_EQ(info(others[i])->is_stone, !in_band);
        }
    }
    EXPECT_TRUE(page_->alive(others[2])) << "nothing right of x = 480 is touched";
    EXPECT_TRUE(page_->combo_banner_->getTexture() &&
                page_->combo_banner_->imageName() == "gamepage/6.png");
    h_.seconds(0.3);
    EXPECT_EQ(page_->score_label_->getString(), "80/1000");
}

// Fixes the random draw so that the band's place is known, then probes each edge with one piece on
// it and one just beyond.
TEST_F(ChainTest, TheLightningBandKeepsItsEdges) {
    std::vector<b2Body*> run = row("AAAA", 200);
    struct Probe {
        Vec2 at;
        bool struck;
    };
    const Probe probes[] = {
        {{400, 250}, true},  {{400, 150}, true},  {{480, 180}, true},  // on the edges
        {{440, 251}, false}, {{440, 149}, false}, {{481, 220}, false},  // just outside
    };
    std::vector<b2Body*> placed;
    // These pieces lie close enough to push each other about. No frame runs before the release, so
    // they are still exactly where they were placed.
    for (const Probe& p : probes) placed.push_back(page_->place(2, p.at.x, p.at.y));
    // The six probes take the indexes 0 to 5 and the run takes 6 to 9, so index 7 is a piece of
    // the run at y = 200.
    const size_t probes_count = placed.size();
    // The draw picks a piece of the run (newest first: the probes, then the run), so
    // the band spans y 150 to 250.
    page_->random_ = scriptedRandom({long(probes_count) + 1});
    chainThrough(run);
    std::vector<engine::Node*> strikes = h_.findAll([](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->imageName() == "0.png";
    });
    ASSERT_EQ(strikes.size(), 1u) << "one strike per run";
    EXPECT_EQ(strikes[0]->getPosition(), Vec2(240, 200));
    EXPECT_EQ(strikes[0]->getZOrder(), 0);
    EXPECT_FLOAT_EQ(strikes[0]->getScaleX(), 1.f);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(page_->alive(placed[i]), !probes[i].struck) << "piece at " << probes[i].at.x << "," << probes[i].at.y;
    std::vector<std::string> effects = engine::AudioEngine::instance().takeEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "music/lighting.wav"), 1);
    // Four pieces of the run and the three probes on the edges make one clearing sound each.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "music/clear.wav"), 7);
}

// The same banner sprite serves both kinds of combo, so the second one must undo the hiding and
// the enlarged size that the first left behind.
TEST_F(ChainTest, TheComboBannerPopsUpAndHides) {
    chainThrough(row("AAAA", 200));
    h_.frames(1);
    EXPECT_EQ(page_->combo_banner_->imageName(), "gamepage/6.png");
    EXPECT_TRUE(page_->combo_banner_->isVisible());
    // By now the banner has grown to one and a half times its size; half a second later it is
    // hidden.
    h_.seconds(0.4);
    EXPECT_NEAR(page_->combo_banner_->getScaleX(), 1.5f, 1e-3);
    EXPECT_NEAR(page_->combo_banner_->getScaleY(), 1.5f, 1e-3);
    h_.seconds(0.5);
    EXPECT_FALSE(page_->combo_banner_->isVisible());

    // A big explosion brings it back at its own size, with its own picture.
    chainThrough(row("BBBBB", 400));
    h_.frames(1);
    EXPECT_EQ(page_->combo_banner_->imageName(), "gamepage/4.png");
    EXPECT_TRUE(page_->combo_banner_->isVisible());
    // One frame into the new animation the scale is barely above 1. A banner that kept its last
    // size would still be at 1.5.
    EXPECT_LT(page_->combo_banner_->getScaleX(), 1.05f);
    EXPECT_GE(page_->combo_banner_->getScaleX(), 1.f);
    EXPECT_EQ(page_->combo_banner_->getZOrder(), 5);
}

// For these lengths the run goes up in one big explosion in place of one small explosion for each
// piece.
TEST_F(ChainTest, RunsOfFiveAndSixSetOffTheBigExplosionAroundTheirMiddlePiece) {
    struct Case {
        const char* run;
        int points;
        float centre_x;  // pieces 70 pixels apart from x = 100
    };
    // The centre is the piece at index (n - 1) / 2, rounded down. That is index 2 for both five
    // and six pieces, so x = 100 + 2 * 70 = 240.
    const Case cases[] = {{"EEEEE", 200, 240}, {"FFFFFF", 300, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        open("");
        std::vector<b2Body*> run = row(c.run, 300);
        b2Body* near = page_->place(1, 240, 450);  // 150 pixels above the centre
        b2Body* far = page_->place(1, 240, 520);   // 220 pixels above it
        chainThrough(run);
        EXPECT_EQ(page_->round().score(), c.points);
        engine::Node* boom = h_.find([](engine::Node* n) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            return s && s->imageName() == "boomb_01.png";
        });
        ASSERT_NE(boom, nullptr);
        EXPECT_EQ(boom->getPosition(), Vec2(c.centre_x, 300));
        EXPECT_FALSE(page_->alive(near));
        EXPECT_TRUE(page_->alive(far));
        EXPECT_EQ(page_->combo_banner_->imageName(), "gamepage/4.png");
        EXPECT_EQ(countImages("boom_01.png"), 0) << "no small explosions";
    }
}

// With seven pieces the middle is index 3, at x = 310. The pieces around it test the explosion's
// reach, its effect on a stone and the sounds.
TEST_F(ChainTest, ARunOfSevenExplodesAroundItsFourthPiece) {
    std::vector<b2Body*> run = row("BBBBBBB", 300);
    b2Body* near = page_->place(3, 310, 450);         // 150 pixels from the centre
    b2Body* far = page_->place(4, 310, 520);          // 220 pixels away
    b2Body* stone = page_->place(5, 200, 420, true);  // 163 pixels away
    // The reach is whole metres: 200 pixels makes 6 m, 192 pixels.
    b2Body* inside = page_->place(6, 310, 109);              // 191 pixels away
    // The offsets are 115.8 and 154.4 pixels, which makes 193. Each alone is below 192, so a
    // square reach would take this piece and a round one does not.
    b2Body* outside = page_->place(6, 194.2f, 145.6f);       // 193 pixels away
    chainThrough(run);
    EXPECT_EQ(page_->round().score(), 300);
    engine::Node* boom = h_.find([](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->imageName() == "boomb_01.png";
    });
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->getPosition(), Vec2(310, 300));
    EXPECT_EQ(boom->getZOrder(), 4);
    for (b2Body* body : run) EXPECT_FALSE(page_->alive(body));
    EXPECT_FALSE(page_->alive(near));
    EXPECT_TRUE(page_->alive(far));
    ASSERT_TRUE(page_->alive(stone));
    EXPECT_FALSE(info(stone)->is_stone);
    EXPECT_FALSE(page_->alive(inside));
    EXPECT_TRUE(page_->alive(outside));
    // The three left are the far piece, the one just outside the reach and the former stone.
    EXPECT_EQ(page_->pieces().size(), 3u);
    // One explosion sound comes first, then nine clearing sounds: seven for the run and two for
    // the pieces in reach. Turning the stone back makes none.
    EXPECT_EQ(engine::AudioEngine::instance().takeEffects(),
              (std::vector<std::string>{"music/boom.wav", "music/clear.wav", "music/clear.wav", "music/clear.wav",
                                        "music/clear.wav", "music/clear.wav", "music/clear.wav", "music/clear.wav",
                                        "music/clear.wav", "music/clear.wav"}));
}

// A touch without movement leaves the chain empty. One piece can be linked and highlighted, but
// its release just takes the highlight off.
TEST_F(ChainTest, ATapOrASinglePieceLinksAndClearsNothing) {
    std::vector<b2Body*> pieces = row("AAA");
    h_.tap(at(pieces[0]).x, at(pieces[0]).y);
    EXPECT_TRUE(page_->chain_.empty());
    h_.down(at(pieces[0]).x, at(pieces[0]).y);
    h_.move(at(pieces[0]).x, at(pieces[0]).y);
    ASSERT_EQ(page_->chain_.size(), 1u);
    EXPECT_EQ(info(pieces[0])->sprite->imageName(), "gamerole/animal_01_click.png");
    release();
    EXPECT_EQ(info(pieces[0])->sprite->imageName(), "gamerole/animal_01.png");
    EXPECT_EQ(page_->pieces().size(), 3u);
    EXPECT_EQ(page_->round().score(), 0);
}

TEST_F(ChainTest, ASecondFingerStartsOverAndLeavesNoPieceHighlighted) {
    std::vector<b2Body*> pieces = row("AAA");
    link({pieces[0], pieces[1]});
    ASSERT_EQ(page_->chain_.size(), 2u);
    // The last argument is the touch id. The first finger is still down, and the new one drops its
    // chain and removes the highlights.
    h_.down(at(pieces[2]).x, at(pieces[2]).y, 1);
    EXPECT_TRUE(page_->chain_.empty());
    EXPECT_EQ(info(pieces[0])->sprite->imageName(), "gamerole/animal_01.png");
    EXPECT_EQ(info(pieces[1])->sprite->imageName(), "gamerole/animal_01.png");
}

// The distance is measured from the piece linked last, and a piece already in the chain is passed
// over.
TEST_F(ChainTest, PiecesLinkUpTo120PixelsApartAndNeverTwice) {
    b2Body* a = page_->place(1, 200, 300);
    b2Body* b = page_->place(1, 320, 300);       // exactly 120 away
    b2Body* c = page_->place(1, 440.01f, 300);   // a hair beyond 120 from b
    // This piece is 197 pixels from a, but c was refused and so b is still the end of the chain,
    // 60 across and 80 down from here.
    b2Body* d = page_->place(2, 380, 380);       // 100 from b, any kind links
    link({a, b, c, a, d});
    EXPECT_EQ(page_->chain_, (std::vector<b2Body*>{a, b, d}));
    // The marks are made by the frame update and not by the touch, so one frame must run before
    // they can be counted.
    h_.frames(1);
    EXPECT_EQ(page_->link_sprites_.size(), 2u) << "one mark per linked pair";
    release();
    EXPECT_TRUE(page_->link_sprites_.empty());
    // The released chain is a run of two and a run of one, so nothing is cleared.
    EXPECT_EQ(page_->pieces().size(), 4u);
}

TEST_F(ChainTest, OfTwoOverlappingPiecesTheLaterOneIsTaken) {
    b2Body* older = page_->place(1, 200, 300);
    b2Body* newer = page_->place(2, 230, 300);
    // Halfway between the two, 15 pixels from each centre, so distance cannot decide and the order
    // of placing does.
    h_.down(215, 300);
    h_.move(215, 300);
    EXPECT_EQ(page_->chain_, (std::vector<b2Body*>{newer}));
    release();
    EXPECT_TRUE(page_->alive(older));
}

// Kind 4 counts for "cat" and kind 2 for "deer". Once a goal is met, clearing more of its kind
// changes nothing on the label.
TEST_F(ChainTest, AGoalCounterReachesOkAndStaysOk) {
    open("cat,1,deer,3");
    // Three are cleared for a goal of one: the surplus must read OK and not a negative number.
    chainThrough(row("DDD"));
    EXPECT_EQ(page_->goal_labels_[0]->getString(), "OK");
    EXPECT_EQ(page_->goal_labels_[1]->getString(), "3");
    chainThrough(row("DDD", 500));
    EXPECT_EQ(page_->goal_labels_[0]->getString(), "OK");
    chainThrough(row("BB", 150));
    EXPECT_EQ(page_->goal_labels_[1]->getString(), "3") << "a run of two clears nothing";
    // Four against a goal of three, so the counter goes past zero here too. Its lightning may also
    // take the two left over at y = 150, which makes no difference to OK.
    chainThrough(row("BBBB", 400));
    EXPECT_EQ(page_->goal_labels_[1]->getString(), "OK");
}

TEST_F(ChainTest, LinkMarksJoinTheLinkedPiecesAndFollowThem) {
    b2Body* a = page_->place(1, 200, 300);
    b2Body* b = page_->place(2, 260, 360);
    b2Body* c = page_->place(3, 260, 460);
    // Without gravity the pieces keep their places during the frames, so the expected middles can
    // be exact.
    page_->world_->SetGravity(b2Vec2(0, 0));
    link({a, b, c});
    h_.frames(1);
    ASSERT_EQ(page_->link_sprites_.size(), 2u);
    engine::Sprite* rising = page_->link_sprites_[0];
    engine::Sprite* upright = page_->link_sprites_[1];
    EXPECT_EQ(rising->imageName(), "bone.png");
    EXPECT_NEAR(rising->getPosition().x, 230, 0.01);
    EXPECT_NEAR(rising->getPosition().y, 330, 0.01);
    // The pieces are 60 pixels apart both ways, about 84.85 in a straight line, and the mark is
    // scaled to 84.85 / 120 = 0.707.
    EXPECT_NEAR(rising->getScaleX(), std::sqrt(60.f * 60.f * 2) / 120, 1e-4);
    EXPECT_NEAR(rising->getRotation(), -45, 1e-3) << "clockwise rotation, so rising to the right is negative";
    // Just the size of the angle is checked here; the sign for a mark going straight up is pinned
    // down by the slope test below.
    EXPECT_NEAR(std::fabs(upright->getRotation()), 90, 1e-3);

    // Next frame the marks are drawn anew between the pieces where they are now, on
    // the same sprites.
    const std::vector<engine::Sprite*> last_frame = page_->link_sprites_;
    // Moves the middle piece to (320, 300), given in metres. It is now level with the first at 120
    // pixels, so the mark between them has its middle at (260, 300) and no rotation.
    b->SetTransform(b2Vec2(320.f / 32, 300.f / 32), 0);
    h_.frames(1);
    EXPECT_EQ(page_->link_sprites_, last_frame) << "recomputed, not reallocated";
    EXPECT_EQ(countImages("bone.png"), 2) << "last frame's marks are gone";
    EXPECT_NEAR(page_->link_sprites_[0]->getPosition().x, 260, 0.01);
    EXPECT_NEAR(page_->link_sprites_[0]->getPosition().y, 300, 0.01);
    EXPECT_NEAR(page_->link_sprites_[0]->getRotation(), 0, 1e-3);
    EXPECT_EQ(info(b)->sprite->getPosition(), Vec2(320, 300)) << "images follow their bodies";
    release();
}

// Calls the drawing step directly with two points, which covers slopes that would be awkward to
// set up with pieces.
TEST_F(ChainTest, ALinkMarkSlopesTheWayItsPiecesDo) {
    struct Case {
        Vec2 a, b;
        Vec2 middle;
        float length, rotation;  // clockwise degrees
    };
    const float diagonal = std::sqrt(2.f) * 60;
    // Swapping the ends of a diagonal must not change its rotation, as the picture lies between
    // the points either way. Two equal points give length 0 and must give rotation 0 too.
    const Case cases[] = {
        {{200, 300}, {260, 360}, {230, 330}, diagonal, -45},  // rising to the right
        {{200, 360}, {260, 300}, {230, 330}, diagonal, 45},   // falling to the right
        {{260, 300}, {200, 360}, {230, 330}, diagonal, 45},   // the same pair given right to left
        {{260, 360}, {200, 300}, {230, 330}, diagonal, -45},
        {{100, 300}, {220, 300}, {160, 300}, 120, 0},
        {{260, 360}, {260, 460}, {260, 410}, 100, -90},  // straight up
        {{260, 460}, {260, 360}, {260, 410}, 100, 90},   // straight down
        {{150, 150}, {150, 150}, {150, 150}, 0, 0},      // one spot: level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.y << ") to (" << c.b.x << "," << c.b.y << ")");
        page_->lineTwoPoint(c.a, c.b);
        ASSERT_FALSE(page_->link_sprites_.empty());
        // Each call appends one mark and no frame runs in between to start the list over, so the
        // newest is at the back and the count at the end equals the number of cases.
        engine::Sprite* mark = page_->link_sprites_.back();
        EXPECT_EQ(mark->imageName(), "bone.png");
        EXPECT_EQ(mark->getParent(), page_);
        EXPECT_EQ(mark->getZOrder(), 0);
        EXPECT_NEAR(mark->getPosition().x, c.middle.x, 1e-3);
        EXPECT_NEAR(mark->getPosition().y, c.middle.y, 1e-3);
        EXPECT_NEAR(mark->getScaleX(), c.length / 120, 1e-5) << "the picture is one 120-pixel link";
        EXPECT_FLOAT_EQ(mark->getScaleY(), 1.f);
        EXPECT_NEAR(mark->getRotation(), c.rotation, 1e-3);
    }
    EXPECT_EQ(page_->link_sprites_.size(), std::size(cases));
}

}  // namespace
