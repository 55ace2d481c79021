/*
 * Loads pictures from the program's resources and draws them with optional clipping, scaling and
 * framing. DrawResourceBitmap ties the steps together: it loads the picture, asks PictureArea for
 * the target, clips, draws, frames, and restores the device. The flags are bits that can be
 * combined; where several of one kind are set, a fixed order of tests decides.
 */
#include "analysis/shell/draw/ResourcePictures.h"

#include "analysis/shell/draw/Bitmaps.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Region.h"
#include "platform/image/Bitmap.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/Images.h"

#include <memory>

namespace quorin
{
namespace
{

// The PNG form takes precedence when both exist under the id; the result is null when neither
// loads.
std::shared_ptr<platform::Bitmap> LoadProgramPicture(unsigned id)
{
    if (std::shared_ptr<platform::Bitmap> png = LoadPngResource(id))
        return png;
    return LoadResourceBitmap(id);
}

// The clip the flags ask for, in device pixels; false when they ask none.
bool PictureClipRegion(const platform::DeviceContext& dc, const platform::Rect& rect, int flags,
                       platform::Region* region)
{
    // Clip regions are not subject to the device's mapping, so the logical rectangle has to be
    // converted first.
    const platform::Rect device = dc.LogicalToDevice(rect);
    // The first matching flag wins, in the order wider ellipse, ellipse, rounded, plain rectangle;
    // the others are then ignored.
    if ((flags & PictureClipEllipseWider) != 0)
    {
        platform::Rect wider = device;
        wider.Inflate(1, 1);
        *region = platform::Region::FromEllipse(wider);
    }
    else if ((flags & PictureClipEllipse) != 0)
        *region = platform::Region::FromEllipse(device);
    else if ((flags & PictureClipRounded) != 0)
        *region = platform::Region::FromRoundRect(device, 4, 4);
    else if ((flags & PictureClipRect) != 0)
        *region = platform::Region::FromRect(device);
    else
        return false;
    return true;
}

void FramePictureArea(platform::DeviceContext& dc, const platform::Rect& r)
{
    // The four strips are one unit thick and lie inside the rectangle, whose right and bottom
    // edges are exclusive.
    const platform::ColorRef black = 0x000000;
    dc.FillRect({r.left, r.top, r.right, r.top + 1}, black);
    dc.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, black);
    dc.FillRect({r.left, r.top, r.left + 1, r.bottom}, black);
    dc.FillRect({r.right - 1, r.top, r.right, r.bottom}, black);
}

} // namespace

void DrawBitmapAt(platform::DeviceContext& dc, const platform::Bitmap& bitmap, int x, int y)
{
    dc.DrawBitmap(bitmap, x, y);
}

LogicalPalette CreateDibPalette(const std::vector<std::uint8_t>& dib)
{
    // Only the colours are filled in; the version keeps its default.
    LogicalPalette palette;
    palette.entries = GetBitmapPalette(dib);
    return palette;
}

platform::Rect PictureArea(int width, int height, const platform::Rect& rect, int flags)
{
    if ((flags & PictureStretch) != 0)
        return rect;
    // The width fills the rectangle and the height follows: a 200 by 100 picture in a width of 50
    // becomes 25 high. The result may pass the bottom of the rectangle. The width test avoids a
    // division by zero, and such a picture falls through to its own size.
    if ((flags & PictureStretchProportion) != 0 && width > 0)
        return {rect.left, rect.top, rect.right, rect.top + height * rect.Width() / width};
    return {rect.left, rect.top, rect.left + width, rect.top + height};
}

bool DrawResourceBitmap(platform::DeviceContext& dc, unsigned id, const platform::Rect& rect, int flags)
{
    const std::shared_ptr<platform::Bitmap> picture = LoadProgramPicture(id);
    if (!picture)
        return false;
    const platform::Rect area = PictureArea(picture->Width(), picture->Height(), rect, flags);
    // The saved state is what removes the clip again, so every path after this point has to reach
    // RestoreDC.
    const int saved = dc.SaveDC();
    platform::Region clip;
    // The clip comes from the caller's rectangle and not from the picture's area, and RGN_AND can
    // only narrow a clip already set.
    if (PictureClipRegion(dc, rect, flags, &clip))
        (void)dc.ExtSelectClipRegion(&clip, platform::RGN_AND);
    // An area of the picture's own size needs no scaling and is drawn by position alone.
    if (area.Width() == picture->Width() && area.Height() == picture->Height())
        DrawBitmapAt(dc, *picture, area.left, area.top);
    else
        dc.DrawBitmap(*picture, area);
    // The frame is drawn while the clip is still active, so an ellipse clip cuts off its corners
    // as well.
    if ((flags & PictureFrame) != 0)
        FramePictureArea(dc, (flags & PictureFrameIsRect) != 0 ? rect : area);
    (void)dc.RestoreDC(saved);
    return true;
}

void DrawStateIcon(const platform::DRAWITEMSTRUCT& item, bool on)
{
    // Focus and selection changes arrive as other actions and leave the icon as it is.
    if (item.hDC == nullptr || item.itemAction != platform::ODA_DRAWENTIRE)
        return;
    if (const std::shared_ptr<platform::Bitmap> icon = LoadProgramPicture(on ? 4 : 3))
        DrawBitmapAt(*item.hDC, *icon, item.rcItem.left, item.rcItem.top);
}

} // namespace quorin
