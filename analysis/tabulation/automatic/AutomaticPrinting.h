#pragma once

namespace platform
{
class PrintJob;
}

// The automatic analysis on the printer: each table as the result views draw
// it, one page a table, scaled down when wider than the page.
namespace quorin
{

// The current result table on a new page of the job (its notes too unless
// the titles and legends are omitted); false when the page failed.
[[nodiscard]] bool PrintCurrentTablePage(platform::PrintJob& job, bool omitTitles);

} // namespace quorin
