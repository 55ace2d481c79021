#pragma once

#include "analysis/shell/settings/Settings.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <functional>

// The five user fonts (question list, direct entry, tables, charts, quick
// entry and text analysis), the font-size step, and the colours of charts.
namespace quorin
{

inline constexpr int FontSlotCount = 5;
inline constexpr int SmallestFontSize = 8;
inline constexpr int InterfaceColourCount = 14;
inline constexpr int PaintedColourRows = 4;
inline constexpr int AnsweredColourRows = 5; // the fifth row lies below the painted grid
inline constexpr int ColoursPerRow = 14;

// Slot 1 to 5; slot 5 is always "Courier New".
FontSetting& FontOfSlot(int slot);
// Style bits (1 italic, 2 bold, 4 underline, 8 strike-out) of a chosen font.
int StyleOfChosenFont(bool italic, int weight, bool underline, bool strikeOut);
// The font chooser on a slot; true when the user chose.
bool ChooseFontForSlot(int slot);

// What the font and colour changes ask of the views above the shell.
struct DisplayHooks
{
    std::function<bool()> questionnaireViewOpen;
    std::function<bool()> entryFormOpen;
    std::function<void()> applyDisplaySettings; // rebuild the open views with the new fonts
    std::function<void()> refreshActiveView;
};
DisplayHooks& DisplayServices();

// 1 questionnaire, 2 data entry, 3 analysis, 0 none.
int GetFontContext();
void StepFontSize(int step);
void ApplyDisplaySettings();
void RunFontsDialog();

struct ColourDialogState
{
    bool patternsMode = false;
    std::array<platform::ColorRef, 16> customColours{};
    std::array<platform::ColorRef, InterfaceColourCount> interfaceColours{};
    bool interfaceColoursRead = false;
    platform::HWND owner = nullptr;
};
ColourDialogState& Colours();

// Which square a point falls on: -1 to -14 for the interface row, 0 to 69 for
// the category grid (5 rows answered); false outside every square.
bool HitColourSquare(const platform::Rect& interfaceRow, const platform::Rect& categoryGrid, int side,
                     platform::Point point, int* square);
// The colour of a square: interface colours -1 to -14, category colours from 0.
platform::ColorRef ColourOfSquare(int square);
void SetColourOfSquare(int square, platform::ColorRef colour);
// The click on a square: interface squares always change; category squares
// only outside the patterns mode (which shows text 5207 instead).
void ClickColourSquare(int square);
// Restores the default colour table and leaves the patterns mode.
void RestoreDefaultColours();
bool ChooseColorValue(platform::ColorRef& colour);
void RunColoursDialog();

platform::INT_PTR FontsDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR ColoursDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
