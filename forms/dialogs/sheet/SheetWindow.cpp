/*
 * Shows one page of a sheet in a child window and turns window events into calls on its owner.
 * Mouse points are first converted to sheet coordinates with the scroll origin and the top of the
 * owner's current page. Scroll requests go through SheetScrolling, and when it reports a movement
 * the bars are set and the client is invalidated. Painting draws the page into an off-screen
 * bitmap the size of the client and copies it whole. Nothing is painted until there are an owner,
 * a sheet and a client size, the last coming from UpdateScrolling.
 */
#include "forms/dialogs/sheet/SheetWindow.h"

#include "forms/question/InputObject.h"
#include "objects/RenderFlags.h"
#include "objects/media/MediaPlayers.h"
#include "platform/media/MediaDevice.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/view/ViewSkin.h"
#include "ui/draw/DC.h"

#include <algorithm>

SheetWindow::SheetWindow() = default;
SheetWindow::~SheetWindow() = default;

bool SheetWindow::Create(platform::HWND parent, const platform::Rect& rect, SheetWindowOwner& shownFor)
{
    owner = &shownFor;
    // The page is painted whole from its bitmap: the entry boxes over it
    // (the field being typed) are clipped out, or it would paint over them.
    if (!CreateEx(0, nullptr, "",
                  platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_HSCROLL | platform::WS_VSCROLL |
                      platform::WS_TABSTOP | platform::WS_CLIPCHILDREN,
                  rect, parent, 3))
        return false;
    // Passes the window created by the WindowBase side to the Window side, whose GetHandle and
    // GetClientRect this class uses too.
    SetHandle(platform::WindowBase::GetHandle());
    return true;
}

void SheetWindow::SetSkin(std::shared_ptr<const ViewSkin> shownSkin) { skin = std::move(shownSkin); }

int SheetWindow::GetPageTop() const
{
    if (sheet == nullptr || owner == nullptr)
        return 0;
    // A negative page number from the owner counts as the first page.
    return sheet->GetFullPageRect(std::max(owner->GetCurrentPage(), 0)).top;
}

platform::Point SheetWindow::ClientToSheet(platform::Point point) const
{
    return scrolling.ClientToSheet(point, GetPageTop());
}

void SheetWindow::UpdateScrolling()
{
    const platform::Rect client = Window::GetClientRect();
    const platform::Rect page = sheet != nullptr ? sheet->GetFullPageRect(0) : platform::Rect{};
    // The first page's size sets the limits whichever page is shown, and the position returns to
    // 0. A limit of 0 gives an empty range, for which Windows hides the bar; that can change the
    // client size and bring OnSize back here.
    scrolling.Update(client.Width(), client.Height(), page.Width(), page.Height(), skin ? skin->topBand : 0);
    const platform::HWND window = platform::WindowBase::GetHandle();
    (void)platform::SetScrollRange(window, platform::SB_HORZ, 0, scrolling.limitX, false);
    (void)platform::SetScrollRange(window, platform::SB_VERT, 0, scrolling.limitY, false);
    (void)platform::SetScrollPos(window, platform::SB_HORZ, 0, true);
    (void)platform::SetScrollPos(window, platform::SB_VERT, 0, true);
    (void)platform::InvalidateRect(window, nullptr, false);
}

// The scrolling state already holds the new position; dx and dy serve only to tell which bar to
// set.
void SheetWindow::ApplyScroll(int dx, int dy)
{
    const platform::HWND window = platform::WindowBase::GetHandle();
    if (dx != 0)
        (void)platform::SetScrollPos(window, platform::SB_HORZ, scrolling.positionX, true);
    if (dy != 0)
        (void)platform::SetScrollPos(window, platform::SB_VERT, scrolling.positionY, true);
    // The whole client is painted again from the bitmap: nothing to move by hand.
    (void)platform::InvalidateRect(window, nullptr, false);
}

void SheetWindow::ScrollTo(int x, int y)
{
    int dx = 0;
    int dy = 0;
    if (scrolling.ScrollTo(x, y, dx, dy))
        ApplyScroll(dx, dy);
}

void SheetWindow::EnsureVisible(const platform::Rect& rect)
{
    int dx = 0;
    int dy = 0;
    if (scrolling.EnsureVisible(rect, GetPageTop(), dx, dy))
        ApplyScroll(dx, dy);
}

platform::LRESULT SheetWindow::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Tab and Enter belong to the page's questions, not to the dialog's navigation.
    if (message == platform::WM_GETDLGCODE)
        return platform::WindowBase::WindowProc(message, wParam, lParam) | platform::DLGC_WANTALLKEYS;
    // A page's media repeat until the page changes.
    if (message == platform::MM_MCINOTIFY)
    {
        Video::OnNotify(GetHandle(), static_cast<int>(wParam), static_cast<unsigned>(lParam));
        return 0;
    }
    return platform::WindowBase::WindowProc(message, wParam, lParam);
}

void SheetWindow::OnSize(platform::UINT, int, int)
{
    if (sheet != nullptr)
        UpdateScrolling();
}

bool SheetWindow::OnMouse(platform::UINT message, platform::UINT, platform::Point point)
{
    if (message != platform::WM_LBUTTONDOWN || owner == nullptr)
        return false;
    owner->OnSheetClick(ClientToSheet(point));
    return true;
}

bool SheetWindow::OnContextMenu(platform::HWND, platform::Point screen)
{
    if (owner == nullptr)
        return false;
    platform::Point point = screen;
    (void)platform::ScreenToClient(platform::WindowBase::GetHandle(), &point);
    owner->OnSheetContextMenu(ClientToSheet(point));
    return true;
}

bool SheetWindow::OnSetCursor(platform::HWND, platform::UINT hitTest, platform::UINT)
{
    // Over the scroll bars the owner is not asked, since its answer concerns a point of the sheet.
    if (owner == nullptr || hitTest != static_cast<platform::UINT>(platform::HTCLIENT))
        return false;
    (void)platform::SetCursor(owner->GetCursorAt(ClientToSheet(Window::GetCursorClientPos())));
    return true;
}

bool SheetWindow::OnChar(platform::UINT character, platform::UINT, platform::UINT)
{
    if (owner == nullptr)
        return false;
    owner->OnSheetChar(character);
    return true;
}

bool SheetWindow::OnKeyDown(platform::UINT key, platform::UINT, platform::UINT)
{
    return owner != nullptr && owner->OnSheetKey(key);
}

bool SheetWindow::OnScroll(platform::UINT message, platform::UINT code, int thumb, platform::HWND)
{
    const bool vertical = message == platform::WM_VSCROLL;
    if (code == platform::SB_THUMBTRACK || code == platform::SB_THUMBPOSITION)
    {
        // The 32-bit track position: a long page passes the message's 16 bits.
        platform::SCROLLINFO info;
        info.fMask = platform::SIF_TRACKPOS;
        if (platform::GetScrollInfo(platform::WindowBase::GetHandle(), vertical ? platform::SB_VERT : platform::SB_HORZ,
                                    &info))
            thumb = info.nTrackPos;
        // PositionForCode knows only SB_THUMBTRACK, so the final thumb position takes the same
        // path. If GetScrollInfo fails, the message's own value stays.
        code = platform::SB_THUMBTRACK;
    }
    const int wanted = scrolling.PositionForCode(vertical, static_cast<int>(code), thumb);
    if (vertical)
        ScrollTo(scrolling.positionX, wanted);
    else
        ScrollTo(wanted, scrolling.positionY);
    return true;
}

void SheetWindow::TileSkinBackground(DC& dc, const platform::Rect& visible)
{
    if (!skin || !skin->background)
        return;
    const platform::Bitmap& image = *skin->background;
    const int width = image.Width();
    const int height = image.Height();
    // A height of zero would divide by zero and never advance the loop below.
    if (width <= 0 || height <= 0)
        return;
    // Centred on the window, in sheet coordinates from one tile above the
    // window's top so that the tiles move with the page.
    const int x = visible.left + (scrolling.clientWidth - width) / 2;
    // Tiles start at multiples of the height. With visible.top 250 and a height of 100 the first
    // is at 100 and the next at 200, which covers the top. The extra tile matters for a negative
    // top such as -75, where the division gives 0 and the start becomes -100.
    for (int y = (visible.top / height - 1) * height; y < visible.bottom; y += height)
        dc.DrawImage(image, x, y);
}

// Needs both a sheet and an owner; PaintBitmap checks them before calling. Later layers cover
// earlier ones, so the window colour and the skin come first and the focus frame last.
void SheetWindow::PaintInto(DC& dc)
{
    const int page = std::max(owner->GetCurrentPage(), 0);
    const int observation = owner->GetCurrentObservation();
    const platform::Rect visible = scrolling.GetVisibleRect(GetPageTop());
    dc.SetGdiPlusMode(sheet->UsesAntiAliasing());
    // Puts the sheet point at the visible top left on pixel 0,0, so what follows is drawn in sheet
    // coordinates.
    dc.SetOrigin(-visible.left, -visible.top);
    Sheet::FillWindowColour(dc, visible);
    TileSkinBackground(dc, visible);
    {
        // Lives only for the page's own layers: it ends at the closing brace, before the overlay
        // and the focus frame are drawn.
        ScopedOutputRendering formPage;
        sheet->PaintReadingFrame(dc, observation, page);
        sheet->PaintBackground(dc, page);
        sheet->PaintMaskObjects(dc, observation, page, false);
        sheet->PaintObjects(dc, platform::IntersectRects(visible, sheet->GetContentRect(page)), observation, -1,
                            false);
    }
    owner->PaintOverlay(dc);
    if (auto* current = dynamic_cast<InputObject*>(sheet->FindSelectedInput()))
        current->DrawFocusFrame(dc);
}

std::shared_ptr<platform::Bitmap> SheetWindow::PaintBitmap()
{
    if (sheet == nullptr || owner == nullptr || scrolling.clientWidth <= 0 || scrolling.clientHeight <= 0)
        return nullptr;
    DC dc(scrolling.clientWidth, scrolling.clientHeight);
    PaintInto(dc);
    return dc.GetBitmap();
}

bool SheetWindow::OnPaint(platform::HDC dc, const platform::Rect&)
{
    // Without a bitmap, as with no sheet or an empty client, nothing is drawn, yet the message
    // counts as handled.
    if (const std::shared_ptr<platform::Bitmap> bitmap = PaintBitmap(); bitmap && dc)
        dc->DrawBitmap(*bitmap, 0, 0);
    return true;
}
