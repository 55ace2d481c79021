#pragma once

#include "platform/win/WinTypes.h"

// The multiple correspondence analysis window ("IDD_211_AFCM"): the
// modeless dialog with its buttons, its title strip (control 13) and the
// factor map window over control 14; the analysis stage's command that opens
// it after the question dialog.
namespace quorin
{

inline constexpr const char* McaWindowTemplate = "IDD_211_AFCM";
inline constexpr int McaStartCommand = 72;

enum McaControl : int
{
    McaObservations = 4,
    McaCategories = 5,
    McaOptions = 9,
    McaFactorsButton = 10,
    McaVariables = 11,
    McaTitleStrip = 13,
    McaMapPlace = 14,
    McaDimensions = 15,
    McaListing = 16,
    McaNextHorizontal = 17,
    Mca3D = 18,
    McaLegend = 19,
    McaTypology = 20,
    McaBurt = 21,
    McaContributions = 22,
    McaMaps = 23,
    McaPresentation = 24,
    McaNextVertical = 25,
};

platform::HWND McaWindow();
// The question dialog, then the analysis: 1 when the window opened.
int StartMcaAnalysis();
// Prepares, computes and opens the window; null when the analysis cannot be made.
platform::HWND OpenMcaWindow();
void CloseMcaWindow();
void RefreshMcaWindow();
void UpdateMcaModeControls(platform::HWND dialog);
// "&Hor." and "&Ver.".
void McaNextAxis(bool horizontal);
// The function keys of the map and of the Burt table (the axes step by
// their buttons); false when the key does nothing in the current display.
bool OnMcaMapKey(int command, bool ctrl);

platform::INT_PTR McaWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);

} // namespace quorin
