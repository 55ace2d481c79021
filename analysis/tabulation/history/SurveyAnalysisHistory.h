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
// The correlation of two variables and the multiple regression.
inline constexpr int CorrelationType = 10;
inline constexpr int MultipleCorrelationType = 11;
// The structured listing of observations.
inline constexpr int StructuredListingType = 18;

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
    // Whether the last Record wrote an entry (rather than finding its equal).
    bool LastRecordWrote() const { return lastWrote; }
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
    bool lastWrote = false;
};

// The analyses above the tables that an entry of the history replays
// (principal components, multiple correspondences, correlations, the
// structured listing): they take back the entry's questions and options and
// open their window; 1 when it opened. Each layer's implementation hands the
// types it does not own to the one installed before it.
class HistoryAnalyses
{
public:
    virtual ~HistoryAnalyses() = default;
    virtual int Open(const AnalysisHistoryEntry& entry) = 0;
};

// An implementation of some types put in front of the one installed before,
// which keeps the other types.
class HistoryAnalysesInFront : public HistoryAnalyses
{
public:
    void InstallInFront();
    int Open(const AnalysisHistoryEntry& entry) override;

protected:
    virtual bool Owns(int type) const = 0;
    virtual int OpenOwn(const AnalysisHistoryEntry& entry) = 0;

private:
    HistoryAnalyses* next = nullptr;
};

// The history of the open survey: its list of analyses, written when the
// survey is saved; a removal marks the survey modified (the caller saves).
SurveyAnalysisHistory& TheAnalysisHistory();
// Remembers an analysis of a type with its two lists (a list holding other
// values than questions keeps them), the display settings its kind has now
// and a non-response rule; returns the current index. When that wrote an
// entry (rather than finding its equal), the survey is marked modified and,
// once it has its file, saved (the status line says "Enquête enregistrée"),
// so that quitting without saving keeps the analyses looked at.
int RecordAnalysisLists(int type, const std::vector<int>& first, const std::vector<int>& second,
                        int nonResponseRule = 0);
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
// Remembers the table of means of the chosen question by the chosen
// criteria.
int RecordMeansByCriteriaAnalysis();
// Remembers an analysis of the chosen criteria (a type of 8 to 11) with its
// non-response rule.
int RecordCriteriaAnalysis(int type, int nonResponseRule);
// Remembers the characteristics table of the chosen question and criteria.
int RecordCharacteristicsAnalysis();
// Remembers the summary table an
// entry of a series opens, by the kind it opens: a table of numbers with its
// questions in the grid's order and, in its second list, its column count
// and the entry; the other kinds with their questions, as the multiple
// tables of that kind hold them. -1 when the entry opens nothing.
int RecordSummaryAnalysis(int entry, int series);
// Remembers the generalised table of the questions chosen for it.
int RecordGeneralisedAnalysis();
// "Relancer" on an entry: the active view is closed, the entry becomes
// current and its settings go back; a flat table (or the cross table of its
// two questions, the crossed means of its three, a joined, juxtaposed,
// broken-down or summary table of its lists, a table of numbers of its
// questions and column count, the compound tables) then opens
// in the analysis window with them, a table of means by criteria through the
// kind's services, a generalised table in its window, an analysis of
// criteria or a listing through the installed HistoryAnalyses, a
// characteristics table with its question and the criteria that still
// exist. 1 when the window opened; 0 for an entry out of range, a question
// that no longer exists or a type not replayed.
int ResumeHistoryEntry(int index);
// Installs the history for the menus ("Reprendre une analyse...").
void InstallAnalysisHistory();

} // namespace quorin
