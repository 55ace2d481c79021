#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "ui/draw/DC.h"

#include <memory>

namespace objectsheettest {

// The owner-drawn item painted by the function on a grey bitmap of that size (so the background shows).
inline std::shared_ptr<platform::Bitmap> DrawOnGrey(void (*draw)(const OwnerDrawItem&), int itemId, int width,
                                                    int height)
{
    auto surface = platform::Bitmap::Create(width, height);
    surface->Fill(0xFF808080);
    auto context = platform::DeviceContext::CreateForBitmap(surface);
    OwnerDrawItem item;
    item.itemId = itemId;
    item.dc = context.get();
    item.rect = {0, 0, width, height};
    draw(item);
    return surface;
}

} // namespace objectsheettest
