#include "survey/answers/ValueMemory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace
{

constexpr std::size_t SmallPage = 4096;
constexpr std::size_t PopulatedBlock = 64u << 10;
#ifdef MADV_POPULATE_WRITE
constexpr int PopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int PopulateWrite = 23; // older headers; older kernels refuse it, harmlessly
#endif

} // namespace

void* AllocateValueMemory(std::size_t bytes)
{
    if (bytes < PopulatedBlock)
        return std::malloc(bytes > 0 ? bytes : 1);
    // Small pages, faulted in by one call instead of one fault each (the
    // caller fills the block right away). Large pages are kept out: on a
    // machine that hands free memory back to its host, a fresh large page
    // costs several times the small pages it replaces to clear.
    void* block = nullptr;
    const std::size_t rounded = (bytes + SmallPage - 1) / SmallPage * SmallPage;
    if (posix_memalign(&block, SmallPage, rounded) != 0)
        return nullptr;
    // Only hints: without them the block works the same.
    madvise(block, rounded, MADV_NOHUGEPAGE);
    madvise(block, rounded, PopulateWrite);
    return block;
}

void FreeValueMemory(void* block, std::size_t)
{
    std::free(block);
}
