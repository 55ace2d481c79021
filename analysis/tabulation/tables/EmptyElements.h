#pragma once

// The removal of a table's empty elements: the rows of a flat table whose
// count is 0, the rows then the columns of a cross table (or a table of
// counts) whose total is 0. Other kinds keep their elements.
namespace quorin
{

struct ResultTable;

// Removes the current table's empty elements (it must be the current
// result), computes it again and clears its marks. A flat table keeps at
// least two rows; a cross table of no observation keeps its totals alone.
void RemoveEmptyElements(ResultTable& table);

} // namespace quorin
