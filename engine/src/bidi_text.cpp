/*
 * Rewrites UTF-8 text that holds right-to-left letters so that a shaping pass running every line
 * from right to left shows it in proper reading order. The text becomes codepoints, is cut at
 * newlines, has each line arranged by FriBidi on its own, and is joined and encoded back in place.
 * Text with no such letter, or text that does not survive the trip to codepoints and back, stays
 * untouched and gives false.
 */
#include "engine/bidi_text.h"

#include <fribidi.h>

#include <vector>

namespace engine {

namespace {

// Both bits must be set: a left-to-right letter lacks one, and a right-to-left embedding control
// lacks the other.
bool isRightToLeftLetter(FriBidiCharType type) {
    const FriBidiCharType mask = FRIBIDI_MASK_LETTER | FRIBIDI_MASK_RTL;
    return (type & mask) == mask;
}

std::vector<FriBidiChar> toCodepoints(const std::string& utf8) {
    // A codepoint takes at least one byte, so the byte count is room enough.
    std::vector<FriBidiChar> codepoints(utf8.size() + 1);
    FriBidiStrIndex count = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(),
                                                       static_cast<FriBidiStrIndex>(utf8.size()), codepoints.data());
    codepoints.resize(static_cast<size_t>(count > 0 ? count : 0));
    return codepoints;
}

std::string toUtf8(const std::vector<FriBidiChar>& codepoints) {
    // At most four bytes a character, and the terminating zero.
    std::string utf8(codepoints.size() * 4 + 1, '\0');
    FriBidiStrIndex size = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, codepoints.data(),
                                                      static_cast<FriBidiStrIndex>(codepoints.size()), utf8.data());
    utf8.resize(static_cast<size_t>(size > 0 ? size : 0));
    return utf8;
}

// One line, in the order a right-to-left shaping pass lays out correctly.
std::vector<FriBidiChar> arrangeLine(const std::vector<FriBidiChar>& line) {
    const FriBidiStrIndex length = static_cast<FriBidiStrIndex>(line.size());
    if (length == 0) return line;
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    fribidi_get_bidi_types(line.data(), length, types.data());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the line's first strong letter
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()))
        return line;
    std::vector<FriBidiStrIndex> map(line.size());
    // FriBidi permutes whatever the map holds, so it starts as the identity; afterwards map[i] is
    // the logical index of the character shown at position i.
    for (FriBidiStrIndex i = 0; i < length; ++i) map[static_cast<size_t>(i)] = i;
    std::vector<FriBidiChar> visual = line;
    // No mark reordering: marks must stay after their letters in logical order.
    if (!fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), visual.data(), map.data()))
        return line;
    std::vector<FriBidiChar> arranged;
    arranged.reserve(line.size());
    // Read from the right end, since the shaping pass starts there. With A and B right-to-left,
    // "AB 12" is shown as "12 BA", the map is 3,4,2,1,0, and the result is "AB 21", which laid out
    // from the right shows "12 BA" again.
    for (size_t i = line.size(); i-- > 0;) {
        const size_t logical = static_cast<size_t>(map[i]);
        FriBidiChar c = line[logical];
        // Right-to-left shaping mirrors brackets; one in a left-to-right stretch is mirrored here
        // first, so that the two cancel out.
        if (!FRIBIDI_LEVEL_IS_RTL(levels[logical])) fribidi_get_mirror_char(c, &c);
        arranged.push_back(c);
    }
    return arranged;
}

}  // namespace

bool arrangeForRightToLeft(std::string& text) {
    const std::vector<FriBidiChar> codepoints = toCodepoints(text);
    if (toUtf8(codepoints) != text) return false;  // not clean UTF-8: drawn as it is
    std::vector<FriBidiCharType> types(codepoints.size());
    fribidi_get_bidi_types(codepoints.data(), static_cast<FriBidiStrIndex>(codepoints.size()), types.data());
    bool rightToLeft = false;
    for (FriBidiCharType type : types) rightToLeft = rightToLeft || isRightToLeftLetter(type);
    if (!rightToLeft) return false;

    std::vector<FriBidiChar> arranged, line;
    // Runs one step past the end so that the last line is arranged too. For "A\nB", step 1
    // finishes A and adds the newline, and step 3 finishes B without one.
    for (size_t i = 0; i <= codepoints.size(); ++i) {
        if (i < codepoints.size() && codepoints[i] != '\n') {
            line.push_back(codepoints[i]);
            continue;
        }
        std::vector<FriBidiChar> done = arrangeLine(line);
        arranged.insert(arranged.end(), done.begin(), done.end());
        if (i < codepoints.size()) arranged.push_back('\n');
        line.clear();
    }
    text = toUtf8(arranged);
    return true;
}

}  // namespace engine
