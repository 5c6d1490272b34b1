// The fuzz targets' regression corpus: every input that once crashed or broke a loader
// (fuzz/corpus/<target>/) runs through its target again, in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "loaders.h"
#include "test_env.h"

using testing_support::TestEnv;

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryKeptInputRunsCleanThroughItsTarget) {
    TestEnv env;
    const fs::path corpus = fs::path(TestEnv::sourceDir()) / "fuzz" / "corpus";
    // Stops the test here, because listing a folder that does not exist would throw instead of
    // giving a readable failure.
    ASSERT_TRUE(fs::is_directory(corpus));
    for (const fuzzing::Target& target : fuzzing::targets()) {
        const fs::path folder = corpus / target.name;
        ASSERT_TRUE(fs::is_directory(folder)) << target.name << " has no regression corpus";
        std::vector<fs::path> inputs;
        for (const auto& item : fs::directory_iterator(folder))
            if (item.is_regular_file()) inputs.push_back(item.path());
        // The order of a directory listing is unspecified; sorting makes every run take the inputs
        // in the same order.
        std::sort(inputs.begin(), inputs.end());
        // Without this an empty folder would pass unnoticed, as the loop below would have nothing
        // to run.
        EXPECT_FALSE(inputs.empty()) << target.name;
        for (const fs::path& input : inputs) {
            // Binary mode keeps line endings untranslated, so the target gets the file's exact
            // bytes.
            std::ifstream in(input, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A failed expectation does not stop the loop, so the remaining inputs still run.
            EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
                << target.name << "/" << input.filename().string();
        }
    }
}
