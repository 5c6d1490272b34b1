#pragma once
// The six animal kinds, the level result record and the level's notification names.
#include <string>

namespace GameConfig {

// Posted by the level intro when it has slid away: the level starts.
extern const std::string kGameStart;
// Posted when a pause, a tip or the reset prop ends: the level's timers restart.
extern const std::string kRestartAllTime;

constexpr int kAnimalKindCount = 6;

struct AnimalRow {
    const char* type;       // kind name used in the level file
    const char* file_name;  // bare image name, joined to "gamerole/" by callers
};

// Row index = animal index; the kind number of the piece images is index + 1.
extern const AnimalRow kAnimalTable[kAnimalKindCount];

// The result of a finished level, handed to the result overlays.
struct GameInfo {
    int level = 0;  // 0-based index within the chapter
    int score = 0;
    int time_left = 0;
    int time_limit = 0;
    int chapter_id = 0;
};

// Exact, case-sensitive match; "" when no kind has that name.
std::string GetAnimalFileName(std::string type);
// Exact, case-sensitive match; 0 when no kind has that name.
int GetAnimalIndexByType(std::string type);

}  // namespace GameConfig
