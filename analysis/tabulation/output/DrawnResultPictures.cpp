#include "analysis/tabulation/output/DrawnResultPictures.h"

#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <algorithm>

namespace quorin
{

namespace
{

// The table's rectangle, measured on a one-pixel bitmap: painting always
// measures, and draws only what falls in the clip.
platform::Rect MeasureResultTablePicture()
{
    auto probe = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(probe);
    return PaintResultTable(*dc);
}

} // namespace

PictureRecord* DrawnResultPictures::MakeTablePicture()
{
    if (CurrentResult() == nullptr)
        return nullptr;
    const platform::Rect table = MeasureResultTablePicture();
    const int width = std::clamp(table.right + ResultDrawingMargin, 1, MaximumResultPictureSide);
    const int height = std::clamp(table.bottom + ResultDrawingMargin, 1, MaximumResultPictureSide);
    auto bitmap = platform::Bitmap::Create(width, height);
    if (!bitmap)
        return nullptr;
    bitmap->Fill(0xFFFFFFFF);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    (void)PaintResultTable(*dc);
    dc->Flush();
    record = PictureRecord{};
    record.widthExtent = width;
    record.heightExtent = height;
    record.picture = bitmap;
    return &record;
}

} // namespace quorin
