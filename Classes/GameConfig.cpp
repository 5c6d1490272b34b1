/*
 * Ties each animal kind name to its picture in one table, which two linear lookups search by name
 * or row, and generates the names of the two level notifications.
 */
#include "GameConfig.h"

#include "Util/stringutil.h"

namespace GameConfig {

// Made at library load, before launch; listeners compare them only with each other.
const std::string kGameStart = util::GenerateGUIDName("GameConfig::kGameStart");
const std::string kRestartAllTime = util::GenerateGUIDName("GameConfig::kRestartAllTime");

const AnimalRow kAnimalTable[kAnimalKindCount] = {
    {"pander", "animal_01.png"}, {"deer", "animal_02.png"},   {"monkey", "animal_03.png"},
    {"cat", "animal_04.png"},    {"rabbit", "animal_05.png"}, {"chicken", "animal_06.png"},
};

std::string GetAnimalFileName(std::string type) {
    for (const AnimalRow& row : kAnimalTable) {
        if (type == row.type) return row.file_name;
    }
    return std::string();
}

int GetAnimalIndexByType(std::string type) {
    for (int index = 0; index < kAnimalKindCount; ++index) {
        if (type == kAnimalTable[index].type) return index;
    }
    // Row 0 is also the true answer for "pander", so a caller that must tell an unknown name apart
    // checks GetAnimalFileName for an empty result first.
    return 0;
}

}  // namespace GameConfig
