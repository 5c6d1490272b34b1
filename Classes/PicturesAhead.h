#pragma once
// The pictures each screen may show next, decoded off the game thread while the screen
// before it is up, so that entering a screen, opening an overlay or setting off an
// effect decodes nothing on the game thread. One list per step of the way:
//   splash        -> the title screen and the world map
//   title         -> the world map (not its own pictures: it shows them at once, so
//                    asking would only have its first frame wait for the helper)
//   world map     -> the chapter maps and the shop, and the title's (back leads there)
//   chapter map   -> the level screen of that chapter and the tutorial as they open
//                    (background, pieces, HUD, intro, tips), their pause and results
//                    overlays, and the shop
//   shop          -> its purchase question, in place of the map's list: the map asks
//                    for its own again once the shop has closed
//   pause         -> adds the title screen (quit leads there)
// The level screen asks for its whole list as it is entered: besides what its map asked
// for, the effects, decoded while the intro is up, and what the next level shows. It
// lets the map's shop go.
#include <string>
#include <vector>

namespace PicturesAhead {

std::vector<std::string> TitleAndWorldMap();
std::vector<std::string> WorldMap();
std::vector<std::string> ChapterMapsAndShop();
std::vector<std::string> LevelScreens(int chapter_id);  // the level as it opens, its overlays
std::vector<std::string> Level(int chapter_id);         // LevelScreens and the effects
std::vector<std::string> ChapterMap(int chapter_id);    // LevelScreens and the shop's entry
std::vector<std::string> ShopPanels();
std::vector<std::string> Title();

// Starts decoding names, in place of what the screen before asked for (see
// engine::TextureCache::decodeAhead).
void Decode(const std::vector<std::string>& names);
// Starts decoding names too, keeping what was asked before.
void DecodeToo(const std::vector<std::string>& names);

}  // namespace PicturesAhead
