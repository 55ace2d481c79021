#pragma once

#include <functional>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"

// The font chooser: a modal dialog with the installed families (from the
// font configuration), the four styles, the sizes, and with CF_EFFECTS
// strike-out, underline and the text colour, over a sample of the choice.

namespace platform {

constexpr DWORD CF_SCREENFONTS = 0x1;
constexpr DWORD CF_PRINTERFONTS = 0x2;
constexpr DWORD CF_BOTH = 0x3;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x40; // start on *lpLogFont
constexpr DWORD CF_EFFECTS = 0x100;            // strike-out, underline and colour
constexpr DWORD CF_LIMITSIZE = 0x2000;         // sizes within nSizeMin..nSizeMax points
constexpr DWORD CF_FORCEFONTEXIST = 0x10000;   // refuse a family that is not installed

struct CHOOSEFONT
{
    HWND hwndOwner = nullptr;
    // In with CF_INITTOLOGFONTSTRUCT; out on OK: face, height (at 96 dots an
    // inch), weight, italic and, with CF_EFFECTS, underline and strike-out.
    // Its other fields are kept. Must not be null.
    LogFont* lpLogFont = nullptr;
    int iPointSize = 0;     // out: the size in tenths of a point
    DWORD Flags = 0;
    ColorRef rgbColors = 0; // in and out with CF_EFFECTS
    int nSizeMin = 0;       // with CF_LIMITSIZE, in points
    int nSizeMax = 0;
};

// True when the user chose a font (the record then holds it); false on
// cancel or for a record without lpLogFont, changing nothing.
[[nodiscard]] bool ChooseFont(CHOOSEFONT* choose);

// For tests of other folders: while set, ChooseFont calls it instead of the
// dialog, with a copy of the record (lpLogFont pointing at a copy of the
// caller's font). True is OK and copies the choice back; false is cancel.
// Null brings the real dialog back.
void SetFontDialogAnswer(std::function<bool(CHOOSEFONT&)> answer);

// The controls of the dialog, for tests that drive it.
constexpr int FontIdFamily = 0x470; // simple combo boxes: an edit over a list
constexpr int FontIdStyle = 0x471;  // "Normal", "Italique", "Gras", "Gras italique"
constexpr int FontIdSize = 0x472;
constexpr int FontIdColor = 0x473;  // drop-down list of colours (item data: the colour)
constexpr int FontIdStrikeOut = 0x410;
constexpr int FontIdUnderline = 0x411;
constexpr int FontIdSample = 0x444;

} // namespace platform
