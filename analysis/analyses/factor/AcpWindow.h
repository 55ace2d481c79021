#pragma once

#include "platform/win/WinTypes.h"

// The principal components analysis window ("IDD_210_ACPM"): the modeless
// dialog with its command buttons, its title strip (control 13) and the
// factor map window over control 14; its opening after the criteria dialog,
// its recomputation after a change of the selection, its function keys.
namespace quorin
{

inline constexpr const char* AcpWindowTemplate = "IDD_210_ACPM";
inline constexpr int AcpStartCommand = 73;

enum AcpControl : int
{
    AcpObservations = 4,
    AcpCriteriaBox = 5,
    AcpMatrix = 6,
    AcpDiagram = 7,
    AcpOptions = 9,
    AcpComponents = 10,
    AcpVariables = 11,
    AcpTitleStrip = 13,
    AcpMapPlace = 14,
    AcpDimensions = 15,
    AcpListing = 16,
    AcpNextHorizontal = 17,
    Acp3D = 18,
    AcpLegend = 19,
    AcpTypology = 20,
    AcpCorrelations = 21,
    AcpContributions = 22,
    AcpMaps = 23,
    AcpPresentation = 24,
    AcpNextVertical = 25,
};

platform::HWND AcpWindow();
// The analysis stage's command: the criteria dialog, then the analysis. 1 when it opened.
int StartAcp();
// Prepares, computes and opens the window on the chosen criteria; null
// after the message when the analysis cannot be made.
platform::HWND OpenAcp();
void CloseAcpWindow();
// The titles again, the notes into the title strip, the bitmap and the scroll range.
void RefreshAcpWindow();
void SetAcpControlStates(platform::HWND dialog);
// The function-key command (ReadFunctionKeyCommand's codes) on the map; true when handled.
bool OnAcpMapKey(int command, bool ctrl);

platform::INT_PTR AcpWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);

} // namespace quorin
