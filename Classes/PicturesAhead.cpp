#include "PicturesAhead.h"

#include "engine/texture.h"
#include "Util/stringutil.h"

namespace PicturesAhead {

namespace {

void add(std::vector<std::string>& names, const char* folder, std::initializer_list<const char*> files) {
    for (const char* file : files) names.push_back(std::string(folder) + file);
}

// What the shop shows as it opens, but for the maps' own buttons; its panels come with
// ShopPanels once it is up.
void addShopEntry(std::vector<std::string>& names) { add(names, "shoppage/", {"shopbg.png", "buy.png"}); }

}  // namespace

std::vector<std::string> Title() {
    std::vector<std::string> names;
    add(names, "mainpage/", {"mainbg.jpg", "ui_button_play01.png", "about.png", "exit.png", "sound_on.png",
                             "sound_off.png"});
    return names;
}

std::vector<std::string> WorldMap() {
    std::vector<std::string> names;
    add(names, "themepage/", {"mainmap.jpg", "back.png", "bar.png", "energy.png", "gold.png", "shop.png"});
    for (int n = 1; n <= 5; ++n) {
        names.push_back(util::str_format("themepage/c%d.png", n));
        names.push_back(util::str_format("themepage/u%d.png", n));
    }
    return names;
}

std::vector<std::string> TitleAndWorldMap() {
    std::vector<std::string> names = Title();
    for (std::string& name : WorldMap()) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> ShopPanels() {
    std::vector<std::string> names;
    // Not the coin packs' 640 × 960 panel: kept decoded while the shop is up, it would
    // cost more memory than its rare opening is worth.
    add(names, "shoppage/", {"sure.png", "cancel.png", "tipbg.png"});
    return names;
}

std::vector<std::string> ChapterMapsAndShop() {
    std::vector<std::string> names;
    add(names, "mappage/", {"bg.png", "lock.png", "star.png"});
    addShopEntry(names);
    return names;
}

std::vector<std::string> LevelScreens(int chapter_id) {
    std::vector<std::string> names;
    const int n = chapter_id + 1;
    names.push_back(util::str_format("gamepage/gamebg_%d.jpg", n));
    names.push_back(util::str_format("gamepage/leftitem_%d.png", n));
    names.push_back(util::str_format("gamepage/rightitem_%d.png", n));
    for (int kind = 1; kind <= 6; ++kind) {
        names.push_back(util::str_format("gamerole/animal_0%d.png", kind));
        names.push_back(util::str_format("gamerole/animal_0%d_click.png", kind));
        names.push_back(util::str_format("gamerole/animal_stone_0%d.png", kind));
    }
    add(names, "gamepage/", {"taskbg.png", "timebg.png", "probg.png", "probomb.png", "probombdown.png",
                             "proaddtime.png", "proaddtimedwon.png", "proreset.png", "proresetdown.png", "pause.png",
                             "num.png", "numbg.png", "needscorebg.png"});
    add(names, "", {"timeBar.png", "bone.png"});
    add(names, "shoppage/", {"tipbg.png", "sure.png"});
    names.push_back("guidepage/finger.png");
    add(names, "scorepage/", {"backGame.png", "quit.png"});  // the pause, open from the start
    // The results too: their big backgrounds, uploaded while the tutorial is up, cost its
    // hint's frame several milliseconds in the GL driver.
    add(names, "scorepage/", {"succedbg.png", "losebg.png", "lizistar.png", "sussedtips.png", "losetips.png",
                              "backmenu.png", "retry.png", "sharetoweixin.png", "nextlevel.png"});
    return names;
}

std::vector<std::string> Level(int chapter_id) {
    std::vector<std::string> names = LevelScreens(chapter_id);
    // The effects come after the intro at the soonest: a second or more for the helper,
    // and not held beside the map's pictures (the explosion sheet alone is 3.8 MB).
    add(names, "gamepage/", {"4.png", "6.png"});
    add(names, "", {"bomb.png", "boomb.png", "lighting.png"});
    return names;
}

std::vector<std::string> ChapterMap(int chapter_id) {
    std::vector<std::string> names = LevelScreens(chapter_id);
    addShopEntry(names);
    return names;
}

void Decode(const std::vector<std::string>& names) { engine::TextureCache::instance().decodeAhead(names); }
void DecodeToo(const std::vector<std::string>& names) { engine::TextureCache::instance().alsoDecodeAhead(names); }

}  // namespace PicturesAhead
