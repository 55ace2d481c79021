/*
 * Edits the title and instruction of one part and tells the edit loop where to go next. Apart from
 * cancel, each button first stores the texts, then leaves its action in Designer().editAction and
 * ends the dialog with IDOK. Moving to another row therefore confirms the texts too, and
 * RunPartDialog records this in lastDialogConfirmed.
 */
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

enum PartControls : int
{
    PartTitle = 3,
    PartInstruction = 4,
    PreviousRow = 5,
    NextRow = 6,
    NewQuestion = 7,
    NewTitle = 8,
    PreviousTitle = 9,
    NextTitle = 10,
};

// Held on RunPartDialog's stack; the window's pointer to it is good only during the modal run.
struct PartDialogState
{
    SurveyDocument* doc = nullptr;
    int part = -1;
};

void InitPart(HWND dialog, const PartDialogState& s)
{
    TranslateDialog(dialog);
    const titrerec& part = s.doc->questionnaire.parts[static_cast<std::size_t>(s.part)];
    (void)SetEditLimit(dialog, PartTitle, 511);
    (void)SetEditLimit(dialog, PartInstruction, 511);
    SetDlgItemString(dialog, PartTitle, part.Libelle.Get());
    SetDlgItemString(dialog, PartInstruction, part.Consigne.Get());
    // The row buttons follow the current row and not s.part, so this part's row must be current
    // before the dialog opens. With 6 rows and row 5 current, NextRow is disabled and NewQuestion
    // appears if the survey has no observations.
    const int row = Designer().currentRow;
    const int rows = RowCount();
    (void)EnableDlgItemIf(dialog, PreviousRow, row > 0);
    (void)EnableDlgItemIf(dialog, NextRow, row < rows - 1);
    (void)ShowDlgItemIf(dialog, NewQuestion, row == rows - 1 && s.doc->observationCount == 0);
    // Title buttons go by the part's index: part 0 of 3 can move to the next title but not to a
    // previous one.
    const int parts = static_cast<int>(s.doc->questionnaire.parts.size());
    (void)EnableDlgItemIf(dialog, PreviousTitle, parts > 0 && s.part > 0);
    (void)EnableDlgItemIf(dialog, NextTitle, s.part < parts - 1);
}

// The texts into the part; false when both are empty (the dialog stays open).
bool StoreTexts(HWND dialog, PartDialogState& s)
{
    std::string title;
    std::string instruction;
    (void)GetDlgItemString(dialog, PartTitle, &title, 512);
    (void)GetDlgItemString(dialog, PartInstruction, &instruction, 512);
    if (title.empty() && instruction.empty())
    {
        // The range 0 to -1 selects the whole title, ready to be typed over.
        SelectEditText(dialog, PartTitle, 0, -1);
        (void)FocusDlgItem(dialog, PartTitle);
        return false;
    }
    titrerec& part = s.doc->questionnaire.parts[static_cast<std::size_t>(s.part)];
    // Must come before the two Set calls, which overwrite the values compared here.
    if (title != part.Libelle.Get() || instruction != part.Consigne.Get())
        s.doc->modified = true;
    part.Libelle.Set(title.c_str());
    part.Consigne.Set(instruction.c_str());
    return true;
}

// EditCancelled also stands for ids that do not close the dialog, such as notifications from the
// text fields; PartProc leaves those unhandled.
QuestionEditAction ActionOf(int id)
{
    switch (id)
    {
    case platform::IDOK: return EditConfirmed;
    case PreviousRow: return EditPrevious;
    case NextRow: return EditNext;
    case NextTitle: return NextPartTitle;
    case NewTitle: return NewPartAfter;
    case PreviousTitle: return PreviousPartTitle;
    case NewQuestion: return NewQuestionAfter;
    default: return EditCancelled;
    }
}

platform::INT_PTR PartProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitPart(dialog, *reinterpret_cast<PartDialogState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<PartDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // Handled ahead of ActionOf, which would return EditCancelled for it and so have it ignored
    // below.
    if (id == platform::IDCANCEL)
    {
        Designer().editAction = EditCancelled;
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    const QuestionEditAction action = ActionOf(id);
    if (action == EditCancelled)
        return 0;
    // With both texts empty the dialog stays open, even when the button was one that moves to
    // another row.
    if (!StoreTexts(dialog, *s))
        return 1;
    Designer().editAction = action;
    platform::EndDialog(dialog, platform::IDOK);
    return 1;
}

} // namespace

// An index out of range returns false and leaves editAction and lastDialogConfirmed as they were.
bool RunPartDialog(SurveyDocument& doc, int p)
{
    if (p < 0 || p >= static_cast<int>(doc.questionnaire.parts.size()))
        return false;
    PartDialogState state{&doc, p};
    // Set beforehand so that no earlier action remains if the dialog cannot be made.
    Designer().editAction = EditCancelled;
    const bool ok = RunModalDialog("IDD_128_INTERTITRE", PartProc, reinterpret_cast<platform::LPARAM>(&state)) ==
                    platform::IDOK;
    Designer().lastDialogConfirmed = ok;
    return ok;
}

} // namespace quorin
