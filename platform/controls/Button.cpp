/*
 * Draws and runs push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons
 * from one window procedure, told apart by the type bits of the window style. ButtonHandle
 * receives the messages together with the window's ButtonState and hands them to the mouse,
 * keyboard, focus and paint helpers. A press only sets the pushed flag; the release decides
 * whether it was a click, and Clicked then changes the check of the automatic kinds before telling
 * the parent. Checks change through BM_SETCHECK, so SetCheck is the one place that limits the
 * value and keeps the tab stop in step.
 */
#include "platform/controls/Button.h"

#include <string>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

struct ButtonState
{
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    // Set by a space key press and cleared by its release or by losing the focus, so a release
    // without a press seen here does nothing.
    bool spaceDown = false;
};

DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

std::string ButtonTextOf(HWND hwnd)
{
    int n = GetWindowTextLength(hwnd);
    // One byte more than the length leaves room for the terminating null; the resize then drops it
    // and keeps only what was really copied.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), n + 1)));
    return text;
}

// The first sibling of the button's group (the nearest one at or before it with WS_GROUP).
HWND GroupStart(HWND hwnd)
{
    HWND start = hwnd;
    for (HWND h = hwnd; h; h = GetWindow(h, GW_HWNDPREV))
    {
        start = h;
        if (StyleOf(h) & WS_GROUP)
            break;
    }
    return start;
}

// Unchecks the other automatic radio buttons between the group's start and the next WS_GROUP
// sibling. With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C starts at A, clears A
// and B, skips C and stops at D.
void ClearOtherRadios(HWND hwnd)
{
    HWND start = GroupStart(hwnd);
    for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT))
    {
        // The start usually carries WS_GROUP itself, so only a later sibling with that style ends
        // the group.
        if (h != start && (StyleOf(h) & WS_GROUP))
            break;
        if (h == hwnd)
            continue;
        // Siblings may be of other classes, where the same style bits mean something else, so the
        // class name is checked before the type.
        char name[32];
        GetClassName(h, name, sizeof name);
        if (CompareNoCase(name, ButtonClassName) == 0 && (StyleOf(h) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Does nothing when the state is unchanged, so mouse moves during a press and repeated key downs
// cause no repainting.
void SetPushed(HWND hwnd, ButtonState& s, bool pushed)
{
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    Redraw(hwnd);
}

// A completed click: the automatic kinds change their check, then the parent hears of it.
void Clicked(HWND hwnd)
{
    auto* s = StateOf<ButtonState>(hwnd);
    if (!s)
        return;
    DWORD type = TypeOf(hwnd);
    // The new check is stored before the parent is notified, so a BN_CLICKED handler that asks for
    // it gets the value after the click. The three-state kind cycles unchecked, checked,
    // indeterminate and back: 0, 1, 2, 0.
    if (type == BS_AUTOCHECKBOX)
        SendMessage(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    else if (type == BS_AUTO3STATE)
        SendMessage(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
    else if (type == BS_AUTORADIOBUTTON)
    {
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        ClearOtherRadios(hwnd);
    }
    // Kept last because the parent's handler may destroy the button and with it the state; nothing
    // here reads the state afterwards.
    NotifyParent(hwnd, BN_CLICKED);
}

UINT OwnerState(HWND hwnd, const ButtonState& s)
{
    UINT state = 0;
    if (s.pushed)
        state |= ODS_SELECTED;
    if (s.focused)
        state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd))
        state |= ODS_DISABLED;
    return state;
}

// Fills the record on the stack and sends it synchronously, so the parent may use the pointer only
// while it handles WM_DRAWITEM.
void ButtonDrawOwner(HWND hwnd, const ButtonState& s, HDC dc, const Rect& r, UINT action)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = action;
    item.itemState = OwnerState(hwnd, s);
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = r;
    SendMessage(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

// BS_CENTER is both the BS_LEFT and BS_RIGHT bits together, so it serves as the mask as well as a
// value. With neither bit set the caller's default applies: centred for push buttons, left for
// check and radio buttons.
unsigned TextFormat(DWORD style, unsigned centreDefault)
{
    unsigned format = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    switch (style & BS_CENTER)
    {
    case BS_LEFT: return format | DT_LEFT;
    case BS_RIGHT: return format | DT_RIGHT;
    case BS_CENTER: return format | DT_CENTER;
    default: return format | centreDefault;
    }
}

void DrawLabel(HWND hwnd, HDC dc, Rect r, unsigned format)
{
    dc->SetBkMode(TRANSPARENT);
    bool enabled = IsWindowEnabled(hwnd);
    // Disabled text looks engraved: a highlight copy one pixel down and right goes first, and the
    // grey text then covers most of it.
    if (!enabled)
    {
        Rect shadow = r;
        shadow.Offset(1, 1);
        dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
        dc->DrawText(ButtonTextOf(hwnd), shadow, format);
    }
    dc->SetTextColor(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    dc->DrawText(ButtonTextOf(hwnd), r, format);
}

// The rectangle the label takes (for the focus frame of check and radio buttons).
Rect ButtonLabelRect(HWND hwnd, HDC dc, const Rect& box, unsigned format)
{
    Rect calc = box;
    // DT_CALCRECT only measures, writing the text's size into calc. Vertical centring is taken out
    // here and worked out below: a 13-pixel text in a 21-pixel box starts 4 pixels down, and the
    // rectangle then grows by one pixel on each side.
    dc->DrawText(ButtonTextOf(hwnd), calc, (format & ~DT_VCENTER) | DT_CALCRECT);
    Rect out = box;
    out.right = std::min(box.right, calc.right);
    int h = calc.Height();
    out.top = box.top + (box.Height() - h) / 2;
    out.bottom = out.top + h;
    out.Inflate(1, 1);
    return out;
}

// Works inwards: the default button's dark frame shrinks the rectangle first, then the edge is
// drawn inside it. The down state takes a flat shadow frame in place of the raised edge.
void DrawPush(HWND hwnd, const ButtonState& s, HDC dc, Rect r, bool down)
{
    DWORD style = StyleOf(hwnd);
    bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (isDefault)
    {
        dc->FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_WINDOWFRAME), 0}));
        r.Inflate(-1, -1);
    }
    if (down)
    {
        dc->FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_3DSHADOW), 0}));
        r.Inflate(-1, -1);
    }
    else
        dc->DrawEdge(r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // A copy is shifted for the pressed look, so the focus rectangle below, taken from r, stays in
    // place.
    Rect text = r;
    if (down)
        text.Offset(1, 1);
    DrawLabel(hwnd, dc, text, TextFormat(style, DT_CENTER));
    if (s.focused)
    {
        Rect f = r;
        f.Inflate(-2, -2);
        dc->DrawFocusRect(f);
    }
}

void DrawCheckMark(HDC dc, const Rect& box, ColorRef color)
{
    // The classic seven-pixel tick.
    int x = box.left + 3, y = box.top + 5;
    for (int i = 0; i < 7; ++i)
    {
        // The offsets run 0, 1, 2, 1, 0, -1, -2: a short stroke down, then a longer one up. Each
        // column is three pixels tall, so the tick covers columns and rows 3 to 9 of the 13-pixel
        // box.
        int dy = i < 3 ? i : 4 - i;
        for (int k = 0; k < 3; ++k)
            dc->SetPixel(x + i, y + dy + k, color);
    }
}

// Draws the 13-pixel box or circle, centred vertically at the left edge, or at the right edge with
// BS_LEFTTEXT, and gives the label the remaining width less a 4-pixel gap.
void DrawBox(HWND hwnd, const ButtonState& s, HDC dc, const Rect& r, bool radio)
{
    DWORD style = StyleOf(hwnd);
    const int size = 13;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    Rect box{leftText ? r.right - size : r.left, r.top + (r.Height() - size) / 2, 0, 0};
    box.right = box.left + size;
    box.bottom = box.top + size;
    bool enabled = IsWindowEnabled(hwnd);
    ColorRef inside = (s.pushed || !enabled || s.check == BST_INDETERMINATE) ? GetSysColor(COLOR_3DFACE)
                                                                               : GetSysColor(COLOR_WINDOW);
    // The indeterminate state is told from the checked one by colour alone: the same tick, but
    // grey on the face colour.
    ColorRef mark = GetSysColor(enabled && s.check != BST_INDETERMINATE ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (radio)
    {
        // The previous pen and brush are kept and selected again at the end, so the context does
        // not leave with this button's own.
        auto oldPen = dc->SelectPen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW)));
        auto oldBrush = dc->SelectBrush(CreateSolidBrush(inside));
        dc->Ellipse(box.left, box.top, box.right - 1, box.bottom - 1);
        if (s.check == BST_CHECKED)
        {
            dc->SelectPen(CreatePen(PS_SOLID, 1, mark));
            dc->SelectBrush(CreateSolidBrush(mark));
            dc->Ellipse(box.left + 4, box.top + 4, box.left + 8, box.top + 8);
        }
        dc->SelectPen(oldPen);
        dc->SelectBrush(oldBrush);
    }
    else
    {
        Rect inner = box;
        dc->DrawEdge(inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        dc->FillRect(inner, inside);
        if (s.check != BST_UNCHECKED)
            DrawCheckMark(dc, box, mark);
    }
    Rect text = r;
    if (leftText)
        text.right = box.left - 4;
    else
        text.left = box.right + 4;
    unsigned format = TextFormat(style, DT_LEFT);
    DrawLabel(hwnd, dc, text, format);
    // Without a label there is nothing to frame, so an empty button shows no focus rectangle.
    if (s.focused && GetWindowTextLength(hwnd) > 0)
        dc->DrawFocusRect(ButtonLabelRect(hwnd, dc, text, format));
}

void DrawGroup(HWND hwnd, HDC dc, const Rect& r)
{
    std::string text = ButtonTextOf(hwnd);
    // An empty caption is measured as "X", so the frame's top line sits at the same height with or
    // without text.
    auto extent = dc->GetTextExtent(text.empty() ? "X" : text);
    Rect frame = r;
    frame.top += extent.cy / 2;
    dc->DrawEdge(frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    // The caption is painted over the frame line on a filled patch with 2 pixels of margin on
    // either side: a 30-pixel text fills from 8 to 42 and begins at 10.
    Rect label{r.left + 8, r.top, r.left + 8 + extent.cx + 4, r.top + extent.cy};
    label.right = std::min(label.right, r.right - 2);
    dc->FillRect(label, GetSysColor(COLOR_3DFACE));
    label.left += 2;
    DrawLabel(hwnd, dc, label, DT_SINGLELINE | DT_LEFT);
}

void ButtonPaint(HWND hwnd)
{
    PaintScope paint(hwnd);
    auto* s = StateOf<ButtonState>(hwnd);
    if (!paint || !s)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    DWORD style = StyleOf(hwnd);
    DWORD type = style & BS_TYPEMASK;
    // Selected before the branches because group boxes measure their caption with it and
    // owner-drawn buttons receive this same context.
    dc->SelectFont(ControlFont(hwnd));
    if (type == BS_OWNERDRAW)
        ButtonDrawOwner(hwnd, *s, dc, r, ODA_DRAWENTIRE);
    else if (type == BS_GROUPBOX)
        DrawGroup(hwnd, dc, r);  // the inside is left to the controls it holds
    else
    {
        dc->FillRect(r, GetSysColor(COLOR_3DFACE));
        // A push-like check or radio button stays down while its check is anything but unchecked,
        // not just while it is pressed.
        if (IsPush(type))
            DrawPush(hwnd, *s, dc, r, s->pushed);
        else if (style & BS_PUSHLIKE)
            DrawPush(hwnd, *s, dc, r, s->pushed || s->check != BST_UNCHECKED);
        else
            DrawBox(hwnd, *s, dc, r, IsRadio(type));
    }
}

LRESULT ButtonDialogCode(DWORD type)
{
    if (IsPush(type) || type == BS_OWNERDRAW)
        return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    if (IsRadio(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    return DLGC_BUTTON;
}

LRESULT SetCheck(HWND hwnd, ButtonState& s, WPARAM check)
{
    DWORD type = TypeOf(hwnd);
    if (!IsCheck(type) && !IsRadio(type))
        return 0;
    UINT value = static_cast<UINT>(check);
    // Only the three-state kinds can hold the indeterminate value; for the others it becomes
    // checked, as does any value out of range below.
    if (value == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        value = BST_CHECKED;
    if (value > BST_INDETERMINATE)
        value = BST_CHECKED;
    if (s.check != value)
    {
        s.check = value;
        Redraw(hwnd);
    }
    // The checked radio button of a group is the one Tab reaches.
    if (type == BS_AUTORADIOBUTTON)
    {
        // Runs even when the check did not change, so the tab stop is brought in line with the
        // value on each BM_SETCHECK.
        DWORD style = StyleOf(hwnd);
        SetWindowLongPtr(hwnd, GWL_STYLE,
                         static_cast<LONG_PTR>(value == BST_CHECKED ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP)));
    }
    return 0;
}

LRESULT ButtonMouse(HWND hwnd, ButtonState& s, UINT message, LPARAM lParam)
{
    Rect r;
    GetClientRect(hwnd, &r);
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (message == WM_LBUTTONDBLCLK && (StyleOf(hwnd) & BS_NOTIFY))
            NotifyParent(hwnd, BN_DOUBLECLICKED);
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // With the capture held, moves and the release reach the button even outside its area, so
        // dragging off lifts it and dragging back presses it again.
        SetCapture(hwnd);
        SetPushed(hwnd, s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            SetPushed(hwnd, s, r.Contains(p));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
        {
            // Decided before the capture is released, because the WM_CAPTURECHANGED that follows
            // clears the pushed flag and would lose the click.
            bool click = s.pushed && r.Contains(p);
            ReleaseCapture();
            SetPushed(hwnd, s, false);
            if (click)
                Clicked(hwnd);
        }
        return 0;
    default:
        return 0;
    }
}

// Space works like the mouse: the press pushes the button and the release clicks it, unless
// something lifted the button in between. Other keys go to the default procedure.
LRESULT Keys(HWND hwnd, ButtonState& s, UINT message, WPARAM key)
{
    if (key != VK_SPACE)
        return DefWindowProc(hwnd, message, key, 0);
    if (message == WM_KEYDOWN)
    {
        s.spaceDown = true;
        SetPushed(hwnd, s, true);
    }
    else if (s.spaceDown)
    {
        s.spaceDown = false;
        bool click = s.pushed;
        SetPushed(hwnd, s, false);
        if (click)
            Clicked(hwnd);
    }
    return 0;
}

LRESULT ButtonFocus(HWND hwnd, ButtonState& s, bool gained)
{
    s.focused = gained;
    if (!gained)
    {
        // Losing the focus cancels a press in progress, so a later key or mouse release does not
        // click.
        s.spaceDown = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        s.pushed = false;
    }
    Redraw(hwnd);
    if (StyleOf(hwnd) & BS_NOTIFY)
        NotifyParent(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    return 0;
}

LRESULT ButtonHandle(HWND hwnd, ButtonState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        return ButtonDialogCode(TypeOf(hwnd));
    case BM_GETCHECK:
        return static_cast<LRESULT>(s.check);
    case BM_SETCHECK:
        return SetCheck(hwnd, s, wParam);
    case BM_GETSTATE:
        // The check sits in the low two bits with the flags above it, so a checked, pushed and
        // focused button gives 1 | 4 | 8 = 13.
        return static_cast<LRESULT>(s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        SetPushed(hwnd, s, wParam != 0);
        return 0;
    case BM_SETSTYLE:
    {
        DWORD style = StyleOf(hwnd);
        // Only the type bits are replaced; the other style bits, such as BS_NOTIFY and the
        // alignment, stay as they are.
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam)
            Redraw(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd) && TypeOf(hwnd) != BS_GROUPBOX)
            Clicked(hwnd);
        return 0;
    case WM_NCHITTEST:
        // A group box lets clicks through to the buttons it frames.
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return 0;
        return ButtonMouse(hwnd, s, message, lParam);
    // Whenever the capture goes elsewhere the button comes up without a click.
    case WM_CAPTURECHANGED:
        SetPushed(hwnd, s, false);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        return Keys(hwnd, s, message, wParam);
    case WM_SETFOCUS:
        return ButtonFocus(hwnd, s, true);
    case WM_KILLFOCUS:
        return ButtonFocus(hwnd, s, false);
    case WM_PAINT:
        ButtonPaint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased: ButtonPaint fills it for the kinds that need it, which
        // avoids flicker.
        return 1;
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_SETTEXT:
    {
        // The text is stored first so that the repaint shows the new label.
        LRESULT done = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return done;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<ButtonState>(hwnd, message, wParam, lParam, ButtonHandle);
}

// CS_DBLCLKS makes the second press of a fast pair arrive as WM_LBUTTONDBLCLK, which ButtonMouse
// treats as a further press.
bool RegisterButtonClass() { return RegisterControlClass(ButtonClassName, ButtonWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform
