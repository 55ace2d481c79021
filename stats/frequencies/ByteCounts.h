#pragma once

#include <cstddef>
#include <cstdint>

// The one counting engine of one-byte codes, for talvek's columns and
// quorin's records alike: n rows, row r's field f at
// rows + r * stride + offsets[f]; each code found adds one to
// counts[f * 256 + code]. One field is counted down its column; several are
// counted row by row, so that rows laid out one after the other are read in
// order, once.
void CountByteFields(const std::uint8_t* rows, std::size_t n, std::size_t stride, const std::size_t* offsets,
                     std::size_t fields, std::uint32_t* counts);
