// The zip back end of the asset source (libzip). aapt stores pictures and sounds as they
// are and deflates the rest; libzip reads both.
#include <zip.h>

#include <mutex>

#include "engine/asset_source.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kApkAssets = "assets/";

// Owns the archive handle and looks names up below prefix_. The methods that touch the handle take
// lock_ first.
class ZipAssets : public AssetSource {
public:
    ZipAssets(zip_t* archive, std::string prefix, std::string location)
        : archive_(archive), prefix_(std::move(prefix)), location_(std::move(location)) {}
    // Closes the handle without writing anything back to the archive.
    ~ZipAssets() override { zip_discard(archive_); }

    bool exists(const std::string& name) const override {
        std::lock_guard<std::mutex> hold(lock_);
        zip_stat_t info;
        return find(name, info);
    }

    bool read(const std::string& name, std::vector<unsigned char>& bytes, size_t limit) const override {
        // Emptied first, so each failing return leaves no bytes of an earlier read.
        bytes.clear();
        // One archive handle: libzip does not read one handle from two threads at once.
        std::lock_guard<std::mutex> hold(lock_);
        zip_stat_t info;
        if (!find(name, info)) return false;
        zip_file_t* file = zip_fopen_index(archive_, info.index, 0);
        if (!file) return false;
        // An entry longer than limit is cut, not refused: with limit 100 and 250 bytes stored, 100
        // are read and the result is true.
        const size_t wanted = std::min<zip_uint64_t>(limit, info.size);
        bytes.resize(wanted);
        size_t filled = 0;
        while (filled < wanted) {
            // One call may deliver less than asked for, hence the loop. Zero (end) and -1 (error)
            // both leave filled short, which the check below catches.
            zip_int64_t got = zip_fread(file, bytes.data() + filled, wanted - filled);
            if (got <= 0) break;
            filled += size_t(got);
        }
        zip_fclose(file);
        if (filled != wanted) {
            // A damaged entry (bad checksum, cut short): no partial picture or table.
            log("assets: cannot read %s from %s", name.c_str(), location_.c_str());
            bytes.clear();
            return false;
        }
        return true;
    }

    const std::string& location() const override { return location_; }

private:
    // The caller must hold lock_. Folder names are refused, and both index and size must be
    // reported as valid because read relies on them.
    bool find(const std::string& name, zip_stat_t& info) const {
        if (name.empty() || name.back() == '/') return false;
        zip_stat_init(&info);
        const std::string entry = prefix_ + name;
        if (zip_stat(archive_, entry.c_str(), 0, &info) != 0) return false;
        return (info.valid & ZIP_STAT_INDEX) && (info.valid & ZIP_STAT_SIZE);
    }

    zip_t* archive_;
    std::string prefix_;
    std::string location_;
    mutable std::mutex lock_;
};

bool hasApkAssets(zip_t* archive) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    // A single entry under the prefix is enough. A name that cannot be read comes back null and is
    // passed over.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (name && std::string(name).rfind(kApkAssets, 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<AssetSource> openZipAssets(const std::string& archivePath) {
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        // The message belongs to reason, so it is logged before zip_error_fini releases it.
        log("assets: %s is not a readable zip: %s", archivePath.c_str(), zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return nullptr;
    }
    // With the prefix chosen, "a.png" is looked up as "assets/a.png"; without it, names count from
    // the archive root.
    std::string prefix = hasApkAssets(archive) ? kApkAssets : "";
    std::string location = archivePath + "!/" + prefix;
    return std::make_unique<ZipAssets>(archive, std::move(prefix), std::move(location));
}

}  // namespace engine
