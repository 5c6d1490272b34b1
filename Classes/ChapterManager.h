#pragma once
// The five chapters and their stored progress. Loaded once at start-up; afterwards
// memory is the master copy and every change is written through.
#include <vector>

class Chapter;

class ChapterManager {
public:
    static constexpr int kChapterCount = 5;
    // Check value = unlocked + barrier^2 * first + star sum * second. Stored data of
    // earlier builds depend on these: never change them.
    static constexpr int kBarrierCheckFactor = 7;
    static constexpr int kStarCheckFactor = 11;

    static ChapterManager* SharedInstance();

    // Loads and verifies every chapter, derives availability; returns 1.
    int InitChapteres();
    // nullptr (logged) for an id outside 0..4.
    Chapter* GetChapter(int id);
    // Records a won level: keeps the best rating and opens the next level.
    void UpdateLevel(Chapter* chapter, int level, int stars);
    void SaveFileForChapter(Chapter* chapter);
    // Compares the stored check value with the loaded fields; on a mismatch logs and
    // asks the director to end. Returns whether they matched.
    bool CheckChapter(int id);
    int CalChapterCheckValue(int id) const;
    void checkStage();

private:
    ChapterManager();
    ChapterManager(const ChapterManager&) = delete;
    ChapterManager& operator=(const ChapterManager&) = delete;

    void LoadChapter(int id);

    std::vector<Chapter*> chapters_;
    static ChapterManager* shared_instance_;
};
