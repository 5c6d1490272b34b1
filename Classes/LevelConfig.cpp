#include "LevelConfig.h"

#include <cctype>
#include <climits>
#include <sstream>

#include <rapidxml.hpp>

#include "Util/xmlasset.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace LevelConfig {

std::vector<ThemeLevelInfo> theme_levels;

namespace {

const char* const kLevelFile = "levelconfig.xml";

// Reads like atoi (leading blanks, a sign, digits, the rest ignored), but saturates
// instead of overflowing.
int ReadInt(const char* text) {
    if (!text) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = (*text++ == '-');
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10 + (*text++ - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

using Node = rapidxml::xml_node<>;
using Attribute = rapidxml::xml_attribute<>;

using util::FirstElement;
using util::NextElement;

// Attribute values by position; the names are the author's choice.
std::vector<int> PositionalInts(Node* node, size_t count) {
    std::vector<int> values(count, 0);
    size_t index = 0;
    for (Attribute* a = node->first_attribute(); a && index < count; a = a->next_attribute()) {
        values[index++] = ReadInt(a->value());
    }
    return values;
}

LevelInfo ReadLevel(Node* level_node) {
    LevelInfo level;
    // Position 0 is the level's own number and is not kept.
    std::vector<int> values = PositionalInts(level_node, 6);
    level.target_score = values[1];
    level.time_limit = values[2];
    level.spare_value = values[3];
    level.stone_interval = values[4];
    level.stone_count = values[5];

    int child_index = 0;
    for (Node* child = FirstElement(level_node); child; child = NextElement(child, nullptr)) {
        if (child_index == 0) {
            level.need_nums = ConvertToFormat(std::string(child->value(), child->value_size()));
        } else {
            std::vector<int> params = PositionalInts(child, 3);
            level.obstacles.push_back({params[0], params[1], params[2]});
        }
        ++child_index;
    }
    return level;
}

std::vector<ThemeLevelInfo> ReadThemes(Node* root) {
    std::vector<ThemeLevelInfo> themes;
    for (Node* theme_node = FirstElement(root); theme_node; theme_node = NextElement(theme_node, "theme")) {
        ThemeLevelInfo theme;
        theme.theme_id = PositionalInts(theme_node, 1)[0];
        for (Node* level_node = FirstElement(theme_node); level_node;
             level_node = NextElement(level_node, "level")) {
            theme.levels.push_back(ReadLevel(level_node));
        }
        themes.push_back(std::move(theme));
    }
    return themes;
}

}  // namespace

void DoInit() { InitLevelInfoForXml(); }

// The file ships with the app, so a bad one is a packaging fault: it is reported once
// and the table stays empty, which GetLevelInfo answers with default records.
void InitLevelInfoForXml() {
    theme_levels.clear();

    std::vector<char> buffer;
    rapidxml::xml_document<> document;
    if (!util::ParseXmlAsset(kLevelFile, "level table", buffer, document, "level data cpy over")) return;
    Node* root = FirstElement(&document);
    theme_levels = ReadThemes(root);
}

std::vector<NeedNum> ConvertToFormat(std::string text) {
    for (char& c : text) {
        if (c == ',') c = ' ';
    }
    std::vector<NeedNum> goals;
    std::istringstream tokens(text);
    std::string token;
    NeedNum current;
    for (int index = 0; tokens >> token; ++index) {
        if (index % 2 == 0) {
            current.type = token;
        } else {
            current.num = ReadInt(token.c_str());
            goals.push_back(current);
        }
    }
    return goals;
}

// Callers stay within the table (five themes of twenty levels); a request past it,
// such as a next level after a theme's last one, gets a default record, not a crash.
LevelInfo GetLevelInfo(int theme, int level) {
    if (theme < 0 || theme >= static_cast<int>(theme_levels.size())) {
        engine::log("level table: no theme %d (the table has %zu)", theme, theme_levels.size());
        return LevelInfo();
    }
    const ThemeLevelInfo& info = theme_levels[theme];
    if (level < 0 || level >= static_cast<int>(info.levels.size())) {
        engine::log("level table: no level %d in theme %d (it has %zu)", level, theme, info.levels.size());
        return LevelInfo();
    }
    return info.levels[level];
}

}  // namespace LevelConfig
