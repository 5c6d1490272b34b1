#pragma once
// Decoded pictures. A texture keeps its pixels in memory as RGBA bytes; each renderer
// makes its own device copy when it first draws it (an SDL texture, a GL texture) and
// the texture destroys that copy through the renderer's callback when either goes.
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Texture : public Ref {
public:
    // An empty texture (size 0, draws nothing) when the file cannot be decoded.
    static Texture* createFromFile(const std::string& fullPath, const std::string& name);
    // White text, lines broken at '\n' and centred; tinted when drawn.
    // rightToLeft shapes the text right to left in Arabic script (see engine/bidi_text.h for
    // the order the text must then be in).
    static Texture* createFromText(const std::string& text, const std::string& fontFullPath, int pointSize,
                                   bool rightToLeft = false);
    // rgba: width × height pixels, four bytes each (R, G, B, A), rows top to bottom
    // without padding. Sizes that do not match the bytes give an empty texture.
    static Texture* createFromPixels(int width, int height, std::vector<unsigned char> rgba,
                                     const std::string& name);

    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    bool isEmpty() const { return pixels_.empty(); }
    const std::string& name() const { return name_; }  // the asset name it came from
    // width() * 4 bytes a row; nullptr when empty.
    const unsigned char* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    // Some pixel is not fully opaque, so drawing it must blend.
    bool hasAlpha() const { return has_alpha_; }

    // Device copies, keyed by the renderer that made them.
    void* deviceTexture(const void* renderer) const;
    void setDeviceTexture(const void* renderer, void* texture, void (*destroy)(void*));
    void dropDeviceTexture(const void* renderer);

private:
    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
    bool has_alpha_ = true;
    std::string name_;
    struct Device {
        void* texture;
        void (*destroy)(void*);
    };
    std::map<const void*, Device> devices_;
};

// Pictures by asset name, decoded once.
class TextureCache {
public:
    static TextureCache& instance();
    // Never nullptr: a missing picture gives an empty texture, one log line and a count.
    Texture* addImage(const std::string& name);
    void removeAll();
    // Renderers going away drop their device copies.
    void dropDeviceTextures(const void* renderer);

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
