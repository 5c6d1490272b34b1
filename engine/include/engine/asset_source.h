#pragma once
// Where the packaged assets come from: a folder on disk (the desktop, the tests) or a zip
// archive (an app's APK, whose assets sit under "assets/"). Names are relative to the
// asset root ("music/bg.mp3"); loaders only ever get bytes, so both back ends serve every
// kind of asset the same way.
//
// Threads: reads may come from helper threads (picture decoding); every back end is safe
// for that.
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetSource {
public:
    virtual ~AssetSource() = default;

    // A regular file (a zip entry that is not a folder).
    virtual bool exists(const std::string& name) const = 0;

    // The first limit bytes of the file (all of it by default); false when it is missing
    // or cannot be read, with bytes left empty.
    virtual bool read(const std::string& name, std::vector<unsigned char>& bytes,
                      size_t limit = std::numeric_limits<size_t>::max()) const = 0;

    // For log lines: the folder, or the archive and the folder inside it.
    virtual const std::string& location() const = 0;
};

// The folder's files; the folder need not exist yet.
std::unique_ptr<AssetSource> openFolderAssets(const std::string& folder);

// A zip archive's entries, stored or deflated. An archive with an "assets/" folder (an
// APK) serves that folder, any other its root. nullptr with one log line when the file
// is not a readable zip.
std::unique_ptr<AssetSource> openZipAssets(const std::string& archive);

// A folder, or a zip when location names a regular file.
std::unique_ptr<AssetSource> openAssets(const std::string& location);

}  // namespace engine
