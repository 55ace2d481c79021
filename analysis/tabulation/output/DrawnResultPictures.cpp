#include "analysis/tabulation/output/DrawnResultPictures.h"

#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <functional>

namespace quorin
{

namespace
{

using PictureDrawing = std::function<platform::Rect(platform::DeviceContext&)>;

// The drawing recorded twice: the first recording only settles the layout
// (every rectangle the drawing stores) and is dropped; the second is made
// to the measured size, on white, with a margin at the right and the bottom.
std::shared_ptr<platform::Metafile> RecordResultPicture(const PictureDrawing& draw)
{
    auto measuring = platform::Metafile::Create(MaximumResultPictureSide, MaximumResultPictureSide);
    if (!measuring)
        return nullptr;
    platform::Rect drawn;
    {
        auto dc = platform::DeviceContext::CreateForMetafile(measuring);
        drawn = draw(*dc);
    }
    const int width = std::clamp(drawn.right + ResultDrawingMargin, 1, MaximumResultPictureSide);
    const int height = std::clamp(drawn.bottom + ResultDrawingMargin, 1, MaximumResultPictureSide);
    auto picture = platform::Metafile::Create(width, height);
    if (!picture)
        return nullptr;
    auto dc = platform::DeviceContext::CreateForMetafile(picture);
    dc->FillRect(platform::Rect{0, 0, width, height}, platform::MakeColorRef(255, 255, 255));
    (void)draw(*dc);
    dc->Flush();
    return picture;
}

} // namespace

bool DrawnResultPictures::HasChart()
{
    const ResultTable* t = CurrentResult();
    return t != nullptr && KindHasCharts(t->Kind) && Service<ResultCharts>::Find() != nullptr;
}

PictureRecord* DrawnResultPictures::MakeTablePicture()
{
    if (CurrentResult() == nullptr)
        return nullptr;
    return Keep(RecordResultPicture([](platform::DeviceContext& dc) { return PaintResultTable(dc); }));
}

PictureRecord* DrawnResultPictures::MakeChartPicture()
{
    ResultTable* t = CurrentResult();
    ResultCharts* charts = Service<ResultCharts>::Find();
    if (t == nullptr || charts == nullptr || !KindHasCharts(t->Kind))
        return nullptr;
    return Keep(RecordResultPicture([t, charts](platform::DeviceContext& dc) {
        charts->Draw(dc, *t, {0, 0});
        return t->graphRect;
    }));
}

PictureRecord* DrawnResultPictures::Keep(std::shared_ptr<platform::Metafile> picture)
{
    if (!picture)
        return nullptr;
    auto bitmap = picture->Render();
    if (!bitmap)
        return nullptr;
    metafile = std::move(picture);
    record = PictureRecord{};
    record.widthExtent = metafile->Width();
    record.heightExtent = metafile->Height();
    record.picture = bitmap;
    return &record;
}

} // namespace quorin
