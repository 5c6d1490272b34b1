#pragma once
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

// Text in a TTF font. Font files are asset names; "" and "Arial" mean the default
// font, and a missing font falls back to it.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    const std::string& fontName() const { return font_name_; }
    Texture* texture() const { return texture_.get(); }  // the text's picture; nullptr for ""

    void draw(Renderer* renderer, const AffineTransform& transform, float opacity) override;

    static void setDefaultFont(const std::string& assetName);
    static const std::string& defaultFont();

private:
    void render();
    std::string text_;
    std::string font_name_;
    float font_size_ = 12.f;
    Color3B color_;
    RefPtr<Texture> texture_;
};

// Digits and signs drawn from a glyph sheet: glyphs of one size in character-code
// order from startChar, left to right then top to bottom. Anchored at its lower left.
class AtlasLabel : public Node {
public:
    static AtlasLabel* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, char startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile,
                        int itemWidth, int itemHeight, char startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& charMapFile() const { return file_; }
    Texture* texture() const { return texture_.get(); }  // the glyph sheet; empty when missing, never nullptr

    void draw(Renderer* renderer, const AffineTransform& transform, float opacity) override;

private:
    std::string text_;
    std::string file_;
    RefPtr<Texture> texture_;
    int item_width_ = 0, item_height_ = 0;
    char start_char_ = '0';
};

}  // namespace engine
