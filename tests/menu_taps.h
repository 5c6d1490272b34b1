#pragma once
// Scenario lines that walk the menus by taps where the screens put their buttons, from
// the launch of a fresh start to a level whose intro has been dismissed.
namespace testing_support {

// The splash gives way to the title screen after 95 frames.
constexpr const char* kLaunchToTitle = "seconds 2\n";
constexpr const char* kTitleToWorldMap = "tap 320 480\nseconds 0.5\n";      // Play
constexpr const char* kWorldMapToChapter1 = "tap 320 720\nseconds 0.5\n";   // the first chapter
constexpr const char* kChapterMapToLevel1 = "tap 87 760\nseconds 1\n";     // top left of the grid
constexpr const char* kChapterMapToLevel2 = "tap 242 760\nseconds 1\n";    // the next one right
constexpr const char* kIntroOk = "tap 320 185\nseconds 0.5\n";              // slid in by now
constexpr const char* kWorldMapToShop = "tap 570 890\nseconds 0.5\n";

}  // namespace testing_support
