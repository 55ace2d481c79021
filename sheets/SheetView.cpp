/*
 * Converts rectangles between sheet and device units by passing two opposite corners through the
 * virtual point forms, and supplies the view of a sheet without a window.
 */
#include "sheets/SheetView.h"

namespace
{

// The corners are not sorted, so a conversion that flips an axis gives an inverted rectangle.
platform::Rect SpanOfSheetViewCorners(platform::Point first, platform::Point second)
{
    return {first.x, first.y, second.x, second.y};
}

class NeutralSheetViewImpl : public SheetView
{
public:
    platform::Rect GetVisibleRect() const override { return {}; }
    void Redraw() override {}
};

} // namespace

platform::Rect SheetView::LogicalToDevice(const platform::Rect& rect) const
{
    return SpanOfSheetViewCorners(LogicalToDevice(platform::Point{rect.left, rect.top}),
                                  LogicalToDevice(platform::Point{rect.right, rect.bottom}));
}

platform::Rect SheetView::DeviceToLogical(const platform::Rect& rect) const
{
    return SpanOfSheetViewCorners(DeviceToLogical(platform::Point{rect.left, rect.top}),
                                  DeviceToLogical(platform::Point{rect.right, rect.bottom}));
}

SheetView& NeutralSheetView()
{
    // Built at the first call and shared by its callers.
    static NeutralSheetViewImpl neutral;
    return neutral;
}
