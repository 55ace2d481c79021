/*
 * Lets the user pick, in a modal dialog, which questions of a survey description are shown. The
 * caller's list travels by pointer through the dialog's user data: opening turns it into selected
 * rows, and OK turns the selected rows back into it. A row's position is taken as its question
 * index, so the list box has to keep the rows in the order they were added.
 */
#include "analysis/document/exchange/DisplayVariables.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

struct DisplayVariablesState
{
    const SurveyDocument* description = nullptr;
    std::vector<int>* shown = nullptr;
};

void ShowDisplayVariablesCount(platform::HWND dialog)
{
    SetDlgItemNumber(dialog, SelectVariablesCount, GetListSelectedCount(dialog, SelectVariablesList));
}

void OpenDisplayVariables(platform::HWND dialog, const DisplayVariablesState& state)
{
    const SurveyDocument& doc = *state.description;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        (void)AddListString(dialog, SelectVariablesList, GetQuestionListLabel(doc, q));
        // An index in the caller's list that matches no question selects no row, so it is gone
        // from the list after OK.
        if (std::find(state.shown->begin(), state.shown->end(), q) != state.shown->end())
            (void)SelectListItems(dialog, SelectVariablesList, q, true);
    }
    (void)ShowDlgItemIf(dialog, SelectVariablesByType, false);
    ShowDisplayVariablesCount(dialog);
}

void ConfirmDisplayVariables(platform::HWND dialog, DisplayVariablesState& state)
{
    // Emptied only on OK, so Cancel leaves the caller's list untouched. Walking the rows upwards
    // gives ascending indices, whatever order the list had before.
    state.shown->clear();
    for (int q = 0; q < GetListCount(dialog, SelectVariablesList); q++)
        if (IsListItemSelected(dialog, SelectVariablesList, q) == 1)
            state.shown->push_back(q);
    (void)platform::EndDialog(dialog, platform::IDOK);
}

} // namespace

platform::INT_PTR SelectVariablesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        OpenDisplayVariables(dialog, *reinterpret_cast<DisplayVariablesState*>(lParam));
        return 1;
    }
    // Messages that come before WM_INITDIALOG find no state here; 0 leaves them to the default
    // handling.
    auto* state = reinterpret_cast<DisplayVariablesState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || state == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case SelectVariablesList: ShowDisplayVariablesCount(dialog); return 1;
    case SelectVariablesNone:
    case SelectVariablesAll:
        (void)SelectListItems(dialog, SelectVariablesList, -1, platform::LOWORD(wParam) == SelectVariablesAll);
        ShowDisplayVariablesCount(dialog);
        return 1;
    case platform::IDOK: ConfirmDisplayVariables(dialog, *state); return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

bool SelectDisplayVariables(const SurveyDocument& description, std::vector<int>& shown)
{
    // A local is enough, because the modal call returns only once the dialog has ended.
    DisplayVariablesState state{&description, &shown};
    return RunModalDialog(SelectVariablesTemplate, SelectVariablesDialogProc, reinterpret_cast<platform::LPARAM>(&state)) ==
           platform::IDOK;
}

} // namespace quorin
