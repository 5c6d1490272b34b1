/*
 * The chapter carries the choice of level, so set_level must run before GamePage::scene receives
 * the chapter.
 */
#include "LaunchStandIn.h"

#include "Chapter.h"
#include "ChapterManager.h"
#include "GamePage.h"

namespace launch_stand_in {

engine::Scene* FirstLevelScene() {
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(0);
    chapter->set_level(1);
    return GamePage::scene(chapter);
}

}  // namespace launch_stand_in
