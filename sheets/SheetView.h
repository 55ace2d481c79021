#pragma once

#include "platform/gdi/Geometry.h"

// The step of 10 by 10 sheet units of Shift+arrow moves, cascaded pastes,
// auto-scroll margins and the width commands of sheets.
inline constexpr int GridStep = 10;

// The window that shows a sheet, as the sheet and its objects reach it; the
// sheet holds it while it is shown. The base answers as a sheet without a
// window sees its view: points unchanged, 100 per cent, no repaint. The
// rectangle conversions always go through the point forms, so a window
// supplies only those.
class SheetView
{
public:
    virtual ~SheetView() = default;
    // The part of the sheet the view shows, in sheet units.
    virtual platform::Rect GetVisibleRect() const = 0;
    virtual void Redraw() = 0;
    // Scrolls so that the rectangle (sheet units) comes into sight.
    virtual void BringIntoView(const platform::Rect& rect) { (void)MakeVisible(rect); }

    // The window's frame in its parent; the given rectangle without a frame,
    // an empty one when the frame is maximised.
    virtual platform::Rect GetFrameRect(const platform::Rect& rect) const { return rect; }
    virtual int GetZoomPercent() const { return 100; }
    // A sheet rectangle, or the whole window for none.
    virtual void Invalidate(const platform::Rect*) {}
    virtual bool IsFrameMaximised() const { return false; }
    // True when the view scrolled.
    virtual bool MakeVisible(const platform::Rect&) { return false; }
    virtual platform::Point LogicalToDevice(platform::Point point) const { return point; }
    virtual platform::Point DeviceToLogical(platform::Point point) const { return point; }
    virtual void SetZoom(int, int) {}

    platform::Rect LogicalToDevice(const platform::Rect& rect) const;
    platform::Rect DeviceToLogical(const platform::Rect& rect) const;
};

// What a sheet without a window answers.
SheetView& NeutralSheetView();
