#pragma once
// What the splash screen sets up once per start, for tests that begin on a later
// screen, and progress written the way play writes it.
#include "Chapter.h"
#include "ChapterManager.h"
#include "MultilanguageUtil.h"
#include "Util/musicutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/director.h"
#include "test_env.h"

namespace testing_support {

// The splash screen's loading steps, minus the loading picture.
inline void loadGameData() {
    util::WindowUtil::DoInit();
    MultilanguageUtil::initAllStringFromXML();
    datamanager::DoInit();
    util::MusicUtil::DoInit();
    ChapterManager::SharedInstance()->InitChapteres();
}

// The next start of the app on the same store: the scenes go, the store is read again.
inline void restartGame(TestEnv& env) {
    engine::Director::instance().reset();
    env.reopenStore();
    loadGameData();
}

// Wins levels 0 to stars.size() - 1 of a chapter with those stars (0 opens the next
// level without a rating), so the chapter's highest open level is stars.size().
inline Chapter* playChapter(int id, std::initializer_list<int> stars) {
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(id);
    int level = 0;
    for (int s : stars) ChapterManager::SharedInstance()->UpdateLevel(chapter, level++, s);
    return chapter;
}

// A store as a previous start leaves it after winning the first levels of chapter 1
// with these stars, for a scenario run on env's folder; the store is closed after.
inline void seedProgress(TestEnv& env, std::initializer_list<int> stars) {
    loadGameData();
    playChapter(0, stars);
    env.reopenStore();
}

}  // namespace testing_support
