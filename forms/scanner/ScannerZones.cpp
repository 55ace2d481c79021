/*
 * Relates the zones of the items to the scanned image, for finding the zone under a point,
 * describing it, drawing it and keeping a dragged one in its frame. Item rectangles go through the
 * engine's ScanMapRect before they are compared with image coordinates. Without that function
 * FindScannerItemAt finds nothing, while CollectScannerZoneMarks uses the rectangles as they are.
 */
#include "forms/scanner/ScannerZones.h"

#include "core/text/NumberText.h"
#include "script/study/ScannerLibrary.h"
#include "sheets/ScannerItem.h"
#include "survey/Question.h"

ScannerItem* FindScannerItemAt(const ScannerItems& items, int page, int x, int y, const ScannerBinding& engine)
{
    if (!engine.ScanMapRect)
        return nullptr;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        ScannerItem& item = items.GetAt(i);
        if (item.page != page || !item.question)
            continue;
        const ScanRect zone{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
        ScanRect mapped{};
        engine.ScanMapRect(&mapped, &zone);
        // The right and bottom edges are outside the zone, so two zones that touch do not both
        // hold the point on their common edge.
        if (x >= mapped.left && x < mapped.right && y >= mapped.top && y < mapped.bottom)
            return &item;
    }
    return nullptr;
}

ScanRect KeepZoneInFrame(ScanRect zone, ScanPoint topLeft, ScanPoint bottomRight)
{
    // Opposite sides move together, so the zone keeps its size.
    auto shift = [&zone](int dx, int dy) {
        zone.left += dx;
        zone.right += dx;
        zone.top += dy;
        zone.bottom += dy;
    };
    if (zone.right > bottomRight.x)
        shift(bottomRight.x - zone.right, 0);
    if (zone.bottom > bottomRight.y)
        shift(0, bottomRight.y - zone.bottom);
    // Left and top come last and therefore win when the zone is larger than the frame. In a frame
    // from 0 to 100, a zone from 90 to 120 moves to 70 to 100, but one from 0 to 150 first moves
    // to -50 to 100 and then back to 0 to 150.
    if (zone.left < topLeft.x)
        shift(topLeft.x - zone.left, 0);
    if (zone.top < topLeft.y)
        shift(0, topLeft.y - zone.top);
    return zone;
}

String ScannerZoneTooltip(const ScannerItem& item)
{
    if (!item.question)
        return String();
    String text = item.question->GetName(true) + " - ";
    const Strings labels = item.question->GetModalities();
    // An item number outside the labels leaves the label out.
    if (item.item >= 0 && item.item < labels.GetCount())
        text += *labels[item.item] + " - ";
    text += item.darkness == -1 ? String("???") : FormatInteger(item.darkness, false) + "%";
    return text;
}

namespace
{

bool ScannerZonesMeet(const ScanRect& a, const ScanRect& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// In the detected view the engine moves the box onto the one it found; false when it found none.
bool ScannerZoneAdjusted(ScanRect& zone, int shape, const ScannerBinding& engine)
{
    if (shape == ScannerOval)
        return engine.ScanAdjustOval != nullptr && engine.ScanAdjustOval(&zone) != 0;
    return engine.ScanAdjustRect != nullptr && engine.ScanAdjustRect(&zone, 1) != 0;
}

} // namespace

std::vector<ScannerZoneMark> CollectScannerZoneMarks(const ScannerItems& items, int page, const ScanRect& visible,
                                                     bool detected, const ScannerItem* skipped,
                                                     const ScannerBinding& engine)
{
    std::vector<ScannerZoneMark> marks;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const ScannerItem& item = items.GetAt(i);
        // The skipped zone is recognised by its address; null skips none.
        if (&item == skipped || item.page != page || item.question == nullptr || item.shape == ScannerLine ||
            (item.shape != ScannerBox && item.shape != ScannerOval) || (detected && item.darkness == -1))
            continue;
        const ScanRect rect{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
        ScannerZoneMark mark;
        if (engine.ScanMapRect != nullptr)
            engine.ScanMapRect(&mark.zone, &rect);
        else
            mark.zone = rect;
        // Tested before the adjustment, so the engine is not asked to look for boxes outside the
        // visible part.
        if (!ScannerZonesMeet(mark.zone, visible))
            continue;
        mark.oval = item.shape == ScannerOval;
        if (detected)
        {
            // A box the engine did not find gets no outline, only its darkness.
            mark.outlined = ScannerZoneAdjusted(mark.zone, item.shape, engine);
            mark.darkness = item.darkness;
        }
        marks.push_back(mark);
    }
    return marks;
}

