/*
 * Decodes PNG bytes held in memory through libpng, either the header alone or the whole picture.
 * Both public functions check the signature and then share readPng, which tells them apart by
 * whether rgba is null. libpng reports an error by jumping back to the setjmp in readPng, so the
 * code after it must hold no object whose destructor the jump would skip.
 */
#include "picture_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "png_errors.h"

namespace engine {

namespace {

// The file's bytes as libpng's input.
struct ByteReader {
    const FileBytes& bytes;
    size_t at = 0;
};

void readBytes(png_structp png, png_bytep into, png_size_t count) {
    auto* reader = static_cast<ByteReader*>(png_get_io_ptr(png));
    // Since at never passes the size, the subtraction cannot wrap, as at + count could. png_error
    // does not return, so the copy is not reached.
    if (count > reader->bytes.size() - reader->at) png_error(png, "the file ends early");
    std::memcpy(into, reader->bytes.data() + reader->at, count);
    reader->at += count;
}

bool hasPngSignature(const FileBytes& file) {
    return file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0;
}

// Reads the header (and, with rgba, the pixels) of a PNG after its signature; false on any error.
bool readPng(const FileBytes& file, std::vector<unsigned char>* rgba, int& width, int& height, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, keepPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    bool ok = false;
    // Starts after the 8 signature bytes, which the callers have checked; png_set_sig_bytes tells
    // libpng the same, and the two must agree.
    ByteReader reader{file, 8};
    // An error in any libpng call below comes back here with a nonzero result, skips the block
    // with ok still false and reaches the common release of the structs.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, readBytes);
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        // The limit applies only when pixels are wanted, and is checked before resize allocates
        // anything.
        if (rgba) error = pictureTooLarge(w, h);
        if (rgba && error.empty()) {
            // Every colour type and depth to 8-bit RGBA.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
            // An interlaced picture takes 7 passes over the same rows, each filling in more
            // pixels; others take 1.
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            // Four bytes a pixel after the conversions above: 100 x 50 needs 400 a row and 20000
            // in all.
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

bool readPngSize(const FileBytes& file, int& width, int& height) {
    std::string error;
    return hasPngSignature(file) && readPng(file, nullptr, width, height, error);
}

bool readPngPixels(const FileBytes& file, std::vector<unsigned char>& rgba, int& width, int& height,
                   std::string& error) {
    if (!hasPngSignature(file)) {
        error = "not a PNG file";
        return false;
    }
    if (readPng(file, &rgba, width, height, error)) return true;
    // The swap gives the memory back, where clear would keep the capacity.
    std::vector<unsigned char>().swap(rgba);
    return false;
}

}  // namespace engine
