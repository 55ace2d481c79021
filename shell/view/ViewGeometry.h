#pragma once

#include "platform/gdi/Geometry.h"

// The main view's arithmetic, apart from its window: zoom rules, the
// mapping between sheet units and the window's pixels, and the auto-scroll
// step. Zoom modes: 0 or below real size, 1 fit to the window, 2 custom.

struct ZoomChoice
{
    int mode = -1;
    int percent = 0; // 0 keeps the sheet's percent
    friend bool operator==(const ZoomChoice&, const ZoomChoice&) = default;
};

// The percent shown for a mode; a custom percent below 10 is raised to 10
// in storedPercent. Fit takes the smaller ratio, between 1 and 100.
int ComputeZoomPercent(int mode, int& storedPercent, platform::Size client, platform::Size document);
// Fit toggles with real size; custom goes to real size.
ZoomChoice ToggleZoom(int mode);
// A step of so many per cent from the current mode and percent.
ZoomChoice StepZoom(int mode, int percent, int step);
// A percent typed in the zoom box.
ZoomChoice TypedZoom(int percent);
// Per cent of zoom for a Ctrl+wheel delta: 10 per notch of 120, toward zero.
int WheelZoomStep(int delta);
// The left offset that centres a zoomed document narrower than the window.
int CentringOffset(int clientWidth, int zoomedWidth);

// One transform between sheet units and the window's pixels: scale by the
// percent, then the scroll position taken off and the offsets added.
struct ViewMapping
{
    int percent = 100;
    platform::Point scroll;
    int centring = 0;
    int top = 0;

    platform::Point ToDevice(platform::Point logical) const;
    platform::Point ToLogical(platform::Point device) const;
    // The size of a sheet length at the percent.
    int Zoomed(int length) const;
};

// How far auto-scroll moves when the pointer is within 10 units of an edge
// of the visible rectangle (5 units per unit nearer the edge); (0, 0) when
// it is not, or when the pointer is outside.
platform::Point AutoScrollStep(const platform::Rect& visible, platform::Point point);

// The scroll position that brings a logical point to the window's top-left,
// kept within 0 .. total - client.
platform::Point ClampScroll(platform::Point wanted, platform::Size total, platform::Size client);
