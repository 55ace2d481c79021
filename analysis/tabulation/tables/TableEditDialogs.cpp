/*
 * Runs the dialogs that change the shown result table, and the exchange of two marked rows or
 * columns. Each dialog pairs an init step that fills the controls with a store step that writes
 * them back, and hands both to RunTableDialogStep with a command step. The marks kept in the table
 * decide which element is renamed, which key sorting starts from and which two elements trade
 * places. The order dialog keeps its key in one static between init, clicks and OK, so init has to
 * set it before OK sorts by it. Exchanging needs no dialog: it swaps, recomputes and redraws.
 */
#include "analysis/tabulation/tables/TableEditDialogs.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/AutomaticWidths.h"
#include "analysis/tabulation/ResultGrid.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/characteristics/CharacteristicsCommands.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/tables/TableDialogRun.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <map>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int RankedQuestionType = 3;
constexpr int NotAllowedMessage = 47; // "L'opération n'est pas permise ici."

// The first two marked elements of the table's axis, 0 when missing; the number marked.
struct Marked
{
    int first = 0;
    int second = 0;
    int count = 0;
};
// Scans the marks from 1, so slot 0 is never reported and 0 can mean missing. Marks on 2, 5 and 7
// give first 2, second 5 and count 3. The loop stops at the vector's size or at ResultSlots - 3,
// whichever is smaller, so a short vector is not overrun.
Marked MarkedElements(const ResultTable& t)
{
    Marked m;
    for (std::size_t i = 1; i < t.SelectionMarks.size() && i < static_cast<std::size_t>(ResultSlots - 3); ++i)
        if (t.SelectionMarks[i])
        {
            if (m.first == 0)
                m.first = static_cast<int>(i);
            else if (m.second == 0)
                m.second = static_cast<int>(i);
            ++m.count;
        }
    // Marks without an axis belong to neither rows nor columns, so they count as nothing marked.
    return t.SelectionAxis == 0 ? Marked{} : m;
}

// ---- the rename edit: Enter ends the dialog, Ctrl+Enter breaks the line

std::map<HWND, platform::WNDPROC>& RenameEditProcs()
{
    static std::map<HWND, platform::WNDPROC> procs;
    return procs;
}

platform::LRESULT RenameEditProc(HWND edit, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    const auto found = RenameEditProcs().find(edit);
    if (found == RenameEditProcs().end())
        return 0;
    // Copied before the erase below, which invalidates the iterator; WM_NCDESTROY itself still has
    // to reach the edit's own procedure.
    const platform::WNDPROC own = found->second;
    if (message == platform::WM_NCDESTROY)
        RenameEditProcs().erase(found);
    const bool control = platform::GetKeyState(platform::VK_CONTROL) < 0;
    // The break replaces the selection and can be undone, since wParam is 1. Returning here keeps
    // the key press from the edit's own procedure.
    if (control && message == platform::WM_KEYDOWN && wParam == platform::VK_RETURN)
    {
        (void)platform::CallWindowProc(own, edit, platform::EM_REPLACESEL, 1,
                                       reinterpret_cast<platform::LPARAM>("\r\n"));
        return 0;
    }
    // The character of Ctrl+Enter: the line break is made already.
    if (control && message == platform::WM_CHAR && (wParam == '\n' || wParam == '\r'))
        return 0;
    platform::LRESULT result = platform::CallWindowProc(own, edit, message, wParam, lParam);
    // A non-null lParam carries the message the dialog manager is asking about. Claiming all keys
    // for Ctrl+Enter makes the dialog deliver it to the edit instead of pressing the default
    // button; plain Enter keeps the edit's own answer.
    if (message == platform::WM_GETDLGCODE && lParam != 0)
    {
        const auto* msg = reinterpret_cast<const platform::MSG*>(lParam);
        const bool enter = (msg->message == platform::WM_KEYDOWN || msg->message == platform::WM_CHAR) &&
                           (msg->wParam == platform::VK_RETURN || msg->wParam == '\r' || msg->wParam == '\n');
        if (enter && control)
            result |= platform::DLGC_WANTALLKEYS;
    }
    return result;
}

void SubclassRenameEdit(HWND dialog)
{
    const HWND edit = platform::GetDlgItem(dialog, RenameEdit);
    // Subclassing twice would store RenameEditProc as its own predecessor, and forwarding would
    // then recurse without end.
    if (edit == nullptr || RenameEditProcs().count(edit) != 0)
        return;
    RenameEditProcs()[edit] = reinterpret_cast<platform::WNDPROC>(platform::SetWindowLongPtr(
        edit, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(&RenameEditProc)));
}

// Gives a reference for reading and writing alike. A list shorter than the index grows with empty
// titles, so index 5 in a list of 3 makes it 6 long. Any axis other than columns picks the row
// labels, so callers check for a mark first.
std::string& MarkedTitle(ResultTable& t, int index)
{
    auto& titles = t.SelectionAxis == SelectionColumns ? t.ColumnHeaders : t.RowLabels;
    if (titles.size() <= static_cast<std::size_t>(index))
        titles.resize(static_cast<std::size_t>(index) + 1);
    return titles[static_cast<std::size_t>(index)];
}

// ---- the order dialog

bool IsFlatOrderKind(int kind) { return kind == 1 || kind == 12 || kind == 13; }

// The key the dialog starts with and the one OK sorts by.
struct OrderKey
{
    int axis = 2; // 2 a column key: rows move; 1 a row key: columns move
    int index = 1;
};

// Shared by init, command and accept. The key outlives the dialog, so OrderInit sets it afresh at
// each opening.
OrderKey& ChosenOrderKey()
{
    static OrderKey key;
    return key;
}

// Kinds 12 and 13 count as ranked whatever their question; other kinds need a valid row question
// of type 3, and validity is tested before the record is read.
bool RankedQuestionTable(const ResultTable& t)
{
    const SurveyDocument& doc = EngineSurvey();
    const int q = t.RowQuestion();
    return t.Kind == 12 || t.Kind == 13 || (IsValidQuestionIndex(doc, q) && doc.Question(q).Type == RankedQuestionType);
}

void OrderInit(HWND dialog, ResultTable& t)
{
    (void)CheckDlgItem(dialog, OrderDescending, OrderDescendingChoice() ? 1 : 0);
    (void)CheckDlgItem(dialog, OrderAscending, OrderDescendingChoice() ? 0 : 1);
    OrderKey& key = ChosenOrderKey();
    // Flat tables start from column 1 whatever is marked, so the marks are not read for them.
    if (IsFlatOrderKind(t.Kind))
    {
        key = {2, 1};
        const bool ranked = RankedQuestionTable(t);
        (void)ShowDlgItemIf(dialog, OrderByFirstCitation, ranked);
        (void)ShowDlgItemIf(dialog, OrderByAllCitations, ranked);
        (void)CheckDlgItem(dialog, OrderByFirstCitation, 1);
        return;
    }
    const Marked m = MarkedElements(t);
    (void)EnableDlgItemIf(dialog, OrderBySelected, m.count == 1);
    // Exactly one mark offers itself as the key. With column 3 marked the key becomes {2, 3} and
    // rows move; with row 3 marked it is {1, 3} and columns move. None or several marks fall back
    // to the total column.
    if (m.count == 1)
    {
        // A marked row orders the columns by it, a marked column the rows.
        key = {t.SelectionAxis == SelectionRows ? 1 : 2, m.first};
        (void)CheckDlgItem(dialog, OrderBySelected, 1);
    }
    else
    {
        key = {2, t.ColumnCount};
        (void)CheckDlgItem(dialog, OrderByTotalColumn, 1);
    }
}

bool OrderCommand(HWND dialog, ResultTable& t, int id)
{
    OrderKey& key = ChosenOrderKey();
    const Marked m = MarkedElements(t);
    int checked = id;
    switch (id)
    {
    case OrderDescending:
    case OrderAscending:
        (void)CheckDlgItem(dialog, OrderDescending, id == OrderDescending ? 1 : 0);
        (void)CheckDlgItem(dialog, OrderAscending, id == OrderAscending ? 1 : 0);
        // The direction is read from the radios at OK, so the key stays untouched.
        return true;
    case OrderBySelected: key = {t.SelectionAxis == SelectionRows ? 1 : 2, m.first}; break;
    case OrderByTotalColumn: key = {2, t.ColumnCount}; break;
    case OrderByTotalRow: key = {1, t.RowCount}; break;
    case OrderByFirstCitation: key = {2, 1}; break;
    // The key is the number of data columns, held to at least 1 so that it never falls on slot 0.
    case OrderByAllCitations: key = {2, std::max(1, ResultTableDataColumns(t))}; break;
    default: checked = 0; break;
    }
    if (checked == 0)
        return false;
    for (int radio : {OrderBySelected, OrderByTotalColumn, OrderByTotalRow, OrderByFirstCitation, OrderByAllCitations})
        (void)CheckDlgItem(dialog, radio, radio == checked ? 1 : 0);
    return true;
}

bool OrderAccept(HWND dialog, ResultTable& t)
{
    OrderDescendingChoice() = IsDlgItemChecked(dialog, OrderDescending) != 0;
    const OrderKey key = ChosenOrderKey();
    SortTableElements(t, OrderDescendingChoice(), key.axis, key.index);
    t.edited = 1;
    return true;
}

// ---- dimensions and title

void DimensionsInit(HWND dialog, ResultTable& t)
{
    SetDlgItemNumber(dialog, DimensionsColumnWidth, t.ColumnWidth);
    SetDlgItemNumber(dialog, DimensionsTitleWidth, t.LabelColumnWidth);
    SetDlgItemNumber(dialog, DimensionsHeadingLines, t.HeadingLines());
}

// The reads are bounded, widths to 0..32000 and heading lines to 0..100, and the step always
// returns true, so this dialog has no refusal of its own.
bool DimensionsStore(HWND dialog, ResultTable& t)
{
    t.ColumnWidth = ReadDlgItemClamped(dialog, DimensionsColumnWidth, 0, 32000);
    t.LabelColumnWidth = ReadDlgItemClamped(dialog, DimensionsTitleWidth, 0, 32000);
    t.HeadingLines() = ReadDlgItemClamped(dialog, DimensionsHeadingLines, 0, 100);
    return true;
}

void RenameInit(HWND dialog, ResultTable& t)
{
    SubclassRenameEdit(dialog);
    (void)SetEditLimit(dialog, RenameEdit, RenameCapacity);
    if (const Marked m = MarkedElements(t); m.first > 0)
        SetDlgItemString(dialog, RenameEdit, MarkedTitle(t, m.first));
}

// An empty title is refused: the dialog stays.
bool RenameStore(HWND dialog, ResultTable& t)
{
    std::string title;
    (void)GetDlgItemString(dialog, RenameEdit, &title, RenameCapacity + 1);
    // The marks are read from the table again rather than remembered from init; without one there
    // is no title to write to.
    const Marked m = MarkedElements(t);
    if (title.empty() || m.first == 0)
    {
        PlayAlertSound(1);
        return false;
    }
    MarkedTitle(t, m.first) = title;
    return true;
}

bool NoCommand(HWND, ResultTable&, int) { return false; }

} // namespace

bool& OrderDescendingChoice()
{
    static bool descending = true;
    return descending;
}

platform::INT_PTR TableDimensionsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, DimensionsInit, NoCommand, DimensionsStore);
}

platform::INT_PTR RenameElementDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, RenameInit, NoCommand, RenameStore);
}

platform::INT_PTR OrderElementsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, OrderInit, OrderCommand, OrderAccept);
}

int EditTableDimensions() { return RunCurrentTableDialog(TableDimensionsTemplate, TableDimensionsDialogProc); }

int RenameMarkedElement()
{
    const ResultTable* t = CurrentResult();
    // Checked before the dialog opens; clearing LastDialogOk keeps an earlier OK from being taken
    // for this call's.
    if (t == nullptr || MarkedElements(*t).first == 0)
    {
        LastDialogOk() = false;
        return 0;
    }
    if (RunCurrentTableDialog(RenameElementTemplate, RenameElementDialogProc) != 1)
        return 0;
    (void)ResetAutomaticWidths();
    return 1;
}

// Not the opposite of RefusesOrdering: kinds 3 and 20, for example, are in neither list, so a
// caller has to ask both.
bool OrdersTableElements(int kind)
{
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 13 || kind == 15;
}

bool RefusesOrdering(int kind)
{
    return kind == 7 || kind == 12 || kind == 14 || kind == 19 || kind == 21 || kind == 23;
}

int OrderTableElements()
{
    ResultTable* t = CurrentResult();
    if (t == nullptr || !OrdersTableElements(t->Kind))
    {
        LastDialogOk() = false;
        return 0;
    }
    // Juxtaposed and broken-down tables have no total column: their rows are
    // ordered by the first column unless columns are marked.
    if ((t->Kind == 5 || t->Kind == 6) && (t->SelectionAxis != SelectionColumns || SelectedElementCount(*t) == 0))
    {
        // The marks are replaced so that OrderInit finds column 1 as the single mark and starts
        // from key {2, 1} instead of the total column.
        ResetTableSelection(*t);
        (void)ClickTableElement(*t, SelectionColumns, 1, false);
    }
    // OrderInit branches on the same test, so the choice of template and the controls it fills
    // must change together.
    return RunCurrentTableDialog(IsFlatOrderKind(t->Kind) ? OrderFlatTemplate : OrderCrossTemplate, OrderElementsDialogProc);
}

void SortTableElements(ResultTable& t, bool descending, int keyAxis, int key)
{
    // Flat tables and the kinds whose columns are fixed only move their rows.
    const bool rowsOnly = t.Kind == 1 || t.Kind == 5 || t.Kind == 19;
    // A row key on a rows-only kind matches neither branch and leaves the table as it is.
    if (keyAxis == 2)
        SortRows(t, descending, key);
    else if (!rowsOnly)
        SortColumns(t, descending, key);
}

namespace
{

// A column between a and b (both included) that stays in place.
bool BlockEndBetween(const ResultTable& t, int a, int b)
{
    // The bounds may come in either order: 5 and 2 test columns 2 to 5.
    for (int j = std::min(a, b); j <= std::max(a, b); j++)
        if (t.ColumnFlags[static_cast<std::size_t>(j)] & FlagBlockEnd)
            return true;
    return false;
}

} // namespace

SwapOutcome SwapTableElements(ResultTable& t, int a, int b)
{
    const bool rows = t.SelectionAxis == SelectionRows;
    switch (t.Kind)
    {
    case 5:
        // Its columns never cross one that stays in place.
        if (!rows && BlockEndBetween(t, a, b))
            return SwapOutcome::Refused;
        [[fallthrough]];
    case 1:
    case 2:
    case 4:
    case 6:
    case 12:
    case 13:
    case 15:
    case 20:
    case 21:
        rows ? SwapResultRows(t, a, b) : SwapResultColumns(t, a, b);
        return SwapOutcome::Swapped;
    case 3: rows ? ExchangeMeansRows(t, a, b) : ExchangeMeansColumns(t, a, b); return SwapOutcome::SwappedInPlace;
    // These take no table, only the two positions; the in-place outcome asks the caller for the
    // extra draw.
    case 7: rows ? SwapCharacteristicsRows(a, b) : SwapCharacteristicsColumns(a, b); return SwapOutcome::SwappedInPlace;
    case 14:
    case 19: return SwapOutcome::Refused;
    default: return SwapOutcome::Unchanged;
    }
}

int SwapMarkedElements()
{
    ResultTable* t = CurrentResult();
    if (t == nullptr)
        return 0;
    const Marked m = MarkedElements(*t);
    // The second mark stays 0 with fewer than two marks; a third and later ones are ignored.
    if (m.second == 0)
        return 0;
    const SwapOutcome outcome = SwapTableElements(*t, m.first, m.second);
    if (outcome == SwapOutcome::Refused)
    {
        (void)ShowMessage(NotAllowedMessage, 1);
        return 0;
    }
    // The means and characteristics tables are drawn once on the moved
    // elements with their texts as they are, then computed again.
    ComputeResultTable();
    if (outcome == SwapOutcome::SwappedInPlace)
    {
        RefreshResultWindow(RefreshKeepTexts);
        ComputeResultTable();
    }
    RefreshResultWindow(0);
    return 1;
}

} // namespace quorin
