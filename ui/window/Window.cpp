/*
 * Carries out window and control operations through platform calls and messages on a bare handle.
 * The item methods resolve a control id with GetItem into a temporary Window and then work on
 * that, so a control gets the same treatment as a whole window. Translate goes down the window
 * tree, replaces texts and lets Widen enlarge the controls whose text grew. Fonts given to windows
 * are held in one process-wide map, which SetFont updates.
 */
#include "ui/window/Window.h"

#include "core/draw/ScreenUnits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/sys/ClipboardServices.h"
#include "ui/texts/Translation.h"

#include <map>
#include <memory>

namespace
{

// The check-box width that does not scale with the text.
constexpr int CheckBoxWidth = 20;
// Labels from this height up are multi-line: their width stays.
constexpr int OneLineStaticHeight = 20;
constexpr unsigned ComboGetSelection = platform::CB_GETCURSEL;
constexpr unsigned ComboSetSelection = platform::CB_SETCURSEL;
constexpr unsigned ListSetSelection = platform::LB_SETCURSEL;
constexpr unsigned ListGetSelection = platform::LB_GETCURSEL;

bool IsClass(platform::HWND handle, const char* name)
{
    // Zeroed first, so a failed call leaves an empty name that matches no class.
    char className[64] = {};
    platform::GetClassName(handle, className, sizeof className);
    return String(className).Compare(name, false) == 0;
}

// A window holds its font as a bare handle: the platform font it points to is
// kept here until the window gets another font or is gone, so that a Font
// copied over or destroyed never leaves a window drawing with a freed font.
std::map<platform::HWND, platform::FontHandle>& KeptFonts()
{
    static std::map<platform::HWND, platform::FontHandle> fonts;
    return fonts;
}

void KeepFont(platform::HWND window, platform::FontHandle font)
{
    auto& fonts = KeptFonts();
    // Nothing here is told when a window is destroyed, so each call first drops the entries of
    // windows that are gone. The map thus stays about as large as the number of live windows with
    // a font set here.
    for (auto it = fonts.begin(); it != fonts.end();)
        it = platform::IsWindow(it->first) ? std::next(it) : fonts.erase(it);
    if (font)
        fonts[window] = std::move(font);
    else
        fonts.erase(window);
}

// The description of a platform font handle that the drawing objects did not
// make (a dialog's own font): points from the pixel height as Font::FromHandle
// converts them, bold from weight 700 up.
Font DescribePlatformFont(platform::HFONT font)
{
    const platform::LogFont& log = font->Description();
    int style = 0;
    if (log.weight >= 700)
        style |= FontStyleBold;
    if (log.italic)
        style |= FontStyleItalic;
    if (log.underline)
        style |= FontStyleUnderline;
    if (log.strikeOut)
        style |= FontStyleStrikeOut;
    // A negative height is a character height in pixels, hence the sign change: -11 at 96 pixels
    // per inch gives 8 points.
    return Font(String(log.faceName.c_str()), -MulDiv(log.height, 72, GetScreenPixelsPerInchY()), style);
}

bool IsCheckOrRadio(unsigned long style)
{
    // The low four bits hold the button type: 2 to 6 are the check boxes, the three-state boxes
    // and the plain radio button, 9 is the automatic radio button. Type 7, the group box, falls
    // outside. A push-like button is drawn without the box, so the fixed box width would not apply
    // to it.
    const unsigned kind = style & 0xF;
    return ((kind >= 2 && kind <= 6) || kind == 9) && !(style & platform::BS_PUSHLIKE);
}

} // namespace

Window& DesktopWindow()
{
    static Window desktop(platform::GetDesktopWindow());
    return desktop;
}

int MeasureInterfaceTextWidth(const String& text)
{
    static const platform::FontHandle font = [] {
        platform::LogFont description;
        description.height = -11; // 8 points at 96 pixels per inch
        description.faceName = "MS Sans Serif";
        return platform::CreateFontIndirect(description);
    }();
    // Without a screen context the width reads as 0, which Translate takes as not measurable and
    // so widens nothing.
    const std::unique_ptr<platform::DeviceContext> dc = platform::DeviceContext::CreateScreen();
    if (!dc)
        return 0;
    dc->SelectFont(font);
    return dc->GetTextExtent(text.GetText()).cx;
}

void Window::Translate()
{
    const String old = GetText();
    String translated = old;
    if (TranslateText(translated))
    {
        SetText(translated);
        // An old width of 0 would be a divisor below, so an empty or unmeasurable text skips the
        // widening.
        const int oldWidth = old.IsEmpty() ? 0 : MeasureInterfaceTextWidth(old);
        if (oldWidth > 0)
        {
            // In percent: a text going from 60 to 90 pixels gives 150. A shorter translation gives
            // 100 or less and the control keeps its size.
            const int ratio = 100 * MeasureInterfaceTextWidth(translated) / oldWidth;
            if (ratio > 100)
                Widen(ratio);
        }
    }
    // The children are listed before any of them is changed. Each is translated through a plain
    // Window, whose own call lists its children in turn, so the whole tree is reached, though by
    // this base version and not by an override.
    std::vector<platform::HWND> children;
    GetChildWindows(children);
    for (platform::HWND child : children)
        Window(child).Translate();
}

// Only the right edge moves. At ratio 150 a one-line label of 80 pixels becomes 120, while a check
// box of 120 becomes 20 + 150 * 100 / 100 = 170, because its box does not grow with the text.
// Other classes and push buttons keep their width.
void Window::Widen(int ratio) const
{
    platform::Rect rect = GetRectInParent();
    const int width = rect.Width();
    if (IsClass(handle, "Static"))
    {
        if (rect.Height() >= OneLineStaticHeight)
            return;
        rect.right = rect.left + ratio * width / 100;
    }
    else if (IsClass(handle, "Button") &&
             IsCheckOrRadio(static_cast<unsigned long>(platform::GetWindowLong(handle, platform::GWL_STYLE))))
        rect.right = rect.left + CheckBoxWidth + ratio * (width - CheckBoxWidth) / 100;
    else
        return;
    Move(rect);
}

String Window::GetText() const
{
    if (!handle)
        return String();
    int size = 32;
    for (;;)
    {
        String text;
        char* buffer = text.GetBuffer(size);
        const int length = platform::GetWindowText(handle, buffer, size);
        text.ReleaseBuffer(length < 0 ? 0 : length);
        // A text of size - 1 characters may have been cut to fit, so only a shorter one is
        // accepted; otherwise the size doubles and the text is read again.
        if (length < size - 1)
            return text;
        size *= 2;
    }
}

void Window::SetText(const String& text) const
{
    if (handle && GetText() != text)
        platform::SetWindowText(handle, text.GetText());
}

void Window::Show(bool show) const { platform::ShowWindow(handle, show ? platform::SW_SHOW : platform::SW_HIDE); }

void Window::SetFont(Font& font) const
{
    if (!handle)
        return;
    const GDIHandle fontHandle = font.Acquire();
    // Replaces the entry left by an earlier SetFont on the same window.
    KeepFont(handle, PlatformFont(fontHandle));
    platform::SendMessage(handle, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(fontHandle), 0);
}

Font Window::GetFont() const
{
    if (!handle)
        return Font();
    const auto font = reinterpret_cast<platform::HFONT>(platform::SendMessage(handle, platform::WM_GETFONT, 0, 0));
    // A control that draws with the system font answers null here.
    if (!font)
        return Font();
    Font known = Font::FromHandle(const_cast<platform::Font*>(font));
    // An empty face means that FromHandle did not recognise the handle, so the description is read
    // from the platform font itself.
    return known.face.IsEmpty() ? DescribePlatformFont(font) : known;
}

platform::Rect Window::GetWindowRect() const
{
    platform::Rect rect;
    platform::GetWindowRect(handle, &rect);
    return rect;
}

platform::Rect Window::GetClientRect() const
{
    platform::Rect rect;
    platform::GetClientRect(handle, &rect);
    return rect;
}

platform::Rect Window::GetRectInParent() const
{
    platform::Rect rect = GetWindowRect();
    platform::Point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // The null source window stands for screen coordinates. With no parent the points stay in
    // screen coordinates, and in both cases the result is in the coordinates that Move expects.
    platform::MapWindowPoints(nullptr, platform::GetParent(handle), corners, 2);
    return platform::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Window::Move(const platform::Rect& rect) const
{
    platform::MoveWindow(handle, rect.left, rect.top, rect.Width(), rect.Height(), true);
}

platform::Point Window::GetCursorClientPos() const
{
    platform::Point point;
    platform::GetCursorPos(&point);
    platform::ScreenToClient(handle, &point);
    return point;
}

void Window::GetChildWindows(std::vector<platform::HWND>& children) const
{
    if (!handle)
        return;
    for (platform::HWND child = platform::GetWindow(handle, platform::GW_CHILD); child;
         child = platform::GetWindow(child, platform::GW_HWNDNEXT))
        children.push_back(child);
}

// An unknown id gives a Window on a null handle instead of an error, which is why the item methods
// below can chain on it or test its handle.
Window Window::GetItem(int id) const { return Window(handle ? platform::GetDlgItem(handle, id) : nullptr); }

String Window::GetItemText(int id) const { return GetItem(id).GetText(); }

void Window::SetItemText(int id, const String& text) const { GetItem(id).SetText(text); }

void Window::EnableItem(int id, bool enable) const { platform::EnableWindow(GetItem(id).handle, enable); }

void Window::ShowItem(int id, bool show) const { GetItem(id).Show(show); }

void Window::FocusItem(int id) const
{
    const Window item = GetItem(id);
    if (item.handle)
        platform::SetFocus(item.handle);
}

platform::Rect Window::GetItemRect(int id) const
{
    const Window item = GetItem(id);
    if (!item.handle)
        return platform::Rect();
    platform::Rect rect = item.GetWindowRect();
    platform::Point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // Maps to this window's client area, so the result can be passed to MoveItem or used for an
    // invalidation here.
    platform::MapWindowPoints(nullptr, handle, corners, 2);
    return platform::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Window::MoveItem(int id, const platform::Rect& rect) const { GetItem(id).Move(rect); }

void Window::InvalidateItem(int id, bool erase) const
{
    // Leaves before GetItemRect would return its default rectangle for a missing control.
    if (!GetItem(id).handle)
        return;
    const platform::Rect rect = GetItemRect(id);
    platform::InvalidateRect(handle, &rect, erase);
}

Font Window::GetItemFont(int id) const { return GetItem(id).GetFont(); }

void Window::SetItemFont(int id, Font& font) const { GetItem(id).SetFont(font); }

// The indeterminate state 2 does not count as checked.
bool Window::IsItemChecked(int id) const { return GetCheckState(id) == 1; }

int Window::GetCheckState(int id) const
{
    const Window item = GetItem(id);
    return item.handle ? static_cast<int>(platform::SendMessage(item.handle, platform::BM_GETCHECK, 0, 0)) : 0;
}

void Window::CheckItem(int id, bool check) const
{
    const Window item = GetItem(id);
    if (item.handle)
        platform::SendMessage(item.handle, platform::BM_SETCHECK, check ? 1 : 0, 0);
}

void Window::SetCheckState(int id, int state) const
{
    const Window item = GetItem(id);
    if (!item.handle)
        return;
    if (state == 2)
    {
        const auto style = static_cast<unsigned long>(platform::GetWindowLong(item.handle, platform::GWL_STYLE));
        // The low three bits are compared because state 2 shows only on a three-state box. Bit 0
        // is cleared before the new type is merged in: an automatic check box is 3, and 3 | 6
        // would give 7, a group box, while 2 | 6 gives the wanted 6.
        if ((style & 7) != platform::BS_AUTO3STATE)
            platform::SendMessage(item.handle, platform::BM_SETSTYLE, (style & ~1UL) | platform::BS_AUTO3STATE, 1);
    }
    platform::SendMessage(item.handle, platform::BM_SETCHECK, static_cast<platform::WPARAM>(state), 0);
}

void Window::CheckRadio(int firstId, int lastId, int checkedId) const
{
    // Every other id of the range is unchecked, so a checkedId outside the range clears the whole
    // group. Ids without a control are skipped.
    for (int id = firstId; id <= lastId; id++)
        CheckItem(id, id == checkedId);
}

int Window::GetCheckedButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; id++)
        if (IsItemChecked(id))
            return id;
    return -1;
}

int Window::GetComboSelection(int id) const
{
    const Window item = GetItem(id);
    // The message itself answers -1 when nothing is selected, the same value as for a missing
    // control.
    return item.handle ? static_cast<int>(platform::SendMessage(item.handle, ComboGetSelection, 0, 0)) : -1;
}

void Window::SetComboSelection(int id, int index) const
{
    const Window item = GetItem(id);
    // An index of -1 clears the selection. The message sends no selection-change notification to
    // the parent.
    if (item.handle)
        platform::SendMessage(item.handle, ComboSetSelection, static_cast<platform::WPARAM>(index), 0);
}

int Window::GetListSelection(int id) const
{
    const Window item = GetItem(id);
    return item.handle ? static_cast<int>(platform::SendMessage(item.handle, ListGetSelection, 0, 0)) : -1;
}

void Window::SetListSelection(int id, int index) const
{
    const Window item = GetItem(id);
    if (item.handle)
        platform::SendMessage(item.handle, ListSetSelection, static_cast<platform::WPARAM>(index), 0);
}

bool Window::CopyTextToClipboard(const String& text, bool emptyFirst) const
{
    // The leading :: is needed: the member hides the free function of the same name, and without
    // it the method would call itself. The same holds for the HTML variant.
    return ::CopyTextToClipboard(text, emptyFirst);
}

bool Window::CopyHtmlToClipboard(const String& fragment, bool emptyFirst) const
{
    return ::CopyHtmlToClipboard(fragment, emptyFirst);
}
