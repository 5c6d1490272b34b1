/*
 * Derives the layout scales from the window and a 640 by 960 design; they are 0 until DoInit has
 * run.
 */
#include "Util/windowutil.h"

#include "engine/director.h"

namespace util {

engine::Size WindowUtil::base_size;
float WindowUtil::width = 0.f;
float WindowUtil::height = 0.f;
float WindowUtil::scale_x = 0.f;
float WindowUtil::scale_y = 0.f;
float WindowUtil::button_scale = 0.f;

void WindowUtil::DoInit() {
    base_size = engine::Size(640.f, 960.f);
    engine::Size win = engine::Director::instance().winSize();
    width = win.width;
    height = win.height;
    scale_x = width / 640.f;
    scale_y = height / 960.f;
    // The smaller scale keeps buttons undistorted: a 1280 by 1440 window gives 2 and 1.5, so 1.5.
    button_scale = scale_x > scale_y ? scale_y : scale_x;
}

}  // namespace util
