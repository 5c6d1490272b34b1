/*
 * Shows text in two ways: one label turns its whole string into a single texture, the other cuts a
 * cell for each byte out of a sheet picture. The first does its work when the text changes and
 * takes its size from the texture, so drawing only places it. The second keeps the string and
 * looks up the cells at each draw.
 */
#include "engine/label.h"

#include "draw_quad.h"
#include "engine/text_ahead.h"

namespace engine {

namespace {
std::string& defaultFontName() {
    static std::string name = "fonts/en.ttf";
    return name;
}
}  // namespace

void Label::setDefaultFont(const std::string& assetName) { defaultFontName() = assetName; }
const std::string& Label::defaultFont() { return defaultFontName(); }

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Label>(&Label::initWithString, text, fontName, fontSize);
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    font_name_ = fontName;
    font_size_ = fontSize;
    text_ = text;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::render() {
    if (text_.empty()) {
        texture_.reset();
        setContentSize(Size(0, 0));
        return;
    }
    const LabelText wanted{text_, font_name_, font_size_};
    // Text made ready beforehand is taken if there is some, otherwise it is drawn now. If that
    // gives nothing either, the label gets size 0 x 0 and draw skips it.
    texture_ = TextAhead::instance().take(wanted);
    if (!texture_) texture_ = TextAhead::draw(wanted);
    setContentSize(texture_ ? texture_->size() : Size(0, 0));
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, float opacity) {
    if (!texture_) return;
    const Size& s = getContentSize();
    drawTexturePart(renderer, texture_.get(), Rect(0, 0, float(texture_->width()), float(texture_->height())),
                    Rect(0, 0, s.width, s.height), transform, color_, opacity);
}

AtlasLabel* AtlasLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, char startChar) {
    return createAutoreleased<AtlasLabel>(&AtlasLabel::initWithString, text, charMapFile, itemWidth, itemHeight, startChar);
}

bool AtlasLabel::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, char startChar) {
    file_ = charMapFile;
    texture_ = TextureCache::instance().addImage(charMapFile);
    // At least 1, because draw divides the sheet's size by these. They are set before setString,
    // which works out the width from them.
    item_width_ = itemWidth > 0 ? itemWidth : 1;
    item_height_ = itemHeight > 0 ? itemHeight : 1;
    start_char_ = startChar;
    setAnchorPoint(Vec2(0, 0));
    text_.clear();
    setString(text);
    if (text.empty()) setContentSize(Size(0, float(item_height_)));
    return true;
}

void AtlasLabel::setString(const std::string& text) {
    text_ = text;
    // One cell a byte, gaps included: 5 bytes at 12 pixels make a width of 60, and a character of
    // two UTF-8 bytes takes two cells.
    setContentSize(Size(float(item_width_) * float(text_.size()), float(item_height_)));
}

void AtlasLabel::draw(Renderer* renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || texture_->isEmpty()) return;
    int columns = texture_->width() / item_width_;
    int rows = texture_->height() / item_height_;
    if (columns <= 0 || rows <= 0) return;
    for (size_t i = 0; i < text_.size(); ++i) {
        // Cells count along a row, then on to the next. With '0' as the start, '7' is cell 7,
        // which on a sheet 4 cells wide is column 3 of row 1, counting from 0. Unsigned bytes keep
        // codes above 127 from going negative.
        int index = int((unsigned char)text_[i]) - int((unsigned char)start_char_);
        if (index < 0 || index >= columns * rows) continue;  // not on the sheet: a gap
        Rect source(float(index % columns * item_width_), float(index / columns * item_height_), float(item_width_),
                    float(item_height_));
        Rect area(float(i) * float(item_width_), 0, float(item_width_), float(item_height_));
        drawTexturePart(renderer, texture_.get(), source, area, transform, Color3B(), opacity);
    }
}

}  // namespace engine
