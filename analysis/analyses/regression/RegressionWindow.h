#pragma once

#include "platform/gdi/Forward.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <span>
#include <vector>

// The modeless window "CORRELATIONS MULTIPLES" ("IDD_212_REGMUL") of the
// multiple regression: the drawing window (class "QUORIN REGMUL") under the
// result title, the choice of display, the model's variables with "Mettre",
// "Oter" and "Pas à pas", the order of the explanatory variables, the
// variable made from the regression and the chart dialogs.
namespace quorin
{

inline constexpr const char* RegressionWindowTemplate = "IDD_212_REGMUL";
inline constexpr const char* RegressionViewClass = "QUORIN REGMUL";

enum RegressionWindowControl : int
{
    RegViewPlace = 2,
    RegTitleText = 3,
    RegPutButton = 6,
    RegTakeOutButton = 7,
    RegModelList = 8,
    RegStepwiseCheck = 9,
    RegCorrelationsRadio = 10,
    RegRegressionRadio = 11,
    RegModelLabel = 12,
    RegFirstKindRadio = 14,
    RegLegendButton = 16,
    RegSecondKindRadio = 17,
    RegVariablesButton = 18,
    RegOptionsButton = 19,
    RegDimensionsButton = 20,
    RegProfilesRadio = 21,
    RegOrderButton = 22,
};

platform::HWND RegressionWindow();
platform::HWND RegressionView();
// Closes the active view, runs the regression and opens the window on it;
// null (the work freed) when the regression failed.
platform::HWND OpenRegressionWindow();
// A dialog with a view place, a title above it and controls on its right
// follows a change of its client size (kept in client): the place, the view
// and the title grow, the controls move. False when the size did not change.
bool FollowViewDialogResize(platform::HWND dialog, platform::Rect& client, int viewPlace, int titleText,
                            std::span<const int> rightControls, platform::HWND view);
void CloseRegressionWindow();

// Entries 1 to n - 1 of the list sorted by the criterion (0 question index,
// 1 decreasing |r| with the variable to explain, 2 decreasing r), r read
// from the correlations of the last pass.
void SortExplanatoryVariables(std::vector<int>& chosen, int criterion);

// The drawing window's scroll ranges from the extent of its last drawing.
void UpdateRegressionViewScrollRanges(platform::HWND view);
// Paints the drawing window: the current result by its kind (the scatter
// plot of kind 10, the regression's display otherwise) with its comment below.
void DrawRegressionView(platform::DeviceContext& dc, platform::HWND window);
// A picture of what the drawing window shows, unscrolled, with its comment;
// null without a drawing.
std::shared_ptr<platform::Bitmap> RegressionViewPicture(platform::HWND view);

platform::INT_PTR RegressionWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
platform::LRESULT RegressionViewProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

} // namespace quorin
