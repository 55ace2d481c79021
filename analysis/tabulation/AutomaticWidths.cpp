/*
 * Zeroes the two width settings in the shared profile tables first, then the same two in the
 * current result.
 */
#include "analysis/tabulation/AutomaticWidths.h"

#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"

namespace quorin
{

namespace
{

constexpr int ColumnWidthSetting = 5;
constexpr int LabelColumnWidthSetting = 6;
constexpr int KindKeepingWidths = 7;

} // namespace

bool ResetAutomaticWidths()
{
    if (!CurrentSettings().automaticWidths)
        return false;
    ProfileTables& tables = DisplayProfileTables();
    for (int kind = 0; kind < ProfileKindCount; kind++)
        if (kind != KindKeepingWidths)
            for (int setting : {ColumnWidthSetting, LabelColumnWidthSetting})
                tables[static_cast<std::size_t>(setting)][static_cast<std::size_t>(kind)] = 0;
    // LoadDisplayProfile gives a result its own copy of the settings, so zeroing the tables alone
    // would leave the current result with its old widths.
    if (ResultTable* table = CurrentResult(); table != nullptr && table->Kind != KindKeepingWidths)
    {
        table->ColumnWidth = 0;
        table->LabelColumnWidth = 0;
    }
    return true;
}

} // namespace quorin
