#pragma once
// Asset root, asset lookup, whole-file reads and the writable folder.
//
// Assets come from one asset source (a folder, or a zip such as the APK). A full path
// under the asset root names an entry of that source; any other path is a file on disk
// (the writable folder, a test's own file). Loaders read bytes through here and never
// open asset paths themselves.
#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/asset_source.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // Assets from this folder. This and setAssetLocation wait for reads a helper thread
    // is making (a picture decoded ahead for the game that was running).
    void setAssetRoot(const std::string& dir);
    // Assets from a folder or, when location is a file, from that zip (an APK serves its
    // "assets/" folder). False with one log line when the zip cannot be read; the assets
    // stay where they were.
    bool setAssetLocation(const std::string& location);
    // The prefix of full asset paths: the folder, or "archive!/assets/" for a zip.
    const std::string& assetRoot() const { return asset_root_; }
    // The asset name of a full path under the asset root ("music/bg.mp3"); empty otherwise.
    std::string assetName(const std::string& fullPath) const;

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
    // The first limit bytes (all by default), quietly: false on a miss, which the caller
    // reports with reportMissingAsset when it is one. Safe from helper threads.
    bool readFile(const std::string& fullPath, std::vector<unsigned char>& bytes,
                  size_t limit = std::numeric_limits<size_t>::max()) const;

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
    FileUtils();
    // The source and the relative name serving fullPath: the assets, or the disk.
    const AssetSource& sourceOf(const std::string& fullPath, std::string& name) const;

    // Written by the game thread only; the helpers' reads hold it shared.
    mutable std::shared_mutex sources_lock_;
    std::string asset_root_ = "assets/";
    std::unique_ptr<AssetSource> assets_;
    std::unique_ptr<AssetSource> disk_;
    std::string writable_path_;
    std::vector<std::string> search_paths_;
    mutable int missing_assets_ = 0;
    mutable std::set<std::string> logged_missing_;
};

}  // namespace engine
