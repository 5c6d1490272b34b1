/*
 * Builds the sprite shader program in a fixed order: compile both sources, link, then look up the
 * locations that draws pass to GL. A failure at any of these stages writes the driver's own
 * message to the log and releases the shaders or program made so far, so build() returns false
 * with nothing left to free. Both build() and destroy() act on whichever context is current.
 */
#include "gles/gles_program.h"

#include <string>

#include "engine/log.h"

namespace engine {

namespace {

// u_pixelToClip holds the scale in xy and the offset in zw. On a target 800 pixels wide the
// renderer passes 2/800 and -1, so x = 0 lands at -1 and x = 800 at 1; its y scale is negative,
// which turns the downward pixel axis up.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_pixelToClip;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = vec4(a_position * u_pixelToClip.xy + u_pixelToClip.zw, 0.0, 1.0);
}
)";

// Big sprite sheets need more than mediump's ten bits for their coordinates.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing NUL and is 0 without a log; one byte at least keeps &text[0]
    // writable.
    std::string text(size_t(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, &text[0]);
    else glGetShaderInfoLog(object, length, nullptr, &text[0]);
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("gles: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GlesProgram::build() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    // Skipped after a vertex failure, so only the first error is logged.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go once it is linked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("gles: the shader program does not link: %s", infoLog(program, true).c_str());
        destroy();
        return false;
    }
    // Linking assigns the locations, so they can't be read earlier.
    position = glGetAttribLocation(program, "a_position");
    texCoord = glGetAttribLocation(program, "a_texCoord");
    color = glGetAttribLocation(program, "a_color");
    pixelToClip = glGetUniformLocation(program, "u_pixelToClip");
    sampler = glGetUniformLocation(program, "u_texture");
    return true;
}

void GlesProgram::destroy() {
    if (program) glDeleteProgram(program);
    // Zero makes a second destroy() do nothing.
    program = 0;
}

}  // namespace engine
