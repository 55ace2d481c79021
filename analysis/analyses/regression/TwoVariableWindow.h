#pragma once

#include "platform/win/WinTypes.h"

// The modeless window "CORRELATION" ("IDD_190_2CRIT") of the correlation of
// two numeric variables: the scatter plot with the regression line in its
// drawing window, the comment above it, and the commands beside it.
namespace quorin
{

inline constexpr const char* TwoVariableWindowTemplate = "IDD_190_2CRIT";

enum TwoVariableWindowControl : int
{
    ScatterViewPlace = 2,
    ScatterTitleText = 3,
    ScatterCriteriaButton = 6,
    ScatterLineCheck = 9,
    ScatterVariablesButton = 11,
    ScatterScalesButton = 13,
    ScatterExportButton = 18,
    ScatterLegendButton = 19,
    ScatterTypologyButton = 20,
    ScatterPresentationButton = 24,
};

platform::HWND TwoVariableWindow();
platform::HWND TwoVariableView();
// Closes the active view, prepares the data and opens the window; null (the
// work freed) when the preparation failed.
platform::HWND OpenTwoVariableWindow();
void CloseTwoVariableWindow();

platform::INT_PTR TwoVariableWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam);

} // namespace quorin
