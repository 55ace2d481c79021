#pragma once

#include <string>

// Tables of counts typed, pasted or loaded from a text file (result kind
// 15): the text is kept in the result and laid out again from it; its cells
// are told apart by the character classes of the answer-record callbacks.
namespace quorin
{

// The text waiting to become the next table of counts.
std::string& PendingCountTableText();
// The file the text was loaded from ("" when typed).
std::string& CountTableImportPath();
// Set by the tools that hand over their own tables (word counts, generalised
// tables): no warning for tables over 256 rows or columns.
bool& CountTableWarningsSuppressed();

// Makes the current result a table of counts holding the pending text.
int NewCountTableResult();
void BuildCountTableResult();
void BuildCountTableTitle();
// New result, layout, notes and titles: the table the analysis window shows.
void OpenCountTableAnalysis();

} // namespace quorin
