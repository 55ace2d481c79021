/*
 * Computes the page geometry of a paper without a printer context, and lets the user change the
 * printer kept for later prints. Both dialogs start from LoadChosenPrinter and work on local
 * settings; KeepChosenPrinter runs only after a confirmation, so a cancel leaves the kept printer
 * as it was.
 */
#include "analysis/analyses/output/PrinterChoice.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "platform/controls/dialogs/PrinterPropertiesDialog.h"
#include "platform/print/PaperSizes.h"

#include <cmath>
#include <string>

namespace quorin
{

PrintGeometry PaperGeometry(const platform::PrintSettings& settings, int marginMm)
{
    const platform::PaperSize paper = platform::GetPaperSize(settings.paperCode, settings.orientation);
    PrintGeometry g;
    // Paper sizes count in tenths of a millimetre, hence 254 to the inch: 2100 at 600 dpi gives
    // 4960.6, rounded to 4961 pixels.
    const auto pixels = [&settings](int mm10) { return static_cast<int>(std::lround(mm10 * settings.dpi / 254.0)); };
    g.page = {0, 0, pixels(paper.width), pixels(paper.height)};
    g.margin = static_cast<int>(std::lround(settings.dpi * marginMm / 25.4));
    g.printable = {g.margin, g.margin, g.page.right - g.margin, g.page.bottom - g.margin};
    g.densityRatio = settings.dpi / 96.0;
    return g;
}

bool ChoosePrinter(platform::HWND owner)
{
    platform::PRINTDLG print;
    print.hwndOwner = owner;
    print.Flags = platform::PD_NOSELECTION | platform::PD_NOPAGENUMS | platform::PD_DISABLEPRINTTOFILE;
    print.settings = LoadChosenPrinter();
    if (!platform::PrintDlg(&print))
        return false;
    KeepChosenPrinter(print.settings);
    return true;
}

int OpenPrinterDriverSetup(platform::HWND owner)
{
    platform::PrintSettings settings = LoadChosenPrinter();
    // Without a kept name the default printer is used; if that name is empty too, the message is
    // shown and 0 returned.
    const std::string printer = settings.printerName.empty() ? platform::GetDefaultPrinter() : settings.printerName;
    if (printer.empty())
    {
        static const std::string none = FrenchText("Aucune imprimante n'est installée.");
        ShowShellMessage(0, none.c_str(), {}, MessageIcon::Warning);
        return 0;
    }
    if (!platform::EditPrinterProperties(owner, printer, settings))
        return 0;
    KeepChosenPrinter(settings);
    return 1;
}

} // namespace quorin
