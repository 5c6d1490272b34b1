/*
 * Builds a zip laid out like an Android package from a folder of assets. Two small fixed entries
 * go in first, then each regular file below the folder, with its compression chosen by extension.
 * Problems travel as text: the first one stops the work, discards the archive and is returned. The
 * file contents are read and written only when the archive is closed.
 */
#include "apk_zip.h"

#include <zip.h>

#include <filesystem>
#include <set>

namespace testing_support {

namespace {

// The extensions aapt leaves uncompressed (they are compressed already).
bool storedAsIs(const std::filesystem::path& file) {
    // The match is case-sensitive, so ".PNG" would be deflated.
    static const std::set<std::string> kinds = {".png", ".jpg", ".jpeg", ".gif", ".wav", ".mp3", ".ogg", ".m4a"};
    return kinds.count(file.extension().string()) != 0;
}

std::string addBuffer(zip_t* archive, const char* name, const std::string& text) {
    // libzip reads the buffer at close, after this function has returned, so it gets a heap copy;
    // the final argument 1 below hands that copy over to be freed.
    char* copy = static_cast<char*>(malloc(text.size()));
    std::copy(text.begin(), text.end(), copy);
    zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
    if (!source || zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) {
        // The archive takes over a source only when the add succeeds; after a failure it still has
        // to be freed here.
        zip_source_free(source);
        return std::string("cannot add ") + name + ": " + zip_strerror(archive);
    }
    return "";
}

}  // namespace

std::string writeApkShapedZip(const std::string& assetsDir, const std::string& zipPath) {
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return "cannot create " + zipPath;
    std::string problem = addBuffer(archive, "AndroidManifest.xml", "<manifest package=\"com.corvalid.tumblefold\"/>");
    if (problem.empty()) problem = addBuffer(archive, "classes.dex", "dex\n035");
    std::error_code walk;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, walk);
         problem.empty() && !walk && it != std::filesystem::recursive_directory_iterator(); it.increment(walk)) {
        if (!it->is_regular_file()) continue;
        // For a folder "/a", the file "/a/img/x.png" becomes "assets/img/x.png", with forward
        // slashes as zip names need.
        const std::string entry = "assets/" + std::filesystem::relative(it->path(), assetsDir).generic_string();
        zip_source_t* source = zip_source_file(archive, it->path().c_str(), 0, -1);
        zip_int64_t index = source ? zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            zip_source_free(source);
            problem = "cannot add " + entry + ": " + zip_strerror(archive);
            break;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), storedAsIs(it->path()) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
    }
    // The walk reports errors through this code instead of throwing; a failed walk looks like a
    // finished one unless the code is checked.
    if (walk && problem.empty()) problem = "cannot list " + assetsDir + ": " + walk.message();
    if (!problem.empty()) {
        zip_discard(archive);
        return problem;
    }
    if (zip_close(archive) != 0) {
        problem = std::string("cannot write ") + zipPath + ": " + zip_strerror(archive);
        // A failed close leaves the archive open, so it must be discarded to release it.
        zip_discard(archive);
    }
    return problem;
}

}  // namespace testing_support
