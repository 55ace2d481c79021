#pragma once

#include "platform/print/PrintJob.h"
#include "platform/win/WinTypes.h"

#include <string>

// The properties of a print system's printer ("Propriétés de
// l'imprimante"): printing on both sides of the sheet and in colour or in
// black and white, each left to the printer's own default unless chosen.
namespace platform {

// The controls, for tests that drive the dialog.
constexpr int PrinterPropertiesIdSides = 0x490;  // drop-down list
constexpr int PrinterPropertiesIdColour = 0x491; // drop-down list

// The properties' choices and their texts, the printer's default first.
struct PrinterPropertyChoice
{
    const char* keyword; // "" for the printer's default
    const char* text;
};
inline constexpr PrinterPropertyChoice SidesChoices[] = {
    {"", "Celui de l'imprimante"},
    {"one-sided", "Recto seul"},
    {"two-sided-long-edge", "Recto verso, reliure sur le grand c\xF4t\xE9"},
    {"two-sided-short-edge", "Recto verso, reliure sur le petit c\xF4t\xE9"},
};
inline constexpr PrinterPropertyChoice ColourChoices[] = {
    {"", "Celle de l'imprimante"},
    {"color", "Couleur"},
    {"monochrome", "Noir et blanc"},
};

// Shows the properties of `printer` as the settings hold them; on OK the
// settings' sides and colour mode take the choice (true), on cancel nothing
// changes (false).
[[nodiscard]] bool EditPrinterProperties(HWND owner, const std::string& printer, PrintSettings& settings);

} // namespace platform
