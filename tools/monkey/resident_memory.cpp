/*
 * Takes fresh figures from the kernel and glibc's allocator on each call, keeping no state.
 */
#include "resident_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace monkey {

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total_pages = 0, resident_pages = 0;
    if (!(statm >> total_pages >> resident_pages)) return 0;
    // The kernel counts pages: 3 pages of 4096 make 12288 bytes.
    return resident_pages * std::size_t(sysconf(_SC_PAGESIZE));
}

std::size_t heapInUseBytes() {
    const struct mallinfo2 heap = mallinfo2();
    // Blocks given their own mmap are counted only in hblkhd.
    return heap.uordblks + heap.hblkhd;
}

std::size_t residentBytesTrimmed() {
    malloc_trim(0);
    return residentBytes();
}

}  // namespace monkey
