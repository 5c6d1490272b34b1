#include "png_writer.h"

#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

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

// The process id in a temporary name made below ("<name>.part<pid>-<serial>"); 0 when
// the name is not one of those.
long writerOf(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* digits = name.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || pid <= 0) return 0;
    const char* serial = end + 1;
    std::strtoul(serial, &end, 10);
    return end != serial && *end == '\0' ? pid : 0;
}

// Temporary files a killed process left beside path (a kill mid-write leaves one each
// time). Those of a process still running are its own business.
void removeLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".part";
    std::error_code failed;
    fs::directory_iterator folder(target.has_parent_path() ? target.parent_path() : fs::path("."), failed);
    for (; !failed && folder != fs::directory_iterator(); folder.increment(failed)) {
        const long pid = writerOf(folder->path().filename().string(), prefix);
        if (pid == 0 || pid == long(::getpid())) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno == EPERM) continue;
        std::error_code ignored;
        fs::remove(folder->path(), ignored);
    }
}

// Once per path and process, before its first write.
// Never destroyed: the helper thread may still be writing while the process exits, after
// statics made on its first write are gone.
void removeLeftoversOnce(const std::string& path) {
    static auto* mutex = new std::mutex();
    static auto* swept = new std::set<std::string>();
    std::lock_guard<std::mutex> lock(*mutex);
    if (swept->insert(path).second) removeLeftovers(path);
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
    removeLeftoversOnce(path);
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
