#pragma once
// The level table: themes (one per chapter) of levels, read from "levelconfig.xml".
#include <string>
#include <vector>

namespace LevelConfig {

// Clear `num` pieces of the animal kind named `type`.
struct NeedNum {
    std::string type;
    int num = 0;
};

// Carried with the level record; nothing in the game places obstacles yet.
struct ObstacleInfo {
    int param0 = 0;
    int param1 = 0;
    int param2 = 0;
};

struct LevelInfo {
    int target_score = 0;
    int time_limit = 0;
    int spare_value = 0;
    int stone_interval = 0;  // 0: no stone batches
    int stone_count = 0;     // stones in a stone batch, 0..6
    std::vector<NeedNum> need_nums;
    std::vector<ObstacleInfo> obstacles;
};

struct ThemeLevelInfo {
    int theme_id = 0;
    std::vector<LevelInfo> levels;
};

// Themes by file position; replaced wholesale by every load.
extern std::vector<ThemeLevelInfo> theme_levels;

void DoInit();
// A missing, unreadable or malformed file logs one line naming the file and leaves
// the table empty.
void InitLevelInfoForXml();
// "kind,count,kind,count"; commas and whitespace both separate tokens.
std::vector<NeedNum> ConvertToFormat(std::string text);
// A copy of the record. A position outside the table logs one line and gives a
// default record.
LevelInfo GetLevelInfo(int theme, int level);

}  // namespace LevelConfig
