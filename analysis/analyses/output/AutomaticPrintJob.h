#pragma once

#include "analysis/tabulation/automatic/AutomaticAnalysis.h"

#include <functional>

namespace platform
{
class DeviceContext;
}

// The automatic analysis on the printer: every table measured, placed one
// under the other on as many pages as it takes (the first one under the
// job's header), the print question offering those pages, then the pages
// asked for drawn.
namespace quorin
{

class AutomaticPrintJob : public AutomaticPrinter
{
public:
    // While the pages go out the wait dialog shows "Impression en cours de la
    // page # sur #"; a stop between two pages drops the job (0, no file).
    int Print(int families, bool omitTitles) override;
    // Asked after each page: true stops the job; unset, Escape does.
    std::function<bool()> stopRequested;
};

// Installs the multi-page job as the automatic analysis's printer.
void InstallAutomaticPrinting();

} // namespace quorin
