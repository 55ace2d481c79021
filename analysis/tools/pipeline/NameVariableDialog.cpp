/*
 * Runs the modal dialog in which a variable gets its name and label. NameVariableDialog passes a
 * state block through the dialog's user data; Init fills the controls from the record, and Confirm
 * hands the typed texts to ConfirmVariableName and closes the dialog only when they are accepted.
 * The outcome is left in Pipeline().nameConfirmed, and a cancelled dialog puts the record's old
 * name and label back.
 */
#include "analysis/tools/pipeline/AppendVariable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int NameCombo = 17;
constexpr int LabelEdit = 4;
constexpr int MessageEdit = 18;

struct NameDialogState
{
    SurveyDocument* doc = nullptr;
    QuestionRecord* record = nullptr;
    std::vector<int> listed; // the question of each combo line
};

// Null until WM_INITDIALOG has stored the pointer, so NameProc tests it before handling a command.
NameDialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<NameDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

void Init(HWND dialog, NameDialogState& s)
{
    // Done before the controls are filled, so that the combo shows the unique name.
    if (Pipeline().makeNameUnique)
        MakeQuestionNameUnique(*s.doc, *s.record);
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        if (s.doc->Question(q).Type != 6)
        {
            AddComboString(dialog, NameCombo, s.doc->Question(q).Variable.Get());
            s.listed.push_back(q);
        }
    SetDlgItemString(dialog, NameCombo, s.record->Variable.Get());
    SetDlgItemString(dialog, LabelEdit, s.record->Libelle.Get());
    (void)HideDlgItem(dialog, MessageEdit);
}

void ShowName(HWND dialog, const QuestionRecord& record) { SetDlgItemString(dialog, NameCombo, record.Variable.Get()); }

void Confirm(HWND dialog, NameDialogState& s)
{
    std::string name;
    std::string label;
    (void)GetDlgItemString(dialog, NameCombo, &name, 41);
    (void)GetDlgItemString(dialog, LabelEdit, &label, 512);
    std::string message;
    if (ConfirmVariableName(*s.doc, *s.record, name, label, message) == NameCheck::Accepted)
    {
        platform::EndDialog(dialog, platform::IDOK);
        return;
    }
    // After a refusal the dialog stays open and the edit shows the record's name, in place of what
    // was typed.
    ShowName(dialog, *s.record);
    if (!message.empty())
    {
        SetDlgItemString(dialog, MessageEdit, message);
        (void)ShowDlgItem(dialog, MessageEdit);
    }
}

void ChooseListed(HWND dialog, NameDialogState& s)
{
    const int line = GetComboSelection(dialog, NameCombo);
    // No selection gives a negative line; both bounds are tested before listed is indexed.
    if (line < 0 || line >= static_cast<int>(s.listed.size()))
        return;
    SetDlgItemString(dialog, LabelEdit, s.doc->Question(s.listed[static_cast<std::size_t>(line)]).Libelle.Get());
}

platform::INT_PTR NameProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before Init, because every later message finds the state through it.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<NameDialogState*>(lParam));
        return 1;
    }
    NameDialogState* s = StateOf(dialog);
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == NameCombo && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
        ChooseListed(dialog, *s);
    else if (id == platform::IDOK)
        Confirm(dialog, *s);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

void NameVariableDialog(SurveyDocument& doc, QuestionRecord& record)
{
    NameDialogState state;
    // The state can live on the stack, since the modal call returns only once the dialog has
    // ended.
    state.doc = &doc;
    state.record = &record;
    // Copies kept for a cancel, because Init may already have changed the record's name.
    const std::string name = record.Variable.Get();
    const std::string label = record.Libelle.Get();
    SaveQuestionTypeFilters();
    SetQuestionTypeFilter(0, 0xFF);
    SetQuestionTypeFilter(1, 0xFF);
    const platform::INT_PTR result =
        RunModalDialog("IDD_300_NOMVAR", NameProc, reinterpret_cast<platform::LPARAM>(&state));
    RestoreQuestionTypeFilters();
    Pipeline().nameConfirmed = result == platform::IDOK;
    // A cancel also ends a pending replacement, so the next variable does not inherit its index.
    if (!Pipeline().nameConfirmed)
    {
        record.Variable.Set(name.c_str());
        record.Libelle.Set(label.c_str());
        Pipeline().replaceMode = false;
        Pipeline().replacedIndex = -1;
    }
}

} // namespace quorin::tools
