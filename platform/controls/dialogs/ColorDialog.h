#pragma once

#include <functional>

#include "platform/gdi/Color.h"
#include "platform/win/WinTypes.h"

// The colour chooser: a modal dialog with the basic colours, the 16 custom
// colours of the caller and, when fully open, the mixer with its hue,
// saturation, luminosity and red, green, blue fields.

namespace platform {

constexpr DWORD CC_RGBINIT = 0x1;   // start on rgbResult
constexpr DWORD CC_FULLOPEN = 0x2;  // open with the mixer shown
constexpr DWORD CC_PREVENTFULLOPEN = 0x4;

struct CHOOSECOLOR
{
    HWND hwndOwner = nullptr;
    ColorRef rgbResult = 0;        // in with CC_RGBINIT, out on OK
    ColorRef* lpCustColors = nullptr; // 16 colours, updated on OK; may be null
    DWORD Flags = 0;
};

// True when the user chose a colour (rgbResult and the custom colours then
// hold the choice); false on cancel, changing nothing.
[[nodiscard]] bool ChooseColor(CHOOSECOLOR* choose);

// For tests of other folders, which must not open a window: while an answer
// is set, ChooseColor calls it instead of the dialog, with a copy of the
// record whose lpCustColors points at a copy of the caller's 16 colours. The
// answer plays the user: it changes the copy and returns true for OK (the
// colour and custom colours are then copied back) or false for cancel
// (nothing changes). Null brings the real dialog back.
void SetColorDialogAnswer(std::function<bool(CHOOSECOLOR&)> answer);

// The controls of the dialog, for tests that drive it.
constexpr int ColorIdBasic = 720;     // grid of the 48 basic colours
constexpr int ColorIdCustom = 721;    // grid of the 16 custom colours
constexpr int ColorIdDefine = 719;    // opens the mixer
constexpr int ColorIdField = 710;     // hue (across) and saturation (up)
constexpr int ColorIdLuminosity = 702;
constexpr int ColorIdSample = 709;
constexpr int ColorIdHue = 703;       // edit fields, hue 0..239, the others 0..240 or 0..255
constexpr int ColorIdSaturation = 704;
constexpr int ColorIdLum = 705;
constexpr int ColorIdRed = 706;
constexpr int ColorIdGreen = 707;
constexpr int ColorIdBlue = 708;
constexpr int ColorIdAdd = 712;       // puts the colour into the custom colours

// The 48 basic colours, row by row (8 to a row).
const ColorRef* BasicColors();

} // namespace platform
