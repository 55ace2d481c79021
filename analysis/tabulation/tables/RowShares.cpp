/*
 * Keeps one process-wide array of row shares in per mille, resets it to an equal split, and checks
 * that it can serve as a distribution. The dialog model turns the shares into percent texts,
 * parses them back into the same array on OK, then lets the validation accept or refuse them.
 */
#include "analysis/tabulation/tables/RowShares.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

// RowCount less one, capped at 255 because the 256-entry array is indexed from 1 and slot 0 stays
// unused; 0 without a current table.
int SharedDataRows()
{
    const ResultTable* table = CurrentResult();
    return table ? std::clamp(table->RowCount - 1, 0, 255) : 0;
}

std::string ShareErrorText(const RowSharesCheck& check)
{
    switch (check.errorState)
    {
    case 1: return FrenchText("Cette répartition est impossible ; une des valeurs est nulle");
    case 2:
        return FillPlaceholders(FrenchText("Cette répartition est impossible ; le total des pourcentages est de #%"),
                                {std::to_string(check.totalPercent)});
    default: return FrenchText("Cette répartition est impossible");
    }
}

} // namespace

std::array<int, 256>& RowShares()
{
    static std::array<int, 256> shares{};
    return shares;
}

void ResetRowShares()
{
    std::array<int, 256>& shares = RowShares();
    shares.fill(0);
    int rows = SharedDataRows();
    // With no data rows the loop never runs, so nothing is divided by zero. Three rows get 333
    // each, 999 in all, and validation later brings the last to 334.
    for (int i = 1; i <= rows; i++)
        shares[static_cast<std::size_t>(i)] = 1000 / rows;
}

RowSharesCheck ValidateRowShares()
{
    std::array<int, 256>& shares = RowShares();
    int rows = SharedDataRows();
    RowSharesCheck check;
    int total = 0;
    for (int i = 1; i <= rows; i++)
    {
        if (shares[static_cast<std::size_t>(i)] == 0)
        {
            check.errorState = 1;
            return check;
        }
        total += shares[static_cast<std::size_t>(i)];
        // The running total may pass 1000 by up to 10, one percent. Shares of 600 and 450 stop
        // here at 1050, reported as 105.
        if (total > 1010)
        {
            check.errorState = 2;
            check.totalPercent = total / 10;
            return check;
        }
    }
    // Typed 300, 300 and 300 total 900, so the last row becomes 400.
    if (rows > 0 && total != 1000)
        shares[static_cast<std::size_t>(rows)] += 1000 - total;
    check.accepted = 1;
    return check;
}

RowSharesDialogModel::RowSharesDialogModel()
{
    const ResultTable* table = CurrentResult();
    int rows = SharedDataRows();
    for (int k = 1; k <= rows; k++)
    {
        labels.push_back(table->RowLabels[static_cast<std::size_t>(k)] + " : ");
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", RowShares()[static_cast<std::size_t>(k)] / 10.0);
        edits.emplace_back(text);
    }
}

bool RowSharesDialogModel::Ok()
{
    error.clear();
    std::array<int, 256>& shares = RowShares();
    for (std::size_t k = 0; k < edits.size() && k + 1 < shares.size(); k++)
    {
        double value = ParseNumberText(edits[k].c_str());
        // An empty edit reads as the missing number, 32767, which the total
        // then refuses as far above a hundred percent.
        double share = !std::isfinite(value) ? 0.0 : std::trunc(value * 10.0 + 1e-9);
        // The clamp keeps the conversion to int in range for huge entries.
        shares[k + 1] = static_cast<int>(std::clamp(share, -1e6, 1e6));
    }
    RowSharesCheck check = ValidateRowShares();
    if (check.accepted)
        return true;
    error = ShareErrorText(check);
    return false;
}

} // namespace quorin
