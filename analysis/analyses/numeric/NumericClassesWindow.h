#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The numeric classes window ("IDD_150_CLASSENUM", "ANALYSE QUANTITATIVE"):
// a histogram ("QUORIN HISTO") whose limits are dragged, added, removed,
// typed or spread, the remarkable values and the list of distinct values,
// the recoding into a scale variable, and the classes saved with the
// question when the window closes.
namespace quorin
{

struct SurveyDocument;

enum NumericWindowControl
{
    NumericValidate = 1,
    NumericRecode = 3,
    NumericClassesTable = 4,
    NumericQuestionCombo = 6,
    NumericHistogramArea = 7,
    NumericValuesTable = 8,
    NumericAdd = 9,
    NumericRemove = 10,
    NumericLimitEdit = 12,
    NumericMessage = 15,
    NumericIgnore = 17,
    NumericAsZero = 18,
    NumericEdit = 20,
    NumericNonResponseLabel = 21,
    NumericNonResponses = 22,
    NumericSpread = 23,
    NumericRevert = 24,
    NumericDescription = 25,
    NumericViewClasses = 26,
    NumericViewValues = 27,
    NumericViewList = 28,
    NumericValueList = 29,
    NumericListHeader = 31,
    NumericOptions = 32,
    NumericCharacterise = 33,
    NumericReverse = 34,
};

inline constexpr int NumericClassesCommand = 54;
inline constexpr const char* HistogramClass = "QUORIN HISTO";

// Opens the window on a numeric question (-1: the first one); 1 when open.
int OpenNumericClasses(int question);
platform::HWND NumericClassesWindow();
platform::HWND HistogramWindow();
void CloseNumericClasses();
// The window's text for copies: the value list's header and lines.
std::string NumericListText();
// The text of the main menu's copy as text and export: the shown classes or
// values as a table, or the value list; empty without the window.
std::string NumericWindowText();
// The message shown in the window's status line ("" when hidden).
std::string NumericWindowMessage();

// The histogram's procedure for the program's own registration of the
// "QUORIN HISTO" class (the main window registers its view classes at start-up).
void InstallHistogramWindow();

platform::INT_PTR NumericClassesProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

} // namespace quorin
