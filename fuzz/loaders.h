#pragma once
// One fuzz target per loader of outside data: the level table, the string table,
// property lists (sprite sheets too), shape files, stored progress with the sign-in
// text, scenario lines, pictures, rows of a hand-made store table and whole store files. Each takes any bytes, runs the real loader on them and
// checks what must hold afterwards; libFuzzer drives them (fuzz/target_main.cpp) and
// the test suite replays the regression corpus in fuzz/corpus/<name>/ through them.
//
// The loaders read their files from a scratch folder of the process (under TMPDIR),
// made on first use; the asset root and the writable folder point there while a target
// runs and are put back after.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

struct Target {
    const char* name;  // also the corpus folder
    // Empty when everything held; otherwise what did not.
    std::string (*run)(const uint8_t* data, size_t size);
};

const std::vector<Target>& targets();
const Target* findTarget(const std::string& name);

}  // namespace fuzzing
