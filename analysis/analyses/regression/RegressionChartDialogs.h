#pragma once

#include "platform/win/WinTypes.h"

// The dialogs of the two-criteria chart: its dimensions
// ("IDD_212_DIMREGMUL") and its options ("IDD_212_OPTREGMUL"), which show
// the controls that serve the result kind (11 the regression); and the
// options of the scatter plot of two variables ("IDD_190_OPT2CRIT").
namespace quorin
{

enum TwoCriteriaDialogControl : int
{
    DimWidthEdit = 7,
    DimHeightEdit = 9,
    DimMarkerEdit = 11,
    OptExtremeRadio = 12,
    OptLinkCheck = 13,
    OptFixedLimitsRadio = 15,
    OptAlternateCheck = 16,
    OptMiddleRadio = 18,
    OptDeviationCheck = 19,
    OptFixedOriginsRadio = 21,
    OptIgnoreSignCheck = 22,
    OptTitleCheck = 23,
    OptCoordinatesCheck = 24,
    OptTitleEdit = 25,
    OptFrameCheck = 26,
    OptXMinEdit = 52,
    OptXMaxEdit = 54,
    OptYMinEdit = 56,
    OptYMaxEdit = 58,
    OptX0Edit = 60,
    OptY0Edit = 62,
    PlotSameScaleCheck = 4,
    PlotSizeEdit = 8,
};

// 1 when confirmed (the settings then changed).
int RunTwoCriteriaDimensionsDialog(int kind);
int RunTwoCriteriaOptionsDialog(int kind);
int RunTwoVariableOptionsDialog();

platform::INT_PTR TwoCriteriaDimensionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam);
platform::INT_PTR TwoCriteriaOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam);
platform::INT_PTR TwoVariableOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam);

} // namespace quorin
