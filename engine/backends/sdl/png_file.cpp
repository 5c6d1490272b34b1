#include "sdl/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace engine {

namespace {
void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    longjmp(png_jmpbuf(png), 1);
}
void onPngWarning(png_structp, png_const_charp) {}
}  // namespace

bool writePngFile(const std::string& path, SDL_Surface* rgba, std::string& error) {
    if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
        error = "not an RGBA picture";
        return false;
    }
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
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(rgba->w), png_uint_32(rgba->h), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The fastest deflate level with one cheap filter: several times quicker than the
        // defaults for a screenful of flat cartoon colours, at a modest cost in size.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_write_info(png, info);
        for (int y = 0; y < rgba->h; ++y)
            png_write_row(png, static_cast<png_const_bytep>(rgba->pixels) + y * rgba->pitch);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0 && ok) {
        error = "cannot finish the file";
        ok = false;
    }
    return ok;
}

}  // namespace engine
