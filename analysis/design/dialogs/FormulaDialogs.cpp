/*
 * Runs two modal dialogs over a survey document: one edits the formula text of a single question,
 * the other lists the questions and lets their formulas be edited, deleted or switched to
 * automatic calculation. The opener keeps a small state struct on its stack; it travels through
 * lParam at WM_INITDIALOG and stays in DWL_USER for the later messages. After a change in the list
 * dialog, labels, joined text and buttons are rebuilt from the document. Leaving with
 * AssistedEditorEnd asks for the companion program: the list dialog's opener starts it once the
 * window is closed, while the single dialog flags the request on the question dialog's session.
 */
#include "analysis/design/dialogs/FormulaDialogs.h"

#include "analysis/design/dialogs/QuestionDialog.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/Formulas.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

enum FormulaControls : int
{
    FormulaEditField = 3,
};

enum FormulasControls : int
{
    FormulasTransferButton = 3,
    FormulasTextField = 5,
    FormulasList = 6,
    FormulasAutomaticCheck = 7,
    FormulasDeleteButton = 8,
    FormulasAssistedButton = 10,
    FormulasModifyButton = 11,
    FormulasNextButton = 12,
    FormulasPreviousButton = 13,
    FormulasAllButton = 14,
    FormulasDefineButton = 15,
};

// Formulas are read by their columns: the fixed font.
void UseFixedFont(HWND dialog, int field)
{
    // Without a shared fixed font the field keeps the font of its template.
    if (const platform::HFONT fixed = GetSharedFont(SharedFont::Fixed))
        SetDlgItemFont(dialog, field, fixed);
}

struct FormulaEdit
{
    SurveyDocument* doc = nullptr;
    QuestionRecord* question = nullptr;
};

// Writes the field back to the question only if the user has typed in it, so that OK on an
// untouched formula does not mark the document as modified.
void StoreFormula(HWND dialog, FormulaEdit& s)
{
    if (!IsEditModified(dialog, FormulaEditField))
        return;
    // The length asked for is the text length plus one, which leaves room for the terminating
    // null.
    std::string text;
    (void)GetDlgItemString(dialog, FormulaEditField, &text, GetDlgItemTextLength(dialog, FormulaEditField) + 1);
    s.question->Basic = String(text.c_str());
    s.doc->modified = true;
}

platform::INT_PTR FormulaProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer is to the opener's local state, which outlives the window because the modal
        // call returns only after EndDialog.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const auto& s = *reinterpret_cast<FormulaEdit*>(lParam);
        TranslateDialog(dialog);
        UseFixedFont(dialog, FormulaEditField);
        if (HasText(s.question->Basic))
            SetDlgItemString(dialog, FormulaEditField, s.question->Basic->GetText());
        (void)SetEditModified(dialog, FormulaEditField, false);
        return 1;
    }
    // Messages that arrive before WM_INITDIALOG find no pointer here and are left to the default
    // handling.
    auto* s = reinterpret_cast<FormulaEdit*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // AssistedEditorEnd is both the control id tested here and the result of the dialog, so the
    // button of the template must carry that same number. Both ways out store the text first;
    // Cancel drops it.
    if (id == platform::IDOK || id == AssistedEditorEnd)
    {
        // There may be no question dialog behind this one, as when the formula is opened from the
        // list of formulas; the request is then not recorded.
        if (id == AssistedEditorEnd)
            if (QuestionDialogSession* session = CurrentQuestionDialog())
                session->companionRequest = true;
        StoreFormula(dialog, *s);
        platform::EndDialog(dialog, id);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    return 0;
}

struct FormulasState
{
    SurveyDocument* doc = nullptr;
    // The question to select at opening; a negative or too large index selects the first question
    // with a formula instead.
    int first = -1;
};

// Collects the selected items in ascending order. Item k of the list stands for question k of the
// document, so the result is used directly as question indices.
std::vector<int> SelectedFormulaItems(HWND dialog)
{
    std::vector<int> out;
    for (int k = 0; k < GetListCount(dialog, FormulasList); k++)
        if (IsListItemSelected(dialog, FormulasList, k))
            out.push_back(k);
    return out;
}

void ScrollTextTo(HWND dialog, int position)
{
    HWND edit = platform::GetDlgItem(dialog, FormulasTextField);
    const auto line = platform::SendMessage(edit, platform::EM_LINEFROMCHAR, static_cast<platform::WPARAM>(position), 0);
    const auto top = platform::SendMessage(edit, platform::EM_GETFIRSTVISIBLELINE, 0, 0);
    (void)platform::SendMessage(edit, platform::EM_LINESCROLL, 0, line - top);
}

// Sets the buttons, the text position and the automatic box from the current selection. It must be
// called by hand after a selection made in code, since the list box sends LBN_SELCHANGE only for
// the user's own changes.
void UpdateFormulaButtons(HWND dialog, FormulasState& s)
{
    const SurveyDocument& doc = *s.doc;
    const std::vector<int> selected = SelectedFormulaItems(dialog);
    // With nothing selected f is -1, and the tests on f and on the single selection come first so
    // that FormulaState is not asked about it.
    const int f = selected.empty() ? -1 : selected.front();
    const bool one = selected.size() == 1;
    (void)EnableDlgItemIf(dialog, FormulasDeleteButton, f >= 0 && FormulaState(doc, f) > 0);
    (void)EnableDlgItemIf(dialog, FormulasDefineButton, one && FormulaState(doc, f) == 0);
    (void)EnableDlgItemIf(dialog, FormulasModifyButton, one && FormulaState(doc, f) > 0);
    const FormulasText text = BuildFormulasText(doc);
    // Questions with a negative position in the text are passed over. With several selected, the
    // last one that has a position decides where the text ends up.
    for (int q : selected)
        if (text.positions[static_cast<std::size_t>(q)] >= 0)
            ScrollTextTo(dialog, text.positions[static_cast<std::size_t>(q)]);
    // The combined state drives the box: 0 hides it, 2 checks it, and 3 leaves it visible but
    // disabled.
    const int combined = CombinedFormulaState(doc, selected);
    (void)ShowDlgItemIf(dialog, FormulasAutomaticCheck, combined != 0);
    (void)EnableDlgItemIf(dialog, FormulasAutomaticCheck, combined != 3);
    (void)CheckDlgItem(dialog, FormulasAutomaticCheck, combined == 2 ? 1 : 0);
}

void RefreshFormulas(HWND dialog, FormulasState& s)
{
    // Labels are replaced item by item, which relies on the list still having one item per
    // question, in document order, as FillFormulas built it.
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        ReplaceListItem(dialog, FormulasList, q, FormulaListLabel(*s.doc, q));
    SetDlgItemString(dialog, FormulasTextField, BuildFormulasText(*s.doc).text);
    UpdateFormulaButtons(dialog, s);
}

void FillFormulas(HWND dialog, FormulasState& s)
{
    const SurveyDocument& doc = *s.doc;
    (void)ClearList(dialog, FormulasList);
    for (int q = 0; q < doc.QuestionCount(); q++)
        (void)AddListString(dialog, FormulasList, FormulaListLabel(doc, q));
    int item = s.first;
    if (item < 0 || item >= doc.QuestionCount())
        item = std::max(0, StepFormula(doc, -1, 1));
    (void)SelectListItems(dialog, FormulasList, item, true);
    FitListHorizontalExtent(dialog, FormulasList);
    UseFixedFont(dialog, FormulasTextField);
    SetDlgItemString(dialog, FormulasTextField, BuildFormulasText(doc).text);
    UpdateFormulaButtons(dialog, s);
}

void SelectOnly(HWND dialog, FormulasState& s, int item)
{
    (void)SelectListItems(dialog, FormulasList, -1, false);
    (void)SelectListItems(dialog, FormulasList, item, true);
    UpdateFormulaButtons(dialog, s);
}

void DeleteSelectedFormulas(HWND dialog, FormulasState& s)
{
    const std::vector<int> selected = SelectedFormulaItems(dialog);
    if (selected.empty())
        return;
    if (!AskDesignerYesNo(selected.size() == 1 ? "Supprimer la formule ?" : "Supprimer les formules ?"))
        return;
    // The selection may mix questions with and without a formula; those without are skipped.
    for (int q : selected)
        if (FormulaState(*s.doc, q) > 0)
            DeleteFormula(*s.doc, q);
    RefreshFormulas(dialog, s);
}

void EditSelectedFormulas(HWND dialog, FormulasState& s)
{
    // The selection is copied into a vector before the first dialog opens, so the loop does not
    // depend on the list while the formulas are edited one after the other.
    for (int q : SelectedFormulaItems(dialog))
        (void)OpenFormulaDialog(*s.doc, s.doc->Question(q));
    RefreshFormulas(dialog, s);
}

void TransferFormulasText(const SurveyDocument& doc)
{
    std::string path;
    // A result of 0 means no temporary file could be named, and the transfer is given up silently.
    // Otherwise the file is deleted only after the transfer call, which reads it by its path.
    if (MakeTempFileName(&path) == 0)
        return;
    AppendTextToFile(BuildFormulasText(doc).text.c_str(), path);
    (void)TransferTextFile(path, 0);
    (void)DeleteNamedFile(path);
}

platform::INT_PTR OnFormulasCommand(HWND dialog, FormulasState& s, int id, int code)
{
    switch (id)
    {
    case platform::IDOK: case platform::IDCANCEL: platform::EndDialog(dialog, id); return 1;
    case FormulasTransferButton: TransferFormulasText(*s.doc); return 1;
    case FormulasList:
        if (code == static_cast<int>(platform::LBN_SELCHANGE))
            UpdateFormulaButtons(dialog, s);
        return 1;
    case FormulasAutomaticCheck:
        ApplyAutomaticCalculation(*s.doc, SelectedFormulaItems(dialog), IsDlgItemChecked(dialog, FormulasAutomaticCheck) != 0);
        RefreshFormulas(dialog, s);
        return 1;
    case FormulasDeleteButton: DeleteSelectedFormulas(dialog, s); return 1;
    case FormulasAssistedButton:
        // The caret item is turned into a question number counted from 1, item 4 giving 5. It is
        // stored before the dialog ends, because OpenFormulasDialog reads it when the list no
        // longer exists.
        FormulaCompanionTarget() = GetListCaret(dialog, FormulasList) + 1;
        platform::EndDialog(dialog, AssistedEditorEnd);
        return 1;
    case FormulasModifyButton: case FormulasDefineButton: EditSelectedFormulas(dialog, s); return 1;
    case FormulasNextButton: case FormulasPreviousButton:
    {
        const std::vector<int> selected = SelectedFormulaItems(dialog);
        // Stepping starts from the first selected question, or from question 0 when none is
        // selected. If there is no formula in that direction, the selection stays as it is.
        const int from = selected.empty() ? 0 : selected.front();
        const int to = StepFormula(*s.doc, from, id == FormulasNextButton ? 1 : -1);
        if (to >= 0)
            SelectOnly(dialog, s, to);
        return 1;
    }
    case FormulasAllButton:
        (void)SelectListItems(dialog, FormulasList, -1, false);
        for (int q = 0; q < s.doc->QuestionCount(); q++)
            if (FormulaState(*s.doc, q) > 0)
                (void)SelectListItems(dialog, FormulasList, q, true);
        UpdateFormulaButtons(dialog, s);
        return 1;
    default: return 0;
    }
}

platform::INT_PTR FormulasProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        TranslateDialog(dialog);
        FillFormulas(dialog, *reinterpret_cast<FormulasState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<FormulasState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    return OnFormulasCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
}

} // namespace

int& FormulaCompanionTarget()
{
    // One value shared by the whole program, kept between dialogs until the next request
    // overwrites it.
    static int target = 0;
    return target;
}

int OpenFormulaDialog(SurveyDocument& doc, QuestionRecord& question)
{
    FormulaEdit state{&doc, &question};
    return static_cast<int>(RunModalDialog(FormulaTemplate, FormulaProc, reinterpret_cast<platform::LPARAM>(&state)));
}

int OpenFormulasDialog(SurveyDocument& doc, int q)
{
    FormulasState state{&doc, q};
    const int end = static_cast<int>(RunModalDialog(FormulasTemplate, FormulasProc, reinterpret_cast<platform::LPARAM>(&state)));
    if (end == AssistedEditorEnd)
    {
        // The target is copied into the callback, so a later change of the shared value does not
        // alter what this companion run is told. The callback must be in place before the action
        // starts.
        const int target = FormulaCompanionTarget();
        Companions().editedFormulaQuestion = [target] { return target; };
        (void)RunCompanionAction(102);
    }
    return end;
}

} // namespace quorin
