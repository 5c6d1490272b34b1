/*
 * Finds and reads files through two sources: the asset source, which can be replaced, and a plain
 * one for paths elsewhere on disk. A full path that starts with the asset root loses that prefix
 * and goes to the first; any other goes whole to the second. readFile() shares a lock that the
 * setters take exclusively, so a read on a helper thread never pairs the root of one setting with
 * the source of another.
 */
#include "engine/file_utils.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace {

std::string withSlash(std::string dir) {
    // An empty name stays empty; a slash would turn it into the root of the file system.
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

// Paths outside the asset root are read as they are named.
FileUtils::FileUtils() : assets_(openFolderAssets(asset_root_)), disk_(openFolderAssets("")) {}

void FileUtils::setAssetRoot(const std::string& dir) {
    // Opened before the lock is taken, so readers wait only for the swap.
    std::unique_ptr<AssetSource> source = openFolderAssets(withSlash(dir));
    std::unique_lock<std::shared_mutex> hold(sources_lock_);
    asset_root_ = withSlash(dir);
    assets_ = std::move(source);
}

bool FileUtils::setAssetLocation(const std::string& location) {
    std::unique_ptr<AssetSource> source = openAssets(location);
    // A location that does not open leaves the former root and source in place.
    if (!source) return false;
    std::unique_lock<std::shared_mutex> hold(sources_lock_);
    asset_root_ = withSlash(source->location());
    assets_ = std::move(source);
    return true;
}

std::string FileUtils::assetName(const std::string& fullPath) const {
    // An empty result means the path is no asset, and the root itself counts as none. With root
    // "data/", "data/ui/a.png" gives "ui/a.png". An empty root makes every path an asset.
    if (fullPath.size() <= asset_root_.size() || fullPath.compare(0, asset_root_.size(), asset_root_) != 0) return "";
    return fullPath.substr(asset_root_.size());
}

const AssetSource& FileUtils::sourceOf(const std::string& fullPath, std::string& name) const {
    name = assetName(fullPath);
    if (!name.empty()) return *assets_;
    name = fullPath;
    return *disk_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        log("writable folder: empty name ignored");
        return;
    }
    // Resolved once against the current folder: the store and saved pictures are
    // named below it, and a relative name would be prefixed again by path helpers.
    std::error_code error;
    // From "/a", the name "b/../c" becomes "/a/c" and is stored as "/a/c/".
    std::filesystem::path folder = std::filesystem::absolute(dir, error).lexically_normal();
    if (error) {
        log("writable folder: cannot resolve %s: %s", dir.c_str(), error.message().c_str());
        folder = dir;
    }
    std::filesystem::create_directories(folder, error);
    // The path is adopted even so; only the log tells of it.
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
    // Found nowhere: the name under the root is returned anyway, so a later read fails with a full
    // path to report. Among the search folders, the first that has the file wins.
    return asset_root_ + name;
}

bool FileUtils::isFileExist(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    std::string name;
    return sourceOf(fullPath, name).exists(name);
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<unsigned char>& bytes, size_t limit) const {
    bytes.clear();
    if (fullPath.empty()) return false;
    std::shared_lock<std::shared_mutex> hold(sources_lock_);
    std::string name;
    return sourceOf(fullPath, name).read(name, bytes, limit);
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& fullPath) const {
    std::vector<unsigned char> data;
    // A missing file and an empty one both give an empty vector, but only a failed read is
    // counted.
    if (!readFile(fullPath, data)) reportMissingAsset(fullPath, nullptr);
    return data;
}

void FileUtils::reportMissingAsset(const std::string& fullPath, const char* what) const {
    ++missing_assets_;
    // The counter rises with every miss, while the log names each path once.
    if (!logged_missing_.insert(fullPath).second) return;
    if (what && *what) {
        log("missing asset: %s (%s)", fullPath.c_str(), what);
    } else {
        log("missing asset: %s", fullPath.c_str());
    }
}

}  // namespace engine
