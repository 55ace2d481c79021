/*
 * Turns ordinary dialog buttons into ones the program draws itself. Subclass switches an existing
 * control to the owner-drawn style and attaches the object to it; from then on WindowProc follows
 * the mouse and each class draws itself in DrawItem. The hover flag is shared state: mouse
 * messages set and clear it, and the text colour, bullet and cursor are chosen from it. A change
 * of hover invalidates the button's place in the parent as well, because the buttons do not erase
 * their own background.
 */
#include "dialogs/study/start/OwnerButtons.h"

#include "core/text/Strings.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <vector>

namespace {

// The extra zero-filled byte keeps the buffer terminated, so a button without text, or one whose
// text cannot be read, gives an empty string.
String OwnerButtonText(platform::HWND hwnd)
{
    const int length = platform::GetWindowTextLength(hwnd);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    (void)platform::GetWindowText(hwnd, buffer.data(), length + 1);
    return String(buffer.data());
}

} // namespace

// Fails when the parent is null or has no such control. The parent is needed again at the end
// because Windows sends the drawing requests of an owner-drawn control to its parent, not to the
// control.
bool OwnerButton::Subclass(int controlId, platform::HWND parent)
{
    const platform::HWND control = parent ? platform::GetDlgItem(parent, controlId) : nullptr;
    if (control == nullptr)
        return false;
    // Only the button type bits are replaced; the other style bits, such as visible or disabled,
    // stay as the template set them. Adding the new type without clearing the old one would mix
    // two type values.
    const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(control, platform::GWL_STYLE));
    (void)platform::SetWindowLong(control, platform::GWL_STYLE,
                                  static_cast<long>((style & ~platform::BS_TYPEMASK) | platform::BS_OWNERDRAW));
    return Attach(control) && ReflectOwnerDraw(parent);
}

void OwnerButton::RedrawInParent() const
{
    const platform::HWND parent = hwnd ? platform::GetParent(hwnd) : nullptr;
    if (!parent)
        return;
    platform::Rect r;
    (void)platform::GetWindowRect(hwnd, &r);
    // The window rectangle is in screen coordinates, which the null source window stands for,
    // while InvalidateRect expects the parent's client coordinates.
    platform::Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    (void)platform::MapWindowPoints(nullptr, parent, corners, 2);
    const platform::Rect inParent{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    (void)platform::InvalidateRect(parent, &inParent, false);
    (void)platform::InvalidateRect(hwnd, nullptr, false);
}

// Handles erase, hover and cursor messages; clicks and the rest still reach the base class, so the
// control goes on behaving as a push button.
platform::LRESULT OwnerButton::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    // A non-zero answer tells Windows that the erasing is done, which leaves the parent's
    // background in place around the text.
    case platform::WM_ERASEBKGND:
        return 1;
    case platform::WM_MOUSEMOVE:
        // Windows drops a tracking request once the mouse has left, so it is renewed on the next
        // entry. The flag avoids asking again on every move; if the request fails it stays false
        // and the next move retries.
        if (!mouseInside)
        {
            platform::TRACKMOUSEEVENT track;
            track.dwFlags = platform::TME_HOVER | platform::TME_LEAVE;
            track.hwndTrack = hwnd;
            // One millisecond makes the hover message follow the entry almost at once, and that
            // message is what repaints the button in its hover look.
            track.dwHoverTime = 1;
            mouseInside = platform::TrackMouseEvent(&track);
        }
        break;
    case platform::WM_MOUSEHOVER:
        RedrawInParent();
        return 0;
    case platform::WM_MOUSELEAVE:
        mouseInside = false;
        RedrawInParent();
        return 0;
    case platform::WM_SETCURSOR:
        // The low word is the hit-test code. Answering 1 stops further processing, which could
        // otherwise put another cursor back.
        if (platform::LOWORD(static_cast<platform::DWORD>(lParam)) == platform::HTCLIENT)
        {
            // The program's hand over a button the mouse is in.
            (void)platform::SetCursor(mouseInside ? platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(32777))
                                                  : platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(
                                                                                      platform::IDC_ARROW)));
            return 1;
        }
        break;
    default:
        break;
    }
    return WindowBase::WindowProc(message, wParam, lParam);
}

// Disabled wins over pressed, and pressed over hover, so a row held in its pushed state keeps that
// colour under the mouse. GetSysColor uses the same 0x00BBGGRR layout as the colour members.
int TextButton::TextColor(bool disabled, bool pressed) const
{
    if (disabled)
        return static_cast<int>(platform::GetSysColor(platform::COLOR_GRAYTEXT));
    if (pressed)
        return pressedColor;
    return IsMouseInside() ? hoverColor : normalColor;
}

void TextButton::DrawLines(DC& dc, const platform::Rect& area, int color)
{
    // The lines of the text as one block centred vertically, each from the left edge.
    const StringTokens lines(OwnerButtonText(hwnd).GetText(), '\n');
    // For an area 40 high from top 0, with two lines of height 12 and ascent 10, the first
    // baseline is (40 - 24) / 2 + 10 = 18 and the second 30. A block taller than the area sticks
    // out equally above and below.
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    const int count = lines.GetCount();
    int baseline = area.top + (area.Height() - metrics.height * count) / 2 + metrics.ascent;
    for (int i = 0; i < count; i++, baseline += metrics.height)
        dc.DrawText(font, color, lines.GetAt(i), area.left, baseline);
}

void TextButton::DrawItem(const platform::DRAWITEMSTRUCT& item)
{
    if (!item.hDC)
        return;
    DC dc(ToOwnerDrawItem(item), false);
    DrawLines(dc, item.rcItem,
              TextColor((item.itemState & platform::ODS_DISABLED) != 0, (item.itemState & platform::ODS_SELECTED) != 0));
}

// Adds the notification without consuming the message, which then takes the usual path through
// OwnerButton.
platform::LRESULT TextButton::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_LBUTTONDBLCLK)
        if (const platform::HWND parent = platform::GetParent(hwnd))
        {
            // The header may live on the stack because SendMessage returns only after the parent
            // has handled it.
            platform::NMHDR header;
            header.hwndFrom = hwnd;
            header.idFrom = static_cast<platform::UINT_PTR>(platform::GetDlgCtrlID(hwnd));
            header.code = DoubleClickCode;
            (void)platform::SendMessage(parent, platform::WM_NOTIFY, header.idFrom,
                                        reinterpret_cast<platform::LPARAM>(&header));
        }
    return OwnerButton::WindowProc(message, wParam, lParam);
}

// Both pictures are loaded at the first call, whichever is asked for. The pointers are never
// deleted, so no destructor runs for them at exit, and the returned references stay valid.
const std::shared_ptr<platform::Bitmap>& BulletButton::Bullet(bool hover)
{
    // Kept for the life of the program.
    static const auto* normal = new std::shared_ptr<platform::Bitmap>(LoadPngResource(NormalBullet));
    static const auto* lit = new std::shared_ptr<platform::Bitmap>(LoadPngResource(HoverBullet));
    return hover ? *lit : *normal;
}

void BulletButton::DrawItem(const platform::DRAWITEMSTRUCT& item)
{
    if (!item.hDC)
        return;
    DC dc(ToOwnerDrawItem(item), false);
    platform::Rect area = item.rcItem;
    // A bullet 10 pixels wide moves the text 16 pixels to the right. Without a picture the area is
    // unchanged and the text starts at the left edge, as in a TextButton.
    if (const std::shared_ptr<platform::Bitmap>& bullet = Bullet(IsMouseInside()))
    {
        dc.DrawImage(*bullet, area.left, area.top + (area.Height() - bullet->Height()) / 2);
        area.left += bullet->Width() + 6;
    }
    DrawLines(dc, area,
              TextColor((item.itemState & platform::ODS_DISABLED) != 0, (item.itemState & platform::ODS_SELECTED) != 0));
}

// Each button loads its own picture when it is constructed. The result may be null, which Paint
// allows for.
SmartButton::SmartButton() : background(LoadPngResource(BackgroundPicture)) {}

SmartButton::~SmartButton() = default;

// An empty rectangle returns early, before a bitmap of no size would be created.
void SmartButton::Paint(DC& target, const platform::Rect& rect, const String& text)
{
    const int width = rect.Width();
    const int height = rect.Height();
    if (width <= 0 || height <= 0)
        return;
    // Composed off screen first: the picture stretched to the button, then the lines in black.
    DC composed(width, height);
    if (background)
        composed.DrawImageRect(*background, {0, 0, width, height});
    const StringTokens lines(text.GetText(), '\n');
    const platform::TextMetrics metrics = composed.GetTextMetrics(font);
    const int count = lines.GetCount();
    // The same vertical centring as in TextButton::DrawLines, but each line is also centred across
    // by its own measured width.
    int baseline = (height - metrics.height * count) / 2 + metrics.ascent;
    for (int i = 0; i < count; i++, baseline += metrics.height)
    {
        const String line = lines.GetAt(i);
        composed.DrawText(font, 0, line, width / 2 - composed.MeasureTextWidth(font, line) / 2, baseline);
    }
    const std::shared_ptr<platform::Bitmap> pixels = composed.GetBitmap();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // A pixel that cannot be read is drawn black.
            const std::uint32_t argb = pixels && x < pixels->Width() && y < pixels->Height() ? pixels->GetPixel(x, y) : 0;
            // The bitmap holds red in the high byte and the drawing colour holds it in the low
            // one, so the order is reversed: pixel 0x336699 is drawn as 0x996633.
            const int red = static_cast<int>(argb >> 16 & 0xFF);
            const int green = static_cast<int>(argb >> 8 & 0xFF);
            const int blue = static_cast<int>(argb & 0xFF);
            // All three channels must reach the limit for a pixel to be left out: (230, 240, 225)
            // is skipped, (230, 240, 200) is drawn.
            if (red >= SeeThrough && green >= SeeThrough && blue >= SeeThrough)
                continue;
            target.FillRectangle({rect.left + x, rect.top + y, rect.left + x + 1, rect.top + y + 1},
                                 red | green << 8 | blue << 16);
        }
}

// The item's state is not looked at, so a disabled or pressed button is drawn like a normal one.
void SmartButton::DrawItem(const platform::DRAWITEMSTRUCT& item)
{
    if (!item.hDC)
        return;
    DC dc(ToOwnerDrawItem(item), false);
    Paint(dc, item.rcItem, OwnerButtonText(hwnd));
}
