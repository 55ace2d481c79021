#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <functional>
#include <memory>

// A drawing on a white sheet of side x side pixels: drawn on the sheet
// itself (the screen's way) or recorded as a picture and played onto it
// (the way a copied or exported picture is seen).
inline std::shared_ptr<platform::Bitmap> DrawnOnSheet(int side, bool asPicture,
                                                      const std::function<void(platform::DeviceContext&)>& draw)
{
    auto sheet = platform::Bitmap::Create(side, side);
    sheet->Fill(0xFFFFFFFF);
    auto onSheet = platform::DeviceContext::CreateForBitmap(sheet);
    if (!asPicture)
    {
        draw(*onSheet);
        return sheet;
    }
    auto picture = platform::Metafile::Create(side, side);
    {
        auto recording = platform::DeviceContext::CreateForMetafile(picture);
        draw(*recording);
    }
    picture->Play(*onSheet, {0, 0, side, side});
    return sheet;
}

// The pixels of the rectangle (its last line left out) that are not white.
inline int InkIn(const platform::Bitmap& sheet, const platform::Rect& r)
{
    int ink = 0;
    for (int y = std::max(0, r.top); y < std::min(sheet.Height(), r.bottom - 1); y++)
        for (int x = std::max(0, r.left); x < std::min(sheet.Width(), r.right); x++)
            ink += sheet.GetPixel(x, y) != 0xFFFFFFFF ? 1 : 0;
    return ink;
}
