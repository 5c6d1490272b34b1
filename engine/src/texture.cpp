#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

// Every texture that holds a device copy, so a renderer going away can drop its copies
// from textures outside the cache (text, pictures kept only by a node). Never destroyed:
// textures may outlive other statics at process exit.
std::set<Texture*>& texturesWithDevices() {
    static auto* textures = new std::set<Texture*>();
    return *textures;
}

bool anyTranslucentPixel(const SDL_Surface* surface) {
    // RGBA32 is R, G, B, A in byte order whatever the machine's endianness.
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + size_t(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            if (row[x * 4 + 3] != 255) return true;
    }
    return false;
}

bool ensureTextEngine() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool logged = false;
    if (!logged) log("text: cannot start the font engine: %s", TTF_GetError());
    logged = true;
    return false;
}

// Open fonts by (file, size); a font is kept for the life of the process.
TTF_Font* cachedFont(const std::string& path, int pointSize) {
    static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    auto key = std::make_pair(path, pointSize);
    auto found = fonts->find(key);
    if (found != fonts->end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) return nullptr;  // not kept: the file may appear later
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts->emplace(key, font);
    return font;
}

Texture* emptyTexture(const std::string& name) { return Texture::createFromSurface(nullptr, name); }

}  // namespace

Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
    auto* texture = new Texture();
    texture->name_ = name;
    if (surface) {
        SDL_Surface* rgba = surface;
        if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
            rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface);
            if (!rgba) log("texture %s: cannot convert the pixels: %s", name.c_str(), SDL_GetError());
        }
        if (rgba && (rgba->w <= 0 || rgba->h <= 0)) {
            SDL_FreeSurface(rgba);
            rgba = nullptr;
        }
        if (rgba) {
            texture->surface_ = rgba;
            texture->width_ = rgba->w;
            texture->height_ = rgba->h;
            texture->has_alpha_ = anyTranslucentPixel(rgba);
        }
    }
    texture->autorelease();
    return texture;
}

Texture* Texture::createFromFile(const std::string& fullPath, const std::string& name) {
    SDL_Surface* decoded = fullPath.empty() ? nullptr : IMG_Load(fullPath.c_str());
    if (!decoded) {
        FileUtils::instance().reportMissingAsset(fullPath, "image");
        return emptyTexture(name);
    }
    return createFromSurface(decoded, name);
}

Texture* Texture::createFromText(const std::string& text, const std::string& fontFullPath, int pointSize) {
    if (text.empty()) return emptyTexture("");
    if (!ensureTextEngine()) return emptyTexture("");
    TTF_Font* font = cachedFont(fontFullPath, std::max(pointSize, 1));
    if (!font) {
        FileUtils::instance().reportMissingAsset(fontFullPath, "font");
        return emptyTexture("");
    }
    // Wrap length 0: lines break only at '\n'.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered) {
        log("text: cannot render \"%s\" in %s: %s", text.c_str(), fontFullPath.c_str(), TTF_GetError());
        return emptyTexture("");
    }
    return createFromSurface(rendered, "");
}

Texture::~Texture() {
    for (auto& entry : devices_) entry.second.destroy(entry.second.texture);
    devices_.clear();
    texturesWithDevices().erase(this);
    if (surface_) SDL_FreeSurface(surface_);
}

void* Texture::deviceTexture(const void* renderer) const {
    auto found = devices_.find(renderer);
    return found == devices_.end() ? nullptr : found->second.texture;
}

void Texture::setDeviceTexture(const void* renderer, void* texture, void (*destroy)(void*)) {
    dropDeviceTexture(renderer);
    if (!texture) return;
    devices_[renderer] = Device{texture, destroy};
    texturesWithDevices().insert(this);
}

void Texture::dropDeviceTexture(const void* renderer) {
    auto found = devices_.find(renderer);
    if (found == devices_.end()) return;
    Device device = found->second;
    devices_.erase(found);
    if (device.destroy) device.destroy(device.texture);
    if (devices_.empty()) texturesWithDevices().erase(this);
}

TextureCache& TextureCache::instance() {
    // Never destroyed, so cached textures outlive any renderer torn down at exit.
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

void TextureCache::removeAll() { textures_.clear(); }

void TextureCache::dropDeviceTextures(const void* renderer) {
    std::vector<Texture*> holders(texturesWithDevices().begin(), texturesWithDevices().end());
    for (Texture* texture : holders) texture->dropDeviceTexture(renderer);
}

}  // namespace engine
