#include "png_writer.h"

#include <png.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>

#include "png_errors.h"

namespace engine {

namespace {

bool everyPixelOpaque(const PixelBuffer& pixels) {
    for (size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) return false;
    return true;
}

bool writePng(FILE* file, const PixelBuffer& pixels, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, keepPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        const bool rgb = pixels.opaque || everyPixelOpaque(pixels);
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(pixels.width), png_uint_32(pixels.height), 8,
                     rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // The fastest deflate level with one cheap filter: several times quicker than the
        // defaults for a screenful of flat cartoon colours, at a modest cost in size.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_write_info(png, info);
        // The rows stay RGBA in memory; an RGB file skips every fourth byte.
        if (rgb) png_set_filler(png, 0, PNG_FILLER_AFTER);
        const size_t row = size_t(pixels.width) * 4;
        for (int y = 0; y < pixels.height; ++y) png_write_row(png, pixels.rgba.data() + row * size_t(y));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

}  // namespace

bool writePngAtomically(const std::string& path, const PixelBuffer& pixels, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != size_t(pixels.width) * size_t(pixels.height) * 4) {
        error = "no picture";
        return false;
    }
    // Unique per process and per write, so two writers never share a temporary file.
    static std::atomic<unsigned> serial{0};
    std::string partial = path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    bool ok = writePng(file, pixels, error);
    if (std::fclose(file) != 0 && ok) {
        error = "cannot finish the file";
        ok = false;
    }
    if (ok && std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot replace the file";
        ok = false;
    }
    if (!ok) std::remove(partial.c_str());
    return ok;
}

}  // namespace engine
