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
    if ((s.kind == 0 || s.kind == 2000) && ChooseJuxtaposedKind() != MultipleNoError)
        return false;
    const int kind = s.kind;
    if (!IsSummaryKind(kind) || s.rowVariables.empty())
        return false;
    EnsureQuestionCounts();
    if (kind == MultipleTexts)
        ComputeTextStatistics();
    ResultTable& t = NewResultTable(kind);
    CompoundDefinition* d = AttachCompoundDefinition(t);
    if (!d)
        return false;
    d->words.fill(0);
    d->words[0] = static_cast<int>(s.rowVariables.size());
    d->lists[2] = s.rowVariables;
    d->stats.fill(0.0);
    // The most and least cited categories are counts.
    if (kind == MultipleUnequal && (t.CellContentMode() & 3) == 0)
        t.CellContentMode() = 1;
    BuildResultLayout();
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
    return t.RowCount > 0 && t.ColumnCount > 0;
}

int OpenNumericJuxtaposedTable()
{
    CloseAnalysisWindow();
    if (!SetUpNumericJuxtaposedTable())
    {
        FreeResultTable();
        return 0;
    }
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

} // namespace quorin
