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
    // The tables are measured under the progress dialog's "Préparation de
    // l'impression"; while the pages go out it shows "Impression en cours de
    // la page # sur #" with its "Stop"; a stop between two pages drops the
    // job (0, no file).
    int Print(int families, bool omitTitles) override;
    // Asked after each page besides "Stop" and Escape: true stops the job.
    std::function<bool()> stopRequested;
};

// Installs the multi-page job as the automatic analysis's printer.
void InstallAutomaticPrinting();

} // namespace quorin
