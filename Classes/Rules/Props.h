#pragma once
// The three props, one row each: everything that names a prop reads it from here (the
// store's counts, the level screen's buttons, the shop and its question, the tips).
//
//   prop      index  menu tag  store key            price  name tag
//   bomb        0       1      "kProBombNumKey"      900     "6"
//   add time    1       0      "kProAddtimeNumKey"   900     "7"
//   reset       2       2      "kProResetNumKey"     900     "8"
//
// The index is the store's and the shop's numbering; the menu tag is the level screen's
// own (the add-time button comes first there). Both are kept: saved data and the
// screens' handlers rely on them.
namespace rules {

enum PropIndex {
    kBombProp = 0,
    kAddTimeProp = 1,
    kResetProp = 2,
};

struct Prop {
    PropIndex index;
    int menu_tag;           // the level screen's prop button
    const char* store_key;  // the count owned
    int price;              // coins for one, in the shop
    const char* image;      // the level screen's button, also the tips' picture
    const char* pressed_image;
    const char* name_tag;  // localised name, in the shop's question
};

class Props {
public:
    static constexpr int kCount = 3;
    static constexpr int kPauseTag = 4;  // the pause button shares the prop bar's menu

    static const Prop& of(int index) { return kAll[index]; }
    static bool valid(int index) { return index >= 0 && index < kCount; }
    // The prop of a level-screen button tag; nullptr for any other tag (the pause button).
    static const Prop* byMenuTag(int tag) {
        for (const Prop& prop : kAll)
            if (prop.menu_tag == tag) return &prop;
        return nullptr;
    }

    static constexpr Prop kAll[kCount] = {
        {kBombProp, 1, "kProBombNumKey", 900, "gamepage/probomb.png", "gamepage/probombdown.png", "6"},
        {kAddTimeProp, 0, "kProAddtimeNumKey", 900, "gamepage/proaddtime.png", "gamepage/proaddtimedwon.png", "7"},
        {kResetProp, 2, "kProResetNumKey", 900, "gamepage/proreset.png", "gamepage/proresetdown.png", "8"},
    };
};

}  // namespace rules
