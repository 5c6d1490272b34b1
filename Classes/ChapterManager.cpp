/*
 * Keeps the chapters' progress in memory and mirrors it to the key-value store, as one text of
 * three fields and one integer check value per chapter. InitChapteres has to run before the
 * chapters hold stored data. After that UpdateLevel changes a chapter and saves it through
 * SaveFileForChapter, which recomputes the check value that the next start compares.
 */
#include "ChapterManager.h"

#include <climits>
#include <cstdint>
#include <string>

#include "Chapter.h"
#include "engine/director.h"
#include "engine/log.h"
#include "Util/readerwriter.h"
#include "Util/stringutil.h"

namespace {

const char* const kProgressKeyBase = "kChapter";
const char* const kNoProgress = "0_0_0";

std::string progressKey(int id) { return util::str_format("%s_%d", kProgressKeyBase, id); }
std::string checkKey(int id) { return util::str_format("kTransformDataKey%d", id); }

bool validId(int id) { return id >= 0 && id < ChapterManager::kChapterCount; }

}  // namespace

ChapterManager* ChapterManager::shared_instance_ = nullptr;

ChapterManager* ChapterManager::SharedInstance() {
    if (!shared_instance_) shared_instance_ = new ChapterManager();
    return shared_instance_;
}

ChapterManager::ChapterManager() {
    // LoadChapter refills these same objects, so a pointer from GetChapter stays the same across
    // loads.
    for (int i = 0; i < kChapterCount; ++i) chapters_.push_back(new Chapter());
}

void ChapterManager::LoadChapter(int id) {
    Chapter* chapter = chapters_[id];
    std::string text = util::ReaderWriter::LoadStringFromXML(progressKey(id), kNoProgress);
    // Read as "%d_%d_%lld" would; fields a damaged text cannot supply stay at their defaults.
    long long unlocked = 0;
    long long barrier = 0;
    long long packed = 0;
    const char* cursor = text.c_str();
    // The chain stops at the first part that fails, so the fields after it keep their 0.
    const bool complete = util::ReadDecimal(cursor, INT_MIN, INT_MAX, unlocked) && util::ReadLiteral(cursor, '_') &&
                          util::ReadDecimal(cursor, INT_MIN, INT_MAX, barrier) && util::ReadLiteral(cursor, '_') &&
                          util::ReadDecimal(cursor, LLONG_MIN, LLONG_MAX, packed);
    if (!complete) engine::log("ChapterManager: damaged progress of chapter %d: \"%s\"", id, text.c_str());
    chapter->id_ = id;
    chapter->is_unlock_ = unlocked == 1;
    chapter->current_barrier_ = static_cast<int>(barrier);
    chapter->current_level_ = 0;
    for (int i = 0; i < Chapter::kLevelCount; ++i) {
        // Two bits per level, level 0 lowest: a packed value of 27 (binary 01 10 11) gives 3, 2
        // and 1 stars for levels 0, 1 and 2. The unsigned shift keeps a negative number from
        // dragging its sign along.
        chapter->stars_[i] = static_cast<int>((static_cast<unsigned long long>(packed) >> (2 * i)) & 3);
    }
}

int ChapterManager::InitChapteres() {
    for (int id = 0; id < kChapterCount; ++id) LoadChapter(id);
    // Checked before checkStage, because the check value covers the unlock flag as it was stored
    // and checkStage overwrites that flag.
    for (int id = 0; id < kChapterCount; ++id) CheckChapter(id);
    checkStage();
    chapters_[0]->is_unlock_ = true;
    return 1;
}

Chapter* ChapterManager::GetChapter(int id) {
    if (!validId(id)) {
        engine::log("ChapterManager: no chapter %d", id);
        return nullptr;
    }
    return chapters_[id];
}

void ChapterManager::UpdateLevel(Chapter* chapter, int level, int stars) {
    // Comparing the pointer as well as the id turns away a Chapter made elsewhere, whose id is 0
    // by default and would pass for the first chapter.
    if (!chapter || !validId(chapter->id_) || chapters_[chapter->id_] != chapter) {
        engine::log("ChapterManager: UpdateLevel without a chapter of this manager");
        return;
    }
    if (level < 0 || level > Chapter::kLastLevel || stars < 0 || stars > Chapter::kMaxStars) {
        engine::log("ChapterManager: chapter %d, ignoring result level %d with %d stars", chapter->id_, level, stars);
        return;
    }
    if (stars > chapter->stars_[level]) {
        chapter->stars_[level] = stars;
        SaveFileForChapter(chapter);
    }
    // A replay of an earlier level opens nothing new; a better rating has already been saved
    // above.
    if (level < chapter->current_barrier_) return;
    int next = level + 1 > chapter->current_barrier_ ? level + 1 : chapter->current_barrier_;
    // Winning level 4 with barrier 4 opens 5; winning level 19 stays at 19, the last index.
    chapter->current_barrier_ = next > Chapter::kLastLevel ? Chapter::kLastLevel : next;
    SaveFileForChapter(chapter);
}

void ChapterManager::SaveFileForChapter(Chapter* chapter) {
    if (!chapter || !validId(chapter->id_)) {
        engine::log("ChapterManager: nothing to save");
        return;
    }
    const int id = chapter->id_;
    long long packed = 0;
    for (int i = 0; i < Chapter::kLevelCount; ++i) {
        // Twenty levels take 40 bits, so the value is widened before the shift.
        packed += static_cast<long long>(chapter->stars_[i] & 3) << (2 * i);
    }
    util::ReaderWriter::SaveStringToXML(
        progressKey(id), util::str_format("%d_%d_%lld", chapter->is_unlock_ ? 1 : 0, chapter->current_barrier_, packed));
    // Computed from the same fields as the text above, and set before the flush so that the two
    // stay in step.
    util::ReaderWriter::SaveIntegerToXML(checkKey(id), CalChapterCheckValue(id));
    util::ReaderWriter::Flush();
}

bool ChapterManager::CheckChapter(int id) {
    if (!validId(id)) {
        engine::log("ChapterManager: no chapter %d to check", id);
        return false;
    }
    // A chapter never saved passes: its default text gives all zeros, whose check value is 0, the
    // default here.
    if (util::ReaderWriter::LoadIntegerFromXML(checkKey(id), 0) == CalChapterCheckValue(id)) return true;
    engine::log("__In WitchManager::CheckWitchData check witch %d error", id);
    engine::Director::instance().end();
    return false;
}

int ChapterManager::CalChapterCheckValue(int id) const {
    if (!validId(id)) {
        engine::log("ChapterManager: no chapter %d for a check value", id);
        return 0;
    }
    const Chapter* chapter = chapters_[id];
    // Unsigned, so that damaged fields wrap like 32-bit arithmetic instead of overflowing.
    uint32_t barrier = static_cast<uint32_t>(chapter->current_barrier_);
    uint32_t star_sum = 0;
    for (int i = 0; i < Chapter::kLevelCount; ++i) star_sum += static_cast<uint32_t>(chapter->stars_[i]);
    // An unlocked chapter with barrier 3 and 7 stars gives 1 + 9 * 7 + 7 * 11 = 141.
    uint32_t value = (chapter->is_unlock_ ? 1u : 0u) + barrier * barrier * static_cast<uint32_t>(kBarrierCheckFactor) +
                     star_sum * static_cast<uint32_t>(kStarCheckFactor);
    return static_cast<int32_t>(value);
}

void ChapterManager::checkStage() {
    // Chapter 0 has none before it and is opened by InitChapteres. The order of the loop does not
    // matter, as only current_barrier_ is read.
    for (int id = kChapterCount - 1; id >= 1; --id) {
        chapters_[id]->is_unlock_ = chapters_[id - 1]->current_barrier_ == Chapter::kLastLevel;
    }
}
