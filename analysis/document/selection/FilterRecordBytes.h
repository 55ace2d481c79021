#pragma once

#include <string>

struct FilterCondition;
struct FilterRecord;

// The stored form of a filter record, byte for byte as the compound-table
// file keeps it: 133,328 bytes, the name in 512, the condition count at 512,
// 100 conditions of 1,328 bytes from 520, the script reference at 133,320
// (always written 0: a reference means nothing in a file) and Active at
// 133,324. One writer and one reader for every file that stores it.
namespace quorin
{

inline constexpr int FilterRecordBytes = 133328;
inline constexpr int FilterConditionBytes = 1328;
inline constexpr int FilterCountOffset = 512;
inline constexpr int FilterConditionsOffset = 520;
inline constexpr int FilterBasicOffset = 133320;
inline constexpr int FilterActiveOffset = 133324;

std::string WriteFilterRecordBytes(const FilterRecord& record);
// False for a block of another size or a count outside 0..100; the record
// is then left unchanged. A record read back has no script text.
[[nodiscard]] bool ReadFilterRecordBytes(const unsigned char* bytes, std::size_t size, FilterRecord& record);

void WriteFilterConditionBytes(const FilterCondition& condition, unsigned char* bytes);
void ReadFilterConditionBytes(const unsigned char* bytes, FilterCondition& condition);

} // namespace quorin
