#pragma once
// An APK-shaped zip of an assets folder, as aapt packs one: the files under "assets/",
// pictures and sounds stored as they are, everything else deflated, beside a manifest
// and code entries the game never reads.
#include <string>

namespace testing_support {

// Empty on success, else what went wrong.
std::string writeApkShapedZip(const std::string& assetsDir, const std::string& zipPath);

}  // namespace testing_support
