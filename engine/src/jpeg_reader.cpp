#include "picture_reader.h"

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace engine {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}
void ignoreJpegMessage(j_common_ptr, int) {}

// What libjpeg may take beside our pixels: a progressive picture keeps its coefficients
// for the whole picture (2 bytes a sample), so this fits the largest allowed one.
constexpr long kJpegWorkingMemory = 160L * 1024 * 1024;
// A progressive picture can repeat scans without end, each a pass over the whole
// picture; real ones have about ten.
constexpr int kMaxJpegScans = 200;

void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* error = reinterpret_cast<ErrorJump*>(info->err);
        std::snprintf(error->message, sizeof error->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(error->jump, 1);
    }
}

// Reads the header (and, with rgba, the pixels) of a JPEG file's bytes; false on any error.
bool readJpeg(const FileBytes& file, std::vector<unsigned char>* rgba, int& width, int& height,
              std::string& error) {
    if (file.empty()) {
        error = "an empty file";
        return false;
    }
    jpeg_decompress_struct info;
    ErrorJump jumps;
    info.err = jpeg_std_error(&jumps.manager);
    jumps.manager.error_exit = onJpegError;
    jumps.manager.emit_message = ignoreJpegMessage;
    jumps.message[0] = '\0';
    if (setjmp(jumps.jump) != 0) {
        error = jumps.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kJpegWorkingMemory;
    jpeg_progress_mgr scans{};
    scans.progress_monitor = limitScans;
    info.progress = &scans;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (rgba) error = pictureTooLarge(info.image_width, info.image_height);
    if (rgba && error.empty()) {
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        const size_t row = size_t(info.output_width) * 4;
        rgba->resize(row * size_t(info.output_height));
        while (info.output_scanline < info.output_height) {
            JSAMPROW line = rgba->data() + row * info.output_scanline;
            jpeg_read_scanlines(&info, &line, 1);
        }
        jpeg_finish_decompress(&info);
    }
    width = int(info.image_width);
    height = int(info.image_height);
    jpeg_destroy_decompress(&info);
    return width > 0 && height > 0 && error.empty();
}

}  // namespace

bool readJpegSize(const FileBytes& file, int& width, int& height) {
    std::string error;
    return readJpeg(file, nullptr, width, height, error);
}

bool readJpegPixels(const FileBytes& file, std::vector<unsigned char>& rgba, int& width, int& height,
                    std::string& error) {
    if (readJpeg(file, &rgba, width, height, error)) return true;
    std::vector<unsigned char>().swap(rgba);
    return false;
}

}  // namespace engine
