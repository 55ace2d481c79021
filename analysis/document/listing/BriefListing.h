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

// At most 256 codes a question side per observation: category + 1, 0 ends.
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
// observations of the current result: as many slots a side as its question
// has answer slots, so that a large survey needs little room.
struct ObservationCellCodes
{
    int rowSlots = 1;
    int columnSlots = 1;
    std::vector<std::uint32_t> rows;
    std::vector<std::uint32_t> columns;
    std::uint32_t* Rows(int observation) { return rows.data() + static_cast<std::size_t>(observation) * rowSlots; }
    std::uint32_t* Columns(int observation)
    {
        return columns.data() + static_cast<std::size_t>(observation) * columnSlots;
    }
    bool Holds(int observation) const
    {
        return observation >= 0 && static_cast<std::size_t>(observation + 1) * rowSlots <= rows.size() &&
               static_cast<std::size_t>(observation + 1) * columnSlots <= columns.size();
    }
};
ObservationCellCodes& TheObservationCellCodes();
// Both arrays sized for the survey's observations (slots a side clamped to
// 1 .. 256) and zeroed; false when there is not room for them.
bool ClearObservationCodes(const SurveyDocument& doc, int rowSlots, int columnSlots);
// The cell test: one of the observation's row codes (the code at the rank
// only, when one is set) is a listed row category + 1 and, unless no column
// category is listed, one of its column codes a listed column category + 1.
bool IsCellMember(int observation);

// The listing's mode that shows "previous" and "next", for callers that step
// through groups of observations.
inline constexpr int BriefListingSteps = 1;

// The modal brief listing under a title: -1 "previous", 1 "next", 3 after
// opening an observation, else 0.
class BriefListing
{
public:
    virtual ~BriefListing() = default;
    virtual int Show(SurveyDocument& doc, const std::string& title, int mode) = 0;
};

} // namespace quorin
