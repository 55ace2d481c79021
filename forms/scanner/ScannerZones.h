#pragma once

#include "core/text/String.h"
#include "platform/scan/ScanApi.h"

class ScannerItem;
class ScannerItems;
struct ScannerBinding;

// The zones of a page on the scanned image, for the image view and the
// tooltips of the scanner form.

// The first zone of the page with a question whose mapped zone holds the
// image point; null when none.
ScannerItem* FindScannerItemAt(const ScannerItems& items, int page, int x, int y, const ScannerBinding& engine);
// A dragged zone brought back inside the frame from corner 0 to corner 3:
// excess right or below is taken off first, then a shortfall left or above
// is made up.
ScanRect KeepZoneInFrame(ScanRect zone, ScanPoint topLeft, ScanPoint bottomRight);
// The tooltip of a zone: numbered question name, " - ", the category label
// when the zone is a category's, " - ", then the darkness and "%" ("???"
// when not measured).
String ScannerZoneTooltip(const ScannerItem& item);
// The scroll line step of a client side: a tenth of it.
inline int ScannerScrollLine(int clientSide)
{
    return clientSide / 10;
}
