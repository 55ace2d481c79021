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
    TwoCritWidthEdit = 7,
    TwoCritHeightEdit = 9,
    TwoCritMarkerEdit = 11,
    TwoCritExtremeRadio = 12,
    TwoCritLinkCheck = 13,
    TwoCritFixedLimitsRadio = 15,
    TwoCritAlternateCheck = 16,
    TwoCritMiddleRadio = 18,
    TwoCritDeviationCheck = 19,
    TwoCritFixedOriginsRadio = 21,
    TwoCritIgnoreSignCheck = 22,
    TwoCritTitleCheck = 23,
    TwoCritCoordinatesCheck = 24,
    TwoCritTitleEdit = 25,
    TwoCritFrameCheck = 26,
    TwoCritXMinEdit = 52,
    TwoCritXMaxEdit = 54,
    TwoCritYMinEdit = 56,
    TwoCritYMaxEdit = 58,
    TwoCritX0Edit = 60,
    TwoCritY0Edit = 62,
    ScatterSameScaleCheck = 4,
    ScatterSizeEdit = 8,
};

// 1 when confirmed (the settings then changed). The two-criteria chart of
// the regression (kind 11) keeps its own settings; that of a table (kinds 3,
// 13, 21, 23) its map block's and the table's title and frame.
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
