#pragma once

#include "analysis/analyses/output/PrintResult.h"
#include "platform/win/WinTypes.h"

// "Mettre en pa&ge...": the print options of the current result with the
// live preview of its page (dialog IDD_300_OPTIMP).
namespace quorin
{

inline constexpr const char* PrintOptionsTemplate = "IDD_300_OPTIMP";

// The printer the preview lays the page out for: the kept paper and
// orientation (A4 portrait until one is chosen) at 300 dots per inch with
// the margin of the print setup.
PrintGeometry PreviewPrinterGeometry(int marginMm);

platform::INT_PTR PrintOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

// Runs the dialog; "&Imprimer..." then prints the current result. The
// dialog's result (1 Fermer, 2 Annuler, 3 Imprimer).
int OpenPrintOptions();

} // namespace quorin
