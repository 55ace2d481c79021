/*
 * Links the check boxes of the two summary option dialogs to bits of the current table's settings.
 * Each dialog procedure gives RunTableDialogStep a function that shows the settings and one that
 * stores them; neither dialog has commands of its own. The edit functions run a dialog on the
 * current table and, when it returns 1, lay the table out again, compute it and remake its titles.
 * EditSummaryOptions picks the dialog from the table's kind.
 */
#include "analysis/tabulation/summary/SummaryDialogs.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/tables/TableDialogRun.h"

namespace quorin
{

namespace
{

struct CheckBit
{
    int id;
    int bit;
};

constexpr CheckBit CountChecks[] = {{SummaryCitationsCheck, 1}, {SummaryPercentagesCheck, 2}};
constexpr CheckBit NumericChecks[] = {{NumericMeanCheck, 4},          {NumericMinMaxCheck, 2}, {NumericNonResponsesCheck, SummaryCountBit},
                                      {NumericDeviationCheck, 8},     {NumericSumCheck, 64},   {NumericPartCheck, SummaryPartBit}};

template <std::size_t N>
void ShowBits(platform::HWND dialog, const CheckBit (&checks)[N], int value)
{
    for (const CheckBit& c : checks)
        (void)CheckDlgItem(dialog, c.id, (value & c.bit) ? 1 : 0);
}

// Sets or clears just the bits named in the list and passes the others through, so settings that
// share the word but have no box here survive OK.
template <std::size_t N>
int ReadBits(platform::HWND dialog, const CheckBit (&checks)[N], int value)
{
    for (const CheckBit& c : checks)
        value = IsDlgItemChecked(dialog, c.id) ? value | c.bit : value & ~c.bit;
    return value;
}

bool NoCommand(platform::HWND, ResultTable&, int) { return false; }

void InitCounts(platform::HWND dialog, ResultTable& t) { ShowBits(dialog, CountChecks, t.CellContentMode()); }

bool StoreCounts(platform::HWND dialog, ResultTable& t)
{
    t.CellContentMode() = ReadBits(dialog, CountChecks, t.CellContentMode());
    return true;
}

void InitNumeric(platform::HWND dialog, ResultTable& t)
{
    ShowBits(dialog, NumericChecks, t.StatisticsFlags());
    (void)CheckDlgItem(dialog, NumericIgnoreRadio, t.NonResponsesAsZero() ? 0 : 1);
    (void)CheckDlgItem(dialog, NumericZeroRadio, t.NonResponsesAsZero() ? 1 : 0);
}

bool StoreNumeric(platform::HWND dialog, ResultTable& t)
{
    t.StatisticsFlags() = ReadBits(dialog, NumericChecks, t.StatisticsFlags() & ~SummaryAllStatistics);
    t.NonResponsesAsZero() = IsDlgItemChecked(dialog, NumericZeroRadio) ? 1 : 0;
    return true;
}

// The columns follow the options: the table is laid out again.
int Rebuilt(int ok)
{
    // The layout goes first: it writes the column codes that the computation reads, and a changed
    // check box can add or remove columns. Another result, such as Cancel, leaves the table as it
    // was.
    if (ok == 1)
    {
        BuildResultLayout();
        ComputeResultTable();
        UpdateResultTitles();
    }
    return ok;
}

} // namespace

platform::INT_PTR SummaryCountsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, InitCounts, NoCommand, StoreCounts);
}

platform::INT_PTR NumericSummaryDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam)
{
    return RunTableDialogStep(dialog, message, wParam, lParam, InitNumeric, NoCommand, StoreNumeric);
}

int EditSummaryCounts() { return Rebuilt(RunCurrentTableDialog(SummaryCountsTemplate, SummaryCountsDialogProc)); }

int EditNumericSummary() { return Rebuilt(RunCurrentTableDialog(NumericSummaryTemplate, NumericSummaryDialogProc)); }

int EditSummaryOptions(bool tests)
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return -1;
    // Numeric tables have one dialog for both buttons, so `tests` is not looked at. For closed
    // tables it matters: they have a values dialog but none for tests.
    if (t->Kind == SummaryNumericKind)
        return EditNumericSummary();
    if (t->Kind == SummaryClosedKind && !tests)
        return EditSummaryCounts();
    return -1;
}

} // namespace quorin
