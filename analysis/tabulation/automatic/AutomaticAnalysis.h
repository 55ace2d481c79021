#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

#include <string>

// The automatic analysis of a survey: the choice of where its tables go and
// which families it produces (dialog "IDD_140_DEPOUILLER"), the settings it
// keeps for the run, and the export of the flat and cross tables to a file.
namespace quorin
{

inline constexpr const char* AutomaticAnalysisTemplate = "IDD_140_DEPOUILLER";
// The save dialog's kind of the file export ("Exporter l'analyse").
inline constexpr int AutomaticExportFileKind = 10;

enum AnalysisFamily : int
{
    FamilySummary = 1,
    FamilyFlat = 2,
    FamilyCross = 4,
    FamilyGroups = 8,
};

struct AutomaticAnalysisSettings
{
    // 0 screen, 1 printer, 2 report, 3 file.
    int AnalysisDestination = 0;
    int AnalysisFamilies = FamilyFlat | FamilyCross;
    // What the results window shows first: 1 flat, 2 cross, 1000 summary, 2000 groups.
    int BrowserList = 1000;
    int BrowserIndex = 0;
    bool OmitTitles = false;
    // The elements of a table sent to the report: 4 the table, 23 with its title and legend.
    int reportElements = 23;
};

AutomaticAnalysisSettings& AutomaticAnalysis();

platform::INT_PTR AutomaticAnalysisDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam);
// Runs the choice dialog with the destination preset; 1 when it ended with OK.
int ChooseAutomaticAnalysis(int destination);

// Computes every flat table (questions the flat tables show) and every
// programmed cross table in turn; the number computed.
int ComputeAutomaticTables(int families);
// Writes the chosen families to a text file, each table as its title, its
// cells as the result transfer's text and its notes; false (and the old
// file kept) when it could not be written.
[[nodiscard]] bool ExportAutomaticAnalysis(const std::string& path, int families, bool omitTitles);

// Every table of the families into the report, with the elements given (4
// the table, 23 with its title and legend), in one report output; the
// number sent.
int ReportAutomaticAnalysis(int families, int elements);
// One table of the batch: a summary table (kind 1000, entry of the type
// lists), a question's flat table (kind 1), a question-group table (kind
// 2000, entry of the groups) or a programmed cross table (kind 2).
inline constexpr int AutomaticSummaryElement = 1000;
inline constexpr int AutomaticGroupElement = 2000;
struct AutomaticElement
{
    int index = 0;
    int kind = 0;
};
// The tables of the families in the order the batch makes them: summary
// tables, flat tables, group tables, cross tables.
std::vector<AutomaticElement> ListAutomaticElements(int families);
// The element's table as the current result; false when it shows nothing
// (a group shown as a chart, an entry whose questions are gone).
bool PrepareAutomaticElement(const AutomaticElement& element);

// The batch on the printer, a job of many pages: installed by the report
// output at start-up.
class AutomaticPrinter
{
public:
    virtual ~AutomaticPrinter() = default;
    // The pages output, 0 when cancelled or nothing to print, -1 when the job failed.
    virtual int Print(int families, bool omitTitles) = 0;
};
// Every table of the families through the installed printer; -1 without one.
int PrintAutomaticAnalysis(int families, bool omitTitles);

// The batch into the report as a temporary analysis plan (headings, titles,
// tables and legends as a plan run pastes them): installed by the plan run
// at start-up.
class AutomaticReporter
{
public:
    virtual ~AutomaticReporter() = default;
    // 0 when the report could not be started, else 1.
    virtual int Report(int families, bool omitTitles) = 0;
};
// The families into the report through the installed reporter; without one,
// the tables one after the other (ReportAutomaticAnalysis). 1 when something
// was sent.
int ReportAutomaticFamilies(int families, bool omitTitles, int elements);
// The analysis-stage command: the choice dialog with the destination preset,
// then the results window (screen), the printer, the report or the file
// export. 1 when something was produced.
int RunAutomaticAnalysis(int destination);

} // namespace quorin
