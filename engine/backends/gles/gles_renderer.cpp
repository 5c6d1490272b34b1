#include "gles/gles_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/log.h"
#include "engine/texture.h"
#include "gles/gles_device.h"
#include "gles/pixel_snap.h"

namespace engine {

namespace {

constexpr size_t kMaxBatchVertices = 65535;  // indices are 16-bit, as ES 2 guarantees
// Pictures decoded ahead are copied to the GPU about this much a frame: a full screen's
// background in ten frames, each slice well under a millisecond on a phone.
constexpr size_t kUploadAheadBytes = 256 * 1024;
long targets_made = 0;  // game thread only

const GLushort kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::onCurrentContext(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("gles: no surface of %d x %d pixels", width, height);
        return nullptr;
    }
    std::shared_ptr<GlesDevice> device = GlesDevice::create();
    if (!device) return nullptr;
    // The surface's framebuffer is whatever the owner has bound: 0 on a phone.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    log("gles: drawing with %s, %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::unique_ptr<GlesRenderer> screen(new GlesRenderer(std::move(device), GLuint(framebuffer), 0, width, height));
    screen->warmUp();
    if (std::unique_ptr<Renderer> target = screen->createTarget(3, 3)) static_cast<GlesRenderer*>(target.get())->warmUp();
    return screen;
}

void GlesRenderer::warmUp() {
    // Left of the viewport: clipped away after the driver has made its variant.
    const Vertex quad[4] = {{-8, 0, 0, 0, 255, 255, 255, 255}, {-4, 0, 1, 0, 255, 255, 255, 255},
                            {-4, 4, 1, 1, 255, 255, 255, 255}, {-8, 4, 0, 1, 255, 255, 255, 255}};
    const GLushort line[2] = {0, 1};
    // Textures of their own are never a power of two on a side, unlike the pages.
    const std::vector<unsigned char> texels(3 * 3 * 4, 255);
    GLuint own[2] = {GlesDevice::newTexture(GL_LINEAR, 3, 3, texels.data()),
                     GlesDevice::newTexture(GL_NEAREST, 3, 3, texels.data())};
    for (GLuint texture : {device_->whiteTexture(), own[0], own[1]})
        for (bool blend : {false, true}) {
            add(GL_TRIANGLES, texture, blend, quad, 4, kQuadIndices, 6);
            flush();
        }
    add(GL_LINES, device_->whiteTexture(), true, quad, 2, line, 2);
    flush();
    glDeleteTextures(2, own);
    counts_ = FrameCounts();
}

GlesRenderer::GlesRenderer(std::shared_ptr<GlesDevice> device, GLuint framebuffer, GLuint colorTexture, int width,
                           int height)
    : device_(std::move(device)), framebuffer_(framebuffer), color_texture_(colorTexture), width_(width),
      height_(height) {
    device_->attach(this);
}

GlesRenderer::~GlesRenderer() {
    device_->detach(this);
    if (color_texture_ && !device_->abandoned()) {
        glDeleteFramebuffers(1, &framebuffer_);
        device_->giveBackTexture(color_texture_, width_, height_);
    }
}

void GlesRenderer::contextLost() { device_->abandon(); }
void GlesRenderer::releaseSpareMemory() { device_->dropSpares(); }

long GlesRenderer::targetsMade() { return targets_made; }

std::unique_ptr<Renderer> GlesRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    ++targets_made;
    GLuint texture = device_->takeTexture(GL_NEAREST, width, height), framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Whoever draws next binds its own framebuffer again.
    device_->setBound(nullptr);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("gles: no render target of %d x %d pixels (status 0x%x)", width, height, unsigned(status));
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new GlesRenderer(device_, framebuffer, texture, width, height));
}

Vec2 GlesRenderer::toPixels(const Vec2& point) const {
    // Exact fit, as in the software path: each axis on its own, pixel y downwards.
    Size design = designSize();
    return Vec2(point.x * float(width_) / design.width, (design.height - point.y) * float(height_) / design.height);
}

GlesRenderer::Vertex GlesRenderer::vertexAt(const Vec2& pixels, float u, float v, const Color4B& color) const {
    return Vertex{pixels.x, pixels.y, u, v, color.r, color.g, color.b, color.a};
}

void GlesRenderer::bindTarget() {
    if (device_->bound() == this) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    device_->setBound(this);
}

void GlesRenderer::beginFrame(const Color4B& clear) {
    // The clear covers every pixel, so draws nobody looked at are not worth sending.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    counts_ = FrameCounts();
    opaque_frame_ = clear.a == 255;
    // The surface's owner may have bound or sized things between frames.
    device_->setBound(nullptr);
    bindTarget();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear.r / 255.f, clear.g / 255.f, clear.b / 255.f, clear.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!color_texture_) {  // the screen's frames only
        device_->frameStarted();
        device_->uploadAhead(kUploadAheadBytes);
    }
}

void GlesRenderer::endFrame() {
    flush();
    last_counts_ = counts_;
}

void GlesRenderer::finishFrame() {
    flush();
    glFinish();
}

void GlesRenderer::add(GLenum mode, GLuint texture, bool blend, const Vertex* vertices, int vertexCount,
                       const GLushort* indices, int indexCount) {
    if (vertices_.size() + size_t(vertexCount) > kMaxBatchVertices) flush();
    auto base = GLushort(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    int first = int(indices_.size());
    for (int i = 0; i < indexCount; ++i) indices_.push_back(GLushort(base + indices[i]));
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        // Blending an opaque texel leaves it as it is, so a batch takes opaque and
        // translucent draws alike: it breaks only where the texture or primitive changes.
        if (last.mode == mode && last.texture == texture) {
            last.blend = last.blend || blend;
            last.indexCount += indexCount;
            return;
        }
    }
    batches_.push_back(Batch{mode, texture, blend, first, indexCount});
}

void GlesRenderer::drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) {
    if (!texture || texture->isEmpty() || color.a == 0) return;
    const GlesDevice::Copy& copy = device_->textureFor(texture);
    if (!copy.name) return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    // Upright pictures land on whole pixels, as in the software path, so neighbouring
    // quads meet without gaps or overlaps.
    if (isWholeRect(source) && isUprightPixelRect(p) && !snapToPixels(p)) return;
    const bool blend = texture->hasAlpha() || color.a < 255;
    if (copy.strips.size() > 1) return drawStrips(copy, p, source, color, blend);
    // The source in the GL texture's coordinates: the picture may sit in a page.
    float tw = float(copy.textureWidth), th = float(copy.textureHeight);
    float u0 = (float(copy.x) + source.minX()) / tw, u1 = (float(copy.x) + source.maxX()) / tw;
    float vTop = (float(copy.y) + source.minY()) / th, vBottom = (float(copy.y) + source.maxY()) / th;
    Vertex v[4] = {vertexAt(p[0], u0, vBottom, color), vertexAt(p[1], u1, vBottom, color),
                   vertexAt(p[2], u1, vTop, color), vertexAt(p[3], u0, vTop, color)};
    add(GL_TRIANGLES, copy.name, blend, v, 4, kQuadIndices, 6);
}

void GlesRenderer::drawStrips(const GlesDevice::Copy& copy, const Vec2 p[4], const Rect& source,
                              const Color4B& color, bool blend) {
    const float top = source.minY(), bottom = source.maxY();
    if (bottom <= top) return;
    const float tw = float(copy.textureWidth), th = float(copy.textureHeight);
    const float u0 = source.minX() / tw, u1 = source.maxX() / tw;
    auto along = [](const Vec2& from, const Vec2& to, float t) { return from + (to - from) * t; };
    for (size_t k = 0; k < copy.strips.size(); ++k) {
        // The part of the source in this strip's rows, and where it lands on the quad
        // (p runs bottom left, bottom right, top right, top left). Neighbours share their
        // seam's corners exactly, so they meet without a gap.
        const float a = std::max(top, float(int(k) * copy.stripRows));
        const float b = std::min(bottom, float((int(k) + 1) * copy.stripRows));
        if (b <= a) continue;
        const float t0 = (a - top) / (bottom - top), t1 = (b - top) / (bottom - top);
        const Vec2 topLeft = along(p[3], p[0], t0), topRight = along(p[2], p[1], t0);
        const Vec2 bottomRight = along(p[2], p[1], t1), bottomLeft = along(p[3], p[0], t1);
        const float first = float(copy.stripTop(k));
        const float vTop = (a - first) / th, vBottom = (b - first) / th;
        Vertex v[4] = {vertexAt(bottomLeft, u0, vBottom, color), vertexAt(bottomRight, u1, vBottom, color),
                       vertexAt(topRight, u1, vTop, color), vertexAt(topLeft, u0, vTop, color)};
        add(GL_TRIANGLES, copy.strips[k], blend, v, 4, kQuadIndices, 6);
    }
}

void GlesRenderer::drawSolidQuad(const Vec2 corners[4], const Color4B& color) {
    if (color.a == 0) return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    if (isUprightPixelRect(p) && !snapToPixels(p)) return;
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = vertexAt(p[i], device_->whiteU(), device_->whiteV(), color);
    add(GL_TRIANGLES, device_->whiteTexture(), color.a < 255, v, 4, kQuadIndices, 6);
}

void GlesRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    if (!points || count < 3 || color.a == 0) return;
    if (size_t(count) > kMaxBatchVertices) count = int(kMaxBatchVertices);
    // A fan: the debug shapes are convex.
    std::vector<Vertex> v;
    std::vector<GLushort> indices;
    v.reserve(size_t(count));
    for (int i = 0; i < count; ++i) v.push_back(vertexAt(toPixels(points[i]), device_->whiteU(), device_->whiteV(), color));
    for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, GLushort(i), GLushort(i + 1)});
    add(GL_TRIANGLES, device_->whiteTexture(), color.a < 255, v.data(), count, indices.data(), int(indices.size()));
}

void GlesRenderer::drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) {
    if (!points || count < 2 || color.a == 0) return;
    if (size_t(count) > kMaxBatchVertices) count = int(kMaxBatchVertices);
    // Through pixel centres, where the software path's lines run.
    std::vector<Vertex> v;
    std::vector<GLushort> indices;
    v.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Vec2 p = toPixels(points[i]);
        v.push_back(vertexAt(Vec2(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f), device_->whiteU(),
                             device_->whiteV(), color));
    }
    for (int i = 0; i + 1 < count; ++i) indices.insert(indices.end(), {GLushort(i), GLushort(i + 1)});
    if (closed && count > 2) indices.insert(indices.end(), {GLushort(count - 1), 0});
    add(GL_LINES, device_->whiteTexture(), color.a < 255, v.data(), count, indices.data(), int(indices.size()));
}

void GlesRenderer::useState() {
    const GlesProgram& program = device_->program();
    glUseProgram(program.program);
    // Pixels (origin top-left) to clip space (origin centre, y up).
    glUniform4f(program.pixelToClip, 2.f / float(width_), -2.f / float(height_), -1.f, 1.f);
    glUniform1i(program.sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer(GL_ARRAY_BUFFER, device_->vertexBuffer());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device_->indexBuffer());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(GLushort)), indices_.data(),
                 GL_STREAM_DRAW);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(GLuint(program.position));
    glVertexAttribPointer(GLuint(program.position), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(GLuint(program.texCoord));
    glVertexAttribPointer(GLuint(program.texCoord), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(GLuint(program.color));
    glVertexAttribPointer(GLuint(program.color), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, r)));
}

void GlesRenderer::flush() {
    if (batches_.empty()) return;
    bindTarget();
    useState();
    int blending = -1;
    GLuint bound = 0;
    for (const Batch& batch : batches_) {
        if (int(batch.blend) != blending) {
            if (batch.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            blending = int(batch.blend);
        }
        if (batch.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            bound = batch.texture;
            ++counts_.textureBinds;
        }
        ++counts_.drawCalls;
        glDrawElements(batch.mode, batch.indexCount, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(size_t(batch.firstIndex) * sizeof(GLushort)));
    }
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

bool GlesRenderer::uses(GLuint texture) const {
    for (const Batch& batch : batches_)
        if (batch.texture == texture) return true;
    return false;
}

bool GlesRenderer::readPixels(PixelBuffer& into) {
    into.width = width_;
    into.height = height_;
    into.opaque = opaque_frame_;
    std::vector<unsigned char>& rgba = into.rgba;
    flush();
    bindTarget();
    size_t row = size_t(width_) * 4;
    std::vector<unsigned char> bottomUp(row * size_t(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    clearGlErrors();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("gles: cannot read the picture back (error 0x%x)", unsigned(error));
        return false;
    }
    // GL's rows run bottom to top.
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&rgba[row * size_t(y)], &bottomUp[row * size_t(height_ - 1 - y)], row);
    if (opaque_frame_) {
        // Blending over an opaque frame can leave alpha a step short of 255.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    return true;
}

}  // namespace engine
