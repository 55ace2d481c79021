// "Rassembler / Fusionner": which way another survey's data come in.
#include "analysis/tools/restructure/Append.h"
#include "analysis/shell/ShellMessages.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/panels/PanelDocument.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

// The position in this array is the value of AssembleMode, so radio 4, at index 1, stands for mode
// 1. Reordering the ids changes which way each button runs.
constexpr int Radios[] = {3, 4, 5}; // append, gather, merge
constexpr int GatherAction = 2;     // RASSEMBLER
constexpr int MergeAction = 9;      // FUSIONNER

// Carries the state of Ctrl from the dialog procedure to ShowAssembleDialog, which reads it once
// the dialog is gone. Every OK writes it again, and it is read only after an OK, so a value left
// by an earlier run is not used.
bool& CtrlAtConfirmation()
{
    static bool held = false;
    return held;
}

bool MergeProgramPresent()
{
    std::string path;
    return FindProgramFile("QvnMerge", "exe", &path, false) != 0;
}

platform::INT_PTR AssembleProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        for (int k = 0; k < 3; k++)
            (void)CheckDlgItem(dialog, Radios[k], k == AssembleMode() ? 1 : 0);
        (void)EnableDlgItemIf(dialog, 4, MergeProgramPresent());
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {13, 14, 15}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // The buttons are checked by hand: a click sets its own radio and clears the other two.
    if (id >= 3 && id <= 5)
        for (int radio : Radios)
            (void)CheckDlgItem(dialog, radio, radio == id ? 1 : 0);
    else if (id == platform::IDOK)
    {
        // The mode is stored on OK only, so a cancelled dialog leaves the last choice as it was.
        for (int k = 0; k < 3; k++)
            if (IsDlgItemChecked(dialog, Radios[k]) == 1)
                AssembleMode() = k;
        // Ctrl held as the merge is confirmed documents the survey from a panel instead.
        CtrlAtConfirmation() = IsKeyDown(static_cast<int>(platform::VK_CONTROL));
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

int ShowAssembleDialog(SurveyDocument& doc)
{
    const int result = static_cast<int>(RunModalDialog("IDD_131_RASSEMBLE", AssembleProc));
    // Set before the early return, so a cancel clears the flag as surely as an OK sets it.
    Pipeline().nameConfirmed = result == platform::IDOK;
    if (result != platform::IDOK)
        return 0;
    // Taken before the append so that the message can give the difference: 120 before and 150
    // after are told as 30 added, 150 in all.
    const int before = doc.observationCount;
    switch (AssembleMode())
    {
    case 0:
        if (!AppendObservationsFromSurvey(doc, ""))
            return 0;
        // The end of the work is said with what it did.
        ShowShellMessage(0, "Rassemblement termin\xE9 : # observations ajout\xE9" "es, # en tout.",
                         {std::to_string(doc.observationCount - before), std::to_string(doc.observationCount)});
        return 1;
    case 1: return RunMergeTool(0, GatherAction, false);
    // Mode 2 has two routes: the merge program, or, with Ctrl held at the OK, MergeAnotherSurvey
    // working on this document, where a result of 0 ends the command without a message.
    default:
        if (!CtrlAtConfirmation())
            return RunMergeTool(0, MergeAction, false);
        if (MergeAnotherSurvey(doc, ThePanelState()) == 0)
            return 0;
        ShowShellMessage(0, "Fusion termin\xE9" "e : l'enqu\xEAte compte # observations.",
                         {std::to_string(doc.observationCount)});
        return 1;
    }
}

} // namespace quorin::tools
