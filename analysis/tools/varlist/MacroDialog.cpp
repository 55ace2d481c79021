/*
 * Offers a choice between defining a macro, by picking one of the merge tool's actions, and
 * executing a macro file that already exists. ShowMacroDialog keeps a MacroState on its stack and
 * passes its address to the dialog, where MacroProc stores it in the window data and finds it
 * again for later messages. Confirm fills the state and ends the dialog with OK. ShowMacroDialog
 * then reads the state to choose between RunMergeTool and RunMergeProgram.
 */
#include "analysis/tools/varlist/VariableListTools.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/ComputedVariables.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int DefineRadio = 3;
constexpr int ExecuteRadio = 4;
constexpr int ActionCombo = 13;
constexpr int MacroEdit = 14;
constexpr int BrowseButton = 6;
constexpr int MessageText = 5;

// The position of a row is also its line in the combo box, so Confirm can use the selected line as
// an index into the table.
struct MacroAction
{
    const char* text;
    int action;
};

// The merge tool's actions, in the order of the list.
constexpr MacroAction MacroActions[] = {
    {"Rassembler des enquêtes", 2},      {"Importer des données", 8},       {"Fusionner deux enquêtes", 9},
    {"Adapter une enquête", 10},         {"Repérer/supprimer des doublons", 6}, {"Regrouper des observations", 5},
    {"Exporter les données", 13},
};

struct MacroState
{
    SurveyDocument* doc = nullptr;
    int action = -1;
    std::string file;
    bool execute = false;
};

void EnableByRadio(HWND dialog)
{
    // The execute radio alone decides: the action list is enabled when it is off, the file box and
    // the browse button when it is on.
    const bool execute = IsDlgItemChecked(dialog, ExecuteRadio) == 1;
    (void)EnableDlgItemIf(dialog, ActionCombo, !execute);
    (void)EnableDlgItemIf(dialog, MacroEdit, execute);
    (void)EnableDlgItemIf(dialog, BrowseButton, execute);
}

void Init(HWND dialog, MacroState& s)
{
    for (const MacroAction& a : MacroActions)
        AddComboString(dialog, ActionCombo, FrenchText(a.text));
    (void)SetComboSelection(dialog, ActionCombo, 1);
    // A macro file that already exists under the survey's name presets the execute choice;
    // otherwise the dialog starts on the definition choice.
    const std::string file = WithExtension(s.doc->surveyFileName, ".mrg");
    const bool exists = PathExists(file);
    if (exists)
        SetDlgItemString(dialog, MacroEdit, file);
    (void)CheckDlgItem(dialog, exists ? ExecuteRadio : DefineRadio, 1);
    (void)CheckDlgItem(dialog, exists ? DefineRadio : ExecuteRadio, 0);
    // Runs after the radios are set, because it reads their state back from the dialog.
    EnableByRadio(dialog);
}

void Confirm(HWND dialog, MacroState& s)
{
    s.execute = IsDlgItemChecked(dialog, ExecuteRadio) == 1;
    const int line = GetComboSelection(dialog, ActionCombo);
    (void)GetDlgItemString(dialog, MacroEdit, &s.file, 256);
    // Only the chosen side is checked: an existing file for execution, or a list line from 0 to 6
    // for definition. The 7 is the number of rows in MacroActions and must follow it.
    const bool complete = s.execute ? !s.file.empty() && PathExists(s.file) : line >= 0 && line < 7;
    if (!complete)
    {
        SetDlgItemString(dialog, MessageText, FrenchText("Définition incomplète"));
        // Leaves without EndDialog, so the dialog stays open for the user to complete the choice.
        return;
    }
    s.action = s.execute ? -1 : MacroActions[line].action;
    platform::EndDialog(dialog, platform::IDOK);
}

platform::INT_PTR MacroProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<MacroState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<MacroState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Windows sends some messages before WM_INITDIALOG, when no state has been stored yet.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case DefineRadio:
    case ExecuteRadio: EnableByRadio(dialog); break;
    case BrowseButton:
    {
        std::string path;
        if (Service<ShellMessages>::Get().ChooseFileToOpen(FrenchText("Ouvrir un fichier de macro"), "",
                                                           "Fichiers macro|*.mrg|", s->doc->surveyFolder, &path))
            SetDlgItemString(dialog, MacroEdit, path);
        break;
    }
    case platform::IDOK: Confirm(dialog, *s); break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
    return 1;
}

} // namespace

int ShowMacroDialog(SurveyDocument& doc)
{
    MacroState state;
    state.doc = &doc;
    const auto result = RunModalDialog("IDD_131_MERGE", MacroProc, reinterpret_cast<platform::LPARAM>(&state));
    // Written on cancel as well as on OK, so the pipeline does not keep the answer of an earlier
    // dialog.
    Pipeline().nameConfirmed = result == platform::IDOK;
    if (!Pipeline().nameConfirmed)
        return 0;
    if (!state.execute)
        return RunMergeTool(0, state.action, true);
    // The merge tool runs the macro on the closed survey, which it leaves reopened.
    const int done = RunMergeProgram({state.file}, true);
    (void)UpdateComputedVariables(doc, true);
    return done;
}

} // namespace quorin::tools
