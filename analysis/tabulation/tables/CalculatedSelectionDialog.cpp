/*
 * Runs the dialog in which the user picks rows or columns of the current result, by hand or by
 * threshold, before a deletion or regrouping. SelectByCalculation opens it with a set of mode
 * bits, and the dialog procedure passes each command on to the Calculated functions. The list is
 * the working selection: line n stands for element n + 1, and the table is marked only on OK. The
 * thresholds and the number marked are kept in function statics that outlive the dialog.
 */
#include "analysis/tabulation/tables/CalculatedSelectionDialog.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CalculatedSelection.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int DeletionCaption = 15029;
constexpr int RegroupCaption = 15030;
constexpr std::size_t TitleWidth = 25;

// Lives on the stack of SelectByCalculation while the modal dialog runs; the dialog window keeps a
// pointer to it.
struct CalculatedDialogState
{
    ResultTable* table = nullptr;
    int mode = 0;
};

// Uses the axis numbers of CalculatedCriteria: 1 for rows, 2 for columns.
int ShownAxis(HWND dialog) { return IsDlgItemChecked(dialog, CalculatedColumnsRadio) ? 2 : 1; }

bool HasMode(const CalculatedDialogState& s, int bit) { return (s.mode & bit) != 0; }

// Rebuilds the list for the axis the radio buttons show, so these must be set first. Elements are
// added from 1 upwards without gaps, which lets other functions convert between line and element
// by adding or subtracting 1.
void CalculatedFill(HWND dialog, const CalculatedDialogState& s)
{
    ClearList(dialog, CalculatedList);
    const int axis = ShownAxis(dialog);
    // Columns show their specificity even when the mode offers no threshold for it.
    const bool specificity = axis == 2 || HasMode(s, OfferSpecificityThreshold);
    for (int e = 1; e <= CalculatedElementCount(*s.table, axis); ++e)
        AddListString(dialog, CalculatedList, CalculatedElementLine(*s.table, axis, e, specificity));
}

std::vector<int> SelectedElements(HWND dialog)
{
    std::vector<int> chosen;
    for (int line = 0; line < GetListCount(dialog, CalculatedList); ++line)
        if (IsListItemSelected(dialog, CalculatedList, line) > 0)
            chosen.push_back(line + 1);
    return chosen;
}

// Brings the count label and the enabled controls into line with the list and check boxes, so it
// has to follow each change to them. An edit field needs both its mode bit and its check box, and
// OK needs at least one selected line.
void CalculatedUpdate(HWND dialog, const CalculatedDialogState& s)
{
    const int selected = static_cast<int>(SelectedElements(dialog).size());
    SetDlgItemString(dialog, CalculatedCountLabel, SelectionCountText(selected));
    (void)EnableDlgItemIf(dialog, CalculatedCountEdit,
                          HasMode(s, OfferCountThreshold) && IsDlgItemChecked(dialog, CalculatedCountCheck));
    (void)EnableDlgItemIf(dialog, CalculatedSpecificityEdit,
                          HasMode(s, OfferSpecificityThreshold) && IsDlgItemChecked(dialog, CalculatedSpecificityCheck));
    (void)EnableDlgItemIf(dialog, platform::IDOK, selected > 0);
}

void CalculatedInit(HWND dialog, CalculatedDialogState& s)
{
    (void)platform::SetWindowText(
        dialog, LoadScreenString(HasMode(s, ForDeletion) ? DeletionCaption : RegroupCaption).c_str());
    // With a single axis the radio buttons are hidden but still set below, because ShownAxis reads
    // them.
    const bool both = HasMode(s, OfferRows) && HasMode(s, OfferColumns);
    (void)ShowDlgItemIf(dialog, CalculatedRowsRadio, both);
    (void)ShowDlgItemIf(dialog, CalculatedColumnsRadio, both);
    (void)CheckDlgItem(dialog, CalculatedRowsRadio, HasMode(s, OfferRows) ? 1 : 0);
    (void)CheckDlgItem(dialog, CalculatedColumnsRadio, HasMode(s, OfferRows) ? 0 : 1);
    const bool count = HasMode(s, OfferCountThreshold), specificity = HasMode(s, OfferSpecificityThreshold);
    (void)ShowDlgItemIf(dialog, CalculatedCountCheck, count);
    (void)ShowDlgItemIf(dialog, CalculatedCountEdit, count);
    (void)ShowDlgItemIf(dialog, CalculatedSpecificityCheck, specificity);
    (void)ShowDlgItemIf(dialog, CalculatedSpecificityEdit, specificity);
    (void)ShowDlgItemIf(dialog, CalculatedSelectButton, count || specificity);
    // The threshold values come back from the previous use, while the check boxes restart with
    // count on and specificity off.
    const CalculatedCriteria& k = CalculatedThresholds();
    SetDlgItemIntOrBlank(dialog, CalculatedCountEdit, k.countThreshold);
    SetDlgItemString(dialog, CalculatedSpecificityEdit,
                     FormatDecimalText(false, CurrentSettings().ratioDecimals, k.specificityThreshold));
    (void)CheckDlgItem(dialog, CalculatedCountCheck, 1);
    (void)CheckDlgItem(dialog, CalculatedSpecificityCheck, 0);
    // The fill depends on the radio buttons and the update on the list and check boxes, hence this
    // order at the end.
    CalculatedFill(dialog, s);
    CalculatedUpdate(dialog, s);
}

void ClearSelection(HWND dialog)
{
    for (int line = 0; line < GetListCount(dialog, CalculatedList); ++line)
        (void)SelectListItems(dialog, CalculatedList, line, false);
}

// Replaces the list selection with the elements under the thresholds; lines picked by hand before
// are lost. The criteria are written into the kept thresholds, so they last even if the dialog is
// then cancelled.
void CalculatedSelect(HWND dialog, const CalculatedDialogState& s)
{
    ClearSelection(dialog);
    CalculatedCriteria& k = CalculatedThresholds();
    int count = 0;
    // A field that does not read as a number counts as 0, and so does a negative one.
    k.countThreshold = ReadDlgItemInt(dialog, CalculatedCountEdit, &count) ? std::max(0, count) : 0;
    const double specificity = GetDlgItemDouble(dialog, CalculatedSpecificityEdit);
    // This value is not taken as a threshold; the previous one stays in force.
    if (specificity != 32767.0)
        k.specificityThreshold = specificity;
    k.axis = ShownAxis(dialog);
    // The check box alone is not enough: the count box is checked at opening even when the mode
    // hides it.
    k.byCount = HasMode(s, OfferCountThreshold) && IsDlgItemChecked(dialog, CalculatedCountCheck);
    k.bySpecificity = HasMode(s, OfferSpecificityThreshold) && IsDlgItemChecked(dialog, CalculatedSpecificityCheck);
    for (int e : SelectElementsByCalculation(*s.table, k))
        (void)SelectListItems(dialog, CalculatedList, e - 1, true);
}

// Reads the selection from the live controls, so it must run before the dialog ends. Cancelling
// does not come here and leaves the last count of marks unchanged.
void CalculatedAccept(HWND dialog, const CalculatedDialogState& s)
{
    CalculatedMarkCount() = 0;
    CalculatedMarkCount() = MarkSelectedElements(*s.table, ShownAxis(dialog), SelectedElements(dialog));
}


} // namespace

// The bits add up: for kind 2 a deletion gives 1 + 2 + 4 + 8 + 16 = 31 and a regrouping 1 + 2 + 4
// = 7. For kind 1 they give 21 and 5, as only rows and the count threshold are offered.
int CalculatedSelectionModeFor(int kind, bool deletion)
{
    const int gone = deletion ? ForDeletion : 0;
    switch (kind)
    {
    case 1: case 3: case 4: case 5: case 6: case 7: return OfferRows | OfferCountThreshold | gone;
    case 2: case 15: case 20:
        return OfferRows | OfferColumns | OfferCountThreshold | (deletion ? OfferSpecificityThreshold : 0) | gone;
    default: return 0;
    }
}

CalculatedCriteria& CalculatedThresholds()
{
    static CalculatedCriteria criteria;
    return criteria;
}

int& CalculatedMarkCount()
{
    static int count = 0;
    return count;
}

// A row "Yes" with count 12 gives "Yes", 22 spaces and then "  (12)"; a specificity would follow
// the count after a comma. An index without a title gives a blank one, and a title longer than 25
// bytes is kept whole.
std::string CalculatedElementLine(const ResultTable& t, int axis, int index, bool withSpecificity)
{
    const bool rows = axis == 1;
    const auto& titles = rows ? t.RowLabels : t.ColumnHeaders;
    const std::string title =
        index >= 0 && static_cast<std::size_t>(index) < titles.size() ? titles[static_cast<std::size_t>(index)] : "";
    const int count = rows ? ElementCount(t, index) : ColumnElementCount(t, index);
    // Appended in place: the concatenated form trips a false -Warray-bounds of GCC 12.
    std::string line = title;
    if (line.size() < TitleWidth)
        line.append(TitleWidth - line.size(), ' ');
    line.append("  (");
    line.append(count == NoElementCount ? std::string("-") : std::to_string(count));
    if (withSpecificity)
    {
        const double s = rows ? RowSpecificity(t, index) : ColumnSpecificity(t, index);
        line.append(", ");
        line.append(s == NoSpecificity ? std::string("-")
                                       : FormatDecimalText(false, CurrentSettings().ratioDecimals, s));
    }
    line.push_back(')');
    return line;
}

platform::INT_PTR CalculatedSelectionDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                                platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        (void)platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (auto* s = reinterpret_cast<CalculatedDialogState*>(lParam))
            CalculatedInit(dialog, *s);
        return 1;
    }
    // Null until WM_INITDIALOG has stored the pointer, so commands arriving earlier are left
    // unhandled.
    auto* s = reinterpret_cast<CalculatedDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (const int id = platform::LOWORD(wParam))
    {
    // Marks the elements, then falls through to close the dialog with the same id, which
    // SelectByCalculation compares with IDOK.
    case platform::IDOK: CalculatedAccept(dialog, *s); [[fallthrough]];
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, id); return 1;
    case CalculatedRowsRadio:
    case CalculatedColumnsRadio:
        (void)CheckDlgItem(dialog, CalculatedRowsRadio, id == CalculatedRowsRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, CalculatedColumnsRadio, id == CalculatedColumnsRadio ? 1 : 0);
        // Changing axis rebuilds the list, so the selection made on the other axis is dropped.
        CalculatedFill(dialog, *s);
        break;
    case CalculatedSelectButton: CalculatedSelect(dialog, *s); break;
    case CalculatedClearButton: ClearSelection(dialog); break;
    // Nothing to do of their own; they break out to reach the update below.
    case CalculatedList:
    case CalculatedCountCheck:
    case CalculatedSpecificityCheck: break;
    default: return 0;
    }
    CalculatedUpdate(dialog, *s);
    return 1;
}

int SelectByCalculation(int mode)
{
    CalculatedDialogState state{CurrentResult(), mode};
    // Without a current result no dialog opens, and LastDialogOk is cleared so that it does not
    // keep an earlier OK.
    if (state.table == nullptr)
    {
        LastDialogOk() = false;
        return 0;
    }
    const platform::INT_PTR end = RunModalDialog(CalculatedSelectionTemplate, CalculatedSelectionDialogProc,
                                                 reinterpret_cast<platform::LPARAM>(&state));
    LastDialogOk() = end == platform::IDOK;
    return end == platform::IDOK ? 1 : 0;
}

} // namespace quorin
