// The card's one table: which builder fills it and whether a table of
// numeric by closed questions is turned.
#include "objects/cards/group/GroupObject.h"

#include "objects/results/cells/Cells.h"

#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticFF.h"

#include <memory>

// Fills the card's single table from the first source that has data, trying closed by closed,
// numeric by closed, three-way and then means. MakeTable creates and configures an empty grid,
// then hands its ownership to the chosen builder. The orientation has to be settled first, because
// a turned table needs a different cell class; the decision stays in tableTransposed. The result
// is null when the table part is off or no source has data.
bool GroupObject::ChooseTransposedTable(const TableOf<StatisticFN>& mixed) const
{
    const int columns = mixed.GetColumnCount();
    int rows = 0;
    for (int r = 0; r < mixed.GetRowCount(); ++r)
    {
        const StatisticFN* fn = columns > 0 ? mixed(r, 0) : nullptr;
        const int categories = fn ? fn->GetCategoryCount() : 0;
        // Truncation caps the categories of each question; the extra total row below is counted
        // only without truncation.
        rows += truncation > 0 ? std::min(categories, truncation) : categories;
        if (totals != 0 && truncation <= 0)
            ++rows;
    }
    // Integer arithmetic sets the limit: 5 columns give 20 / 3 = 6, so 5 rows turn the table and 6
    // do not.
    return numericPlacement == 1 || (numericPlacement == 0 && rows < 4 * columns / 3);
}

std::unique_ptr<Cells> GroupObject::MakeTable(const TableOf<StatisticFF>& cross, const TableOf<StatisticFN>& mixed,
                                              const StatisticFFN* threeWay, const StatisticNNN* numeric,
                                              const StatisticNNN* reference)
{
    if (!parts[TablePart])
        return nullptr;
    const bool hasMixed = mixed.GetRowCount() > 0 && mixed.GetColumnCount() > 0;
    if (hasMixed)
        tableTransposed = ChooseTransposedTable(mixed);
    std::unique_ptr<Cells> made = hasMixed && tableTransposed ? std::make_unique<CellsTranspose>(border.color)
                                                              : std::make_unique<Cells>(border.color);
    ApplyTableSettings(*made);
    if (cross.GetRowCount() > 0 && cross.GetColumnCount() > 0)
        return BuildFFTable(std::move(made), cross);
    if (hasMixed)
        return BuildNumericByClosedTable(std::move(made), mixed);
    if (threeWay)
        return BuildFFNTable(std::move(made), *threeWay);
    if (numeric && numeric->GetCategoryCount() > 0)
        return BuildMeansTable(std::move(made), *numeric, reference);
    return nullptr;
}
