/*
 * Starts the comparison of the rows or columns selected in the current result. CompareSelection
 * checks the selection against what the table's kind allows, then hands over to the sentence for
 * flat tables or to the comparison of distributions. A selection that does not fit ends in a
 * message and 0.
 */
#include "analysis/tabulation/windows/AnalysisWindow.h"

#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/tables/CompareDialog.h"
#include "analysis/tabulation/tables/DistributionComparison.h"
#include "analysis/tabulation/tables/FlatComment.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/TableView.h"

#include <string>

namespace quorin
{

namespace
{

// The comparison of two categories of a flat table, kept in the notes when
// the user says so.
int CompareFlatRows(ResultTable& t)
{
    const std::string sentence = CompareSelectedRowsText();
    // An empty sentence ends here without opening the dialog.
    if (sentence.empty() || CompareDialog(sentence) != 1)
        return 0;
    t.Notes += sentence;
    return 1;
}

// Returns 0 in each case, so CompareSelection can show the message and leave in one statement.
int RefuseComparison(int message)
{
    (void)ShowMessage(message, 0);
    return 0;
}

} // namespace

int CompareSelection()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return 0;
    ResultTable& t = *table;
    const int selected = SelectedElementCount(t);
    const bool rows = t.SelectionAxis == SelectionRows;
    switch (t.Kind)
    {
    case 1:
        if (selected != 2 || !rows)
            return RefuseComparison(52);
        return CompareFlatRows(t);
    case 2:
    case 15:
        // One or two elements, on either axis.
        if (selected < 1 || selected > 2)
            return RefuseComparison(53);
        return CompareSelectedDistributions();
    case 4:
        // This kind compares two columns, where kinds 5 and 6 below need two rows.
        if (selected != 2 || rows)
            return RefuseComparison(47);
        return CompareSelectedDistributions();
    case 5:
    case 6:
        if (selected != 2 || !rows)
            return RefuseComparison(47);
        return CompareSelectedDistributions();
    default: return RefuseComparison(47);
    }
}

} // namespace quorin
