#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// A table that another tool built (a generalised table's rows, the workshop's
// words) analysed as a table of counts in the analysis window.
namespace quorin
{

// The analysis window over the new table; null when it could not open.
platform::HWND AnalyseHandedCountTable(const std::string& text);

} // namespace quorin
