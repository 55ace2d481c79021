#pragma once

#include "analysis/analyses/output/PrintResult.h"
#include "analysis/document/listing/KeptPrinter.h"
#include "platform/print/PrintJob.h"
#include "platform/win/WinTypes.h"

// The paper the results are laid out on, and the printer's choice and setup
// of the print options and of the text windows (KeptPrinter.h keeps them).
namespace quorin
{

// The geometry of the paper the settings ask at their resolution, before any
// job exists: the page, the margin, the printable area inside it.
PrintGeometry PaperGeometry(const platform::PrintSettings& settings, int marginMm);

// "Configurer...": the printer, paper and orientation asked (no pages, no
// file) and kept; false when cancelled.
bool ChoosePrinter(platform::HWND owner);
// The page setup of the text windows: the properties of the kept printer
// (its own setup: both sides, colour), kept for the next print; 1 when
// confirmed, 0 when cancelled or when no printer is installed (said).
int OpenPrinterDriverSetup(platform::HWND owner);

} // namespace quorin
