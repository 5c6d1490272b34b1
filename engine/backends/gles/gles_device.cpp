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
// A screen's background and the one before it, or their strips; only textures this
// large are kept.
constexpr long kSparePixels = 2 * 640 * 960;
constexpr long kSpareMinPixels = 128 * 1024;
// A larger picture is made in strips of about this much, one a frame.
constexpr long kStripBytes = 1024 * 1024;
long long texture_bytes_made = 0;  // game thread only

// Rows a strip draws, so that its texture (a row more above and below) stays near
// kStripBytes; the whole height when the picture is that small.
int stripRowsFor(int width, int height) {
    const long row = long(width) * 4;
    if (row * height <= kStripBytes) return height;
    const long most = std::max(1L, kStripBytes / row - 2);
    const long strips = (height + most - 1) / most;
    return int((height + strips - 1) / strips);
}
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

long long GlesDevice::textureBytesMade() { return texture_bytes_made; }

GLuint GlesDevice::newTexture(GLint filter, int width, int height, const unsigned char* rgba) {
    texture_bytes_made += 4LL * width * height;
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
        if (!abandoned_)  // pages go with the atlas
            for (GLuint strip : texture->strips)
                if (strip) glDeleteTextures(1, &strip);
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
    if (!copy->whole()) uploadRows(texture, copy, copy->rowsInAll(), int(copy->strips.size()));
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
        int rows_needed = 0;
        const bool needs = needsTexture(texture, rows_needed);
        const bool making = needs && !hasSpare(texture->width(), rows_needed);
        if (making && worked) return;
        // A picture for a page goes in whole: within the budget, or alone in its frame.
        const auto* existing = static_cast<const DeviceTexture*>(texture->deviceTexture(this));
        const bool to_page = !needs && !(existing && existing->device == this);
        const long bytes = long(texture->width()) * long(texture->height()) * 4;
        if (to_page && worked && bytes > budget) return;
        worked = worked || making;
        DeviceTexture* copy = copyOf(texture);
        if (to_page) {
            budget -= bytes;
            worked = true;
        }
        if (copy->whole()) continue;
        long row = long(texture->width()) * 4;
        int rows = int(std::max(1L, budget / row));
        int before = copy->rows;
        // Up to its strip's end: the next strip waits for a frame of its own.
        if (!uploadRows(texture, copy, rows, needs ? 1 : 0)) continue;
        budget -= long(copy->rows - before) * row;
        worked = true;
        if (making) return;  // nothing else in its frame, not even a place in a page
    }
    // Texts made ahead take their place in a page now, not in the frame that shows them.
    for (Texture* text : TextAhead::instance().madeAhead()) {
        if (budget <= 0) return;
        if (text->isEmpty() || text->deviceTexture(this)) continue;
        copyOf(text);
        budget -= long(text->width()) * long(text->height()) * 4;
    }
}

bool GlesDevice::needsTexture(Texture* texture, int& rows) const {
    const auto* existing = static_cast<const DeviceTexture*>(texture->deviceTexture(this));
    if (existing && existing->device == this) {
        if (existing->whole() || existing->strips[size_t(existing->rows / existing->textureHeight)]) return false;
        rows = existing->textureHeight;
        return true;
    }
    if (texture->sampling() != Texture::Sampling::Nearest &&
        GlesAtlas::fits(texture->width(), texture->height(), atlas_->pageSize()))
        return false;  // a place in a page
    const int strip = stripRowsFor(texture->width(), texture->height());
    rows = strip < texture->height() ? strip + 2 : strip;
    return true;
}

bool GlesDevice::hasSpare(int width, int height) const {
    for (const Spare& spare : spares_)
        if (spare.width == width && spare.height == height) return true;
    return false;
}

GlesDevice::DeviceTexture* GlesDevice::copyOf(Texture* texture) {
    auto* existing = static_cast<DeviceTexture*>(texture->deviceTexture(this));
    // A record left by an earlier device at the same address is not ours.
    if (existing && existing->device == this) return existing;

    // A texture that cannot be made is remembered so: one log line, not one a frame.
    if (texture->width() > max_texture_size_ || texture->height() > max_texture_size_) {
        log("gles: %s is %d x %d pixels, more than this GPU's %d", texture->name().c_str(), texture->width(),
            texture->height(), int(max_texture_size_));
        return refuse(texture);
    }
    // Decoded first: a picture damaged past its header turns empty here (and says so).
    if (!texture->pixels()) return refuse(texture);
    // A page is sampled smoothly: a picture wanting sharp pixels gets a texture of its own.
    const bool nearest = texture->sampling() == Texture::Sampling::Nearest;
    if (!nearest)
        if (DeviceTexture* placed = placeInAtlas(texture)) return placed;
    DeviceTexture* copy = remember(texture);
    copy->stripRows = stripRowsFor(texture->width(), texture->height());
    const size_t strips = size_t((texture->height() + copy->stripRows - 1) / copy->stripRows);
    copy->strips.assign(strips, 0);
    copy->textureHeight = strips > 1 ? copy->stripRows + 2 : texture->height();
    return copy;
}

bool GlesDevice::makeStrip(Texture* texture, DeviceTexture* copy, size_t k) {
    clearGlErrors();
    const bool nearest = texture->sampling() == Texture::Sampling::Nearest;
    GLuint name = takeTexture(nearest ? GL_NEAREST : GL_LINEAR, copy->textureWidth, copy->textureHeight);
    if (glGetError() != GL_NO_ERROR) {
        log("gles: cannot make a copy of %s", texture->name().empty() ? "a texture" : texture->name().c_str());
        glDeleteTextures(1, &name);
        return false;
    }
    copy->strips[k] = name;
    if (k == 0) copy->name = name;
    return true;
}

bool GlesDevice::uploadRows(Texture* texture, DeviceTexture* copy, int rows, int makes) {
    const unsigned char* pixels = texture->pixels();
    if (!pixels) return false;
    const size_t row = size_t(texture->width()) * 4;
    const int last = texture->height() - 1;
    bool ok = true;
    while (ok && rows > 0 && !copy->whole()) {
        const size_t k = size_t(copy->rows / copy->textureHeight);
        const int at = copy->rows % copy->textureHeight;  // in strip k's texture
        if (!copy->strips[k]) {
            if (makes-- <= 0) break;
            if (!(ok = makeStrip(texture, copy, k))) break;
        }
        const int count = std::min(rows, copy->textureHeight - at);
        clearGlErrors();
        glBindTexture(GL_TEXTURE_2D, copy->strips[k]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The strip's rows past the picture's edges repeat its edge rows: one call for
        // each of those, one for the run between.
        for (int done = 0; done < count;) {
            const int first = copy->stripTop(k) + at + done;
            int run = 1;
            if (first >= 0 && first <= last) run = std::min(count - done, last - first + 1);
            const int from = std::clamp(first, 0, last);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, at + done, texture->width(), run, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels + row * size_t(from));
            done += run;
        }
        if (glGetError() != GL_NO_ERROR) {
            log("gles: cannot upload %s", texture->name().empty() ? "a texture" : texture->name().c_str());
            ok = false;
            break;
        }
        copy->rows += count;
        rows -= count;
    }
    if (!ok) {
        // Not drawn yet (a copy is whole before any batch samples it), so its textures
        // can go now; the record stays as one that cannot be made.
        for (GLuint& strip : copy->strips)
            if (strip) glDeleteTextures(1, &strip);
        copy->strips.clear();
        copy->name = 0;
        copy->failed = true;
        return false;
    }
    // The GPU holds the picture now; a context made anew decodes it again.
    if (copy->whole()) texture->dropPixels();
    return true;
}

GlesDevice::DeviceTexture* GlesDevice::remember(Texture* texture) {
    auto* made = new DeviceTexture();
    made->textureWidth = std::max(texture->width(), 1);
    made->textureHeight = std::max(texture->height(), 1);
    made->device = this;
    made->height = texture->height();
    textures_.insert(made);
    texture->setDeviceTexture(this, made);
    return made;
}

GlesDevice::DeviceTexture* GlesDevice::refuse(Texture* texture) {
    DeviceTexture* copy = remember(texture);
    copy->failed = true;
    return copy;
}

GlesDevice::DeviceTexture* GlesDevice::placeInAtlas(Texture* texture) {
    if (!GlesAtlas::fits(texture->width(), texture->height(), atlas_->pageSize())) return nullptr;
    GlesAtlas::Place place = atlas_->add(texture->width(), texture->height(), texture->pixels());
    if (!place.page) return nullptr;
    DeviceTexture* copy = remember(texture);
    copy->name = place.page;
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
    return copy && copy->whole();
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
    if (!abandoned_) giveBackStrips(texture);
    textures_.erase(texture);
}

void GlesDevice::giveBackStrips(DeviceTexture* copy) {
    // A deleted name may be handed out again at once: batches that still draw it go first.
    for (GLuint strip : copy->strips) {
        if (!strip) continue;
        for (GlesRenderer* renderer : renderers_)
            if (renderer->uses(strip)) renderer->flush();
        giveBackTexture(strip, copy->textureWidth, copy->textureHeight);
    }
    copy->strips.clear();
}

GLuint GlesDevice::takeTexture(GLint filter, int width, int height) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        if (it->width != width || it->height != height) continue;
        const GLuint name = it->name;
        spare_pixels_ -= long(it->width) * it->height;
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
    const long pixels = long(width) * height;
    if (pixels >= kSpareMinPixels && spare_pixels_ + pixels <= kSparePixels) {
        spares_.push_back({name, width, height});
        spare_pixels_ += pixels;
    } else {
        glDeleteTextures(1, &name);
    }
}

void GlesDevice::dropSpares() {
    for (const Spare& spare : spares_)
        if (!abandoned_) glDeleteTextures(1, &spare.name);
    spares_.clear();
    spare_pixels_ = 0;
    if (atlas_) atlas_->dropScratch();
}

}  // namespace engine
