/*
 * Starts playing the unmasked media objects of one page of a sheet, or of all its pages when the
 * page filter is -1.
 */
#include "sheets/Sheet.h"

#include "objects/Object.h"
#include "objects/media/MediaObject.h"

void Sheet::StartPageMedia(int pageFilter, platform::HWND window, int scrollX, int scrollY)
{
    for (const auto& object : objects)
    {
        if (object->mask || (pageFilter != -1 && object->pageIndex != pageFilter))
            continue;
        if (auto* media = dynamic_cast<MediaObject*>(object.get()))
            media->PlayMedia(window, scrollX, scrollY, false);
    }
}
