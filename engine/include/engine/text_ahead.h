#pragma once
// Label texts a screen will show soon, laid out and rasterised ahead: one a frame, on
// frames that change no scene, so the screen's first frame shapes and draws none of
// them. A label takes the picture made for its exact text, font and size; a label whose
// text is not made yet (or was never asked for) draws it on the spot as before, with the
// same pixels.
//
// Game thread only: the fonts' faces live there.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

// What Label::create takes.
struct LabelText {
    std::string text;
    std::string fontName;
    float fontSize = 12.f;
};

class TextAhead {
public:
    static TextAhead& instance();

    // In place of what was asked before; a text asked again keeps the picture made for it.
    // A text asked n times is for n labels, which share its picture.
    void ask(const std::vector<LabelText>& texts);
    // The lists of several screens at once.
    void ask(std::initializer_list<std::vector<LabelText>> lists);
    // Beside what was asked before, which stays wanted.
    void askToo(const std::vector<LabelText>& texts);
    // Makes the next text asked for; false when none is left to make.
    bool makeNext();
    // The picture made for this text, taken by one of its labels; nullptr when it was not
    // made yet (that label draws it now, and it is not made for it any more).
    RefPtr<Texture> take(const LabelText& text);
    // Labels asked for whose text is not taken yet, made or not.
    size_t size() const;
    // The pictures made and not taken yet, for a GPU to take in ahead of their frame.
    std::vector<Texture*> madeAhead() const;
    // A new start of the app.
    void clear() { entries_.clear(); }

    // Lays out and draws a label's text now: the one way either path makes it.
    static Texture* draw(const LabelText& text);

private:
    TextAhead() = default;
    struct Entry {
        std::string key;
        LabelText text;
        RefPtr<Texture> picture;
        int labels = 1;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
