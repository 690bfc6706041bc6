#include "maker/SearchMemory.h"

// glibc has mallinfo2 from 2.33 on.
#if defined(__linux__) && defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
#define SORANOWA_GLIBC_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#endif

namespace soranowa::completion {

#ifdef SORANOWA_GLIBC_HEAP

void prepareSearchMemory()
{
    static std::once_flag tuned;
    std::call_once(tuned, [] {
        // A solver's tables double as they grow: above the default threshold each would be
        // mapped afresh and unmapped again, and a heap trimmed after one search would be
        // faulted in again by the next. (glibc raises both thresholds by itself, but only
        // once the first such block has been freed.) A heap that grows in large steps can
        // be given large pages as it grows.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        mallopt(M_TOP_PAD, 64 << 20);
    });
    void *volatile probe = std::malloc(64);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    // The main heap keeps small pages: large ones there added several megabytes to the peak
    // of two searches side by side, for little time.
    const auto brkEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto mainHeap = static_cast<std::uintptr_t>(mallinfo2().arena);
    if (at < brkEnd && at >= brkEnd - mainHeap)
        return;
    // A thread's own arena lives in heaps of 64 MB, each aligned to its size.
    constexpr std::uintptr_t kArenaHeap = std::uintptr_t{64} << 20;
    const std::uintptr_t heap = at & ~(kArenaHeap - 1);
    madvise(reinterpret_cast<void *>(heap), kArenaHeap, MADV_HUGEPAGE);
}

#else

void prepareSearchMemory() {}

#endif

} // namespace soranowa::completion
