#pragma once

#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/history/AnalysisHistoryEntry.h"
#include "core/que/QuestionnaireRecords.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The open survey's history of analyses: at most 255 entries with the index
// of the current one (-1 none); "Reprendre une analyse..." lists them.
namespace quorin
{

inline constexpr int HistoryMaxEntries = 255;
// The types of the principal components and multiple correspondence analyses.
inline constexpr int PrincipalComponentsType = 8;
inline constexpr int CorrespondencesType = 9;

class SurveyAnalysisHistory : public AnalysisHistory
{
public:
    int Count() override;
    int Current() const { return current >= 0 && current < CountOf(Records()) ? current : -1; }
    // An entry, read bounded (the question count given at binding).
    AnalysisHistoryEntry Entry(int index) const;

    // An entry equal to one held makes that one current; otherwise it is
    // added (over the last one when the history is full) and made current.
    // Returns the current index.
    int Record(const AnalysisHistoryEntry& entry);
    // Removes an entry, the following ones moving up.
    void Remove(int index);
    // No entry, none current (the caller saves).
    void Clear();
    // Makes an entry current (-1 none).
    void SetCurrent(int index) { current = index; }
    // Another form of an entry held (its plans kept).
    void Replace(int index, const AnalysisHistoryEntry& entry);

    // The entries live in a survey's list of analyses (written with its
    // file), bounded by its question count; after a removal `changed` runs.
    // Unbound, the history keeps its own list.
    void Bind(std::vector<AnalysisRecord>* records, int questionCount, std::function<void()> changed);

    // The history as stored: entry count and current index (two
    // little-endian words), then the entries.
    std::string Encode() const;
    // Reads a stored history bounded: at most 255 entries (fewer when the
    // bytes end), a current index outside them reads as none; none when
    // even the two words are missing.
    static std::optional<SurveyAnalysisHistory> Decode(const std::string& bytes, int questionCount);

private:
    static int CountOf(const std::vector<AnalysisRecord>& records);
    std::vector<AnalysisRecord>& Records() { return store ? *store : own; }
    const std::vector<AnalysisRecord>& Records() const { return store ? *store : own; }
    void Changed() const;

    std::vector<AnalysisRecord> own;
    std::vector<AnalysisRecord>* store = nullptr;
    int questionCount = std::numeric_limits<int>::max();
    std::function<void()> changed;
    int current = -1;
};

// The analyses above the tables that an entry of the history replays
// (principal components, multiple correspondences): they take back the
// entry's questions and non-response rule and open their window; 1 when it
// opened.
class HistoryAnalyses
{
public:
    virtual ~HistoryAnalyses() = default;
    virtual int Open(const AnalysisHistoryEntry& entry) = 0;
};

// The history of the open survey: its list of analyses, written when the
// survey is saved; a removal marks the survey modified.
SurveyAnalysisHistory& TheAnalysisHistory();
// Remembers the flat table of a question with the flat tables' display
// settings.
int RecordFlatTableAnalysis(int question);
// Remembers the cross table of two questions (row, column).
int RecordCrossTableAnalysis(int row, int column);
// After the analysis window changed what a table of this kind shows: the
// current entry, when of that type, takes the kind's display settings, so
// that resuming it shows the table as it was left.
void FollowCurrentAnalysisSettings(int type);
// Remembers the table of means of the chosen row, column and measured
// questions.
int RecordCrossedMeansAnalysis();
// Remembers an analysis of the chosen criteria (a type of 8 to 11) with its
// non-response rule.
int RecordCriteriaAnalysis(int type, int nonResponseRule);
// Remembers the characteristics table of the chosen question and criteria.
int RecordCharacteristicsAnalysis();
// "Relancer" on an entry: the active view is closed, the entry becomes
// current and its settings go back; a flat table (or the cross table of its
// two questions, the table of means of its three, a joined, juxtaposed or
// broken-down table of its lists) then opens in the analysis window with
// them, an analysis of criteria through the installed HistoryAnalyses, a
// characteristics table with its question and the
// criteria that still exist. 1 when the analysis window opened; 0 for an
// entry out of range, a question that no longer exists or a type not
// replayed yet.
int ResumeHistoryEntry(int index);
// Installs the history for the menus ("Reprendre une analyse...").
void InstallAnalysisHistory();

} // namespace quorin
