#include "survey/answers/ValueMemory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace
{

constexpr std::size_t LargePage = 2u << 20;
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
    // Whole large pages where the block fills them; the rest in small pages,
    // faulted in by one call instead of one fault each (the caller fills the
    // block right away). A last large page of which the block used a part
    // would be memory held for nothing.
    void* block = nullptr;
    const std::size_t rounded = (bytes + SmallPage - 1) / SmallPage * SmallPage;
    const std::size_t large = bytes / LargePage * LargePage;
    if (posix_memalign(&block, large > 0 ? LargePage : SmallPage, rounded) != 0)
        return nullptr;
    char* start = static_cast<char*>(block);
    // Only hints: without large pages or populating the block works the same.
    if (large > 0)
        madvise(start, large, MADV_HUGEPAGE);
    if (rounded > large)
        madvise(start + large, rounded - large, PopulateWrite);
    return block;
}

void FreeValueMemory(void* block, std::size_t)
{
    std::free(block);
}
