/*
 * Decides whether an observation belongs to the chosen table cell by comparing its stored codes
 * with the categories of the current criterion. The criterion and the code arrays are single
 * objects shared by the whole program. ClearObservationCodes sizes and zeroes the arrays before a
 * pass fills them, and IsCellMember then only reads them.
 */
#include "analysis/document/listing/BriefListing.h"

#include "analysis/document/SurveyDocument.h"

#include <algorithm>
#include <new>

namespace quorin
{

namespace
{

// Codes are stored as category + 1, so category 2 is looked for as 3, and without a rank the first
// 0 ends the search. With a rank, only slot rank - 1 is compared, and a rank beyond the slots
// matches nothing.
bool CellCodeListed(const std::uint32_t* codes, int slots, const std::vector<int>& categories, int rank)
{
    for (int k = 0; k < slots; k++)
    {
        if (rank > 0 && k != rank - 1)
            continue;
        const std::uint32_t code = codes[k];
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

bool ClearObservationCodes(const SurveyDocument& doc, int rowSlots, int columnSlots)
{
    ObservationCellCodes& codes = TheObservationCellCodes();
    codes.rowSlots = std::clamp(rowSlots, 1, CellCodeSlots - 1);
    codes.columnSlots = std::clamp(columnSlots, 1, CellCodeSlots - 1);
    const std::size_t observations = static_cast<std::size_t>(std::max(0, doc.observationCount));
    try
    {
        codes.rows.assign(observations * static_cast<std::size_t>(codes.rowSlots), 0);
        codes.columns.assign(observations * static_cast<std::size_t>(codes.columnSlots), 0);
    }
    catch (const std::bad_alloc&)
    {
        // Both arrays are emptied even if only one failed, so Holds refuses every observation and
        // IsCellMember answers false.
        codes.rows = {};
        codes.columns = {};
        return false;
    }
    return true;
}

bool IsCellMember(int observation)
{
    ObservationCellCodes& codes = TheObservationCellCodes();
    const BriefListingCriterion& c = TheBriefListingCriterion();
    if (!codes.Holds(observation))
        return false;
    // The rank applies to the row side only. An empty row list matches no observation, whereas an
    // empty column list lets every column pass.
    if (!CellCodeListed(codes.Rows(observation), codes.rowSlots, c.rowCategories, c.rank))
        return false;
    return c.columnCategories.empty() ||
           CellCodeListed(codes.Columns(observation), codes.columnSlots, c.columnCategories, 0);
}

} // namespace quorin
