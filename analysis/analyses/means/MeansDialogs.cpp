/*
 * Runs the modal option dialogs of a table of means on the current result. RunOptions opens a
 * template, and the dialog procedure fills the controls on WM_INITDIALOG and reads them back on
 * OK. The values and tests dialogs share OptionsProc and differ only in the Init and Store pair
 * they pass; their stores set fields of the table without recomputing it. The order dialog works
 * on an OrderState instead, which its radios change and which OK turns into a sort followed by a
 * recomputation.
 */
#include "analysis/analyses/means/MeansDialogs.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansEditing.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/tables/SignificanceCombos.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int ComparisonOfMeans = 4;
// The position is the code: entry k stands for content mode k + 1 in both ValuesInit and
// ValuesStore, so ValuesCountsRadio at index 2 is mode 3. Reordering the list changes the meaning
// of stored modes.
constexpr int ValueRadios[] = {ValuesMeansRadio, ValuesDeviationsRadio, ValuesCountsRadio, ValuesSumsRadio,
                               ValuesSharesRadio};

void ValuesInit(HWND dialog, const ResultTable& t)
{
    // Each radio is set or cleared explicitly; a mode outside 1 to 5 leaves the whole group clear.
    for (int k = 0; k < 5; k++)
        (void)CheckDlgItem(dialog, ValueRadios[k], MeansContent(t) == k + 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, ValuesIgnoreRadio, !MeansAsZero(t) ? 1 : 0);
    (void)CheckDlgItem(dialog, ValuesZeroRadio, MeansAsZero(t) ? 1 : 0);
    (void)CheckDlgItem(dialog, ValuesAlwaysCheck, (MeansDisplayFlags(t) & MeansMeanInBrackets) ? 1 : 0);
    SetDlgItemString(dialog, ValuesAlwaysCheck, LoadScreenString(t.Kind == CategoryMeansKind ? 13013 : 13014));
}

void ValuesStore(HWND dialog, ResultTable& t)
{
    // With no radio checked the former mode stays.
    for (int k = 0; k < 5; k++)
        if (IsDlgItemChecked(dialog, ValueRadios[k]))
            t.CellContentMode() = k + 1;
    t.NonResponsesAsZero() = IsDlgItemChecked(dialog, ValuesZeroRadio) ? 1 : 0;
    t.DisplayFlags() = IsDlgItemChecked(dialog, ValuesAlwaysCheck) ? (t.DisplayFlags() | MeansMeanInBrackets)
                                                                   : (MeansDisplayFlags(t) & ~MeansMeanInBrackets);
}

void TestsInit(HWND dialog, const ResultTable& t)
{
    const int tests = MeansTestFlags(t);
    (void)CheckDlgItem(dialog, TestsMeansCheck, (tests & MarkDifferentMeans) ? 1 : 0);
    (void)CheckDlgItem(dialog, TestsCriteriaCheck, (tests & MarkDiscriminatingCriteria) ? 1 : 0);
    (void)CheckDlgItem(dialog, TestsFisherCheck, (tests & WriteFisherResults) ? 1 : 0);
    FillThresholdCombo(dialog, TestsLevelCombo, ComparisonOfMeans);
}

void TestsStore(HWND dialog, ResultTable& t)
{
    ReadThresholdCombo(dialog, TestsLevelCombo, ComparisonOfMeans);
    // Built from 0, so the stored flags hold nothing but what the three checks say.
    int tests = 0;
    if (IsDlgItemChecked(dialog, TestsMeansCheck))
        tests |= MarkDifferentMeans;
    if (IsDlgItemChecked(dialog, TestsCriteriaCheck))
        tests |= MarkDiscriminatingCriteria;
    if (IsDlgItemChecked(dialog, TestsFisherCheck))
        tests |= WriteFisherResults;
    t.StatisticsFlags() = tests;
    // The frame around cells follows the test of means: it is switched on and off with it, not by
    // a control of its own.
    t.DisplayFlags() = (tests & MarkDifferentMeans) ? (t.DisplayFlags() | MeansFramedCells)
                                                    : (MeansDisplayFlags(t) & ~MeansFramedCells);
}

// The order dialog's key: the axis (1 by a row, 2 by a column) and the index.
struct OrderState
{
    int axis = 1;
    int key = 0;
    // ResultSlots means that nothing is marked, as in the result of FirstMarked.
    int firstMarked = ResultSlots;
};

int FirstMarked(const ResultTable& t)
{
    for (int i = 0; i < ResultSlots - 1; i++)
        if (t.SelectionMarks[static_cast<std::size_t>(i)])
            return i;
    return ResultSlots;
}

void OrderInit(HWND dialog, const ResultTable& t, OrderState& s)
{
    // Kept apart from the key, so that a user who picks the totals and then the selection again
    // gets the marked index back.
    s.firstMarked = FirstMarked(t);
    if (s.firstMarked < ResultSlots)
    {
        s.key = s.firstMarked;
        s.axis = t.SelectionAxis;
    }
    else if (ChosenQuestions().CriteriaCount == 1)
    {
        // With a single criterion, sorting the columns would move nothing, so the rows are sorted
        // by that criterion.
        s.key = 1;
        s.axis = SelectionColumns;
    }
    else
    {
        // RowCount is the index of the total row: the criteria are ordered by their totals.
        s.key = t.RowCount;
        s.axis = SelectionRows;
    }
    (void)CheckDlgItem(dialog, OrderDescendingRadio, MeansOrderDescending() ? 1 : 0);
    (void)CheckDlgItem(dialog, OrderAscendingRadio, MeansOrderDescending() ? 0 : 1);
    const bool selection = t.SelectionAxis != 0;
    (void)EnableDlgItemIf(dialog, OrderSelectedRadio, selection);
    (void)CheckDlgItem(dialog, OrderSelectedRadio, selection ? 1 : 0);
    (void)CheckDlgItem(dialog, OrderTotalsRadio, selection ? 0 : 1);
}

void OrderAccept(HWND dialog, const OrderState& s)
{
    MeansOrderDescending() = IsDlgItemChecked(dialog, OrderDescendingRadio) != 0;
    // By a column the rows move; by a row (the totals) the criteria do.
    if (s.axis == SelectionColumns)
        SortMeansRows(MeansOrderDescending(), s.key);
    else
        SortMeansColumns(MeansOrderDescending(), s.key);
    // The sort only moves rows or columns; the marks and shown values are rebuilt here for the new
    // places.
    ComputeResultTable();
}

// Common procedure of the dialogs that need no state of their own. The table is fetched again for
// each message, and without one OK still closes the dialog but stores nothing.
template <typename Init, typename Store>
platform::INT_PTR OptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, Init init, Store store)
{
    ResultTable* t = CurrentResult();
    if (message == platform::WM_INITDIALOG)
    {
        if (t)
            init(dialog, *t);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK && t)
        store(dialog, *t);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, id == platform::IDOK ? 1 : 2);
        return 1;
    }
    return 0;
}

// Returns 1 only when the dialog ended with 1, the code its procedure gives for OK; cancel ends
// with 2. Without a current result nothing opens and LastDialogOk keeps its former value.
int RunOptions(const char* name, platform::DLGPROC proc, platform::LPARAM param = 0)
{
    if (!CurrentResult())
        return 0;
    const platform::INT_PTR end = RunModalDialog(name, proc, param);
    LastDialogOk() = end == 1;
    return end == 1 ? 1 : 0;
}

} // namespace

bool& MeansOrderDescending()
{
    static bool descending = true;
    return descending;
}

platform::INT_PTR MeansValuesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    return OptionsProc(dialog, message, wParam, ValuesInit, ValuesStore);
}

platform::INT_PTR MeansTestsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    return OptionsProc(dialog, message, wParam, TestsInit, TestsStore);
}

platform::INT_PTR OrderRowsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Only WM_INITDIALOG brings the address of the state, so it is stored in the window for
        // the messages that follow.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (ResultTable* t = CurrentResult())
            OrderInit(dialog, *t, *reinterpret_cast<OrderState*>(lParam));
        return 1;
    }
    // The slot is still 0 for a message that comes before WM_INITDIALOG, hence the null test
    // below.
    auto* s = reinterpret_cast<OrderState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const ResultTable* t = CurrentResult();
    if (message != platform::WM_COMMAND || !s || !t)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case OrderTotalsRadio:
        // A click on a radio only records the key; the table is untouched until OK, so cancel has
        // nothing to undo.
        s->key = t->RowCount;
        s->axis = SelectionRows;
        return 1;
    case OrderSelectedRadio:
        s->axis = t->SelectionAxis;
        s->key = s->firstMarked;
        return 1;
    case platform::IDOK:
        OrderAccept(dialog, *s);
        (void)platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

int EditMeansValueOptions() { return RunOptions(MeansValuesTemplate, MeansValuesDialogProc); }

int EditMeansTestOptions() { return RunOptions(MeansTestsTemplate, MeansTestsDialogProc); }

int OrderMeansTable()
{
    const ResultTable* t = CurrentResult();
    if (!t || !CurrentCategoryMeans())
        return 0;
    // The dialog keeps a pointer to this local, which is valid because the modal call returns only
    // once the dialog has ended.
    OrderState state;
    return RunOptions(MeansOrderTemplate, OrderRowsDialogProc, reinterpret_cast<platform::LPARAM>(&state));
}

} // namespace quorin
