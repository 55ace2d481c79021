#pragma once

#include <string>

namespace platform
{

// Whether every string of a workbook stream's records (the shared strings
// with their continuations, labels, sheet names, number formats) lies
// within its record, as the spreadsheet library takes for granted: a
// declared length beyond it made the library copy memory past the record;
// and whether its sheets and cells stand where the library needs them (one
// sheet at least, declared in the globals; every cell within its sheet's
// dimensions, given once and whole), since the library loses memory when it gives up on them.
bool WorkbookRecordsFit(const std::string& stream);

} // namespace platform
