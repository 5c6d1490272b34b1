#pragma once
// Named rectangles of a sheet texture, registered from property lists.
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, const std::string& name);
    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }  // pixels, origin at the texture's top left
    const std::string& name() const { return name_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    std::string name_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    // Sheet: "frames" → name → {"frame": "{{x,y},{w,h}}"}; the texture is an asset name.
    // A missing or malformed sheet logs one line and adds nothing.
    void addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName);
    SpriteFrame* spriteFrameByName(const std::string& name) const;  // nullptr when unknown
    void removeAll();
    // Adds one to counts[texture] for every frame that only this cache holds.
    void countIdleFrames(std::map<const Texture*, unsigned>& counts) const;

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

// Frames shown one after another, delay seconds each.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    float duration() const { return delay_ * float(frames_.size()); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.f;
};

}  // namespace engine
