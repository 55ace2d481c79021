/*
 * Builds a summary table from the row questions in the multiple tables' state and opens an
 * analysis window on it.
 */
#include "analysis/tabulation/multi/MultipleTables.h"

#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"

namespace quorin
{

bool SetUpNumericJuxtaposedTable()
{
    FreeResultTable();
    MultipleTablesState& s = MultipleTables();
    // ChooseJuxtaposedKind may replace the kind in the shared state, so kind is read only
    // afterwards.
    if ((s.kind == 0 || s.kind == 2000) && ChooseJuxtaposedKind() != MultipleNoError)
        return false;
    const int kind = s.kind;
    if (!IsSummaryKind(kind) || s.rowVariables.empty())
        return false;
    return BuildSummaryTable(kind, s.rowVariables, 0);
}

int OpenNumericJuxtaposedTable()
{
    CloseAnalysisWindow();
    // The old result is already freed by then, so a failure leaves no table.
    if (!SetUpNumericJuxtaposedTable())
    {
        FreeResultTable();
        return 0;
    }
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

} // namespace quorin
