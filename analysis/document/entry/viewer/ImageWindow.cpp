/*
 * Shows one picture in a child window of class "dib", fitted or scrolled at its natural size, or a
 * status text when there is none. The state of each window sits in a map keyed by its handle,
 * shared by the window procedure and the loading functions. LoadImageIntoWindow replaces that
 * state and invalidates the window, painting then works out scroll ranges and placement, and
 * WM_DESTROY drops the entry. CreateImageWindow comes first, and the loading functions accept the
 * null handle it returns on failure.
 */
#include "analysis/document/entry/viewer/ImageWindow.h"

#include "analysis/document/ScrollSteps.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr const char* ImageWindowClass = "dib";

// The picture of each "dib" window and the status it draws without one.
struct ImageWindowPicture
{
    std::shared_ptr<platform::Bitmap> bitmap;
    std::string status;
    int zoom = ZoomFit;
    int scrollX = 0;
    int scrollY = 0;
};

// Indexing creates a default entry, so a window painted before anything is loaded has no picture
// and an empty status. References to an entry stay valid while other windows are added or removed.
std::map<HWND, ImageWindowPicture>& ImageWindowPictures()
{
    static std::map<HWND, ImageWindowPicture> pictures;
    return pictures;
}

// Both ranges from the picture and the client area; the positions are kept
// within them.
void ImageWindowSetScrollRanges(HWND window, ImageWindowPicture& p)
{
    platform::Rect client;
    platform::GetClientRect(window, &client);
    const int columns = p.bitmap ? ImageScrollRange(p.bitmap->Width(), client.right, p.zoom) : 0;
    const int rows = p.bitmap ? ImageScrollRange(p.bitmap->Height(), client.bottom, p.zoom) : 0;
    // When the window grows and the range falls to 120, a position of 300 becomes 120. Only the
    // position calls ask for a redraw, once both ranges are set.
    p.scrollX = std::clamp(p.scrollX, 0, columns);
    p.scrollY = std::clamp(p.scrollY, 0, rows);
    (void)platform::SetScrollRange(window, platform::SB_HORZ, 0, columns, false);
    (void)platform::SetScrollRange(window, platform::SB_VERT, 0, rows, false);
    (void)platform::SetScrollPos(window, platform::SB_HORZ, p.scrollX, true);
    (void)platform::SetScrollPos(window, platform::SB_VERT, p.scrollY, true);
}

void ImageWindowScroll(HWND window, unsigned code, int thumb, bool horizontal)
{
    ImageWindowPicture& p = ImageWindowPictures()[window];
    const int bar = horizontal ? platform::SB_HORZ : platform::SB_VERT;
    (void)ScrollWindowPosition(window, bar, horizontal ? p.scrollX : p.scrollY, code, thumb);
}

void ImageWindowPaint(HWND window)
{
    ImageWindowPicture& p = ImageWindowPictures()[window];
    // Computed at each paint, so a newly loaded picture, a zoom switch or a resize needs no
    // handler of its own for the bars; the class styles repaint the whole window on a change of
    // size.
    ImageWindowSetScrollRanges(window, p);
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    // Read after the ranges are set, because a scroll bar that appears or disappears changes the
    // client area.
    platform::Rect client;
    platform::GetClientRect(window, &client);
    if (!p.bitmap)
    {
        // No picture: its status, centred in a band of the window.
        const int top = (client.bottom - 50) / 2;
        // A client area of 400 by 300 gives the band 25, 125, 375, 175. The maximum keeps the
        // right edge from passing left of the left one in a narrow window.
        platform::Rect band{25, top, std::max(25, client.right - 25), top + 50};
        dc->DrawText(p.status, band, platform::DT_CENTER | platform::DT_WORDBREAK);
    }
    else
    {
        const ImagePlacement place =
            PlaceImage(p.bitmap->Width(), p.bitmap->Height(), client.right, client.bottom, p.zoom, p.scrollX, p.scrollY);
        // The whole bitmap is the source of the copy, so zoom and scrolling act through the
        // destination rectangle alone.
        auto source = platform::DeviceContext::CreateForBitmap(p.bitmap);
        const EntryRect& r = place.rect;
        (void)dc->StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, *source, 0, 0, p.bitmap->Width(),
                             p.bitmap->Height(), platform::SRCCOPY);
        if (place.framed)
        {
            dc->SelectBrush(platform::BrushHandle());
            dc->SelectPen(platform::CreatePen(0, 1, platform::MakeColorRef(0, 0, 0)));
            // The frame runs one pixel outside the picture. For a rectangle 10, 10, 110, 60 the
            // picture covers columns 10 to 109 and rows 10 to 59, and the lines lie on columns 9
            // and 110 and rows 9 and 60.
            dc->MoveTo(r.left - 1, r.top - 1);
            dc->LineTo(r.right, r.top - 1);
            dc->LineTo(r.right, r.bottom);
            dc->LineTo(r.left - 1, r.bottom);
            dc->LineTo(r.left - 1, r.top - 1);
        }
    }
    (void)platform::EndPaint(window, &paint);
}

platform::LRESULT ImageWindowProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_PAINT: ImageWindowPaint(window); return 0;
    case platform::WM_HSCROLL:
    case platform::WM_VSCROLL:
        // The low word carries the scroll code and the high word the thumb position, a signed
        // 16-bit value.
        ImageWindowScroll(window, platform::LOWORD(wParam), static_cast<std::int16_t>(platform::HIWORD(wParam)),
                          message == platform::WM_HSCROLL);
        return 0;
    case platform::WM_LBUTTONDBLCLK:
    {
        ImageWindowPicture& p = ImageWindowPictures()[window];
        // The switch stays in this window's entry: the next LoadImageIntoWindow takes the zoom
        // from its ViewerState again. Scrolling restarts at the origin because an offset at one
        // zoom has no meaning at the other.
        p.zoom = p.zoom == ZoomFit ? ZoomNatural : ZoomFit;
        p.scrollX = 0;
        p.scrollY = 0;
        platform::InvalidateRect(window, nullptr, true);
        return 0;
    }
    // Windows can reuse a handle, and an entry left behind would give a new window the old
    // picture.
    case platform::WM_DESTROY: ImageWindowPictures().erase(window); return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

bool IsPictureFormat(platform::ImageFormat format)
{
    switch (format)
    {
    case platform::ImageFormat::Bmp:
    case platform::ImageFormat::Png:
    case platform::ImageFormat::Jpeg:
    case platform::ImageFormat::Gif:
    case platform::ImageFormat::Tiff: return true;
    default: return false;
    }
}

// The format is judged from the bytes, not from the file's extension, and before decoding. A
// failure to read, recognise or decode gives null alike.
std::shared_ptr<platform::Bitmap> ReadPicture(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<platform::Bitmap> bitmap;
    if (platform::ReadImageBytes(path, bytes) == platform::ImageError::None &&
        IsPictureFormat(platform::DetectImageFormat(bytes)) &&
        platform::LoadImageMemory(bytes, bitmap) == platform::ImageError::None)
        return bitmap;
    return nullptr;
}

} // namespace

HWND CreateImageWindow(HWND dialog, int placeholder)
{
    // Runs on the first call only, since a class name can be registered once; a failure is
    // remembered and not tried again.
    static const bool registered = [] {
        platform::WNDCLASS c;
        // Without CS_DBLCLKS the window would receive no WM_LBUTTONDBLCLK and the zoom could not
        // be switched.
        c.style = platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
        c.lpfnWndProc = ImageWindowProc;
        c.hbrBackground = platform::COLOR_WINDOW + 1;
        c.lpszClassName = ImageWindowClass;
        return platform::RegisterClass(c) != 0;
    }();
    if (!registered)
        return nullptr;
    platform::Rect r;
    GetDlgItemRect(dialog, placeholder, &r);
    platform::ShowWindow(platform::GetDlgItem(dialog, placeholder), platform::SW_HIDE);
    return platform::CreateWindowEx(0, ImageWindowClass, "",
                                    platform::WS_CHILD | platform::WS_BORDER | platform::WS_VISIBLE |
                                        platform::WS_HSCROLL | platform::WS_VSCROLL,
                                    r.left, r.top, r.right - r.left, r.bottom - r.top, dialog, nullptr, nullptr,
                                    nullptr);
}

void LoadImageIntoWindow(HWND window, ViewerState& state)
{
    if (window == nullptr)
        return;
    ImageWindowPicture& p = ImageWindowPictures()[window];
    // The previous picture goes first, so that a state without a picture shows its message instead
    // of the old image.
    p.bitmap.reset();
    p.zoom = state.zoom;
    p.scrollX = 0;
    p.scrollY = 0;
    if (state.status == ImageFound)
    {
        p.bitmap = ReadPicture(state.picturePath);
        if (!p.bitmap)
            state.status = ImageUnreadable;
    }
    // Taken after the reading, which may have changed the status to ImageUnreadable.
    p.status = GetImageStatusText(state);
    platform::InvalidateRect(window, nullptr, true);
}

bool ShowImageFile(HWND window, const std::string& path)
{
    if (window == nullptr)
        return false;
    ViewerState state;
    state.picturePath = path;
    // Assumed found, so that LoadImageIntoWindow tries the file; the status survives only if the
    // picture was decoded.
    state.status = ImageFound;
    state.zoom = ZoomFit;
    LoadImageIntoWindow(window, state);
    return state.status == ImageFound;
}

ImageWindowContent GetImageWindowContent(HWND window)
{
    ImageWindowContent content;
    // A lookup rather than indexing, so that asking about an unknown window adds no entry for it.
    const auto found = ImageWindowPictures().find(window);
    if (found == ImageWindowPictures().end())
        return content;
    if (found->second.bitmap)
    {
        content.width = found->second.bitmap->Width();
        content.height = found->second.bitmap->Height();
    }
    content.status = found->second.status;
    return content;
}

} // namespace quorin
