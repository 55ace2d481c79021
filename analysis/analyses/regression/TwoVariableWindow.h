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
    PlotViewPlace = 2,
    PlotTitleText = 3,
    PlotCriteriaButton = 6,
    PlotLineCheck = 9,
    PlotVariablesButton = 11,
    PlotScalesButton = 13,
    PlotExportButton = 18,
    PlotLegendButton = 19,
    PlotTypologyButton = 20,
    PlotPresentationButton = 24,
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
