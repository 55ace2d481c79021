#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The 258 by 258 grids of the result table and its work blocks: index 0 the
// heading row (column), the data from 1.
namespace quorin
{

inline constexpr int ResultSlots = 258;

// Storage of grids, kept when a grid is freed for the next one of its size: a
// result table holds nine grids, and storage handed back to the system would
// be faulted in again, page by page, by the next table.
void* TakeGridStorage(std::size_t bytes);
void KeepGridStorage(void* storage, std::size_t bytes);

template <typename T>
struct GridAllocator
{
    using value_type = T;
    GridAllocator() = default;
    template <typename U>
    GridAllocator(const GridAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(TakeGridStorage(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { KeepGridStorage(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const GridAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A 258 by 258 grid, row then column.
template <typename T>
struct ResultGrid
{
    std::vector<T, GridAllocator<T>> values =
        std::vector<T, GridAllocator<T>>(static_cast<std::size_t>(ResultSlots) * ResultSlots, T{});
    T* operator[](int row) { return values.data() + static_cast<std::size_t>(row) * ResultSlots; }
    const T* operator[](int row) const { return values.data() + static_cast<std::size_t>(row) * ResultSlots; }
    void Fill(T value) { std::fill(values.begin(), values.end(), value); }
};

} // namespace quorin
