/*
 * Carries out the entry stage's menu commands and decides which items are greyed.
 * InstallEntryStageHandlers hands the shell two callbacks; a command then goes through
 * OnEntryStageCommand to a dialog, a companion action or one of the entry windows. EntryMode is
 * the shared state: the consultation dialog sets it, and OpenConsultation and RunPreferredEntry
 * read it to choose between the fast, spreadsheet and direct windows. The first two windows are
 * reached through the hooks of EntryWindows, and an empty hook leads to RunEntryWindow.
 */
#include "analysis/document/entry/EntryStageCommands.h"

#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/entry/viewer/DeletionDialog.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryWindow.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>

namespace quorin
{

namespace
{

using platform::HWND;

// The commands of the entry stage whose subsystems this program has.
constexpr std::array<int, 5> EntryStageAvailable = {41, 43, 46, 492, 599};
// The commands of the stage's table that wait for subsystems not built yet
// (fast and spreadsheet entry, the data tools, panels, import, export...);
// one that a subsystem has put in the stage's command table is enabled.
constexpr std::array<int, 19> EntryStageWaiting = {4,   7,   8,   42,  45,  48,  50,  62,  481, 482,
                                                   488, 493, 494, 496, 497, 498, 499, 500, 502};

constexpr int OptionsCategoryCombo = 12;
constexpr int OptionsReplaceCombo = 30;

// Ties a check box to a member of EntryOptionsControls, so OptionsInit and OptionsRead walk one
// table and can't disagree on the pairing.
struct OptionsCheck
{
    int id;
    bool EntryOptionsControls::*field;
};

const OptionsCheck OptionsChecks[] = {
    {26, &EntryOptionsControls::consultOnly},   {7, &EntryOptionsControls::controls},
    {3, &EntryOptionsControls::routings},       {16, &EntryOptionsControls::restrictions},
    {8, &EntryOptionsControls::twoDigits},      {31, &EntryOptionsControls::waitEnter},
    {5, &EntryOptionsControls::enterLeavesText}, {25, &EntryOptionsControls::starIsEnter},
    {17, &EntryOptionsControls::offerValues},   {32, &EntryOptionsControls::offerWhenModifying},
};

// Lives on the stack of RunEntryOptionsDialog; the dialog holds just a pointer to it, which stays
// valid because the dialog is modal.
struct OptionsDialogState
{
    SurveyDocument* doc = nullptr;
    EntryOptionsControls controls;
};

void OptionsInit(HWND dialog, OptionsDialogState& s)
{
    const EntryOptionsControls& c = s.controls;
    platform::CheckRadioButton(dialog, 10, 14, c.modeRadio);
    for (const OptionsCheck& check : OptionsChecks)
        (void)CheckDlgItem(dialog, check.id, c.*check.field ? 1 : 0);
    // The order is the stored value: categoryDisplay 0 selects the first string and 2 the third,
    // so these entries can't be reordered alone.
    for (const char* text : {"Modalités numérotées", "Nom des modalités", "Numéro des modalités"})
        AddComboString(dialog, OptionsCategoryCombo, TranslateScreenText(FrenchText(text)));
    (void)SetComboSelection(dialog, OptionsCategoryCombo, c.categoryDisplay);
    AddComboString(dialog, OptionsReplaceCombo, ReplaceComboText(0));
    AddComboString(dialog, OptionsReplaceCombo, ReplaceComboText(1));
    (void)SetComboSelection(dialog, OptionsReplaceCombo, c.replaceCombo);
    platform::EnableWindow(platform::GetDlgItem(dialog, 3), c.routingsEnabled);
    platform::EnableWindow(platform::GetDlgItem(dialog, 16), c.restrictionsEnabled);
}

void OptionsRead(HWND dialog, EntryOptionsControls& c)
{
    // Button 10 is the default when neither 11 nor 14 is checked, even though OptionsInit sets up
    // the whole range 10 to 14.
    c.modeRadio = IsDlgItemChecked(dialog, 11) ? 11 : IsDlgItemChecked(dialog, 14) ? 14 : 10;
    for (const OptionsCheck& check : OptionsChecks)
        c.*check.field = IsDlgItemChecked(dialog, check.id) != 0;
    // A negative index, as for a combo without a selection, counts as the first entry.
    c.categoryDisplay = std::max(0, GetComboSelection(dialog, OptionsCategoryCombo));
    c.replaceCombo = GetComboSelection(dialog, OptionsReplaceCombo) == 0 ? 0 : 1;
}

platform::INT_PTR OptionsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Later messages find the state through this pointer. Windows sends some messages before
        // WM_INITDIALOG, and for those the null test below returns early.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        OptionsInit(dialog, *reinterpret_cast<OptionsDialogState*>(lParam));
        return 1;
    }
    // The explanations beside the three modes in the interface text colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {20, 21, 22}, GetPaletteColor(-1));
    auto* s = reinterpret_cast<OptionsDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        // The controls are read while the dialog still exists. Cancel skips this block, so the
        // survey keeps its options.
        OptionsRead(dialog, s->controls);
        ApplyEntryOptions(*s->doc, s->controls);
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return 1;
}

platform::INT_PTR ConsultModeProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::EnableWindow(platform::GetDlgItem(dialog, 4), static_cast<bool>(EntryWindows().runFastEntry));
        platform::EnableWindow(platform::GetDlgItem(dialog, 5), static_cast<bool>(EntryWindows().runSpreadsheet));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // IDCANCEL is turned into 1, so closing the window and pressing the close button look alike to
    // the caller.
    if (id == 1 || id == 3 || id == 4 || id == 5 || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id == platform::IDCANCEL ? 1 : id);
    return 1;
}

} // namespace

EntryWindowHooks& EntryWindows()
{
    static EntryWindowHooks hooks;
    return hooks;
}

// The list behind this test must match the cases of OnEntryStageCommand, or a command would be
// announced and then not handled.
bool IsEntryStageCommandAvailable(int id)
{
    for (int available : EntryStageAvailable)
        if (available == id)
            return true;
    return false;
}

int RunConsultModeDialog(SurveyDocument& doc)
{
    const int button = static_cast<int>(RunModalDialog("IDD_130_MODECONSULT", ConsultModeProc));
    // A close or a failed dialog ends here, with EntryMode unchanged.
    if (button < 3 || button > 5)
        return 1;
    // Button 3 sets mode 2, button 4 mode 1 and button 5 mode 3. The mode outlives this call, so
    // it also steers the next RunPreferredEntry.
    EntryMode() = button == 3 ? 2 : button == 4 ? 1 : 3;
    OpenConsultation(doc);
    return button;
}

void OpenConsultation(SurveyDocument& doc)
{
    if (EntryMode() == 0)
        EntryMode() = 1;
    const EntryWindowHooks& windows = EntryWindows();
    if (EntryMode() == 1 && windows.runFastEntry)
        (void)windows.runFastEntry(doc, 1, -1);
    else if (EntryMode() == 3 && windows.runSpreadsheet)
        (void)windows.runSpreadsheet(doc);
    else
        (void)RunEntryWindow(doc, 1);
    // Consultation can modify answers, which the membership of the current stratum may depend on,
    // so it is worked out again once the window returns.
    if (doc.selection.currentStratum != 0)
        (void)ComputeStratumMembership(doc);
}

int RunPreferredEntry(SurveyDocument& doc)
{
    const EntryWindowHooks& windows = EntryWindows();
    const int mode = EntryMode();
    if (mode == 1 && windows.runFastEntry)
        return windows.runFastEntry(doc, 0, -1);
    // With no observations there is nothing for the spreadsheet to modify, so mode 3 falls through
    // to the direct window.
    if (mode == 3 && windows.runSpreadsheet && doc.observationCount > 0)
        return windows.runSpreadsheet(doc);
    return RunEntryWindow(doc, 0);
}

int RunEntryOptionsDialog(SurveyDocument& doc, bool fromFastEntry)
{
    OptionsDialogState state;
    state.doc = &doc;
    state.controls = InitEntryOptions(doc);
    if (RunModalDialog("IDD_130_OPTSAISI", OptionsDialogProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
        return 0;
    // The dialog procedure has already applied the options; a call from fast entry leaves the
    // refresh and the save undone here.
    if (!fromFastEntry)
    {
        RefreshSurveyState(doc);
        (void)SaveSurvey(doc);
    }
    return 1;
}

int OnEntryStageCommand(SurveyDocument& doc, int id)
{
    if (!doc.surveyOpen)
        return 0;
    switch (id)
    {
    case 41: return RunEntryOptionsDialog(doc);
    case 43: return RunPreferredEntry(doc);
    case 46:
        (void)DeleteObservationsCommand(doc);
        return 1;
    case 492: return RunConsultModeDialog(doc);
    case 599: return RunCompanionAction(2);
    default: return 0;
    }
}

void UpdateEntryStageMenu(const SurveyDocument& doc, platform::HMENU menu)
{
    if (menu == nullptr)
        return;
    const std::map<int, bool> states = EntryStageMenuStates(doc);
    for (const auto& [id, enabled] : states)
        (void)platform::EnableMenuItem(menu, static_cast<platform::UINT>(id),
                                       platform::MF_BYCOMMAND | (enabled ? platform::MF_ENABLED : platform::MF_GRAYED));
    // A waiting command is offered once a subsystem handles it, and still
    // only when the stage's rule allows it (most need observations).
    const std::map<int, CommandHandler>& handled = Handlers().entry.commands;
    // This pass must follow the first, because it overrides it: a waiting command whose rule is
    // true is still greyed while no handler is registered.
    for (int id : EntryStageWaiting)
    {
        const auto rule = states.find(id);
        const bool allowed = rule == states.end() || rule->second;
        (void)platform::EnableMenuItem(menu, static_cast<platform::UINT>(id),
                                       platform::MF_BYCOMMAND |
                                           (handled.count(id) != 0 && allowed ? platform::MF_ENABLED : platform::MF_GRAYED));
    }
    // A '|' of a menu text stands for a tab.
    std::string undo = TranslateScreenText(FrenchText("Annuler"));
    for (char& c : undo)
        if (c == '|')
            c = '\t';
    (void)platform::ModifyMenu(menu, 11, platform::MF_BYCOMMAND | platform::MF_STRING | platform::MF_GRAYED, 11,
                               undo.c_str());
}

void InstallEntryStageHandlers()
{
    StageHandlers& entry = Handlers().entry;
    // The callbacks ask for TheSurvey at each call and capture nothing, so they don't hold a
    // reference to a survey. The commands table of the same entry is left as it is.
    entry.command = [](int id) { return OnEntryStageCommand(TheSurvey(), id); };
    entry.menuInit = [](platform::HMENU menu) { UpdateEntryStageMenu(TheSurvey(), menu); };
}

} // namespace quorin
