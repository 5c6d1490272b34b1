/*
 * Names rectangles of sheet textures and strings them into animations. Loading a sheet makes one
 * frame per readable entry, all sharing one texture, and lookups then go by frame name across all
 * loaded sheets. The frame cache holds a reference to each frame, which
 * TextureCache::releaseUnused must account for through countIdleFrames.
 */
#include "engine/sprite_frame.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, const std::string& name) {
    auto* frame = createAutoreleased<SpriteFrame>();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->name_ = name;
    return frame;
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName) {
    PlistValue sheet = parsePlistFile(FileUtils::instance().fullPathForFilename(plistName));
    const PlistValue& frames = sheet["frames"];
    if (!frames.isDict()) {
        log("sprite sheet %s has no frames", plistName.c_str());
        return;
    }
    Texture* texture = TextureCache::instance().addImage(textureName);
    for (const auto& [name, entry] : frames.dict()) {
        float x = 0, y = 0, w = 0, h = 0;
        if (!parseRectText(entry["frame"].asString(), x, y, w, h)) {
            log("sprite sheet %s: frame %s has no rectangle", plistName.c_str(), name.c_str());
            continue;
        }
        // Names are shared between sheets: a later frame of the same name replaces the earlier
        // one.
        frames_[name] = SpriteFrame::create(texture, Rect(x, y, w, h), name);
    }
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeAll() { frames_.clear(); }

void SpriteFrameCache::countIdleFrames(std::map<const Texture*, unsigned>& counts) const {
    // Adds to the counts the caller began. With 1 for the texture cache and 30 idle frames the
    // total is 31; if an animation holds one of them it is 30, which no longer matches the
    // texture's reference count, so releaseUnused leaves the texture alone.
    for (const auto& [name, frame] : frames_)
        if (frame->referenceCount() == 1 && frame->texture()) ++counts[frame->texture()];
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    auto* animation = createAutoreleased<Animation>();
    for (SpriteFrame* frame : frames)
        if (frame) animation->frames_.emplace_back(frame);
    animation->delay_ = delayPerFrame;
    return animation;
}

}  // namespace engine
