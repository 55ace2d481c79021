#include "analysis/tabulation/windows/ResultCharts.h"

#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <string>

namespace quorin
{

void FrameOnlyCharts::Draw(platform::DeviceContext& dc, const ResultTable& t, platform::Point origin)
{
    // Subtracting origin scrolls the frame: with origin.x at 50, its left edge stands 50 further
    // left than unscrolled.
    const platform::Rect frame{ResultDrawingMargin - origin.x, ResultDrawingMargin - origin.y,
                               ResultDrawingMargin - origin.x + ChartFrameWidth,
                               ResultDrawingMargin - origin.y + ChartFrameHeight};
    // The border is four filled strips one unit thick, which leaves the inside of the frame
    // unpainted.
    for (const platform::Rect& edge : {platform::Rect{frame.left, frame.top, frame.right, frame.top + 1},
                                       platform::Rect{frame.left, frame.bottom - 1, frame.right, frame.bottom},
                                       platform::Rect{frame.left, frame.top, frame.left + 1, frame.bottom},
                                       platform::Rect{frame.right - 1, frame.top, frame.right, frame.bottom}})
        dc.FillRect(edge, 0x00000000);
    // Without a line break find_first_of gives npos, and substr then keeps the whole title.
    const std::string title = t.Title.substr(0, t.Title.find_first_of("\r\n"));
    dc.SetBkMode(platform::TRANSPARENT);
    dc.TextOut(frame.left + 10, frame.top + 10, title);
}

bool FrameOnlyCharts::LabelRect(const ResultTable&, ChartLabelKind, int, platform::Rect*) { return false; }

void FrameOnlyCharts::MoveLabel(ResultTable&, ChartLabelKind, int, platform::Point) {}

void ChainedResultCharts::Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin)
{
    if (next)
        next->Draw(dc, table, origin);
}

bool ChainedResultCharts::LabelRect(const ResultTable& table, ChartLabelKind kind, int index, platform::Rect* rect)
{
    return next && next->LabelRect(table, kind, index, rect);
}

void ChainedResultCharts::MoveLabel(ResultTable& table, ChartLabelKind kind, int index, platform::Point by)
{
    if (next)
        next->MoveLabel(table, kind, index, by);
}

bool ResultCharts::ApplyKey(ResultTable&, int, bool) { return false; }

bool ChainedResultCharts::ApplyKey(ResultTable& table, int code, bool ctrl)
{
    return next != nullptr && next->ApplyKey(table, code, ctrl);
}

void ChainedResultCharts::InstallInFront()
{
    // Installing the object that is already in front would make next point to itself, and every
    // forwarded call would then recurse without end.
    if (ResultCharts* installed = Service<ResultCharts>::Find(); installed != this)
    {
        next = installed;
        Service<ResultCharts>::Install(this);
    }
}

} // namespace quorin
