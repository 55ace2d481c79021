/*
 * Runs a modal multiple-selection list whose content and extra behaviour come from a
 * SelectionDialog the caller owns. RunSelectionDialog hands the state's address to the window
 * procedure, which keeps it in the dialog for later commands. Row k of the list stands for
 * admitted[k], both when filling and when collecting the choice. The callbacks have fixed points:
 * open after the first fill, command for ids not handled here, refill after a handled command,
 * accept just before closing.
 */
#include "analysis/tools/combine/SelectionDialog.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

platform::INT_PTR SelectionProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<SelectionDialog*>(lParam);
        FillSelectionList(dialog, s);
        if (s.open)
            s.open(dialog);
        ShowSelectedCount(dialog);
        return 1;
    }
    auto* s = reinterpret_cast<SelectionDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Commands can arrive while the list is being created, before WM_INITDIALOG has stored the
    // state; they are left alone.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == SelectionList)
        ShowSelectedCount(dialog);
    else if (id == ClearSelectionButton)
    {
        (void)SelectListItems(dialog, SelectionList, -1, false);
        ShowSelectedCount(dialog);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK)
    {
        // An OK refused by accept leaves the dialog open, so the next one must start again from an
        // empty choice.
        s->chosen.clear();
        for (std::size_t k = 0; k < s->admitted.size(); k++)
            if (IsListItemSelected(dialog, SelectionList, static_cast<int>(k)) > 0)
                s->chosen.push_back(s->admitted[k]);
        // chosen is filled before accept runs and stays filled if the user then cancels: it counts
        // only when RunSelectionDialog returns true.
        if (!s->chosen.empty() && (!s->accept || s->accept(dialog)))
            platform::EndDialog(dialog, platform::IDOK);
    }
    else if (s->command && s->command(dialog, id) && s->refill)
    {
        s->refill(*s);
        // Rebuilding the rows brings the selection back to initiallySelected.
        FillSelectionList(dialog, *s);
        ShowSelectedCount(dialog);
    }
    return 1;
}

} // namespace

void FillSelectionList(HWND dialog, const SelectionDialog& state)
{
    (void)ClearList(dialog, SelectionList);
    // An entry without a line still gets an empty row, which keeps row numbers equal to indexes in
    // admitted.
    for (std::size_t k = 0; k < state.admitted.size(); k++)
    {
        (void)AddListString(dialog, SelectionList, k < state.lines.size() ? state.lines[k] : std::string());
        const auto& initial = state.initiallySelected;
        if (std::find(initial.begin(), initial.end(), state.admitted[k]) != initial.end())
            (void)SelectListItems(dialog, SelectionList, static_cast<int>(k), true);
    }
}

void ShowSelectedCount(HWND dialog)
{
    SetDlgItemString(dialog, SelectionCount, SelectionCountText(GetListSelectedCount(dialog, SelectionList)));
}

bool RunSelectionDialog(const char* templateName, SelectionDialog& state)
{
    return RunModalDialog(templateName, SelectionProc, reinterpret_cast<platform::LPARAM>(&state)) == platform::IDOK;
}

} // namespace quorin::tools
