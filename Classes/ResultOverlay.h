#pragma once
// What the won and the lost overlays share: their panel, buttons, image numbers and
// entrance, and the buttons' ways out of the level.
#include <functional>

#include "GameConfig.h"
#include "Util/ModalDialog.h"
#include "engine/math.h"

namespace result_overlay {

enum ButtonTag {
    kBackTag = 0,
    kRetryTag = 1,
    kShareTag = 2,
    kNextLevelTag = 3,
};

constexpr float kWaitSeconds = 2.2f;
constexpr float kSlideSeconds = 0.3f;

// Design positions (multiplied by sx and sy when placed).
struct Layout {
    const char* background;
    engine::Vec2 back, retry, share;
    bool has_next;
    engine::Vec2 next;
    engine::Vec2 level, score, time;  // lower-left corner of each number's first digit
};

// Fills overlay: background, one menu of buttons (back, retry, share, then next when
// the layout has it) calling click, and the level number, score and ten times the
// seconds left. Parks the overlay one screen height up, then waits and slides it down;
// arrived (may be empty) runs once it rests. Returns the menu, owned by overlay.
engine::Menu* Build(ModalDialog* overlay, const Layout& layout, const GameConfig::GameInfo& info,
                    const engine::MenuItem::Callback& click, std::function<void()> arrived);

// Replaces the running scene with the world map.
void GoToWorldMap();
// Replaces the running scene with a level screen of the chapter; level < 0 keeps the
// chapter's picked level. An unknown chapter leaves the overlay where it is.
void OpenLevel(int chapter_id, int level);
// The actions shared by both overlays' handlers (back, retry without re-picking the
// level, share); false for a tag they do not know.
bool HandleCommonButton(int tag, const GameConfig::GameInfo& info, bool repick_level);

}  // namespace result_overlay
