/*
 * Drives the shared ChapterManager against a test store, checking how level results become records
 * and how a later start reads them. UpdateLevel raises a rating and the frontier, then saves a
 * text record of availability, open level and packed stars, with an integer check value under a
 * second key. restart() reopens the store and loads again; a record that disagrees with its check
 * value logs an error and asks the director to end at the next frame. Tests that edit a record
 * flush it before restart(), so the edit is what gets loaded.
 */
#include "Chapter.h"
#include "ChapterManager.h"

#include <gtest/gtest.h>

#include <string>

#include "data_test_support.h"
#include "engine/user_store.h"
#include "Util/readerwriter.h"
#include "test_env.h"

using testing_support::directorEndsAtNextFrame;
using testing_support::LogCapture;
using testing_support::TestEnv;
using util::ReaderWriter;

namespace {

const char* const kCheckFailedChapter0 = "__In WitchManager::CheckWitchData check witch 0 error";

class ChapterTest : public ::testing::Test {
protected:
    void SetUp() override { load(); }
    // The director is shared between tests, so an end request left pending here would show up in
    // the next one.
    void TearDown() override { engine::Director::instance().reset(); }

    // A start of the app: the store read again and every chapter reloaded.
    void restart() {
        env_.reopenStore();
        load();
    }
    // A failed ASSERT_EQ leaves only load(), so a test that calls restart() carries on after a
    // failed load.
    void load() { ASSERT_EQ(manager_->InitChapteres(), 1); }
    Chapter* chapter(int id) { return manager_->GetChapter(id); }
    std::string progress(int id) {
        // The fallback text cannot be confused with a stored record, so a missing key shows up as
        // such in a failure.
        return ReaderWriter::LoadStringFromXML("kChapter_" + std::to_string(id), "(absent)");
    }
    bool anyDirty() {
        for (const auto& entry : engine::UserStore::instance().entries()) {
            if (entry.second.dirty) return true;
        }
        return false;
    }
    // Saves flush, so only a mark left in the records shows that nothing was written.
    void markRecords(int id) {
        ReaderWriter::SaveStringToXML("kChapter_" + std::to_string(id), "mark");
        ReaderWriter::SaveIntegerToXML("kTransformDataKey" + std::to_string(id), -12345);
    }
    bool recordsStillMarked(int id) {
        return progress(id) == "mark" &&
               ReaderWriter::LoadIntegerFromXML("kTransformDataKey" + std::to_string(id), 0) == -12345;
    }

    // Declared before manager_ because members are built in this order: the environment is in
    // place when SharedInstance() is called, and is torn down after the test body and TearDown.
    TestEnv env_;
    ChapterManager* manager_ = ChapterManager::SharedInstance();
};

}  // namespace

TEST_F(ChapterTest, FreshStoreOpensOnlyTheFirstLevelOfChapterZero) {
    LogCapture log;
    // SetUp has loaded once already, before the capture existed; this second load is the one whose
    // log lines are checked.
    load();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(directorEndsAtNextFrame());
    for (int id = 0; id < ChapterManager::kChapterCount; ++id) {
        Chapter* c = chapter(id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->id(), id);
        EXPECT_EQ(c->is_unlock(), id == 0) << id;
        EXPECT_EQ(c->current_barrier(), 0);
        EXPECT_EQ(c->Current_level(), 0);
        for (int level = 0; level < Chapter::kLevelCount; ++level) EXPECT_EQ(c->GetStarNum(level), 0);
    }
    EXPECT_EQ(manager_->CalChapterCheckValue(1), 0);  // matches the absent key

    // The valid ids are 0 to 4. An id outside them gives null and one log line, hence two lines
    // below.
    EXPECT_EQ(chapter(5), nullptr);
    EXPECT_EQ(chapter(-1), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ChapterTest, UpdateLevelKeepsTheBestRatingAndOpensTheNextLevel) {
    Chapter* c = chapter(0);
    // Level 0 won with 2 stars moves the frontier from 0 to 1. Chapter 0 is open, so the record
    // reads 1, 1 and packed stars 2.
    manager_->UpdateLevel(c, 0, 2);
    EXPECT_EQ(progress(0), "1_1_2");
    EXPECT_EQ(ReaderWriter::LoadIntegerFromXML("kTransformDataKey0", 0), manager_->CalChapterCheckValue(0));
    EXPECT_FALSE(anyDirty());  // flushed

    // A passed level won again no better: nothing changes, nothing is written.
    markRecords(0);
    manager_->UpdateLevel(c, 0, 2);
    manager_->UpdateLevel(c, 0, 1);
    EXPECT_TRUE(recordsStillMarked(0)) << progress(0);
    EXPECT_EQ(c->GetStarNum(0), 2);
    EXPECT_EQ(c->current_barrier(), 1);
    manager_->SaveFileForChapter(c);

    // Better, below the frontier: only the rating moves.
    manager_->UpdateLevel(c, 1, 1);
    manager_->UpdateLevel(c, 0, 3);
    EXPECT_EQ(c->current_barrier(), 2);
    EXPECT_EQ(progress(0), "1_2_7");  // 3 + 1 * 4

    // Beyond the frontier the larger of level + 1 and the frontier wins.
    manager_->UpdateLevel(c, 5, 1);
    EXPECT_EQ(c->current_barrier(), 6);
}

TEST_F(ChapterTest, FullChapterSurvivesReloadAndOpensTheNextChapter) {
    Chapter* c = chapter(0);
    const int stars[Chapter::kLevelCount] = {3, 1, 2, 3, 2, 1, 1, 3, 2, 2, 3, 3, 1, 2, 3, 1, 2, 3, 3, 3};
    for (int level = 0; level < Chapter::kLevelCount; ++level) manager_->UpdateLevel(c, level, stars[level]);
    // Winning level 19 would put the frontier at 20, but it stops at 19, the index of the last
    // level.
    EXPECT_EQ(c->current_barrier(), 19);
    manager_->UpdateLevel(c, 19, 3);
    EXPECT_EQ(c->current_barrier(), 19);
    // Availability is derived at load, so chapter 1 waits for the next start.
    EXPECT_FALSE(chapter(1)->is_unlock());

    long long packed = 0;
    // Each level takes two bits, level 0 lowest: 1 star on level 1 adds 1 << 2, which is 4. Twenty
    // levels need 40 bits, so the shift has to be done in long long.
    for (int level = 0; level < Chapter::kLevelCount; ++level) packed += static_cast<long long>(stars[level]) << (2 * level);
    EXPECT_EQ(progress(0), "1_19_" + std::to_string(packed));
    const int check = manager_->CalChapterCheckValue(0);

    LogCapture log;
    // The level being played is not part of the record, so the load must put it back to 0.
    c->set_level(7);
    restart();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(directorEndsAtNextFrame());
    // c was fetched before the restart and is still used, so a load has to refill the existing
    // Chapter objects rather than replace them.
    for (int level = 0; level < Chapter::kLevelCount; ++level) EXPECT_EQ(c->GetStarNum(level), stars[level]) << level;
    EXPECT_EQ(c->current_barrier(), 19);
    EXPECT_EQ(c->Current_level(), 0);
    EXPECT_EQ(manager_->CalChapterCheckValue(0), check);
    EXPECT_TRUE(chapter(1)->is_unlock());
    EXPECT_FALSE(chapter(2)->is_unlock());
}

TEST_F(ChapterTest, TheNextChapterOpensOnlyOnceThePreviousOpenLevelIs19) {
    // Winning levels 0 to 17 leaves the frontier at 18, one short of what opens the next chapter.
    for (int level = 0; level < 18; ++level) manager_->UpdateLevel(chapter(0), level, 1);
    ASSERT_EQ(chapter(0)->current_barrier(), 18);
    restart();
    EXPECT_FALSE(chapter(1)->is_unlock()) << "open level 18";

    manager_->UpdateLevel(chapter(0), 18, 1);
    ASSERT_EQ(chapter(0)->current_barrier(), 19);
    restart();
    EXPECT_TRUE(chapter(1)->is_unlock()) << "open level 19";
    EXPECT_FALSE(chapter(2)->is_unlock());
}

TEST_F(ChapterTest, StoredRecordsUseTheirKeysAndTypes) {
    // Chapter 3 is still locked, yet its result is saved: availability 0, frontier 1, stars 3.
    manager_->UpdateLevel(chapter(3), 0, 3);
    const auto& entries = engine::UserStore::instance().entries();
    ASSERT_EQ(entries.count("kChapter_3"), 1u);
    ASSERT_EQ(entries.count("kTransformDataKey3"), 1u);
    EXPECT_EQ(entries.at("kChapter_3").type, engine::UserStore::Type::Text);
    EXPECT_EQ(entries.at("kChapter_3").text, "0_1_3");
    EXPECT_EQ(entries.at("kTransformDataKey3").type, engine::UserStore::Type::Int);
    // Two entries in all: loading an empty store writes nothing, and a save touches only the
    // chapter that changed.
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(ChapterTest, OutOfRangeResultsAndLevelsAreRejected) {
    Chapter* c = chapter(0);
    LogCapture log;
    // Level 20 is one past the last and a rating of 4 is one past the best. These four calls and
    // the two GetStarNum calls below log one line each, six in total.
    manager_->UpdateLevel(c, 20, 3);
    manager_->UpdateLevel(c, -1, 3);
    manager_->UpdateLevel(c, 0, 4);
    manager_->UpdateLevel(nullptr, 0, 3);
    EXPECT_EQ(c->GetStarNum(20), 0);
    EXPECT_EQ(c->GetStarNum(-1), 0);
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(engine::UserStore::instance().entries().empty());
    EXPECT_EQ(c->current_barrier(), 0);
    EXPECT_EQ(c->GetStarNum(0), 0);
}

TEST_F(ChapterTest, HandEditedProgressFailsItsCheck) {
    manager_->UpdateLevel(chapter(0), 0, 1);
    manager_->UpdateLevel(chapter(1), 0, 1);
    // The true record is 1_1_1. The edit claims frontier 19, which would open chapter 1, but
    // leaves the check value of the true record in place.
    ReaderWriter::SaveStringToXML("kChapter_0", "1_19_0");
    ReaderWriter::Flush();

    LogCapture log;
    restart();
    EXPECT_EQ(log.count(kCheckFailedChapter0), 1);
    EXPECT_EQ(log.count("check witch"), 1);  // chapter 1 still matches
    EXPECT_TRUE(directorEndsAtNextFrame());
    // The load ran to its end.
    EXPECT_EQ(chapter(1)->current_barrier(), 1);
}

TEST_F(ChapterTest, EveryProgressFieldIsCoveredByTheCheck) {
    // Levels 0 and 1 of chapter 1 won with one star each: "0_2_5".
    manager_->UpdateLevel(chapter(1), 0, 1);
    manager_->UpdateLevel(chapter(1), 1, 1);
    ASSERT_EQ(progress(1), "0_2_5");
    const int check = ReaderWriter::LoadIntegerFromXML("kTransformDataKey1", 0);
    // Every row changes one field of 0_2_5 and keeps the other two. Stars 5 is 1 + 1 * 4; 6 is 2 +
    // 1 * 4, one more star on level 0.
    const struct {
        const char* edited;
        const char* field;
    } cases[] = {{"1_2_5", "availability"}, {"0_3_5", "open level"}, {"0_2_6", "stars"}};
    for (const auto& c : cases) {
        ReaderWriter::SaveStringToXML("kChapter_1", c.edited);
        // Writing the genuine check value again in each round leaves the edited field as the only
        // difference.
        ReaderWriter::SaveIntegerToXML("kTransformDataKey1", check);
        ReaderWriter::Flush();
        LogCapture log;
        restart();
        EXPECT_EQ(log.count("__In WitchManager::CheckWitchData check witch 1 error"), 1) << c.field;
        EXPECT_EQ(log.count("check witch"), 1) << c.field;
        EXPECT_TRUE(directorEndsAtNextFrame()) << c.field;
    }
}

TEST_F(ChapterTest, DamagedProgressKeepsDefaultsForUnreadFields) {
    // Barrier 3 with no stars, saved properly, then cut short.
    manager_->UpdateLevel(chapter(2), 2, 0);
    ASSERT_EQ(progress(2), "0_3_0");
    ReaderWriter::SaveStringToXML("kChapter_2", "0_3");
    ReaderWriter::SaveStringToXML("kChapter_4", "garbage");
    ReaderWriter::Flush();

    LogCapture log;
    restart();
    EXPECT_EQ(log.count("damaged progress"), 2);
    // The stars missing from chapter 2 default to 0, which is what was saved, so its check value
    // still matches. Chapter 4 falls back to its defaults, whose check value of 0 equals the
    // absent key.
    EXPECT_EQ(log.count("check witch"), 0);
    EXPECT_FALSE(directorEndsAtNextFrame());
    EXPECT_EQ(chapter(2)->current_barrier(), 3);
    EXPECT_EQ(chapter(4)->current_barrier(), 0);
    EXPECT_FALSE(chapter(4)->is_unlock());
}

TEST_F(ChapterTest, HugeStoredFrontierIsCheckedWithoutOverflow) {
    // 50000 squared times the factor does not fit 32 bits: the check wraps instead.
    ReaderWriter::SaveStringToXML("kChapter_1", "1_50000_0");
    ReaderWriter::Flush();
    LogCapture log;
    restart();
    // No check value was stored for chapter 1, so it reads as 0 and the wrapped result must differ
    // from it. 50000 squared alone is 2,500,000,000, above the int limit of 2,147,483,647.
    EXPECT_EQ(log.count("__In WitchManager::CheckWitchData check witch 1 error"), 1);
    EXPECT_TRUE(directorEndsAtNextFrame());
    // The number fits its field, so it is kept as read and not pulled down to 19.
    EXPECT_EQ(chapter(1)->current_barrier(), 50000);
}

TEST_F(ChapterTest, NumbersTooLargeForTheirFieldAreDamage) {
    // A number beyond its field is damage, not a nearby value: cut to 32 bits,
    // 2^32 + 2 would pass as open level 2 with the check value of "0_2_7".
    manager_->UpdateLevel(chapter(1), 1, 0);
    manager_->UpdateLevel(chapter(1), 0, 3);
    manager_->UpdateLevel(chapter(1), 1, 1);
    ASSERT_EQ(progress(1), "0_2_7");
    const int check = ReaderWriter::LoadIntegerFromXML("kTransformDataKey1", 0);
    // The first edit is 2^32 + 2 in the open level, the second 2^64 + 7 in the stars. Cut to 32
    // and 64 bits they would give back the genuine 2 and 7.
    for (const char* edited : {"0_4294967298_7", "0_2_18446744073709551623"}) {
        ReaderWriter::SaveStringToXML("kChapter_1", edited);
        ReaderWriter::SaveIntegerToXML("kTransformDataKey1", check);
        ReaderWriter::Flush();
        LogCapture log;
        restart();
        EXPECT_EQ(log.count("damaged progress of chapter 1"), 1) << edited;
        // The field that could not be read keeps its default of 0, so the computed value no longer
        // matches the saved one and both messages appear.
        EXPECT_EQ(log.count("check witch 1 error"), 1) << edited;
        EXPECT_TRUE(directorEndsAtNextFrame()) << edited;
    }
}
