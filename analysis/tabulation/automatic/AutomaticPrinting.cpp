#include "analysis/tabulation/automatic/AutomaticPrinting.h"

#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/print/PrintJob.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr int ScreenDpi = 96;

// The drawing's extent at screen size, measured on a tiny surface (the
// painter measures everything but draws only inside the clip).
platform::Rect MeasureTableDrawing(bool omitTitles)
{
    auto bitmap = platform::Bitmap::Create(1, 1);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    platform::Rect extent = PaintResultTable(*dc);
    if (!omitTitles)
    {
        const platform::Rect notes = DrawResultNotes(*dc);
        extent.right = std::max(extent.right, notes.right);
        extent.bottom = std::max(extent.bottom, notes.bottom);
    }
    return extent;
}

} // namespace

bool PrintCurrentTablePage(platform::PrintJob& job, bool omitTitles)
{
    const platform::Rect extent = MeasureTableDrawing(omitTitles);
    platform::DeviceContext* dc = job.StartPage();
    if (dc == nullptr)
        return false;
    // Screen pixels become printer pixels; a table wider or taller than the page shrinks to fit.
    const int logicalWidth = std::max(1, extent.right + ResultDrawingMargin);
    const int logicalHeight = std::max(1, extent.bottom + ResultDrawingMargin);
    const int pageWidth = std::max(1, dc->GetDeviceCaps(platform::HORZRES));
    const int pageHeight = std::max(1, dc->GetDeviceCaps(platform::VERTRES));
    const double scale = std::min({static_cast<double>(dc->Dpi()) / ScreenDpi, static_cast<double>(pageWidth) / logicalWidth,
                                   static_cast<double>(pageHeight) / logicalHeight});
    (void)dc->SetMapMode(platform::MM_ANISOTROPIC);
    (void)dc->SetWindowExt(logicalWidth, logicalWidth);
    const int device = std::max(1, static_cast<int>(logicalWidth * scale));
    (void)dc->SetViewportExt(device, device);
    (void)PaintResultTable(*dc);
    if (!omitTitles)
        (void)DrawResultNotes(*dc);
    return job.EndPage() == platform::PrintError::None;
}

} // namespace quorin
