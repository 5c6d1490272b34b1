#include "engine/texture.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "decode_ahead.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/memory_pressure.h"
#include "engine/sprite_frame.h"
#include "font_cache.h"
#include "picture_reader.h"
#include "text_raster.h"

namespace engine {

namespace {

// Every texture that holds a device copy, so a device going away can drop its copies
// from textures outside the cache (text, pictures kept only by a node). Never destroyed:
// textures may outlive other statics at process exit.
std::set<Texture*>& texturesWithDevices() {
    static auto* textures = new std::set<Texture*>();
    return *textures;
}

// A block with pages of its own goes back to the system on the helper, not in this
// frame: unmapping it stops every thread of the process for the TLB's sake.
void freeAside(std::vector<unsigned char>& pixels) {
    if (pixels.capacity() >= kBigBlockBytes) DecodeAhead::instance().discard(std::move(pixels));
}

// Enough of a file for a PNG's header and most JPEGs' (screens read dozens of headers
// as they are made); a JPEG whose size comes later, past its metadata, is read again
// up to the second limit.
constexpr size_t kShortHeaderBytes = 2 * 1024;
constexpr size_t kHeaderBytes = 64 * 1024;

Texture* emptyTexture(const std::string& name) { return Texture::createFromPixels(0, 0, {}, name); }

}  // namespace

Texture* Texture::createFromPixels(int width, int height, std::vector<unsigned char> rgba,
                                   const std::string& name) {
    auto* texture = createAutoreleased<Texture>();
    texture->name_ = name;
    texture->alpha_known_ = true;
    bool fits = width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    if (!fits && !rgba.empty()) log("texture %s: %zu bytes are not %d x %d pixels", name.c_str(), rgba.size(), width, height);
    if (fits) {
        texture->width_ = width;
        texture->height_ = height;
        texture->has_alpha_ = anyTranslucentPixel(rgba);
        texture->pixels_ = std::move(rgba);
    }
    return texture;
}

Texture* Texture::createFromFile(const std::string& fullPath, const std::string& name) {
    // PNG and JPEG pictures are decoded when first drawn: screens build sprites (effect
    // sheets, overlays) long before they show, if ever. No other format is read.
    FileUtils& files = FileUtils::instance();
    std::vector<unsigned char> bytes;
    int width = 0, height = 0;
    Format format = Format::Png;
    bool known = false;
    for (size_t limit : {kShortHeaderBytes, kHeaderBytes}) {
        if (!files.readFile(fullPath, bytes, limit)) break;
        format = Format::Png;
        known = readPngSize(bytes, width, height);
        if (!known) {
            format = Format::Jpeg;
            known = readJpegSize(bytes, width, height);
        }
        if (known || bytes.size() < limit) break;  // the whole file was there
    }
    if (known) {
        auto* texture = createAutoreleased<Texture>();
        texture->name_ = name;
        texture->width_ = width;
        texture->height_ = height;
        texture->undecoded_path_ = fullPath;
        texture->file_path_ = fullPath;
        texture->undecoded_format_ = format;
        return texture;
    }
    files.reportMissingAsset(fullPath, "image");
    return emptyTexture(name);
}

Texture* Texture::createFromText(const std::string& text, const std::string& fontFullPath, int pointSize,
                                  bool rightToLeft) {
    if (text.empty()) return emptyTexture("");
    const SizedFont* font = sizedFont(fontFullPath, std::max(pointSize, 1));
    if (!font) return emptyTexture("");
    TextPixels pixels;
    if (!rasteriseText(*font, text, rightToLeft, pixels)) {
        log("text: cannot draw \"%s\" in %s at %d points", text.c_str(), fontFullPath.c_str(), pointSize);
        return emptyTexture("");
    }
    return createFromPixels(pixels.width, pixels.height, std::move(pixels.rgba), "");
}

namespace {
long decoded_on_the_spot = 0;  // game thread only
}  // namespace

long Texture::decodedOnTheSpot() { return decoded_on_the_spot; }

void Texture::decodeAhead() {
    if (isDecoded() || ahead_) return;
    ahead_ = DecodeAhead::instance().submit(undecoded_path_, undecoded_format_ == Format::Png);
}

bool Texture::isReady() const { return isDecoded() || (ahead_ && DecodeAhead::instance().isDone(*ahead_)); }

void Texture::decode() const {
    std::string path;
    path.swap(undecoded_path_);
    DecodedPicture picture;
    bool ahead = ahead_ && DecodeAhead::instance().take(*ahead_, picture);
    ahead_.reset();
    if (!ahead) {
        ++decoded_on_the_spot;
        picture = decodePictureFile(path, undecoded_format_ == Format::Png);
    }
    pixels_ = std::move(picture.rgba);
    alpha_known_ = true;
    if (picture.ok && picture.width == width_ && picture.height == height_) {
        has_alpha_ = picture.translucent;
        return;
    }
    // Damaged after its header: from now on an empty texture.
    pixels_.clear();
    width_ = height_ = 0;
    FileUtils::instance().reportMissingAsset(path, ("image, " + picture.error).c_str());
}

void Texture::dropPixels() {
    if (!canDecodeAgain() || !isDecoded()) return;
    if (pixel_holds_ > 0) {
        drop_when_let_go_ = true;
        return;
    }
    freeAside(pixels_);
    std::vector<unsigned char>().swap(pixels_);
    undecoded_path_ = file_path_;
}

void Texture::letPixelsGo() {
    if (pixel_holds_ == 0 || --pixel_holds_ > 0 || !drop_when_let_go_) return;
    drop_when_let_go_ = false;
    dropPixels();
}

void Texture::releaseDeviceCopies() {
    std::vector<std::pair<TextureDevice*, void*>> copies;
    copies.swap(devices_);
    texturesWithDevices().erase(this);
    for (auto& [device, handle] : copies) device->releaseDeviceTexture(handle);
}

void Texture::releaseMemory() {
    releaseDeviceCopies();
    // Decoded ahead and never taken: the helper's copy goes too.
    if (ahead_) DecodeAhead::instance().withdraw(*ahead_);
    ahead_.reset();
    dropPixels();
}

void Texture::setSampling(Sampling sampling) {
    if (sampling == sampling_) return;
    sampling_ = sampling;
    releaseDeviceCopies();  // each device samples as its copy was made
}

std::uint64_t Texture::nextSerial() {
    static std::uint64_t last = 0;  // textures are made on the game thread only
    return ++last;
}

Texture::~Texture() {
    if (ahead_) DecodeAhead::instance().withdraw(*ahead_);
    freeAside(pixels_);
    for (auto& [device, handle] : devices_) device->releaseDeviceTexture(handle);
    devices_.clear();
    texturesWithDevices().erase(this);
}

void* Texture::deviceTexture(const TextureDevice* device) const {
    for (const auto& [owner, handle] : devices_)
        if (owner == device) return handle;
    return nullptr;
}

bool Texture::hasWholeDeviceCopy() const {
    for (const auto& [device, handle] : devices_)
        if (device->isWholeCopy(handle)) return true;
    return false;
}

void Texture::setDeviceTexture(TextureDevice* device, void* handle) {
    dropDeviceTexture(device);
    if (!handle) return;
    devices_.emplace_back(device, handle);
    texturesWithDevices().insert(this);
}

void Texture::dropDeviceTexture(TextureDevice* device) {
    for (auto it = devices_.begin(); it != devices_.end(); ++it) {
        if (it->first != device) continue;
        void* handle = it->second;
        devices_.erase(it);
        device->releaseDeviceTexture(handle);
        break;
    }
    if (devices_.empty()) texturesWithDevices().erase(this);
}

TextureCache& TextureCache::instance() {
    // Never destroyed, so cached textures outlive any device torn down at exit.
    static auto* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    Texture* texture = Texture::createFromFile(FileUtils::instance().fullPathForFilename(name), name);
    // A miss is not kept, so a picture that appears later is still found.
    if (!texture->isEmpty()) textures_[name] = texture;
    return texture;
}

void TextureCache::decodeAhead(const std::vector<std::string>& names) {
    // The latest screen's wishes replace the earlier ones: what it does not want again
    // may go with the next scene change, unless some node shows it.
    std::vector<RefPtr<Texture>> earlier;
    earlier.swap(ahead_);  // the cache still holds them until releaseUnused
    alsoDecodeAhead(names);
    for (const RefPtr<Texture>& texture : earlier)
        if (std::none_of(ahead_.begin(), ahead_.end(), [&](const RefPtr<Texture>& t) { return t.get() == texture.get(); }))
            dropped_ahead_ = true;
}

void TextureCache::alsoDecodeAhead(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Texture* texture = addImage(name);
        if (texture->isEmpty()) continue;
        if (std::any_of(ahead_.begin(), ahead_.end(), [&](const RefPtr<Texture>& t) { return t.get() == texture; }))
            continue;
        ahead_.emplace_back(texture);
        // Nothing to decode when the pixels are here or a GPU holds them whole.
        if (decoding_ahead_ && !texture->isDecoded() && !texture->hasWholeDeviceCopy()) texture->decodeAhead();
    }
}

std::vector<Texture*> TextureCache::waitingAhead() {
    // Copied whole to some device: nothing left to do ahead.
    std::vector<Texture*> waiting;
    for (const RefPtr<Texture>& texture : ahead_)
        if (!texture->hasWholeDeviceCopy()) waiting.push_back(texture.get());
    return waiting;
}

void TextureCache::releaseUnused() {
    // The references we can account for: the cache's own, and those of sheet frames only
    // the frame cache holds. A texture with more is drawn by some node or pending frame.
    std::map<const Texture*, unsigned> accounted;
    for (const auto& [name, texture] : textures_) accounted[texture.get()] = 1;
    SpriteFrameCache::instance().countIdleFrames(accounted);
    std::set<const Texture*> wanted;
    for (const RefPtr<Texture>& texture : ahead_) wanted.insert(texture.get());
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture* texture = it->second.get();
        if (wanted.count(texture) || texture->referenceCount() != accounted[texture]) {
            ++it;
        } else if (accounted[texture] == 1) {
            it = textures_.erase(it);
        } else {
            texture->releaseMemory();
            ++it;
        }
    }
}

size_t TextureCache::decodedBytes() const {
    size_t bytes = 0;
    for (const auto& [name, texture] : textures_)
        if (!texture->isEmpty() && texture->isReady()) bytes += size_t(texture->width()) * size_t(texture->height()) * 4;
    return bytes;
}

void TextureCache::removeAll() {
    textures_.clear();
    ahead_.clear();
}

void TextureCache::dropDeviceTextures(TextureDevice* device) {
    std::vector<Texture*> holders(texturesWithDevices().begin(), texturesWithDevices().end());
    for (Texture* texture : holders) texture->dropDeviceTexture(device);
}

}  // namespace engine
