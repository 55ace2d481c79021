#pragma once

#include <string>

namespace platform
{

// Whether an old spreadsheet file may be handed to the spreadsheet library:
// false for a compound document or a workbook stream built so that the
// library would read past what the file holds (it trusts the counts and
// lengths the file declares). True also for what is no compound document:
// the library refuses that itself.
bool PlausibleWorkbookFile(const std::string& path);

} // namespace platform
