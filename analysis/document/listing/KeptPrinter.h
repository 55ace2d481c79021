#pragma once

#include "platform/print/PrintJob.h"

// The printer and paper the program prints on: what the print question or
// the printer's setup last chose (with the printer's properties), kept in
// Quorin.ini (section [Imprimante]) for the next print of results and texts
// and for the preview, never made the print system's default.
namespace quorin
{

inline constexpr const char* PrinterSection = "Imprimante";

// The kept printer (empty: the system's default), paper, orientation and
// properties; A4 portrait on the default printer when nothing was kept.
// The job is named documentName.
platform::PrintSettings LoadChosenPrinter(const char* documentName = "Le Quorin");
// Keeps the printer, paper, orientation and properties of the settings (not the PDF file).
void KeepChosenPrinter(const platform::PrintSettings& settings);

} // namespace quorin
