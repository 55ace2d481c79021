#pragma once

#include "core/text/String.h"
#include "platform/scan/ScanApi.h"

#include <vector>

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
// What the image view draws for a zone: its place on the image, as an
// ellipse or a rectangle, and in the detected view its measured darkness.
struct ScannerZoneMark
{
    ScanRect zone{};
    bool oval = false;
    bool outlined = true;
    int darkness = -1; // -1: no darkness written
};
// The marks of the page's zones with a question that meet the visible part of
// the image. Expected boxes: shape 0 a rectangle, 1 an ellipse, scale lines
// not drawn. Detected boxes: unmeasured zones and scale lines not drawn; the
// engine moves a box onto the one it found and the box is drawn only when it
// did; the darkness is written in either case.
std::vector<ScannerZoneMark> CollectScannerZoneMarks(const ScannerItems& items, int page, const ScanRect& visible,
                                                     bool detected, const ScannerItem* skipped,
                                                     const ScannerBinding& engine);
// The scroll line step of a client side: a tenth of it.
inline int ScannerScrollLine(int clientSide)
{
    return clientSide / 10;
}
