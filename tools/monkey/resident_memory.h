#pragma once
// The process's resident memory, as the kernel counts it (/proc/self/statm).
#include <cstddef>

namespace monkey {

// Bytes resident now; 0 when the kernel does not say.
std::size_t residentBytes();

}  // namespace monkey
