/*
 * Opens a source of named assets: a regular file goes to openZipAssets, and everything else is
 * served as a folder by FolderAssets.
 */
#include "engine/asset_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class FolderAssets : public AssetSource {
public:
    explicit FolderAssets(std::string folder) : folder_(std::move(folder)) {
        // Names are appended directly, so "data" becomes "data/". An empty folder stays empty,
        // which leaves names relative to the working directory.
        if (!folder_.empty() && folder_.back() != '/') folder_.push_back('/');
    }

    bool exists(const std::string& name) const override { return isRegularFile(folder_ + name); }

    // Reads at most limit bytes; a longer file is cut there and still returns true. On failure
    // bytes is empty.
    bool read(const std::string& name, std::vector<unsigned char>& bytes, size_t limit) const override {
        bytes.clear();
        const std::string path = folder_ + name;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info;
        // Opening a directory for reading can succeed, so the open descriptor is checked.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return false;
        }
        // The size is only a hint for the reservation; the loop goes by what read returns and
        // retries when a signal interrupts it.
        bytes.reserve(std::min(limit, static_cast<size_t>(info.st_size)));
        unsigned char chunk[65536];
        while (bytes.size() < limit) {
            ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
            if (got > 0) {
                bytes.insert(bytes.end(), chunk, chunk + got);
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                ::close(fd);
                bytes.clear();
                return false;
            }
        }
        ::close(fd);
        return true;
    }

    const std::string& location() const override { return folder_; }

private:
    std::string folder_;
};

}  // namespace

std::unique_ptr<AssetSource> openFolderAssets(const std::string& folder) {
    return std::make_unique<FolderAssets>(folder);
}

std::unique_ptr<AssetSource> openAssets(const std::string& location) {
    // A missing path also counts as a folder; nothing is reported until a name is looked up.
    if (isRegularFile(location)) return openZipAssets(location);
    return openFolderAssets(location);
}

}  // namespace engine
