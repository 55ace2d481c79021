/*
 * Holds a working copy of a form's zones over a scanned page and lets the user move one at a time.
 * The constructor measures the copy; BeginDrag, MoveDrag and EndDrag then work on it in that
 * order, turning form coordinates into image coordinates and back. The sheet changes only when
 * KeepChanges copies the zones to it.
 */
#include "forms/scanner/ScannerImageView.h"

#include "forms/scanner/ScannerPageReader.h"
#include "forms/scanner/ScannerReading.h"
#include "forms/scanner/ScannerZones.h"
#include "script/study/ScannerLibrary.h"
#include "sheets/Sheet.h"
#include "study/Study.h"

#include <algorithm>

namespace
{

ScanRect ScannerImageViewRect(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

ScannerImageView::ScannerImageView(Sheet& sheet, int page, const ScannerBinding& engine,
                                   const ScannerReadingForm& fields)
    : sheet(sheet), page(page), engine(engine), fields(fields)
{
    const ScanRect frame = fields.GetReadingFrame();
    frameFound = engine.ScanFindFrame && engine.ScanFindFrame(&frame, 0) != 0;
    // Without a frame or a page the list stays empty and nothing is measured.
    if (frameFound && page >= 0)
    {
        fields.GetLayout().CopyTo(items);
        ScannerReadOptions options;
        options.low = 0;
        options.high = 0;
        options.recogniseTexts = false;
        for (int i = 0; i < items.GetCount(); ++i)
            (void)ReadScannerItem(items.GetAt(i), page, options, engine, fields);
    }
}

void ScannerImageView::SetDetected(bool detectedBoxes)
{
    // Going back to expected boxes does not restore modify; SetModify has to be called again.
    detected = detectedBoxes;
    if (detected)
        modify = false;
}

bool ScannerImageView::BeginDrag(ScanPoint at)
{
    if (!modify || !frameFound)
        return false;
    // EndDrag writes through this pointer, so the items must stay in place until the drag is over.
    dragged = FindScannerItemAt(items, page, at.x, at.y, engine);
    if (dragged == nullptr)
        return false;
    const ScanRect zone = ScannerImageViewRect(dragged->rect);
    engine.ScanMapRect(&draggedRect, &zone);
    dragStart = at;
    return true;
}

void ScannerImageView::MoveDrag(ScanPoint at)
{
    if (dragged == nullptr)
        return;
    // Each move starts again from the zone's unmoved rectangle and adds the whole distance from
    // dragStart, so steps do not pile up. From (100, 100) to (110, 95), the zone shifts by 10 and
    // -5.
    ScanRect zone = ScannerImageViewRect(dragged->rect);
    engine.ScanMapRect(&draggedRect, &zone);
    const int dx = at.x - dragStart.x, dy = at.y - dragStart.y;
    draggedRect = {draggedRect.left + dx, draggedRect.top + dy, draggedRect.right + dx, draggedRect.bottom + dy};
    ScanPoint topLeft{}, bottomRight{};
    engine.ScanGetCorner(&topLeft, 0);
    engine.ScanGetCorner(&bottomRight, 3);
    draggedRect = KeepZoneInFrame(draggedRect, topLeft, bottomRight);
}

void ScannerImageView::EndDrag()
{
    if (dragged == nullptr)
        return;
    // The zone is stored in form coordinates, then read again because its measures belong to the
    // old place.
    ScanRect back{};
    engine.ScanMapReverseRect(&back, &draggedRect);
    dragged->rect = platform::Rect{back.left, back.top, back.right, back.bottom};
    ScannerReadOptions options;
    options.low = 0;
    options.high = 0;
    options.recogniseTexts = false;
    (void)ReadScannerItem(*dragged, page, options, engine, fields);
    dragged = nullptr;
    modified = true;
}

int ScannerImageView::Bar::LineStep() const { return ScannerScrollLine(client); }

void ScannerImageView::Bar::MoveTo(int wanted)
{
    const int range = Range();
    // An image of 800 in a client of 500 has a range of 300, so positions run from 0 to 299.
    position = range > 0 ? std::clamp(wanted, 0, range - 1) : 0;
}

void ScannerImageView::KeepChanges()
{
    items.CopyTo(sheet.scannerItems);
    // A sheet without a study still gets the zones, but there is no study to mark as modified.
    if (Study* study = sheet.GetStudy())
        study->SetModified(true, &sheet);
}
