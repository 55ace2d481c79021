#pragma once

#include <string>

// The label of a grouped question holds its pieces separated by ':': the
// group's heading, the item the question asks about and, in a table of
// numbers, the column; the entry grids and the questionnaire's printed
// tables show them apart.
namespace quorin
{

struct LabelParts
{
    std::string heading;
    std::string item;
    std::string third;
};

// The pieces of a grouped question's own label, each trimmed: one piece is the
// item; three are heading, item and third; two are item and column in a table
// of numbers, else heading and item.
LabelParts SplitGroupedLabel(const std::string& label, bool numericGroup);

} // namespace quorin
