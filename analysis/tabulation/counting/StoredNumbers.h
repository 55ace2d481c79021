#pragma once

#include "survey/answers/FileByteOrder.h"

#include <cstddef>
#include <cstdint>

// The numeric field of a block of records, read as its kind stores it: the
// kind is looked at once for the block, not once a value, so that the
// passes' loops over one question's values carry no call and no switch.
namespace quorin
{

inline constexpr double StoredNumberMissing = 32767.0;

namespace stored_numbers
{

template <typename T, typename Visit>
inline __attribute__((always_inline)) void VisitAs(const unsigned char* field, std::size_t stride, int n,
                                                   const int* rows, Visit& visit)
{
    if (rows == nullptr)
        for (std::size_t r = 0; r < static_cast<std::size_t>(n); r++)
            visit(static_cast<double>(filebytes::Load<T>(field + r * stride)));
    else
        for (int i = 0; i < n; i++)
            visit(static_cast<double>(filebytes::Load<T>(field + static_cast<std::size_t>(rows[i]) * stride)));
}

} // namespace stored_numbers

// visit(value) for the field at offset of n records of recordSize bytes, in
// order: records 0..n-1, or those listed in rows when it is not null. Kinds
// 1 to 4 are 16- and 32-bit integers, float and double; any other kind
// reads as the missing value, as answer_layout::LoadNumericField reads it.
template <typename Visit>
void ForEachStoredNumber(const unsigned char* records, int recordSize, int offset, int kind, int n, const int* rows,
                         Visit&& visit)
{
    const unsigned char* field = records + offset;
    const std::size_t stride = static_cast<std::size_t>(recordSize);
    switch (kind)
    {
    case 1: return stored_numbers::VisitAs<std::int16_t>(field, stride, n, rows, visit);
    case 2: return stored_numbers::VisitAs<std::int32_t>(field, stride, n, rows, visit);
    case 3: return stored_numbers::VisitAs<float>(field, stride, n, rows, visit);
    case 4: return stored_numbers::VisitAs<double>(field, stride, n, rows, visit);
    default:
        for (int i = 0; i < n; i++)
            visit(StoredNumberMissing);
    }
}

} // namespace quorin
