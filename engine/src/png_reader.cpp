#include "picture_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "png_errors.h"

namespace engine {

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Opens path when it holds a PNG signature; the signature is consumed.
File openPng(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return nullptr;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0)
        return nullptr;
    return file;
}

// Reads the header (and, with rgba, the pixels) of an open PNG; false on any error.
bool readPng(FILE* file, std::vector<unsigned char>* rgba, int& width, int& height, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, keepPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        if (rgba) error = pictureTooLarge(w, h);
        if (rgba && error.empty()) {
            // Every colour type and depth to 8-bit RGBA.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            const size_t row = size_t(w) * 4;
            rgba->resize(row * size_t(h));
            // Row by row, so nothing with a destructor lives where libpng may long-jump.
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, rgba->data() + row * y, nullptr);
            png_read_end(png, nullptr);
        }
        width = int(w);
        height = int(h);
        ok = width > 0 && height > 0 && error.empty();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace

bool readPngSize(const std::string& path, int& width, int& height) {
    File file = openPng(path);
    std::string error;
    return file && readPng(file.get(), nullptr, width, height, error);
}

bool readPngPixels(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height,
                   std::string& error) {
    File file = openPng(path);
    if (!file) {
        error = "not a PNG file";
        return false;
    }
    if (readPng(file.get(), &rgba, width, height, error)) return true;
    std::vector<unsigned char>().swap(rgba);
    return false;
}

}  // namespace engine
