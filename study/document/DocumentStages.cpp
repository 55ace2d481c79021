/*
 * Moves a study between its work stages, each tied to a kind of sheet or, for stage 6, to the
 * study's own window. Going to a stage reuses the remembered sheet, else the first that fits, else
 * creates one; it then shows that sheet, closes those of the other family and sets whether editing
 * is allowed. Stages 2, 3 and 5 also leave an action for the idle processing, with the stage to
 * return to.
 */
#include "study/document/Document.h"

#include "core/Service.h"
#include "study/document/DocumentShell.h"
#include "study/StudyDialogs.h"
#include "study/StudyShellValues.h"

namespace
{

bool IsFormStage(int stage)
{
    return stage >= 1 && stage <= 3;
}

bool IsViewKind(int kind)
{
    return kind >= 0 && kind <= 3;
}

bool IsFormKindOfStage(int kind)
{
    return kind == 4 || kind == 5;
}

// Form stages accept kinds 4 and 5, the others kinds 0 to 3.
bool SheetFitsStage(const StudySheets& sheets, const Sheet* sheet, int stage)
{
    const int kind = sheets.GetKind(sheet);
    return IsFormStage(stage) ? IsFormKindOfStage(kind) : IsViewKind(kind);
}

// The stage the idle processing comes back to after a form action.
int StageToComeBack(const Study& study, const StudySheets& sheets, bool fromDialog)
{
    // From the dialog there is no earlier stage to return to, which 0 stands for.
    if (fromDialog)
        return 0;
    const DocumentShell& shell = Service<DocumentShell>::Get();
    if (shell.IsStudyWindowActive(study))
        return 6;
    // The active sheet may belong to another study, so it must be in this one's list before it
    // counts as a form.
    const Sheet* active = shell.GetActiveSheet();
    return active && sheets.Contains(active) && sheets.IsForm(active) ? 1 : 4;
}

} // namespace

void Document::CloseShownSheets(bool forms, bool views)
{
    if (!sheets)
        return;
    DocumentShell& shell = Service<DocumentShell>::Get();
    // Runs from the end, so that a sheet leaving the list while its view closes would not shift
    // those still to visit.
    for (int i = sheets->GetCount() - 1; i >= 0; i--)
    {
        Sheet* sheet = sheets->GetAt(i);
        const bool form = sheets->IsForm(sheet);
        if ((form ? forms : views) && shell.IsSheetShown(*sheet))
            shell.CloseSheetView(*sheet);
    }
}

Sheet* Document::FindStageSheet(int stage) const
{
    if (!sheets)
        return nullptr;
    // The remembered sheet may have been removed or have changed kind, so it is used only if it is
    // still listed and fits the stage.
    Sheet* remembered = IsFormStage(stage) ? sheets->GetCurrentFormSheet() : sheets->GetCurrentViewSheet();
    if (remembered && sheets->Contains(remembered) && SheetFitsStage(*sheets, remembered, stage))
        return remembered;
    for (int i = 0; i < sheets->GetCount(); i++)
        if (SheetFitsStage(*sheets, sheets->GetAt(i), stage))
            return sheets->GetAt(i);
    return nullptr;
}

bool Document::IsAtStage(int stage) const
{
    // Exploration only shows its view; the entry and results stages run an
    // action on their sheet, and the forms' own stage may end an entry.
    constexpr int ExplorationStage = 4;
    if (stage != ExplorationStage || !sheets)
        return false;
    const DocumentShell& shell = Service<DocumentShell>::Get();
    const Sheet* sheet = FindStageSheet(stage);
    if (!sheet || shell.GetActiveSheet() != sheet)
        return false;
    // A form still on screen means GoToStage has work left, since it closes forms when showing a
    // view.
    for (int i = 0; i < sheets->GetCount(); i++)
        if (sheets->IsForm(sheets->GetAt(i)) && shell.IsSheetShown(*sheets->GetAt(i)))
            return false;
    return true;
}

Sheet* Document::CreateStageSheet(int stage)
{
    switch (stage)
    {
    case 1:
        return NewFormSheet();
    case 4:
        return NewViewSheet(false, false);
    case 5:
        return CreateSheet(1, 1, String(), 0, String(), String(), true, true);
    default: // 2 and 3: a printed form
        return CreateSheet(4, 1, String(), 0, String(), String(), true, true);
    }
}

// Returns false only when no sheet could be found or made, in which case nothing shown has been
// closed.
bool Document::GoToStage(int stage, Sheet* sheet, int value, bool fromDialog)
{
    DocumentShell& shell = Service<DocumentShell>::Get();
    if (stage == 6)
    {
        shell.ActivateStudyWindow(*this);
        CloseShownSheets(true, true);
        shell.EnableEditing(true);
        return true;
    }
    if (!sheet && stage >= 1 && stage <= 5)
        sheet = FindStageSheet(stage);
    if (!sheet)
    {
        // Editing is off while the sheet is being made. If that fails it is turned on again,
        // except from the dialog, which is left with it off.
        shell.EnableEditing(false);
        if (stage >= 1 && stage <= 5)
            sheet = CreateStageSheet(stage);
        if (!sheet)
        {
            if (!fromDialog)
                shell.EnableEditing(true);
            return false;
        }
    }
    // Must come before ShowSheet, because the stage to return to is read from the window and sheet
    // active now.
    if (stage == 2 || stage == 3 || stage == 5)
        shell.SetPendingFormAction(stage, value, sheets ? StageToComeBack(*this, *sheets, fromDialog) : 4);
    Service<StudyShellValues>::Get().ShowSheet(*this, *sheet);
    const bool formStage = IsFormStage(stage);
    // A form stage closes the views and a view stage the forms; other sheets of the same family
    // stay open.
    CloseShownSheets(!formStage, formStage);
    shell.CloseStudyWindow(*this);
    // Only stages 1 and 4 are for editing; the others run an action on their sheet.
    shell.EnableEditing(stage == 1 || stage == 4);
    return true;
}

void Document::RunStageDialog()
{
    StudyDialogs& dialogs = Service<StudyDialogs>::Get();
    for (;;)
    {
        // A true result ends the loop. Otherwise the study is asked to close, and if that is
        // refused the dialog is shown again, so the study is not left open without a stage.
        if (dialogs.ShowStageDialog(*this))
            return;
        // Closed (or "no"): done; only a cancelled save question comes back.
        if (CloseIfAllowed())
            return;
    }
}
