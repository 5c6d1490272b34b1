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
#include "gles/gles_atlas.h"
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
    // Solid shapes sample this texel (in the first picture page, so they batch with it).
    GLuint whiteTexture() const { return atlas_ ? atlas_->whitePage() : 0; }
    float whiteU() const { return atlas_ ? atlas_->whiteU() : 0.f; }
    float whiteV() const { return atlas_ ? atlas_->whiteV() : 0.f; }

    // Where a texture's pixels sit on the GPU: a texture of its own, strips of its rows
    // in textures of their own, or a place in a picture page (see GlesAtlas).
    //
    // Making a GL texture costs the frame a page fault for every 4 KB of it (the driver
    // clears its memory), so a large picture is held in strips of about a megabyte, made
    // in frames of their own. Strip k holds the picture's rows from k × stripRows on
    // (the last may hold fewer), with one row more above and below (clamped at the
    // picture's edges), so smooth sampling across a seam reads what one texture would.
    struct Copy {
        GLuint name = 0;  // the GL texture (a strip copy's first); 0 when it cannot be made
        int x = 0, y = 0;  // its top left in the GL texture
        int textureWidth = 1, textureHeight = 1;  // of the GL texture (of each strip)
        std::vector<GLuint> strips;  // more than one when held in strips; 0 until made
        int stripRows = 0;           // picture rows a strip draws
        // The picture row held in row 0 of strip k's texture.
        int stripTop(size_t k) const { return strips.size() > 1 ? int(k) * stripRows - 1 : 0; }
    };
    // The GL copy of texture, uploaded on first use.
    const Copy& textureFor(Texture* texture);
    // Copies pictures decoded ahead (TextureCache::waitingAhead) a few rows at a time,
    // about budgetBytes a call, so that their first draw uploads nothing. The screen's
    // renderer calls it once a frame.
    void uploadAhead(size_t budgetBytes);
    // The screen's frame begins (see GlesAtlas::settle).
    void frameStarted() {
        if (atlas_) atlas_->settle();
    }
    // A new clamped RGBA texture, bound; rgba may be nullptr (contents undefined).
    static GLuint newTexture(GLint filter, int width, int height, const unsigned char* rgba);
    // Bytes of GL texture memory newTexture has asked for so far in this process.
    static long long textureBytesMade();
    // The same, contents undefined, from the textures kept for reuse when one has the size.
    GLuint takeTexture(GLint filter, int width, int height);
    // A texture nothing draws or samples any more: kept for reuse when large, else deleted.
    void giveBackTexture(GLuint name, int width, int height);

    // Renderers with pending batches; a texture about to be deleted is drawn first.
    void attach(GlesRenderer* renderer) { renderers_.push_back(renderer); }
    void detach(GlesRenderer* renderer);

    // Lets go of the GL textures and buffers kept for reuse (memory pressure).
    void dropSpares();

    // The context died with every object on it: nothing is deleted from now on.
    void abandon() { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }

    // The renderer whose framebuffer and viewport are bound, so the others rebind.
    const GlesRenderer* bound() const { return bound_; }
    void setBound(const GlesRenderer* renderer) { bound_ = renderer; }

private:
    struct DeviceTexture : Copy {
        GlesDevice* device = nullptr;  // nullptr once the device has gone
        int rows = 0;                  // texture rows uploaded so far, strip after strip
        int height = 0;                // of the whole picture
        bool failed = false;           // cannot be made: drawn as nothing
        GlesAtlas::Place place;        // in a picture page, when there
        int rowsInAll() const { return strips.empty() ? height : int(strips.size()) * textureHeight; }
        bool whole() const { return failed || rows >= rowsInAll(); }
    };
    GlesDevice() = default;
    void releaseDeviceTexture(void* handle) override;
    bool isWholeCopy(const void* handle) const override;
    // The next upload of texture needs a GL texture of rows rows (no copy yet or its next
    // strip unmade, and not a place in a page).
    bool needsTexture(Texture* texture, int& rows) const;
    bool hasSpare(int width, int height) const;
    // This device's copy, planned when missing (its strips' textures made as they are
    // filled); failed when it cannot be made.
    DeviceTexture* copyOf(Texture* texture);
    // Uploads up to rows more texture rows of the copy, making at most makes textures on
    // the way; false on a GL error, after which the copy has failed.
    bool uploadRows(Texture* texture, DeviceTexture* copy, int rows, int makes);
    // The GL texture for strip k, made (or taken from the spares); false on a GL error.
    bool makeStrip(Texture* texture, DeviceTexture* copy, size_t k);
    // Lets go of the copy's own textures: batches still drawing them go first.
    void giveBackStrips(DeviceTexture* copy);
    DeviceTexture* remember(Texture* texture);
    DeviceTexture* refuse(Texture* texture);  // remembered as one that cannot be made
    // Small pictures that can be decoded again go to a picture page, whole at once.
    DeviceTexture* placeInAtlas(Texture* texture);
    void release(DeviceTexture* texture);

    // Large textures whose picture (or render target) went, kept to hold the next picture
    // of their size: screens' backgrounds are one size (and so are their strips), and
    // making and freeing their memory costs the frame milliseconds where reusing it costs
    // nothing.
    struct Spare {
        GLuint name;
        int width, height;
    };
    std::vector<Spare> spares_;
    long spare_pixels_ = 0;

    GlesProgram program_;
    GLuint vertex_buffer_ = 0, index_buffer_ = 0;
    std::unique_ptr<GlesAtlas> atlas_;
    GLint max_texture_size_ = 0;
    std::set<DeviceTexture*> textures_;
    std::vector<GlesRenderer*> renderers_;
    const GlesRenderer* bound_ = nullptr;
    bool abandoned_ = false;
};

}  // namespace engine
