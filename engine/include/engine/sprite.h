#pragma once
#include <string>

#include "engine/node.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine {

// A picture from an image file or a named frame of a sheet. A missing picture gives
// an empty sprite (nothing drawn, size 0).
class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    bool initWithTexture(Texture* texture, const Rect& source, const std::string& imageName);

    // Swapping the picture keeps position, scale and anchor; the size follows the picture.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setDisplayFrame(SpriteFrame* frame);
    const Rect& getTextureRect() const { return source_; }

    void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    void setFlipX(bool flip) { flip_x_ = flip; }

    // The image file or frame name shown.
    const std::string& imageName() const { return image_name_; }

    void draw(Renderer* renderer, const AffineTransform& transform, float opacity) override;

protected:
    RefPtr<Texture> texture_;
    Rect source_;
    std::string image_name_;
    Color3B color_;
    bool flip_x_ = false;
};

}  // namespace engine
