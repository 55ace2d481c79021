#pragma once

#include "analysis/tabulation/automatic/AutomaticAnalysis.h"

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
    int Print(int families, bool omitTitles) override;
};

// Installs the multi-page job as the automatic analysis's printer.
void InstallAutomaticPrinting();

} // namespace quorin
