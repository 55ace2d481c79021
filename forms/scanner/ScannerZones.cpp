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
        if (x >= mapped.left && x < mapped.right && y >= mapped.top && y < mapped.bottom)
            return &item;
    }
    return nullptr;
}

ScanRect KeepZoneInFrame(ScanRect zone, ScanPoint topLeft, ScanPoint bottomRight)
{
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
    if (item.item >= 0 && item.item < labels.GetCount())
        text += *labels[item.item] + " - ";
    text += item.darkness == -1 ? String("???") : FormatInteger(item.darkness, false) + "%";
    return text;
}
