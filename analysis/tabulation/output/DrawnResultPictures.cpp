/*
 * Makes a picture of the current result in two drawings: the first, on a one-pixel bitmap, finds
 * the rectangle the drawing takes, and the second goes onto a white bitmap cut to that rectangle
 * plus a margin. The table reports its rectangle as a return value, while the chart leaves it in
 * the result's graphRect. Table and chart each fill their own record in the object, so a returned
 * pointer holds its picture until the same method is called again.
 */
#include "analysis/tabulation/output/DrawnResultPictures.h"

#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/Service.h"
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

// The chart drawn through the service at the view's margins, unscrolled.
void DrawChartThroughService(platform::DeviceContext& dc)
{
    // The result is used untested, so callers check it first. DisplayForm is put back after the
    // drawing because the view and CopyDisplayedResultPicture read it.
    ResultTable& t = *CurrentResult();
    const int form = t.DisplayForm;
    t.DisplayForm = 1;
    Service<ResultCharts>::Get().Draw(dc, t, platform::Point{0, 0});
    t.DisplayForm = form;
}

} // namespace

bool DrawnResultPictures::HasChart() { return CurrentResult() != nullptr && KindHasCharts(CurrentResult()->Kind); }

PictureRecord* DrawnResultPictures::MakeChartPicture()
{
    ResultTable* t = CurrentResult();
    if (t == nullptr || !HasChart() || Service<ResultCharts>::Find() == nullptr)
        return nullptr;
    // Emptied first, so that a chart that draws nothing is known by its empty rectangle and not by
    // one left from an earlier drawing.
    t->graphRect = platform::Rect{};
    {
        auto probe = platform::Bitmap::Create(1, 1);
        auto dc = platform::DeviceContext::CreateForBitmap(probe);
        DrawChartThroughService(*dc);
    }
    const platform::Rect chart = t->graphRect;
    if (chart.right <= chart.left || chart.bottom <= chart.top)
        return nullptr;
    // The right edge, not the width, sets the size, which keeps the space left of the chart. A
    // right edge of 9000 gives a bitmap of 8000, and the drawing is cut there.
    const int width = std::clamp(chart.right + ResultDrawingMargin, 1, MaximumResultPictureSide);
    const int height = std::clamp(chart.bottom + ResultDrawingMargin, 1, MaximumResultPictureSide);
    auto bitmap = platform::Bitmap::Create(width, height);
    if (!bitmap)
        return nullptr;
    bitmap->Fill(0xFFFFFFFF);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    DrawChartThroughService(*dc);
    dc->Flush();
    chartRecord = PictureRecord{};
    chartRecord.widthExtent = width;
    chartRecord.heightExtent = height;
    chartRecord.picture = bitmap;
    return &chartRecord;
}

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
