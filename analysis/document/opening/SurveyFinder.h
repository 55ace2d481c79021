#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The survey finder's list: questionnaire files found in a folder tree,
// recorded in the history, or delivered as examples; their filters, their
// sort order and the summary of one of them. The dialog shows this list.
namespace quorin
{

struct SurveyListEntry
{
    std::string name;   // file name without folder and extension
    std::string folder; // without the final separator
    std::int64_t fileTime = 0; // seconds since 1970 (search and examples)
    double date = 0;           // history date (day number)
    int state = 0;             // 1 answers file present, 0 absent, -1 questionnaire missing
    std::string dateText;      // the "Date" column
};

enum class FinderMode : int
{
    Search = 1,
    History = 2,
    Examples = 3,
};

struct SurveyFinder
{
    FinderMode mode = FinderMode::Search;
    std::vector<SurveyListEntry> list;
    std::string fileText;     // part of the file name, "" for any
    std::string wordText;     // a word or phrase in the survey, "" for any
    std::string modelsFolder; // [FICHIERS] REPERTOIREMODELES
    bool stopped = false;
    // Polled for every entry of a folder: true when Escape is down.
    std::function<bool()> escapeDown;
    // The search's progress: the count after each survey found, and each
    // sub-folder once walked.
    std::function<void(std::size_t count)> found;
    std::function<void(const std::string& folder)> folderSearched;
};

// Clicks on column headers during the program's run: even ascending, odd descending.
int& SortClickCount();

// Adds the questionnaire files of the folder tree; folders whose name begins
// with '.' and symbolic links are not followed.
void SearchSurveyFolder(SurveyFinder& finder, const std::string& folder);
// Applies the filters to one questionnaire file; true when it was added.
bool AddFoundSurvey(SurveyFinder& finder, const std::string& folder, const std::string& fileName);
// The history section of the program's settings file.
void LoadSurveyHistory(SurveyFinder& finder, const std::string& iniPath);
// The surveys of the program folder's "enquêtes".
void ListExampleSurveys(SurveyFinder& finder, const std::string& programFolder);
int CompareSurveyEntries(const SurveyFinder& finder, const SurveyListEntry& a, const SurveyListEntry& b, int column);
// The list's order (entry indexes) when sorted by the column.
std::vector<int> SortedSurveyOrder(const SurveyFinder& finder, int column);
// The text of control 7 for entry index; "" past the end or when unreadable.
std::string SurveySummaryText(const SurveyFinder& finder, int index);
// "Ouvrir": the questionnaire path of entry index, "" when it is gone.
std::string SurveyToOpen(const SurveyFinder& finder, int index);
// The time as stored (coordinated universal time), "%02d/%02d/%02d %02d:%02d".
std::string FormatFinderTime(std::int64_t seconds);

} // namespace quorin
