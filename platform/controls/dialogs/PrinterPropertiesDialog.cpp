/*
 * Runs a small modal dialog that edits the sides and colour mode of a PrintSettings the caller
 * owns. EditPrinterProperties puts a pointer to the settings in a local state, which
 * PropertiesProc keeps in the window's user data from WM_INITDIALOG on. The choice tables of the
 * header fill the lists and turn the picked rows back into keywords. The settings are written on
 * OK only, so a cancel leaves them as they were.
 */
#include "platform/controls/dialogs/PrinterPropertiesDialog.h"

#include "core/text/String.h"
#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/controls/dialogs/DialogTemplateBuilder.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

#include <span>

namespace platform {

namespace {

constexpr int IdPrinterName = 0x492;
constexpr DWORD Visible = WS_VISIBLE;
constexpr DWORD Label = Visible | SS_LEFT;
constexpr DWORD List = Visible | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// Each label stands just before its list, so that its & letter leads to that list. The printer's
// name has SS_NOPREFIX, which shows an & in it as it is.
const DialogItemTemplate PropertiesItems[] = {
    {StaticClassName, "Imprimante :", IDC_STATIC, Label, 0, 8, 8, 50, 9},
    {StaticClassName, "", IdPrinterName, Label | SS_NOPREFIX, 0, 60, 8, 150, 9},
    {StaticClassName, "&Recto verso :", IDC_STATIC, Label | WS_GROUP, 0, 8, 26, 50, 9},
    {ComboBoxClassName, "", PrinterPropertiesIdSides, List, 0, 60, 24, 150, 80},
    {StaticClassName, "&Couleur :", IDC_STATIC, Label | WS_GROUP, 0, 8, 44, 50, 9},
    {ComboBoxClassName, "", PrinterPropertiesIdColour, List, 0, 60, 42, 150, 80},
    {ButtonClassName, "OK", IDOK, Visible | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 106, 64, 50, 14},
    {ButtonClassName, "Annuler", IDCANCEL, Visible | BS_PUSHBUTTON | WS_TABSTOP, 0, 160, 64, 50, 14},
};

struct PropertiesState
{
    std::string printer;
    PrintSettings* settings = nullptr;
};

// The rows go in table order, since Chosen uses the row number as the table index; a sorted list
// would break that. A keyword missing from the table leaves row 0, the printer's default;
// "monochrome" selects row 2 of ColourChoices.
void FillChoices(HWND dialog, int id, std::span<const PrinterPropertyChoice> choices, const std::string& chosen)
{
    int selected = 0;
    for (std::size_t i = 0; i < choices.size(); ++i)
    {
        (void)SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choices[i].text));
        if (chosen == choices[i].keyword)
            selected = static_cast<int>(i);
    }
    (void)SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

std::string Chosen(HWND dialog, int id, std::span<const PrinterPropertyChoice> choices)
{
    const auto at = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 without a selection, which becomes "", the printer's default.
    return at >= 0 && static_cast<std::size_t>(at) < choices.size() ? choices[static_cast<std::size_t>(at)].keyword : "";
}

INT_PTR PropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
        const auto* s = reinterpret_cast<const PropertiesState*>(lParam);
        // The name comes as UTF-8 and is converted for the control; the table texts go in
        // unconverted.
        SetDlgItemText(dialog, IdPrinterName, String(s->printer.c_str()).FromUTF8().GetText());
        FillChoices(dialog, PrinterPropertiesIdSides, SidesChoices, s->settings->sides);
        FillChoices(dialog, PrinterPropertiesIdColour, ColourChoices, s->settings->colorMode);
        return 1;
    }
    auto* s = reinterpret_cast<PropertiesState*>(GetWindowLongPtr(dialog, GWL_USERDATA));
    // Messages that come before WM_INITDIALOG find no state yet and are left to the default
    // handling.
    if (message != WM_COMMAND || s == nullptr)
        return 0;
    switch (LOWORD(wParam))
    {
    case IDOK:
        s->settings->sides = Chosen(dialog, PrinterPropertiesIdSides, SidesChoices);
        s->settings->colorMode = Chosen(dialog, PrinterPropertiesIdColour, ColourChoices);
        EndDialog(dialog, IDOK);
        return 1;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return 1;
    default: return 0;
    }
}

} // namespace

bool EditPrinterProperties(HWND owner, const std::string& printer, PrintSettings& settings)
{
    // The classes named in the template must exist before the dialog creates its controls. A
    // failure here looks like a cancel to the caller.
    if (!RegisterStandardControls())
        return false;
    PropertiesState state{printer, &settings};
    return RunPlacedDialog(owner, "Propri\xE9t\xE9s de l'imprimante", 218, 86, PropertiesItems, PropertiesProc, &state);
}

} // namespace platform
