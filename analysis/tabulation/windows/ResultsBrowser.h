#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The results window of the automatic analysis ("IDD_140_AFFTAB",
// "RESULTATS"): one table at a time of a family (flat tables, cross tables,
// summary tables, question groups), drawn in its view "QUORIN META", or the
// answers of a text, code or date
// question; its buttons go on to the full analysis of the element.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* ResultsBrowserTemplate = "IDD_140_AFFTAB";
inline constexpr const char* ResultsViewClass = "QUORIN META";
// From this many selected observations the answers are listed only on demand.
inline constexpr int BrowserAnswersThreshold = 500;

enum BrowserControl : int
{
    BrowserAnalyseButton = 4,
    BrowserFlatRadio = 6,
    BrowserTableRadio = 7,
    BrowserCrossRadio = 8,
    BrowserViewFrame = 9,
    BrowserNotes = 10,
    BrowserQuestionCombo = 12,
    BrowserCrossCombo = 13,
    BrowserChartRadio = 14,
    BrowserMapRadio = 15,
    BrowserPrevious = 16,
    BrowserNext = 17,
    BrowserGroupCombo = 19,
    BrowserGroupRadio = 20,
    BrowserExtendedButton = 21,
    BrowserSummaryCombo = 22,
    BrowserSummaryRadio = 23,
    BrowserValuesButton = 24,
    BrowserScaleCheck = 25,
    BrowserChartTypeCombo = 26,
    BrowserAnswersStatic = 30,
    BrowserAnswersList = 31,
    BrowserAnswersCount = 32,
    BrowserShowAnswersButton = 40,
};

// The families the window browses (BrowserList).
inline constexpr int BrowserFlatTables = 1;
inline constexpr int BrowserCrossTables = 2;
inline constexpr int BrowserSummaryTables = 1000;
inline constexpr int BrowserGroupTables = 2000;

platform::HWND OpenResultsBrowser();
platform::HWND ResultsBrowser();
platform::HWND ResultsBrowserView();
void CloseResultsBrowser();
// The text question whose flat table the window shows; -1 when it is closed
// or shows another table.
int BrowsedTextQuestion();

// The close request of an action button (4, 21 or 24) for the family and the
// question type; 0 for a button the family does not have.
int BrowserCloseRequest(int button, int family, int questionType);
// Whether the program can open what a close request asks for yet.
bool IsBrowserRequestOpenable(int request);

// The current result for element index of the family: 1 when a table was
// made (a text, code or date question makes a titled table without cells).
int BuildBrowserResult(int index, int family);
// The answers of a text, code or date question, one line per selected
// observation that has one ("%*d : text"), and the number of such lines.
std::vector<std::string> ListQuestionAnswers(SurveyDocument& doc, int question);
// The web address a listed answer holds, only http or https (a bare "www."
// address as http); empty when the text holds none or any other kind.
std::string AnswerLinkToOpen(const std::string& answer);
// Opens that address; false when there is none.
bool OpenAnswerLink(const std::string& answer);

platform::INT_PTR ResultsBrowserProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);
// The view class's window procedure, registered with the program's views.
void InstallResultsBrowser();

} // namespace quorin
