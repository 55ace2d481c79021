/*
 * Lets the user edit a survey's print settings in a modal dialog and saves the result.
 * RunPageSetup reads the settings, EditPageSetup copies them into a PageSetupState, and
 * PageSetupProc reaches that state through a pointer kept in the dialog's window data.
 * Initialisation fills the controls; OK parses them back into the state, and the dialog stays open
 * while a font or the column count is invalid. The settings file is written before the held
 * settings are replaced, so exports do not pick up edits that could not be saved.
 */
#include "analysis/design/export/PageSetupDialog.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int FontNameLimit = 63;
constexpr int HeaderTextLimit = 255;

struct PageSetupState
{
    PrintSettings settings;
};

void SayWhy(const std::string& text)
{
    MessageBuffer() = text;
    (void)ShowMessage(0, 1);
}

// A tab would shift the header's texts: the line's parts are joined by them.
std::string WithoutTabs(std::string text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

void PageSetupInit(HWND dialog, const PrintSettings& s)
{
    // Control ids run in step with the font index and their ranges are ten apart: with more than
    // ten fonts, PageFontName + i would reach the PageFontSize ids.
    for (int i = 0; i < PrintFontCount; i++)
    {
        const PrintFont& font = s.fonts[static_cast<std::size_t>(i)];
        SetDlgItemString(dialog, PageFontName + i, font.name);
        SetDlgItemString(dialog, PageFontSize + i, std::to_string(font.size));
        // The position in this list is the stored style number, so the order must stay. A stored
        // value out of range, such as 9, is clamped and shows as 3.
        for (const char* style : {"Normal", "Gras", "Italique", "Gras italique"})
            AddComboString(dialog, PageFontStyle + i, TranslateScreenText(FrenchText(style)));
        (void)SetComboSelection(dialog, PageFontStyle + i, std::clamp(font.style, 0, 3));
    }
    (void)CheckDlgItem(dialog, PageNumberCategories, s.numberCategories != 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, PageInstructions, s.exportInstructions != 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, PageNumberGroups, s.numberGroups != 0 ? 1 : 0);
    SetDlgItemString(dialog, PageColumns, std::to_string(s.columns));
    for (const char* kind : {"Sans cases", "Cases carrées", "Cases rondes", "Rondes pour les questions à choix multiple"})
        AddComboString(dialog, PageBoxKind, TranslateScreenText(FrenchText(kind)));
    (void)SetComboSelection(dialog, PageBoxKind, std::clamp(s.boxKind, 0, 3));
    (void)CheckDlgItem(dialog, PageShadedBoxes, s.shadedBoxes != 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, PageCategoriesOneColumn, s.categoryAlignment == 2 ? 1 : 0);
    (void)CheckDlgItem(dialog, PageEntryAlignment, s.entryAlignment != 0 ? 1 : 0);
    const std::array<std::string, 3> header = PrintHeaderTexts(s.headerLine);
    for (int k = 0; k < 3; k++)
        SetDlgItemString(dialog, PageHeaderLeft + k, header[static_cast<std::size_t>(k)]);
}

std::string ItemText(HWND dialog, int id, int limit)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, limit + 1);
    return text;
}

// A whole number from low to high, or nothing.
std::optional<int> ItemNumber(HWND dialog, int id, int low, int high)
{
    const std::string text = ItemText(dialog, id, 15);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12pt" stops at the p and is refused. An empty text is
    // tested apart because strtol ends it at the terminator with value 0. A number too big for
    // long comes back as a limit of long, which is outside the ranges used here.
    if (text.empty() || end == nullptr || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

// A switch that keeps a stored value it does not show (any non-zero one).
int Switch(HWND dialog, int id, int held, int on)
{
    if (IsDlgItemChecked(dialog, id) == 0)
        return 0;
    // A stored 5 stays 5 while checked; a stored 0 becomes the value of on.
    return held != 0 ? held : on;
}

// OK: false keeps the dialog open with the reason shown.
bool PageSetupConfirm(HWND dialog, PrintSettings& s)
{
    // The edits go into a copy, so a refusal part way through leaves s as it was.
    PrintSettings edited = s;
    for (int i = 0; i < PrintFontCount; i++)
    {
        PrintFont& font = edited.fonts[static_cast<std::size_t>(i)];
        font.name = ItemText(dialog, PageFontName + i, FontNameLimit);
        const std::optional<int> size = ItemNumber(dialog, PageFontSize + i, 1, MaxPrintFontSize);
        // The first faulty font ends the check. Focus goes to its name when that is empty,
        // otherwise to its size, so with both wrong the name is corrected first.
        if (font.name.empty() || !size)
        {
            SayWhy(FrenchText("Indiquer pour chaque police un nom et une taille de 1 à ") +
                   std::to_string(MaxPrintFontSize) + ".");
            (void)platform::SetFocus(platform::GetDlgItem(dialog, font.name.empty() ? PageFontName + i : PageFontSize + i));
            return false;
        }
        font.size = *size;
        font.style = std::clamp(GetComboSelection(dialog, PageFontStyle + i), 0, 3);
    }
    const std::optional<int> columns = ItemNumber(dialog, PageColumns, 1, MaxPrintColumns);
    if (!columns)
    {
        SayWhy(FrenchText("Le nombre de colonnes doit être compris entre 1 et ") + std::to_string(MaxPrintColumns) +
               ".");
        (void)platform::SetFocus(platform::GetDlgItem(dialog, PageColumns));
        return false;
    }
    edited.columns = *columns;
    edited.numberCategories = Switch(dialog, PageNumberCategories, s.numberCategories, 1);
    edited.exportInstructions = Switch(dialog, PageInstructions, s.exportInstructions, 1);
    edited.numberGroups = Switch(dialog, PageNumberGroups, s.numberGroups, 1);
    edited.boxKind = std::clamp(GetComboSelection(dialog, PageBoxKind), 0, 3);
    edited.shadedBoxes = Switch(dialog, PageShadedBoxes, s.shadedBoxes, 1);
    // Unchecked keeps an alignment other than "one column" as it was.
    edited.categoryAlignment = IsDlgItemChecked(dialog, PageCategoriesOneColumn) != 0 ? 2
                               : s.categoryAlignment == 2                           ? 0
                                                                                    : s.categoryAlignment;
    edited.entryAlignment = Switch(dialog, PageEntryAlignment, s.entryAlignment, 1);
    // The line holds exactly two tabs, even when the three texts are empty, so PrintHeaderTexts
    // splits it back into the same three parts.
    edited.headerLine = WithoutTabs(ItemText(dialog, PageHeaderLeft, HeaderTextLimit)) + "\t" +
                        WithoutTabs(ItemText(dialog, PageHeaderCentre, HeaderTextLimit)) + "\t" +
                        WithoutTabs(ItemText(dialog, PageHeaderRight, HeaderTextLimit));
    s = edited;
    return true;
}

platform::INT_PTR PageSetupProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        PageSetupInit(dialog, reinterpret_cast<PageSetupState*>(lParam)->settings);
        return 1;
    }
    // Messages that Windows sends before WM_INITDIALOG find a null pointer here and are left to
    // the default handling by returning 0.
    auto* s = reinterpret_cast<PageSetupState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // When PageSetupConfirm refuses, neither branch ends the dialog: id is IDOK, so the cancel
    // test fails too and the user can correct the entry.
    if (id == platform::IDOK && PageSetupConfirm(dialog, s->settings))
        platform::EndDialog(dialog, platform::IDOK);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

std::optional<PrintSettings> EditPageSetup(const PrintSettings& settings)
{
    // The state can live on the stack because the modal call returns after the dialog has closed;
    // until then the dialog holds its address.
    PageSetupState state;
    state.settings = settings;
    if (RunModalDialog(PageSetupTemplate, PageSetupProc, reinterpret_cast<platform::LPARAM>(&state)) != platform::IDOK)
        return std::nullopt;
    return state.settings;
}

int RunPageSetup(SurveyDocument& doc)
{
    if (doc.surveyFileName.empty())
        return 0;
    // Reading also loads the values into HeldPrintSettings, so the held settings can change here
    // even if the dialog is then cancelled.
    const std::optional<PrintSettings> edited = EditPageSetup(ReadPrintSettings(doc.surveyFileName));
    if (!edited)
        return 0;
    const std::string file = PrintSettingsPath(doc.surveyFileName);
    if (!WritePrintSettingsFile(file, *edited))
    {
        SayWhy(FrenchText("La mise en page n'a pas pu être enregistrée dans le fichier ") + file + ".");
        return 0;
    }
    HeldPrintSettings() = *edited;
    return 1;
}

} // namespace quorin
