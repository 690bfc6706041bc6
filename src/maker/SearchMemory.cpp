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

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// glibc gives each further arena heaps of this size, aligned to it.
constexpr std::uintptr_t kArenaHeap = std::uintptr_t{64} << 20;
// How far the main heap grows at once: about what the searches of a large school take.
constexpr int kHeapReserve = 64 << 20;

void adviseLargePages(std::uintptr_t from, std::uintptr_t to)
{
    from = (from + kLargePage - 1) & ~(kLargePage - 1);
    to &= ~(kLargePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

} // namespace

void prepareSearchMemory()
{
    static std::once_flag tuned;
    std::call_once(tuned, [] {
        // A solver's tables double as they grow: above the default threshold each would be
        // mapped afresh and unmapped again, and a heap trimmed after one search would be
        // faulted in again by the next. (glibc raises both thresholds by itself, but only
        // once the first such block has been freed.)
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        mallopt(M_TOP_PAD, kHeapReserve);
    });
    void *volatile probe = std::malloc(64);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const auto brkEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto mainHeap = static_cast<std::uintptr_t>(mallinfo2().arena);
    if (at < brkEnd && at >= brkEnd - mainHeap) {
        // The main heap: grown once by the reserve (freed, it stays in the heap), then advised
        // as a whole.
        void *volatile block = std::malloc(kHeapReserve / 4);
        std::free(block);
        const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
        adviseLargePages(end - static_cast<std::uintptr_t>(mallinfo2().arena), end);
    } else {
        // A thread's own arena: the heap it lives in.
        const std::uintptr_t heap = at & ~(kArenaHeap - 1);
        adviseLargePages(heap, heap + kArenaHeap);
    }
}

#else

void prepareSearchMemory() {}

#endif

} // namespace soranowa::completion
