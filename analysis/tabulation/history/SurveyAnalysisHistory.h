#pragma once

#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/history/AnalysisHistoryEntry.h"

#include <optional>
#include <string>
#include <vector>

// The open survey's history of analyses: at most 255 entries with the index
// of the current one (-1 none); "Reprendre une analyse..." lists them.
namespace quorin
{

inline constexpr int HistoryMaxEntries = 255;

class SurveyAnalysisHistory : public AnalysisHistory
{
public:
    int Count() override { return static_cast<int>(entries.size()); }
    int Current() const { return current; }
    const std::vector<AnalysisHistoryEntry>& Entries() const { return entries; }

    // An entry equal to one held makes that one current; otherwise it is
    // added (over the last one when the history is full) and made current.
    // Returns the current index.
    int Record(const AnalysisHistoryEntry& entry);
    // Removes an entry, the following ones moving up.
    void Remove(int index);
    void Clear();

    // The history as stored: entry count and current index (two
    // little-endian words), then the entries.
    std::string Encode() const;
    // Reads a stored history bounded: at most 255 entries (fewer when the
    // bytes end), a current index outside them reads as none; none when
    // even the two words are missing.
    static std::optional<SurveyAnalysisHistory> Decode(const std::string& bytes, int questionCount);

private:
    std::vector<AnalysisHistoryEntry> entries;
    int current = -1;
};

// The history of the open survey.
SurveyAnalysisHistory& TheAnalysisHistory();
// Remembers the flat table of a question with the flat tables' display
// settings.
int RecordFlatTableAnalysis(int question);
// Remembers the characteristics table of the chosen question and criteria.
int RecordCharacteristicsAnalysis();
// "Relancer" on an entry: the active view is closed, the entry becomes
// current and its settings go back; a flat table then opens in the analysis
// window with them, a characteristics table with its question and the
// criteria that still exist. 1 when the analysis window opened; 0 for an
// entry out of range, a question that no longer exists or a type not
// replayed yet.
int ResumeHistoryEntry(int index);
// Installs the history for the menus ("Reprendre une analyse...").
void InstallAnalysisHistory();

} // namespace quorin
