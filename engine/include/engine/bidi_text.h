#pragma once
// Right-to-left text (Persian, Arabic, Hebrew) for a shaper that runs right to left.
//
// The font engine shapes a whole line in one direction. Set to right to left, it joins
// Arabic letters properly but lays every character out right to left, digits and Latin
// words included, and mirrors every bracket. arrangeForRightToLeft() turns each line
// into the order that comes out right through such a pass: the Unicode bidirectional
// algorithm's visual order, reversed, so right-to-left runs stay in logical order (for
// joining) and left-to-right runs are pre-reversed; characters of left-to-right runs
// are pre-mirrored so the shaper's mirroring restores them.
#include <string>

namespace engine {

// True (and text rearranged, line by line) when text holds a right-to-left letter;
// false and text unchanged otherwise. Text that is not valid UTF-8 is left as it is.
bool arrangeForRightToLeft(std::string& text);

}  // namespace engine
