#pragma once
// The pictures each screen may show next, decoded off the game thread while the screen
// before it is up, so that entering a screen, opening an overlay or setting off an
// effect decodes nothing on the game thread. One list per step of the way:
//   splash        -> the title screen and the world map
//   title         -> the world map (not its own pictures: it shows them at once, so
//                    asking would only have its first frame wait for the helper)
//   world map     -> the chapter maps and the shop
//   chapter map   -> the level screen of that chapter, its effects, overlays and tips,
//                    the tutorial's finger, and the shop
//   shop          -> adds its coin packs and its confirmation
//   pause         -> adds the title screen (quit leads there)
// The level screen asks for its own list again as it is entered, for the results and
// the next level; what it shows at once its map asked for already. It lets the map's
// shop go.
#include <string>
#include <vector>

namespace PicturesAhead {

std::vector<std::string> TitleAndWorldMap();
std::vector<std::string> WorldMap();
std::vector<std::string> ChapterMapsAndShop();
std::vector<std::string> Level(int chapter_id);
std::vector<std::string> ChapterMap(int chapter_id);  // Level and the shop's entry
std::vector<std::string> ShopPanels();
std::vector<std::string> Title();

// Starts decoding names, in place of what the screen before asked for (see
// engine::TextureCache::decodeAhead).
void Decode(const std::vector<std::string>& names);
// Starts decoding names too, keeping what was asked before.
void DecodeToo(const std::vector<std::string>& names);

}  // namespace PicturesAhead
