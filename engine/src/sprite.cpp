/*
 * Shows a rectangle of a texture as a node. The create functions all end in initWithTexture, and
 * setTexture and setDisplayFrame swap the picture later. Texture, source rectangle, image name and
 * content size are replaced together, because draw stretches the source rectangle over the content
 * size.
 */
#include "engine/sprite.h"

#include "draw_quad.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

Sprite* Sprite::create(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    // A missing picture comes back from addImage as an empty texture, not null, so its size can be
    // read and the sprite is 0 x 0. The size is known from the file's header, without decoding the
    // pixels.
    return createAutoreleased<Sprite>(&Sprite::initWithTexture, texture, Rect(0, 0, float(texture->width()), float(texture->height())), file);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) {
        FileUtils::instance().reportMissingAsset(frameName, "sprite frame");
        return createAutoreleased<Sprite>(&Sprite::initWithTexture, nullptr, Rect(), frameName);
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return createAutoreleased<Sprite>(&Sprite::initWithTexture, nullptr, Rect(), "");
    return createAutoreleased<Sprite>(&Sprite::initWithTexture, frame->texture(), frame->rect(), frame->name());
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Rect whole = texture ? Rect(0, 0, float(texture->width()), float(texture->height())) : Rect();
    return createAutoreleased<Sprite>(&Sprite::initWithTexture, texture, whole, texture ? texture->name() : "");
}

bool Sprite::initWithTexture(Texture* texture, const Rect& source, const std::string& imageName) {
    texture_ = texture;
    source_ = source;
    image_name_ = imageName;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(source.size);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    source_ = texture ? Rect(0, 0, float(texture->width()), float(texture->height())) : Rect();
    image_name_ = texture ? texture->name() : "";
    setContentSize(source_.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // A null frame keeps the present picture, whereas setTexture(nullptr) empties the sprite.
    if (!frame) return;
    texture_ = frame->texture();
    source_ = frame->rect();
    image_name_ = frame->name();
    setContentSize(source_.size);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, float opacity) {
    const Size& s = getContentSize();
    if (!flip_x_) {
        drawTexturePart(renderer, texture_.get(), source_, Rect(0, 0, s.width, s.height), transform, color_, opacity);
        return;
    }
    // Mirror about the vertical centre line.
    AffineTransform mirror;
    mirror.a = -1.f;
    // With a = -1 alone the picture would land left of the origin; adding the width brings it
    // back. At width 100, x = 30 goes to 70 and x = 100 to 0.
    mirror.tx = s.width;
    drawTexturePart(renderer, texture_.get(), source_, Rect(0, 0, s.width, s.height), transform.concat(mirror),
                    color_, opacity);
}

}  // namespace engine
