#pragma once
// What the renderers on one GL ES context share: the shader program, the buffers the
// batches stream through, a white texel for solid shapes, and the GL copies of our
// textures. The screen's renderer and its render targets hold it together; it must be
// created and destroyed with its context current on this thread.
#include <GLES2/gl2.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/texture.h"
#include "gles/gles_program.h"

namespace engine {

class GlesRenderer;

// GL errors are flags that stay set until read: cleared before a call whose own error
// is wanted.
inline void clearGlErrors() {
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

class GlesDevice : public TextureDevice {
public:
    // nullptr after one log line when the program cannot be built.
    static std::shared_ptr<GlesDevice> create();
    ~GlesDevice() override;

    const GlesProgram& program() const { return program_; }
    GLuint vertexBuffer() const { return vertex_buffer_; }
    GLuint indexBuffer() const { return index_buffer_; }
    GLuint whiteTexture() const { return white_; }

    // The GL copy of texture, uploaded on first use; 0 when it cannot be made.
    GLuint textureFor(Texture* texture);
    // Copies pictures decoded ahead (TextureCache::waitingAhead) a few rows at a time,
    // about budgetBytes a call, so that their first draw uploads nothing. The screen's
    // renderer calls it once a frame.
    void uploadAhead(size_t budgetBytes);
    // A new clamped RGBA texture, bound; rgba may be nullptr (contents undefined).
    static GLuint newTexture(GLint filter, int width, int height, const unsigned char* rgba);

    // Renderers with pending batches; a texture about to be deleted is drawn first.
    void attach(GlesRenderer* renderer) { renderers_.push_back(renderer); }
    void detach(GlesRenderer* renderer);

    // The renderer whose framebuffer and viewport are bound, so the others rebind.
    const GlesRenderer* bound() const { return bound_; }
    void setBound(const GlesRenderer* renderer) { bound_ = renderer; }

private:
    struct DeviceTexture {
        GLuint name;
        GlesDevice* device;  // nullptr once the device has gone
        int rows = 0;        // uploaded so far, from the top
        int height = 0;      // of the whole picture
    };
    GlesDevice() = default;
    void releaseDeviceTexture(void* handle) override;
    bool isWholeCopy(const void* handle) const override;
    // This device's copy, made (and its storage allocated) when missing; its name is 0
    // when it cannot be made.
    DeviceTexture* copyOf(Texture* texture);
    // Uploads up to rows more rows of the copy; false (the copy turned name 0) on a GL error.
    bool uploadRows(Texture* texture, DeviceTexture* copy, int rows);
    DeviceTexture* remember(Texture* texture, GLuint name);
    void release(DeviceTexture* texture);

    GlesProgram program_;
    GLuint vertex_buffer_ = 0, index_buffer_ = 0, white_ = 0;
    GLint max_texture_size_ = 0;
    std::set<DeviceTexture*> textures_;
    std::vector<GlesRenderer*> renderers_;
    const GlesRenderer* bound_ = nullptr;
};

}  // namespace engine
