#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the brief listing of observations reads: the criterion that chooses
// the observations (the members of a table cell, ...) and the per-observation
// codes the cell test compares. The listing itself belongs to the text
// analysis, which installs it.
namespace quorin
{

struct SurveyDocument;

// 257 codes a question side per observation: category + 1, 0 ends.
inline constexpr int CellCodeSlots = 257;
inline constexpr int BriefListingCellMembers = 4;

struct BriefListingCriterion
{
    int kind = 0;
    std::vector<int> rowCategories;
    std::vector<int> columnCategories;
    int rank = 0; // 1-based; 0 any rank
};
BriefListingCriterion& TheBriefListingCriterion();

// The row and column codes of each observation, filled by a pass over the
// observations of the current result.
struct ObservationCellCodes
{
    std::vector<std::uint32_t> rows;
    std::vector<std::uint32_t> columns;
    std::uint32_t* Rows(int observation) { return rows.data() + static_cast<std::size_t>(observation) * CellCodeSlots; }
    std::uint32_t* Columns(int observation)
    {
        return columns.data() + static_cast<std::size_t>(observation) * CellCodeSlots;
    }
};
ObservationCellCodes& TheObservationCellCodes();
// Both arrays sized for the survey's observations and zeroed.
void ClearObservationCodes(const SurveyDocument& doc);
// The cell test: one of the observation's row codes (the code at the rank
// only, when one is set) is a listed row category + 1 and, unless no column
// category is listed, one of its column codes a listed column category + 1.
bool IsCellMember(int observation);

// The modal brief listing under a title: -1 "previous", 1 "next", 3 after
// opening an observation, else 0.
class BriefListing
{
public:
    virtual ~BriefListing() = default;
    virtual int Show(SurveyDocument& doc, const std::string& title, int mode) = 0;
};

} // namespace quorin
