#pragma once
// Asset root, asset lookup, whole-file reads and the writable folder.
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    void setAssetRoot(const std::string& dir);
    const std::string& assetRoot() const { return asset_root_; }

    // Extra folders searched before the asset root; the game sets an empty list.
    void setSearchPaths(const std::vector<std::string>& paths) { search_paths_ = paths; }

    // Created when missing. Kept as an absolute path (a relative one is taken from the
    // current folder at the call) that always ends with '/'.
    void setWritablePath(const std::string& dir);
    const std::string& writablePath() const { return writable_path_; }

    // An absolute name stays as it is; otherwise the first existing match under the
    // search paths, else the name joined to the asset root (existing or not).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& fullPath) const;

    // The whole file. A missing or unreadable file gives an empty vector, one log line
    // naming it and one count in missingAssetCount().
    std::vector<unsigned char> getFileData(const std::string& fullPath) const;

    // Counted misses of asset loads (files, images, sheets, fonts); tests read it.
    int missingAssetCount() const { return missing_assets_; }
    void resetMissingAssetCount() { missing_assets_ = 0; }
    // Loaders other than getFileData report their misses here (logs the line too).
    // Every miss is counted; each path is logged once per process, so a load retried
    // every frame does not flood the log.
    void reportMissingAsset(const std::string& fullPath, const char* what) const;
    // Lets tests see the line for a path again.
    void resetMissingAssetLog() { logged_missing_.clear(); }

private:
    std::string asset_root_ = "assets/";
    std::string writable_path_;
    std::vector<std::string> search_paths_;
    mutable int missing_assets_ = 0;
    mutable std::set<std::string> logged_missing_;
};

}  // namespace engine
