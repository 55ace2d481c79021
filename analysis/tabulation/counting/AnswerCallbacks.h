#pragma once

#include <cstdint>
#include <vector>

// Small routines that other tools call while they pass over answer records:
// the per-record callbacks of the multiple-answer transformations, the
// collection of distinct values during a scan, and the character classes of
// the count-table reader.
namespace quorin
{

struct SurveyDocument;

// What the calling transformation chose, and the one-byte value each
// callback leaves for it.
struct RecordCallbackTool
{
    int question = -1;
    // CodeAtRank: from 1.
    int rank = 1;
    // RankOfCategory and PresenceOfCategory.
    int category = 0;
    // PresenceOfCategory: 1 absent as 0; 0 with keepNonResponses off, no
    // answer as 2.
    int mode = 0;
    bool keepNonResponses = false;
    // Where the question's field lies in the records handed: an offset of -1
    // its place in the survey now; a tool reading records of an older layout
    // gives their offset and width.
    int fieldOffset = -1;
    int fieldWidth = 0;
    std::uint8_t output = 0;
};

// The distinct values of the tool's question met during a scan, from entry
// 1 (entry 0 unused); at most 255.
struct DistinctValues
{
    std::vector<double> values = std::vector<double>(1, 0.0);
    bool overflow = false;

    int Count() const { return static_cast<int>(values.size()) - 1; }
};

inline constexpr int MaximumDistinctValues = 255;

// Each reads the tool's question in the answers record, leaves its result in
// tool.output and returns it. A question outside the survey gives 0.
int CountFilledSlots(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record);
int CodeAtRank(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record);
int RankOfCategory(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record);
int PresenceOfCategory(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record);
// Appends the question's value in the record unless it is missing or listed
// already; a new value past 255 sets the overflow flag instead.
void CollectDistinctValue(const SurveyDocument& doc, int question, const unsigned char* record, DistinctValues& list);

// Whether blanks separate the values of a count table (on unless set off).
bool& BlanksAreSeparators();
bool IsLineBreakOrBlank(char c);
bool IsNumberCharacter(char c);
bool IsTabOrBlank(char c);

} // namespace quorin
