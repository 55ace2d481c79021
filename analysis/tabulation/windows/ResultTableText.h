#pragma once

#include <string>

// The current result table as tab-separated text, for copies and for the
// temporary files of the views.
namespace quorin
{

// Rows 0 to the row count, columns 0 to the column count: the cells' texts
// (line breaks inside a cell as blanks) separated by TAB, the rows by CR LF,
// nothing after the last. The top-left cell names the question (kinds 1 and
// 3), the two questions joined by '/' (kind 2), else "---". Empty without a
// current table.
std::string ResultTableText();
// The name of a question of the survey the tables count; empty for none.
std::string ResultQuestionName(int question);

} // namespace quorin
