#pragma once

#include <cstddef>
#include <cstdint>

// Fields of one byte each, k of them side by side in every record (the
// first at field, records stride bytes apart, n records that end at or
// before end): the field c of record i goes to columns[c][at + i]. Sixteen
// records by sixteen fields are turned around in registers at a time, where
// a column at a time would read every record once per field.
void DecodeByteColumns(std::uint8_t* const* columns, int k, std::size_t at, int n, const unsigned char* field,
                       std::size_t stride, const unsigned char* end);
