/*
 * Converts between files and tightly packed RGBA buffers. The writers first check that the buffer
 * holds exactly width × height × 4 bytes, then let the library encode it: PNG in a single call,
 * JPEG row by row with alpha dropped.
 */
#include "picture_files.h"

#include <png.h>

#include <cstdio>
// libjpeg's header wants stdio first.
#include <jpeglib.h>

namespace testing_support {

bool writePngFile(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    if (rgba.size() != size_t(width) * size_t(height) * 4) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // The zero row stride tells libpng that rows follow each other without padding.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool writeJpegFile(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                   int quality) {
    if (rgba.size() != size_t(width) * size_t(height) * 4) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, since
    // the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        // Pixel 2 of a row is read from bytes 8 to 10 and lands in bytes 6 to 8 of the RGB row.
        const unsigned char* in = &rgba[size_t(info.next_scanline) * size_t(width) * 4];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = in[size_t(x) * 4 + size_t(c)];
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered bytes may only reach the disk on closing, so a late write failure shows here.
    return std::fclose(file) == 0;
}

bool readPngFile(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read, so that libpng converts whatever the file holds to 8-bit RGBA;
    // the buffer size below follows from it, 24 bytes for 3 × 2 pixels.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The size is handed out only on success; rgba has already been resized by the time decoding
    // can fail.
    width = int(image.width);
    height = int(image.height);
    return true;
}

}  // namespace testing_support
