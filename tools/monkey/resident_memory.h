#pragma once
// The process's memory: resident, as the kernel counts it (/proc/self/statm), and the
// heap in use, as the C library's allocator counts it.
#include <cstddef>

namespace monkey {

// Bytes resident now; 0 when the kernel does not say.
std::size_t residentBytes();
// Bytes the allocator has handed out and not had back: growth here is a leak or a
// cache, growth only in the resident figure is the heap's fragmentation.
std::size_t heapInUseBytes();
// Resident bytes once the allocator has given its free pages back to the kernel: what
// the game holds, less the heap's fragmentation (which this allocator keeps and a
// phone's may not).
std::size_t residentBytesTrimmed();

}  // namespace monkey
