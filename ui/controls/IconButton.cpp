/*
 * Draws a push button as a background, a frame and a centred picture, and keeps the hot and down
 * states that choose its look. Attaching binds the control and then hooks its parent, so that a
 * WM_DRAWITEM sent to the parent comes back to DrawItem here. The setters store their value and
 * call Redraw, which only invalidates; the painting follows when the control next asks to be
 * drawn. ownsPicture decides whether a picture is deleted when another replaces it or the button
 * goes away.
 */
#include "ui/controls/IconButton.h"

#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"
#include "ui/draw/Pen.h"

#include <algorithm>

using namespace platform;

IconButton::IconButton() = default;

IconButton::~IconButton()
{
    if (ownsPicture)
        DeleteImage(picture);
}

bool IconButton::Attach(int controlId, HWND parent)
{
    HWND control = parent ? GetDlgItem(parent, controlId) : nullptr;
    // The control is bound before the parent is hooked, because the hook finds the drawing object
    // through the bound window.
    if (!control || !WindowBase::Attach(control))
        return false;
    return ReflectOwnerDraw(parent);
}

bool IconButton::SubclassWithIcon(int controlId, unsigned iconId, HWND parent)
{
    // A failed binding returns before the current picture is touched.
    if (!Attach(controlId, parent))
        return false;
    if (ownsPicture)
        DeleteImage(picture);
    picture = LoadIconBitmap(iconId, 32, 32);
    ownsPicture = picture != nullptr;
    Redraw();
    return true;
}

bool IconButton::ReplaceWithIcon(int controlId, unsigned iconId, HWND parent)
{
    const HWND item = platform::GetDlgItem(parent, controlId);
    if (item == nullptr)
        return false;
    // The type bits hold one value rather than separate flags, so the old type is cleared before
    // BS_OWNERDRAW goes in; the other style bits stay as they were.
    const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(item, platform::GWL_STYLE));
    (void)platform::SetWindowLong(item, platform::GWL_STYLE,
                                  static_cast<long>((style & ~platform::BS_TYPEMASK) | platform::BS_OWNERDRAW));
    return SubclassWithIcon(controlId, iconId, parent);
}

void IconButton::SetImage(std::shared_ptr<Bitmap> newPicture)
{
    if (ownsPicture)
        DeleteImage(picture);
    picture = std::move(newPicture);
    ownsPicture = false;
    Redraw();
}

void IconButton::SetDown(bool newDown)
{
    down = newDown;
    Redraw();
}

void IconButton::SetButtonColor(int newColor)
{
    color = newColor;
    Redraw();
}

void IconButton::Redraw()
{
    // The setters may run before the button is attached; the new state is then just stored.
    if (!hwnd || !IsWindow(hwnd))
        return;
    // The parent's part first, so that a button drawn over a background gets it back.
    if (HWND parent = GetParent(hwnd))
    {
        Rect r;
        GetWindowRect(hwnd, &r);
        // The window rectangle is in screen coordinates, while the parent's InvalidateRect takes
        // client ones, so both corners are mapped.
        Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(nullptr, parent, corners, 2);
        Rect inParent{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        InvalidateRect(parent, &inParent, true);
    }
    InvalidateRect(hwnd, nullptr, true);
}

LRESULT IconButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ERASEBKGND:
        // Claims the erasing as done: DrawItem fills the whole item itself, and erasing first
        // would flicker.
        return 1;
    case WM_MOUSEMOVE:
        // A tracking request ends with the leave message, so one is made per visit of the mouse.
        // If it fails, hot stays false and the next move tries again. The hover time of 1 ms
        // brings WM_MOUSEHOVER, and with it the hot look, almost at once.
        if (!hot)
        {
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_HOVER | TME_LEAVE;
            track.hwndTrack = hwnd;
            track.dwHoverTime = 1;
            hot = TrackMouseEvent(&track);
        }
        return WindowBase::WindowProc(message, wParam, lParam);
    case WM_MOUSEHOVER:
        Redraw();
        return 0;
    case WM_MOUSELEAVE:
        hot = false;
        Redraw();
        return 0;
    default:
        return WindowBase::WindowProc(message, wParam, lParam);
    }
}

Rect IconButton::PictureArea(const Rect& item)
{
    return Rect{item.left + 2, item.top + 2, item.right - 2, item.bottom - 2};
}

// Shrinks but never enlarges. For an item of 24 x 24 the area is 20 x 20; a 32 x 16 picture gets
// the scale min(20/16, 20/32) = 0.625, becomes 20 x 10 and lands at (2, 7, 22, 17). A selected
// button moves it one pixel right and down.
Rect IconButton::PictureRect(const Rect& item, int width, int height, bool selected)
{
    const Rect area = PictureArea(item);
    if (width <= 0 || height <= 0)
        return Rect{};
    if (width > area.Width() || height > area.Height())
    {
        const double scale = std::min(static_cast<double>(area.Height()) / height,
                                      static_cast<double>(area.Width()) / width);
        width = static_cast<int>(width * scale);
        height = static_cast<int>(height * scale);
    }
    Rect r;
    r.left = area.left + (area.Width() - width) / 2;
    r.top = area.top + (area.Height() - height) / 2;
    r.right = r.left + width;
    r.bottom = r.top + height;
    if (selected)
        r.Offset(1, 1);
    return r;
}

void IconButton::DrawPicture(DC& dc, const Rect& item, bool selected, bool disabled)
{
    if (!picture)
        return;
    const Rect r = PictureRect(item, picture->Width(), picture->Height(), selected);
    // Also reached when shrinking a very thin picture rounds one side down to 0.
    if (r.IsEmpty())
        return;
    if (!disabled)
    {
        dc.DrawImageRect(*picture, r);
        return;
    }
    // A disabled button shows a grey, lightened copy.
    std::shared_ptr<Bitmap> copy = CloneImage(*picture);
    if (!copy)
        return;
    // The colours change in place, so this works on the copy; the picture itself may be shared
    // with other buttons.
    AdjustImageColours(*copy, -1, 0.5, 0);
    dc.DrawImageRect(*copy, r);
    DeleteImage(copy);
}

void IconButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    if (!item.hDC)
        return;
    DC dc(ToOwnerDrawItem(item), false);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool sunken = selected || down;
    int background = color;
    // A button that stays down is lighter, except while it is being pressed. A colour set by the
    // owner is used in every state.
    if (background == -1)
        background = (down && !selected) ? 0xEEEEEE : 0xDDDDDD;
    dc.FillRectangle(item.rcItem, background);
    if (disabled)
    {
        ::Pen pen(static_cast<int>(GetSysColor(COLOR_INACTIVEBORDER)));
        dc.DrawRectangle(item.rcItem, pen);
    }
    else
    {
        dc.DrawFrame3D(item.rcItem, sunken);
        if (hot)
        {
            // The hot look is a second frame one pixel inside the first.
            Rect inner = item.rcItem;
            inner.Inflate(-1, -1);
            dc.DrawFrame3D(inner, sunken);
        }
    }
    DrawPicture(dc, item.rcItem, selected, disabled);
}
