#pragma once
// The one shader program every draw uses: pixel positions mapped to clip space by a
// uniform, a texture sampled and multiplied by the vertex colour. Solid shapes sample a
// white texel, so they batch with textured quads of the same texture state.
#include <GLES2/gl2.h>

namespace engine {

struct GlesProgram {
    GLuint program = 0;
    GLint position = -1;   // attribute vec2, pixels, origin top-left
    GLint texCoord = -1;   // attribute vec2
    GLint color = -1;      // attribute vec4, normalised bytes
    GLint pixelToClip = -1;  // uniform vec4: scale x, y, offset x, y
    GLint sampler = -1;      // uniform sampler2D

    // Compiles and links on the current context; false after one log line.
    bool build();
    void destroy();
};

}  // namespace engine
