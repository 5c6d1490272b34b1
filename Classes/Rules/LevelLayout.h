#pragma once
// Where the level screen puts things, in design units of the 640 × 960 screen (origin at
// the lower left): the one place the screen, the level bot and the tests read them from,
// so that moving a label moves what reads it too. The screen scales x by scale_x and y
// by scale_y; the asset generator's pictures are drawn to fit these places.
namespace rules {

struct Place {
    float x, y;
};

class LevelLayout {
public:
    // The box's inside: walls, floor and lid.
    static constexpr float kBoxLeft = 50, kBoxRight = 590, kBoxFloor = 52, kBoxLid = 680;

    // The top bar: the prop buttons by prop index, their counts below them, the pause
    // button, the clock's picture and label.
    static constexpr float kPropBarY = 920;
    static constexpr float kPropButtonX[3] = {240, 320, 400};
    static constexpr float kPropCountY = 900;
    static constexpr Place propCount(int index) { return {280 + 75 * float(index), kPropCountY}; }
    static constexpr Place kPause{150, 920};
    static constexpr Place kClockPicture{540, 910};
    static constexpr Place kClockLabel{560, 915};

    // The goal row: goal i's icon and its count, 80 apart.
    static constexpr float kGoalRowY = 865;
    static constexpr Place goalIcon(int i) { return {90 + 80 * float(i), kGoalRowY}; }
    static constexpr Place goalCount(int i) { return {130 + 80 * float(i), kGoalRowY}; }
    static constexpr Place kGoalPanel{320, 860};

    // The preview row of the next batch, slot i.
    static constexpr Place preview(int i) { return {115 + 80 * float(i), 760}; }

    // The score label sits 15 pixels above its design row (it is not scaled by y).
    static constexpr float kScoreRowY = 695, kScoreLift = 15;
};

}  // namespace rules
