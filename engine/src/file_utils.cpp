#include "engine/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setAssetRoot(const std::string& dir) { asset_root_ = withSlash(dir); }

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        log("writable folder: empty name ignored");
        return;
    }
    // Resolved once against the current folder: the store and saved pictures are
    // named below it, and a relative name would be prefixed again by path helpers.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(dir, error).lexically_normal();
    if (error) {
        log("writable folder: cannot resolve %s: %s", dir.c_str(), error.message().c_str());
        folder = dir;
    }
    std::filesystem::create_directories(folder, error);
    if (error) log("writable folder: cannot create %s: %s", folder.c_str(), error.message().c_str());
    writable_path_ = withSlash(folder.string());
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (isAbsolute(name)) return name;
    for (const std::string& folder : search_paths_) {
        // A relative search folder lives under the asset root.
        std::string base = isAbsolute(folder) ? withSlash(folder) : asset_root_ + withSlash(folder);
        std::string candidate = base + name;
        if (isFileExist(candidate)) return candidate;
    }
    return asset_root_ + name;
}

bool FileUtils::isFileExist(const std::string& fullPath) const {
    struct stat info;
    return !fullPath.empty() && ::stat(fullPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& fullPath) const {
    std::vector<unsigned char> data;
    int fd = fullPath.empty() ? -1 : ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        reportMissingAsset(fullPath, nullptr);
        return data;
    }
    data.reserve(static_cast<size_t>(info.st_size));
    unsigned char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            data.insert(data.end(), chunk, chunk + got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            reportMissingAsset(fullPath, nullptr);
            return {};
        }
    }
    ::close(fd);
    return data;
}

void FileUtils::reportMissingAsset(const std::string& fullPath, const char* what) const {
    ++missing_assets_;
    if (!logged_missing_.insert(fullPath).second) return;
    if (what && *what) {
        log("missing asset: %s (%s)", fullPath.c_str(), what);
    } else {
        log("missing asset: %s", fullPath.c_str());
    }
}

}  // namespace engine
