#pragma once
// Label texts a screen will show soon, laid out and rasterised ahead: one a frame, on
// frames that change no scene, so the screen's first frame shapes and draws none of
// them. A label takes the picture made for its exact text, font and size; a label whose
// text is not made yet (or was never asked for) draws it on the spot as before, with the
// same pixels.
//
// Game thread only: the fonts' faces live there.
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
    void ask(const std::vector<LabelText>& texts);
    // Makes the next text asked for; false when none is left to make.
    bool makeNext();
    // The picture made for this text, which leaves the list with it; nullptr when it was
    // not made yet (it leaves the list too: the label draws it now).
    RefPtr<Texture> take(const LabelText& text);
    // Texts asked for and not taken yet, made or not.
    size_t size() const { return entries_.size(); }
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
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
