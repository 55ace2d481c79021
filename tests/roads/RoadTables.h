#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roads
{

// The rows "label<TAB>count<TAB>..." of a table's text, in their order, each
// label with its count (blanks around the count ignored); the header, the
// TOTAL and the non-response rows are left out.
std::vector<std::pair<std::string, int>> CountedRows(const std::string& text);

} // namespace roads
