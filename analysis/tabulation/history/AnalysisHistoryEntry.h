#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One remembered analysis of the survey's history: its type, its two question
// lists and the display settings it ran with, as the 577 little-endian words
// kept with the survey.
struct AnalysisRecord;

namespace quorin
{

inline constexpr int HistoryEntryWords = 577;
inline constexpr int HistoryEntryBytes = HistoryEntryWords * 4;
inline constexpr int HistoryListCapacity = 256;
inline constexpr int HistorySettingCount = 50;
// A question slot that names no question.
inline constexpr std::int32_t NoHistoryQuestion = -1;

struct AnalysisHistoryEntry
{
    // Word 0 the type, 1 and 2 the list lengths, 3.. the first list, 259.. the
    // second, 515.. the fifty settings, 565 the non-response rule, zero after.
    std::array<std::int32_t, HistoryEntryWords> words{};

    std::int32_t Type() const { return words[0]; }
    int FirstCount() const { return words[1]; }
    int SecondCount() const { return words[2]; }
    std::int32_t First(int i) const { return words[3 + i]; }
    std::int32_t Second(int i) const { return words[3 + HistoryListCapacity + i]; }
    std::int32_t Setting(int i) const { return words[3 + 2 * HistoryListCapacity + i]; }
    std::int32_t NonResponseRule() const { return words[3 + 2 * HistoryListCapacity + HistorySettingCount]; }

    void SetType(std::int32_t type) { words[0] = type; }
    // Replaces a list (at most 256 questions kept); slots past it become zero.
    void SetFirst(const std::vector<int>& questions);
    void SetSecond(const std::vector<int>& questions);
    void SetSetting(int i, std::int32_t value) { words[3 + 2 * HistoryListCapacity + i] = value; }
    void SetNonResponseRule(std::int32_t rule) { words[3 + 2 * HistoryListCapacity + HistorySettingCount] = rule; }
};

// The little-endian words of the stored history.
void AppendHistoryWord(std::string& bytes, std::int32_t value);
// The word at a byte offset (four bytes must be there).
std::int32_t ReadHistoryWord(const std::string& bytes, std::size_t at);

// Equal types, equal list lengths and equal lists (all 256 slots of each).
bool SameHistoryEntry(const AnalysisHistoryEntry& a, const AnalysisHistoryEntry& b);

// The 2,308 bytes of an entry, words little-endian.
std::string EncodeHistoryEntry(const AnalysisHistoryEntry& entry);
// An entry read back from its bytes, none when fewer than 2,308 are given.
// Read bounded: list lengths are clamped to 0..256 and a question slot at or
// past the question count (or negative) reads as no question.
std::optional<AnalysisHistoryEntry> DecodeHistoryEntry(const std::string& bytes, std::size_t offset,
                                                       int questionCount);

// The entry as the survey file keeps it (one of its analyses), member of no
// plan.
AnalysisRecord HistoryRecordOf(const AnalysisHistoryEntry& entry);
// An entry of the survey's analyses, read bounded as a stored entry is.
AnalysisHistoryEntry HistoryEntryOf(const AnalysisRecord& record, int questionCount);

// The line the history dialog shows for an entry, the questions named by
// `name` (empty for no question).
std::string HistoryEntryText(const AnalysisHistoryEntry& entry, const std::function<std::string(int)>& name);

} // namespace quorin
