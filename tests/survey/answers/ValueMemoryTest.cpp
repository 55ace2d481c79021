#include "survey/answers/ValueMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>

namespace
{

struct Resident
{
    std::size_t bytes = 0;
    std::size_t largePageBytes = 0;
};

// What the system holds of [start, start + size), from the process's own
// memory map: all of it resident, and how much in large pages.
Resident ResidentOf(const void* start, std::size_t size)
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t to = from + size;
    Resident resident;
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line))
    {
        unsigned long long low = 0, high = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &low, &high) == 2 && line.find(':') > line.find(' '))
        {
            inside = low < to && high > from;
            continue;
        }
        std::istringstream field(line);
        std::string name;
        std::size_t kilobytes = 0;
        if (!inside || !(field >> name >> kilobytes))
            continue;
        if (name == "Rss:")
            resident.bytes += kilobytes << 10;
        else if (name == "AnonHugePages:")
            resident.largePageBytes += kilobytes << 10;
    }
    return resident;
}

bool CanPopulate()
{
#ifdef MADV_POPULATE_WRITE
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool can = page != MAP_FAILED && madvise(page, 4096, MADV_POPULATE_WRITE) == 0;
    if (page != MAP_FAILED)
        munmap(page, 4096);
    return can;
#else
    return false;
#endif
}

} // namespace

// Fresh large pages cost several times their small pages to clear where the
// system gives free memory back to its host: every block is in small pages,
// all of them resident before the reader fills it, and holds what is written.
TEST(ValueMemory, BlocksAreResidentInSmallPagesAndHoldTheirBytes)
{
    const bool populates = CanPopulate();
    for (std::size_t size : {std::size_t(64) << 10, (std::size_t(2) << 20) + 1, std::size_t(4) << 20,
                             (std::size_t(9) << 20) + 12345})
    {
        SCOPED_TRACE(size);
        auto* block = static_cast<unsigned char*>(AllocateValueMemory(size));
        ASSERT_NE(block, nullptr);
        if (populates)
        {
            EXPECT_GE(ResidentOf(block, size).bytes, size / 4096 * 4096);
        }
        for (std::size_t i = 0; i < size; i++)
            block[i] = static_cast<unsigned char>(i * 7 + i / 4096);
        EXPECT_EQ(ResidentOf(block, size).largePageBytes, 0u);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; i++)
            wrong += block[i] != static_cast<unsigned char>(i * 7 + i / 4096);
        EXPECT_EQ(wrong, 0u);
        FreeValueMemory(block, size);
    }
}
