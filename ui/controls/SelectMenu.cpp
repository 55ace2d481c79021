/*
 * Runs a modal popup of items laid out by a subclass and returns the index of the one chosen. Pick
 * stores the position and clears the hover state, then OnInitDialog sizes the window around the
 * items and captures the mouse. Mouse moves keep the hovered index current and repaint the two
 * items concerned, and a button release ends the dialog with that index as the answer.
 */
#include "ui/controls/SelectMenu.h"

#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

using namespace platform;

namespace
{

// No controls; the popup places and sizes itself once its items are known.
DialogTemplate MakePopupTemplate()
{
    DialogTemplate t;
    t.style = WS_POPUP | DS_MODALFRAME | DS_ABSALIGN;
    return t;
}

const DialogTemplate PopupTemplate = MakePopupTemplate();

} // namespace

SelectMenu::SelectMenu() : Dialog(&PopupTemplate)
{
    // The frames are loaded once per menu object and handed to DeleteImage in the destructor;
    // DrawFrame draws nothing when the one it needs is null.
    hoverFrame = LoadResourceBitmap(HoverFrameId);
    pressedFrame = LoadResourceBitmap(PressedFrameId);
}

SelectMenu::~SelectMenu()
{
    DeleteImage(hoverFrame);
    DeleteImage(pressedFrame);
}

int SelectMenu::Pick(HWND parent, int atX, int atY)
{
    x = atX;
    y = atY;
    // A menu object can be run again, so the hover and pressed state of the previous run is
    // cleared before the dialog opens.
    hovered = -1;
    pressed = false;
    return DoModal(parent) == IDOK ? hovered : -1;
}

bool SelectMenu::OnInitDialog()
{
    (void)Dialog::OnInitDialog();
    Rect all;
    // GetItemRect must return an empty rectangle at some index, or this loop and those in OnPaint
    // and ItemAt would not end.
    for (int i = 0;; ++i)
    {
        const Rect r = GetItemRect(i);
        if (r.IsEmpty())
            break;
        all = UnionRects(all, r);
    }
    // MoveWindow sets the outer size, frame included, so 6 pixels are added to the extent of the
    // items: items 144 wide give a window 150 wide.
    MoveWindow(hwnd, x, y, all.Width() + 6, all.Height() + 6, true);
    SetCapture(hwnd);
    // No control takes the focus: the popup keeps it, so that Escape closes it.
    SetFocus(hwnd);
    return false;
}

void SelectMenu::DrawFrame(DC& dc, const Rect& item)
{
    const std::shared_ptr<Bitmap>& frame = pressed ? pressedFrame : hoverFrame;
    if (!frame)
        return;
    const int w = frame->Width(), h = frame->Height();
    const int l = item.left, t = item.top, r = item.right, b = item.bottom;
    // Four sides and the middle, so that the corners stay open.
    dc.DrawImagePart(*frame, Rect{0, 1, 2, h - 1}, Rect{l, t + 1, l + 2, b - 1});
    // The strips keep their thickness of 2 pixels and stretch only in length. For an 18 x 18 item
    // at (0, 0) this one covers x 1 to 17 and y 0 to 2.
    dc.DrawImagePart(*frame, Rect{1, 0, w - 2, 2}, Rect{l + 1, t, r - 1, t + 2});
    dc.DrawImagePart(*frame, Rect{w - 2, 1, w, h - 1}, Rect{r - 2, t + 1, r, b - 1});
    dc.DrawImagePart(*frame, Rect{1, h - 2, w - 2, h}, Rect{l + 1, b - 2, r - 1, b});
    dc.DrawImagePart(*frame, Rect{2, 2, w - 3, h - 3}, Rect{l + 2, t + 2, r - 2, b - 2});
}

bool SelectMenu::OnPaint(HDC hdc, const Rect&)
{
    DC dc(*hdc);
    dc.SetGdiPlusMode(false);
    Rect client;
    platform::GetClientRect(hwnd, &client);
    dc.FillRectangle(client, 0xFFFFFF);
    for (int i = 0;; ++i)
    {
        const Rect r = GetItemRect(i);
        if (r.IsEmpty())
            break;
        // The frame goes first because its middle part covers the inside of the item; DrawItem
        // then paints over it.
        if (i == hovered)
            DrawFrame(dc, r);
        dc.SetGdiPlusMode(false);
        DrawItem(dc, r, i);
    }
    return true;
}

int SelectMenu::ItemAt(Point point)
{
    for (int i = 0;; ++i)
    {
        const Rect r = GetItemRect(i);
        if (r.IsEmpty())
            return -1;
        if (r.Contains(point))
            return i;
    }
}

void SelectMenu::InvalidateItem(int index)
{
    if (index < 0)
        return;
    const Rect r = GetItemRect(index);
    InvalidateRect(hwnd, &r, true);
}

bool SelectMenu::OnMouse(UINT message, UINT, Point point)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
    {
        const int index = ItemAt(point);
        if (index != hovered)
        {
            // The old item is invalidated while hovered still names it, the new one after the
            // change; an index of -1 is ignored.
            InvalidateItem(hovered);
            hovered = index;
            InvalidateItem(hovered);
        }
        return true;
    }
    case WM_LBUTTONDOWN:
        pressed = true;
        InvalidateItem(hovered);
        return true;
    case WM_LBUTTONUP:
        // The dialog ends with IDOK even outside the items; hovered is -1 then, and Pick passes
        // that on as no choice.
        EndDialog(IDOK);
        return true;
    default:
        return false;
    }
}

void SelectMenu::OnDestroy()
{
    ReleaseCapture();
    Dialog::OnDestroy();
}
