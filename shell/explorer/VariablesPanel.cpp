/*
 * Drives the filter box, variables list, shortcut buttons and count line inside a host dialog
 * whose controls it finds by id. Bind comes first: it stores the host, and until then refreshing,
 * counting and command handling do nothing. OnCommand turns the host's commands into a new filter
 * or a new selection. A selection made by code is sent to the host as the WM_COMMAND a click would
 * cause, so the count line is updated once the host hands that command back to OnCommand.
 */
#include "shell/explorer/VariablesPanel.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/dialogs/HideVariablesDialog.h"
#include "shell/dialogs/SelectVariableTypesDialog.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "study/Study.h"
#include "survey/Survey.h"
#include "ui/window/Window.h"

VariablesPanel::VariablesPanel(const Setup& setup, Sheet& sheet, unsigned typeMask, const Controls& controls)
    : setup(setup), sheet(sheet), controls(controls), list(std::make_unique<ExplorerVariablesList>(setup))
{
    list->SetTypeMask(typeMask);
}

// Defined here because the header only forward-declares ExplorerVariablesList, and the unique_ptr
// needs the complete type to delete it.
VariablesPanel::~VariablesPanel() = default;

Survey* VariablesPanel::GetSurvey() const { return sheet.GetSurvey(); }

void VariablesPanel::Bind(Window& host)
{
    // A plain pointer, not owned: the host must outlive later calls on the panel.
    dialog = &host;
    if (list->Bind(host.GetItem(controls.list).GetHandle()))
    {
        Refresh();
        list->FitNameColumn();
    }
    ShowCount();
}

void VariablesPanel::Refresh()
{
    if (dialog)
        list->Refresh(GetSurvey(), &sheet, dialog->GetItem(controls.filter).GetHandle());
}

void VariablesPanel::ListEveryVariable()
{
    if (!dialog)
        return;
    // The remembered filter is shared by the lists, so it is read before the refresh and written
    // back after it. If 2 was remembered, 2 is remembered again although the box now shows every
    // variable.
    const int kept = ExplorerVariablesList::RememberedFilter();
    dialog->SetComboSelection(controls.filter, ExplorerVariablesList::AllVariables);
    Refresh();
    ExplorerVariablesList::RememberedFilter() = kept;
}

bool VariablesPanel::OnCommand(platform::UINT id, platform::UINT code)
{
    const int control = static_cast<int>(id);
    if (!dialog)
        return false;
    if (control == controls.list && code == ExplorerVariablesList::SelectionChanged)
        ShowCount();
    else if (control == controls.filter && code == platform::CBN_SELCHANGE)
        OnFilterChanged();
    else if (control == controls.none && code == platform::BN_CLICKED)
        SelectAll(false);
    else if (control == controls.every && code == platform::BN_CLICKED)
        SelectAll(true);
    else if (control == controls.types && code == platform::BN_CLICKED)
        SelectByType();
    else
        return false;
    // The dialog hears of the list's own notifications too.
    return control != controls.list;
}

// The last entry, "Sous-ensemble...", first lets the user choose the shown variables.
void VariablesPanel::OnFilterChanged()
{
    const platform::HWND filter = dialog->GetItem(controls.filter).GetHandle();
    const int chosen = dialog->GetComboSelection(controls.filter);
    const int count = static_cast<int>(platform::SendMessage(filter, platform::CB_GETCOUNT, 0, 0));
    Survey* survey = GetSurvey();
    // With 5 entries the last index is 4, and choosing it opens the dialog. An empty box gives
    // count - 1 = -1, which could equal a "nothing chosen" result, hence the test for chosen >= 0.
    if (survey && chosen >= 0 && chosen == count - 1)
    {
        HideVariablesDialog hide(*survey, setup);
        (void)hide.DoModal(dialog->GetHandle());
    }
    // The dialog's result is ignored, so the rows are refilled and the selection is announced
    // after a cancel too.
    Refresh();
    NotifySelection();
}

std::vector<Question*> VariablesPanel::GetSelection() const
{
    std::vector<Question*> chosen;
    (void)list->GetSelectedQuestions(chosen);
    return chosen;
}

std::vector<Question*> VariablesPanel::GetListed() const { return list->GetListedQuestions(); }

void VariablesPanel::SelectQuestions(const std::vector<Question*>& questions)
{
    list->SelectQuestions(questions);
    NotifySelection();
}

void VariablesPanel::NotifySelection() const
{
    if (!dialog || !dialog->GetHandle())
        return;
    // As the list tells of a selection made by the user, at once.
    const platform::HWND control = dialog->GetItem(controls.list).GetHandle();
    (void)platform::SendMessage(dialog->GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(controls.list),
                                                     static_cast<unsigned>(ExplorerVariablesList::SelectionChanged)),
                                reinterpret_cast<platform::LPARAM>(control));
}

void VariablesPanel::SelectAll(bool select)
{
    // The survey's questions are passed whether listed or not; those without a row under the
    // current filter are not selected. The empty vector clears the selection.
    SelectQuestions(select ? EveryQuestion(GetSurvey()) : std::vector<Question*>());
    if (dialog)
        dialog->FocusItem(controls.list);
}

void VariablesPanel::SelectByType()
{
    // OnCommand has already checked dialog, so it is used here untested. A cancel leaves the
    // selection as it was, and the focus goes back to the list either way.
    if (Study* study = sheet.GetStudy())
    {
        SelectVariableTypesDialog chooser(*study, &sheet);
        if (chooser.DoModal(dialog->GetHandle()) == platform::IDOK)
            SelectQuestions(chooser.GetSelection());
    }
    dialog->FocusItem(controls.list);
}

void VariablesPanel::ShowCount() const
{
    if (!dialog)
        return;
    const std::size_t count = GetSelection().size();
    dialog->ShowItem(controls.count, count > 0);
    dialog->SetItemText(controls.count, VariablesCountText(count));
}
