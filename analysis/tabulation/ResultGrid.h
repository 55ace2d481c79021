#pragma once

#include <algorithm>
#include <vector>

// The 258 by 258 grids of the result table and its work blocks: index 0 the
// heading row (column), the data from 1.
namespace quorin
{

inline constexpr int ResultSlots = 258;

// A 258 by 258 grid, row then column.
template <typename T>
struct ResultGrid
{
    std::vector<T> values = std::vector<T>(static_cast<std::size_t>(ResultSlots) * ResultSlots, T{});
    T* operator[](int row) { return values.data() + static_cast<std::size_t>(row) * ResultSlots; }
    const T* operator[](int row) const { return values.data() + static_cast<std::size_t>(row) * ResultSlots; }
    void Fill(T value) { std::fill(values.begin(), values.end(), value); }
};

} // namespace quorin
