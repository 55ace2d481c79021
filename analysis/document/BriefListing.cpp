/*
 * Decides whether an observation belongs to a table cell by comparing its stored codes with the
 * current criterion, both process-wide. ClearObservationCodes must size the codes before they are
 * filled and tested.
 */
#include "analysis/document/BriefListing.h"

#include "analysis/document/SurveyDocument.h"

#include <algorithm>

namespace quorin
{

namespace
{

bool CellCodeListed(const std::uint32_t* codes, const std::vector<int>& categories, int rank)
{
    for (int k = 0; k < CellCodeSlots; k++)
    {
        // With a rank only that slot counts: rank 2 and category 4 need the value 5 in slot 1.
        if (rank > 0 && k != rank - 1)
            continue;
        const std::uint32_t code = codes[k];
        // Without a rank, the first 0 ends the observation's codes.
        if (code == 0 && rank == 0)
            return false;
        for (int category : categories)
            if (code == static_cast<std::uint32_t>(category + 1))
                return true;
    }
    return false;
}

} // namespace

BriefListingCriterion& TheBriefListingCriterion()
{
    static BriefListingCriterion criterion;
    return criterion;
}

ObservationCellCodes& TheObservationCellCodes()
{
    static ObservationCellCodes codes;
    return codes;
}

void ClearObservationCodes(const SurveyDocument& doc)
{
    ObservationCellCodes& codes = TheObservationCellCodes();
    const std::size_t size = static_cast<std::size_t>(std::max(0, doc.observationCount)) * CellCodeSlots;
    codes.rows.assign(size, 0);
    codes.columns.assign(size, 0);
}

bool IsCellMember(int observation)
{
    ObservationCellCodes& codes = TheObservationCellCodes();
    const BriefListingCriterion& c = TheBriefListingCriterion();
    // Compares with the size last allocated, so an observation beyond it is no member: two
    // observations give 514 slots, and index 2 would need 771.
    if (observation < 0 || static_cast<std::size_t>(observation + 1) * CellCodeSlots > codes.rows.size())
        return false;
    if (!CellCodeListed(codes.Rows(observation), c.rowCategories, c.rank))
        return false;
    return c.columnCategories.empty() || CellCodeListed(codes.Columns(observation), c.columnCategories, 0);
}

} // namespace quorin
