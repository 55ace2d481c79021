#pragma once

#include "analysis/analyses/output/PrintResult.h"
#include "platform/print/PrintJob.h"

// The printer and paper the results are printed on: what the print question
// last chose (with the printer's properties), kept in Quorin.ini (section
// [Imprimante]) for the next print and for the preview, never made the print
// system's default.
namespace quorin
{

inline constexpr const char* PrinterSection = "Imprimante";

// The kept printer (empty: the system's default), paper and orientation;
// A4 portrait on the default printer when nothing was kept.
platform::PrintSettings LoadChosenPrinter();
// Keeps the printer, paper and orientation of the settings (not the PDF file).
void KeepChosenPrinter(const platform::PrintSettings& settings);

// The geometry of the paper the settings ask at their resolution, before any
// job exists: the page, the margin, the printable area inside it.
PrintGeometry PaperGeometry(const platform::PrintSettings& settings, int marginMm);

} // namespace quorin
