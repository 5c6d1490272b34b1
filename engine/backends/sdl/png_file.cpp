/*
 * Encodes an RGBA buffer as a PNG in a partial file next to the target, then renames it into
 * place. The encoder hands its failure text back through a string, and the outer function logs it
 * with the target's path. Whatever step fails, the partial file is removed and the target is left
 * as it was.
 */
#include "sdl/png_file.h"

#include <png.h>

#include <unistd.h>

#include <csetjmp>
#include <cstdio>

#include "engine/log.h"

namespace engine {

namespace {
// libpng requires that an error handler never returns, so this jumps back to the setjmp in
// writePngFile once the message is stored.
void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    longjmp(png_jmpbuf(png), 1);
}
void onPngWarning(png_structp, png_const_charp) {}

bool writePngFile(const std::string& path, const unsigned char* rgba, int width, int height, int pitch,
                  std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        error = "out of memory";
        return false;
    }
    // Becomes true only after the last libpng call that can jump, so after a jump it still holds
    // false.
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The fastest deflate level with one cheap filter: several times quicker than the
        // defaults for a screenful of flat cartoon colours, at a modest cost in size.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, rgba + size_t(y) * size_t(pitch));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here. The file is closed even
    // after a failed encode, whose earlier message is then kept.
    if (std::fclose(file) != 0 && ok) {
        error = "cannot finish the file";
        ok = false;
    }
    return ok;
}

}  // namespace

bool replaceWithPng(const std::string& path, const unsigned char* rgba, int width, int height, int pitch) {
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) {
        log("screenshot %s: no picture to write", path.c_str());
        return false;
    }
    // The process id keeps two processes saving the same path from writing into one partial file.
    std::string partial = path + ".part" + std::to_string(::getpid());
    std::string error;
    bool ok = writePngFile(partial, rgba, width, height, pitch, error);
    if (!ok) log("screenshot %s: cannot write: %s", path.c_str(), error.c_str());
    if (ok && std::rename(partial.c_str(), path.c_str()) != 0) {
        log("screenshot %s: cannot replace the file", path.c_str());
        ok = false;
    }
    if (!ok) std::remove(partial.c_str());
    return ok;
}

}  // namespace engine
