#include "gles/gles_device.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/text_ahead.h"
#include "engine/texture.h"
#include "gles/gles_renderer.h"

namespace engine {

namespace {
// A page of small pictures: a level's pieces, marks and HUD pictures fit in one.
constexpr int kPageSize = 1024;
// The menus' pictures fill most of the first page, so a level's go to a second one;
// making it with the device puts the cost of its memory in the cold start, where the
// splash stands still, rather than in a frame of a screen that moves.
constexpr int kPagesAtStart = 2;
// A screen's background and the one before it; only pictures this large are kept.
constexpr size_t kSpareTextures = 2;
constexpr long kSpareMinPixels = 256 * 1024;
}  // namespace

std::shared_ptr<GlesDevice> GlesDevice::create() {
    std::shared_ptr<GlesDevice> device(new GlesDevice());
    if (!device->program_.build()) return nullptr;
    glGenBuffers(1, &device->vertex_buffer_);
    glGenBuffers(1, &device->index_buffer_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &device->max_texture_size_);
    device->atlas_ = std::make_unique<GlesAtlas>(std::min(kPageSize, int(device->max_texture_size_)), kPagesAtStart);
    if (!device->atlas_->whitePage()) return nullptr;
    return device;
}

GLuint GlesDevice::newTexture(GLint filter, int width, int height, const unsigned char* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Clamped and without mipmaps, so any size works on ES 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // rows of four-byte pixels are always aligned
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

GlesDevice::~GlesDevice() {
    TextureCache::instance().dropDeviceTextures(this);
    // Every texture has forgotten its copy by now; a record left over could only be
    // reached through a dangling texture, and then it no longer points here.
    for (DeviceTexture* texture : textures_) {
        if (!abandoned_ && !texture->place.page) glDeleteTextures(1, &texture->name);  // pages go with the atlas
        texture->device = nullptr;
    }
    textures_.clear();
    dropSpares();
    if (abandoned_) {
        // The pages died with the context: the atlas forgets them undeleted.
        if (atlas_) atlas_->abandon();
        atlas_.reset();
        return;
    }
    atlas_.reset();
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteBuffers(1, &index_buffer_);
    program_.destroy();
}

void GlesDevice::detach(GlesRenderer* renderer) {
    renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), renderer), renderers_.end());
    if (bound_ == renderer) bound_ = nullptr;
}

const GlesDevice::Copy& GlesDevice::textureFor(Texture* texture) {
    DeviceTexture* copy = copyOf(texture);
    if (copy->name && copy->rows < texture->height()) uploadRows(texture, copy, texture->height());
    return *copy;
}

void GlesDevice::uploadAhead(size_t budgetBytes) {
    long budget = long(budgetBytes);
    bool worked = false;
    for (Texture* texture : TextureCache::instance().waitingAhead()) {
        if (budget <= 0) return;
        if (texture->isEmpty() || !texture->isReady()) continue;
        // Making a texture costs more than its slices (the driver clears its memory, a
        // page fault for every 4 KB of it): one a frame, and nothing else in that frame.
        const bool making = makesTexture(texture);
        if (making && worked) return;
        worked = worked || making;
        DeviceTexture* copy = copyOf(texture);
        if (!copy->name || copy->rows >= texture->height()) continue;
        long row = long(texture->width()) * 4;
        int rows = int(std::max(1L, budget / row));
        int before = copy->rows;
        if (!uploadRows(texture, copy, rows)) continue;
        budget -= long(copy->rows - before) * row;
        worked = true;
    }
    // Texts made ahead take their place in a page now, not in the frame that shows them.
    for (Texture* text : TextAhead::instance().madeAhead()) {
        if (budget <= 0) return;
        if (text->isEmpty() || text->deviceTexture(this)) continue;
        copyOf(text);
        budget -= long(text->width()) * long(text->height()) * 4;
    }
}

bool GlesDevice::makesTexture(Texture* texture) const {
    const auto* existing = static_cast<const DeviceTexture*>(texture->deviceTexture(this));
    if (existing && existing->device == this) return false;
    if (texture->sampling() != Texture::Sampling::Nearest &&
        GlesAtlas::fits(texture->width(), texture->height(), atlas_->pageSize()))
        return false;  // a place in a page
    for (const Spare& spare : spares_)
        if (spare.width == texture->width() && spare.height == texture->height()) return false;
    return true;
}

GlesDevice::DeviceTexture* GlesDevice::copyOf(Texture* texture) {
    auto* existing = static_cast<DeviceTexture*>(texture->deviceTexture(this));
    // A record left by an earlier device at the same address is not ours.
    if (existing && existing->device == this) return existing;

    // A texture that cannot be made is remembered as name 0: one log line, not one a frame.
    if (texture->width() > max_texture_size_ || texture->height() > max_texture_size_) {
        log("gles: %s is %d x %d pixels, more than this GPU's %d", texture->name().c_str(), texture->width(),
            texture->height(), int(max_texture_size_));
        return remember(texture, 0);
    }
    // Decoded first: a picture damaged past its header turns empty here (and says so).
    if (!texture->pixels()) return remember(texture, 0);
    // A page is sampled smoothly: a picture wanting sharp pixels gets a texture of its own.
    const bool nearest = texture->sampling() == Texture::Sampling::Nearest;
    if (!nearest)
        if (DeviceTexture* placed = placeInAtlas(texture)) return placed;
    clearGlErrors();
    GLuint name = takeTexture(nearest ? GL_NEAREST : GL_LINEAR, texture->width(), texture->height());
    if (glGetError() != GL_NO_ERROR) {
        log("gles: cannot make a copy of %s", texture->name().empty() ? "a texture" : texture->name().c_str());
        glDeleteTextures(1, &name);
        name = 0;
    }
    return remember(texture, name);
}

bool GlesDevice::uploadRows(Texture* texture, DeviceTexture* copy, int rows) {
    const unsigned char* pixels = texture->pixels();
    rows = std::min(rows, texture->height() - copy->rows);
    if (!pixels || rows <= 0) return pixels != nullptr;
    clearGlErrors();
    glBindTexture(GL_TEXTURE_2D, copy->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    size_t row = size_t(texture->width()) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, copy->rows, texture->width(), rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels + row * size_t(copy->rows));
    if (glGetError() != GL_NO_ERROR) {
        log("gles: cannot upload %s", texture->name().empty() ? "a texture" : texture->name().c_str());
        // Not drawn yet (a copy is whole before any batch samples it), so it can go now;
        // the record stays as name 0.
        glDeleteTextures(1, &copy->name);
        copy->name = 0;
        return false;
    }
    copy->rows += rows;
    // The GPU holds the picture now; a context made anew decodes it again.
    if (copy->rows >= texture->height()) texture->dropPixels();
    return true;
}

GlesDevice::DeviceTexture* GlesDevice::remember(Texture* texture, GLuint name) {
    auto* made = new DeviceTexture();
    made->name = name;
    made->textureWidth = std::max(texture->width(), 1);
    made->textureHeight = std::max(texture->height(), 1);
    made->device = this;
    made->height = texture->height();
    textures_.insert(made);
    texture->setDeviceTexture(this, made);
    return made;
}

GlesDevice::DeviceTexture* GlesDevice::placeInAtlas(Texture* texture) {
    if (!GlesAtlas::fits(texture->width(), texture->height(), atlas_->pageSize())) return nullptr;
    GlesAtlas::Place place = atlas_->add(texture->width(), texture->height(), texture->pixels());
    if (!place.page) return nullptr;
    DeviceTexture* copy = remember(texture, place.page);
    copy->place = place;
    copy->x = place.x;
    copy->y = place.y;
    copy->textureWidth = copy->textureHeight = atlas_->pageSize();
    copy->rows = texture->height();
    texture->dropPixels();  // the GPU holds it now (text keeps its pixels: it cannot decode them again)
    return copy;
}

bool GlesDevice::isWholeCopy(const void* handle) const {
    // A copy that cannot be made is as whole as it will get.
    const auto* copy = static_cast<const DeviceTexture*>(handle);
    return copy && (copy->name == 0 || copy->rows >= copy->height);
}

void GlesDevice::releaseDeviceTexture(void* handle) {
    auto* copy = static_cast<DeviceTexture*>(handle);
    if (copy->device) copy->device->release(copy);
    delete copy;
}

void GlesDevice::release(DeviceTexture* texture) {
    if (texture->place.page) {
        // A page emptied is filled again from the next picture on: batches sampling it go first.
        // A dead context's pages are not touched again.
        if (!abandoned_ && atlas_->remove(texture->place))
            for (GlesRenderer* renderer : renderers_)
                if (renderer->uses(texture->place.page)) renderer->flush();
        textures_.erase(texture);
        return;
    }
    // A deleted name may be handed out again at once: batches that still draw it go first.
    if (texture->name && !abandoned_) {
        for (GlesRenderer* renderer : renderers_)
            if (renderer->uses(texture->name)) renderer->flush();
        giveBackTexture(texture->name, texture->textureWidth, texture->textureHeight);
    }
    textures_.erase(texture);
}

GLuint GlesDevice::takeTexture(GLint filter, int width, int height) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        if (it->width != width || it->height != height) continue;
        const GLuint name = it->name;
        spares_.erase(it);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        return name;
    }
    return newTexture(filter, width, height, nullptr);
}

void GlesDevice::giveBackTexture(GLuint name, int width, int height) {
    if (abandoned_) return;
    if (long(width) * height >= kSpareMinPixels && spares_.size() < kSpareTextures)
        spares_.push_back({name, width, height});
    else
        glDeleteTextures(1, &name);
}

void GlesDevice::dropSpares() {
    for (const Spare& spare : spares_)
        if (!abandoned_) glDeleteTextures(1, &spare.name);
    spares_.clear();
    if (atlas_) atlas_->dropScratch();
}

}  // namespace engine
