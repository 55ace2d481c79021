#pragma once

#include "platform/scan/GreyPage.h"

namespace platform
{

struct ScanRectangle
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ScanPosition
{
    double x = 0;
    double y = 0;
};

// The map from sheet units (96 per inch) to the pixels of a page image: the
// affine map fitted to the frame's corners, or a plain scale by the image's
// resolution while no frame was found. A shift in image pixels (a scanner
// model's correction) is added last.
class PageMap
{
public:
    static PageMap Scale(int dpi);
    // corners: top-left, top-right, bottom-left, bottom-right in the image.
    static PageMap FromCorners(const ScanRectangle& frame, const ScanPosition corners[4]);

    ScanPosition Map(double x, double y) const;
    ScanPosition Unmap(double x, double y) const;
    // The bounding rectangle of the mapped corners.
    ScanRectangle MapRect(const ScanRectangle& rect) const;
    ScanRectangle UnmapRect(const ScanRectangle& rect) const;
    void SetShift(double x, double y)
    {
        shiftX = x;
        shiftY = y;
    }

private:
    double originX = 0, originY = 0; // image point of the sheet point (baseX, baseY)
    double baseX = 0, baseY = 0;
    double ax = 1, ay = 0;           // image step per sheet unit along x
    double bx = 0, by = 1;           // image step per sheet unit along y
    double shiftX = 0, shiftY = 0;
};

// Error codes of a frame search, as the engine's callers read them.
enum FrameError : int
{
    FrameFound = 0,
    FrameTopLeftMissing = 1,
    FrameTopRightMissing = 2,
    FrameBottomLeftMissing = 3,
    FrameBottomRightMissing = 4,
    FrameDeformed = 5,
};

struct FrameSearch
{
    int error = FrameFound;
    ScanPosition corners[4];
    PageMap map;
    // The frame was found, but its code band stands at the top: the page is upside down.
    bool upsideDown = false;
};

// Looks for the printed frame of a form (frame in sheet units) on the page:
// each corner is the outermost solid dark point within a window of a fifth
// of the page around its expected place.
FrameSearch FindPageFrame(const GreyPage& page, const ScanRectangle& frame);
// The share of dark pixels of the whole page, in percent (0 to 100).
double PageDarkShare(const GreyPage& page);

} // namespace platform
