/*
 * Keeps one process-wide set of printer defaults behind a flag: paper changes are dropped until
 * MakePrinterDefaults raises it, while GetPrinterDefaults answers at any time.
 */
#include "ui/sys/PrinterPaper.h"

#include "platform/print/PaperSizes.h"

namespace
{

struct DefaultsStore
{
    bool made = false;
    PrinterDefaults defaults;
};

DefaultsStore& Store()
{
    static DefaultsStore store;
    return store;
}

} // namespace

void GetPaperSize(int paperCode, int orientation, int& width, int& height)
{
    const platform::PaperSize size = platform::GetPaperSize(paperCode, orientation);
    width = size.width;
    height = size.height;
}

bool HasPrinterDefaults() { return Store().made; }

// Raises the flag and leaves the stored paper alone, so a second call resets nothing.
void MakePrinterDefaults() { Store().made = true; }

void SetPrinterPaper(int paperCode, int orientation)
{
    if (!Store().made)
        return;
    Store().defaults.paperCode = paperCode;
    Store().defaults.orientation = orientation;
}

PrinterDefaults GetPrinterDefaults() { return Store().defaults; }
