#pragma once

#include <string>

namespace platform
{

// Whether every string of a workbook stream's records (the shared strings
// with their continuations, labels, sheet names, number formats) lies
// within its record, as the spreadsheet library takes for granted: a
// declared length beyond it made the library copy memory past the record.
bool WorkbookRecordsFit(const std::string& stream);

} // namespace platform
