#pragma once
// The pictures each screen may show next, decoded off the game thread while the screen
// before it is up, so that entering a screen, opening an overlay or setting off an
// effect decodes nothing on the game thread. One list per step of the way:
//   splash       -> the title screen and the world map
//   world map    -> the chapter maps and the shop
//   chapter map  -> the level screen of that chapter, its effects, overlays and tips,
//                   the tutorial's finger
// The level screen asks for its own list again as it is entered (results, next level),
// which costs nothing when the map already did.
#include <string>
#include <vector>

namespace PicturesAhead {

std::vector<std::string> TitleAndWorldMap();
std::vector<std::string> ChapterMapsAndShop();
std::vector<std::string> Level(int chapter_id);

// Starts decoding names (see engine::TextureCache::decodeAhead).
void Decode(const std::vector<std::string>& names);

}  // namespace PicturesAhead
