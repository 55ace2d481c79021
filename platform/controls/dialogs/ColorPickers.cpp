/*
 * Implements three child controls for picking a colour: a grid of colour cells, a hue and
 * saturation field, and a luminosity bar. Each window has its own state, which DispatchWithState
 * hands to the control's message handler. Messages from the parent set values silently, while a
 * click, drag or key changes the value, repaints and then notifies the parent, which reads the new
 * value back with a message. The controls do not know each other, so the parent must carry hue and
 * saturation from the field to the bar. The field and the bar share their mouse handling in
 * HandleDragInput.
 */
#include "platform/controls/dialogs/ColorPickers.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/dialogs/HlsColor.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

constexpr ColorRef Black = 0x000000;

// The coordinates are signed: during a captured drag the mouse can be left of or above the
// control, which gives negative values.
Point PointOf(LPARAM lParam) { return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The sunken well inside a control's client area.
Rect InnerRect(HWND hwnd, int rightReserve = 0)
{
    Rect r;
    GetClientRect(hwnd, &r);
    r.right -= rightReserve;
    // Two pixels is the width of the sunken edge that the paint functions take off with BF_ADJUST,
    // so a point is measured against the same area that was painted.
    r.Inflate(-2, -2);
    return r;
}

// The input and painting the field and the bar share: a click or a drag with
// the button down picks the point under the mouse, the arrows step the value.
template <class State, class Track, class Key, class Paint>
LRESULT HandleDragInput(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam, Track track, Key key, Paint paint)
{
    switch (message)
    {
    // Without this the dialog would use the arrow keys to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // Capture keeps the moves coming when the mouse leaves the control, and it also marks that
        // a drag is going on: moves without it are ignored.
        SetCapture(hwnd);
        track(hwnd, s, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            track(hwnd, s, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        // The key function returns true for a key it knows, even when the value is already at its
        // limit; other keys get the default handling.
        if (key(hwnd, s, static_cast<UINT>(wParam)))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: paint(hwnd, s); return 0;
    // Claims the background is erased, so nothing flashes before WM_PAINT draws over the old
    // picture.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Grid of cells -------------------------------------------------------

struct GridState
{
    int columns = 8;
    int rows = 1;
    // Room for the largest layout: CGM_SETLAYOUT refuses more than 64 cells, so an index below
    // Count() always fits.
    std::array<ColorRef, 64> colors{};
    int selected = -1;
    // Where the arrow keys start from. Unlike selected it is never -1, and it stays in place when
    // the selection is cleared.
    int caret = 0;
    bool focused = false;
    GridState() { colors.fill(0xFFFFFF); }
    int Count() const { return columns * rows; }
};

// A cell index taken from a message: unsigned, so that a "negative" one is refused too.
bool IsCell(const GridState& s, WPARAM cell) { return cell < static_cast<WPARAM>(s.Count()); }

// Cells have whole-pixel sizes, and what is left over at the right and bottom belongs to none. A
// 213 pixel wide grid of 8 columns has cells of 26 pixels and 5 spare ones.
Rect CellRect(HWND hwnd, const GridState& s, int cell)
{
    Rect r;
    GetClientRect(hwnd, &r);
    const int w = r.Width() / std::max(1, s.columns);
    const int h = r.Height() / std::max(1, s.rows);
    const int col = cell % s.columns, row = cell / s.columns;
    return Rect{col * w, row * h, col * w + w, row * h + h};
}

// Uses the same rectangles as the painting. Points in the spare pixels give -1, which SelectCell
// ignores.
int HitCell(HWND hwnd, const GridState& s, Point p)
{
    for (int i = 0; i < s.Count(); ++i)
        if (CellRect(hwnd, s, i).Contains(p))
            return i;
    return -1;
}

void PaintGrid(HWND hwnd, const GridState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    // Fills everything first, because the swatches leave margins and spare pixels uncovered and an
    // old mark could remain there.
    dc->FillRect(paint.Client(), GetSysColor(COLOR_3DFACE));
    for (int i = 0; i < s.Count(); ++i)
    {
        Rect cell = CellRect(hwnd, s, i);
        Rect swatch = cell;
        swatch.Inflate(-3, -3);
        if (i == s.selected)
        {
            // The mark lies one pixel inside the cell and the swatch three, which leaves a line of
            // background between them.
            Rect mark = cell;
            mark.Inflate(-1, -1);
            dc->FrameRect(mark, Brush(LogBrush{BS_SOLID, Black, 0}));
        }
        dc->DrawEdge(swatch, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        // Colours are stored as sent, so the top byte is dropped here.
        dc->FillRect(swatch, s.colors[static_cast<size_t>(i)] & 0xFFFFFF);
        // The focus rectangle follows the caret, so the keyboard position shows even when no cell
        // is selected.
        if (s.focused && i == s.caret)
        {
            Rect focus = cell;
            dc->DrawFocusRect(focus);
        }
    }
}

// Refuses cells outside the layout, including the -1 of a missed click. It notifies even when the
// cell was already selected, so picking it again applies its colour once more.
void SelectCell(HWND hwnd, GridState& s, int cell, bool notify)
{
    if (cell < 0 || cell >= s.Count())
        return;
    s.selected = cell;
    s.caret = cell;
    InvalidateRect(hwnd, nullptr, false);
    if (notify)
        NotifyParent(hwnd, CGN_SELCHANGE);
}

// Steps wrap within the same row or column: in an 8 by 6 grid, right from cell 7 goes to cell 0,
// not to 8. Each step also selects the cell and notifies.
bool MoveCaret(HWND hwnd, GridState& s, UINT key)
{
    int col = s.caret % s.columns, row = s.caret / s.columns;
    switch (key)
    {
    case VK_LEFT: col = col > 0 ? col - 1 : s.columns - 1; break;
    case VK_RIGHT: col = col + 1 < s.columns ? col + 1 : 0; break;
    case VK_UP: row = row > 0 ? row - 1 : s.rows - 1; break;
    case VK_DOWN: row = row + 1 < s.rows ? row + 1 : 0; break;
    // Selects the caret's cell without moving, which brings back a selection the parent has
    // cleared.
    case VK_SPACE: break;
    default: return false;
    }
    SelectCell(hwnd, s, row * s.columns + col, true);
    return true;
}

LRESULT HandleGrid(HWND hwnd, GridState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CGM_SETLAYOUT:
    {
        const int columns = static_cast<int>(wParam), rows = static_cast<int>(lParam);
        // Keeps at least one column and one row, which the divisions by columns rely on, and no
        // more cells than the colour array holds. A refused layout changes nothing.
        if (columns < 1 || rows < 1 || columns * rows > static_cast<int>(s.colors.size()))
            return 0;
        s.columns = columns;
        s.rows = rows;
        // Old indexes could lie outside the new layout, so both start again; the colours stay.
        s.selected = -1;
        s.caret = 0;
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    }
    case CGM_SETCOLOR:
        if (!IsCell(s, wParam))
            return 0;
        s.colors[wParam] = static_cast<ColorRef>(lParam);
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    case CGM_GETCOLOR: return IsCell(s, wParam) ? static_cast<LRESULT>(s.colors[wParam]) : 0;
    case CGM_SETSEL:
    {
        // wParam is unsigned, so a -1 sent by the parent is turned back into a signed number here.
        // Any cell outside the layout clears the selection.
        const int cell = static_cast<int>(static_cast<std::intptr_t>(wParam));
        s.selected = cell >= 0 && cell < s.Count() ? cell : -1;
        if (s.selected >= 0)
            s.caret = s.selected;
        // No notification follows, so a parent can set the selection from inside its own change
        // handler.
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    }
    case CGM_GETSEL: return s.selected;
    case CGM_HITTEST: return HitCell(hwnd, s, PointOf(lParam));
    case CGM_GETCELLRECT:
        if (auto* out = reinterpret_cast<Rect*>(lParam); out && IsCell(s, wParam))
        {
            *out = CellRect(hwnd, s, static_cast<int>(wParam));
            return 1;
        }
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The grid class has CS_DBLCLKS, so a quick second press arrives as a double click; it counts
    // as another click instead of being lost.
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        SelectCell(hwnd, s, HitCell(hwnd, s, PointOf(lParam)), true);
        return 0;
    case WM_KEYDOWN:
        if (MoveCaret(hwnd, s, static_cast<UINT>(wParam)))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_PAINT: PaintGrid(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Hue / saturation field ----------------------------------------------

struct FieldState
{
    int hue = 0;
    int saturation = 0;
    std::shared_ptr<Bitmap> image; // the spectrum, made again when the size changes
};

// Hue runs from 0 at the left to HlsMax - 1 at the right, saturation from HlsMax at the top to 0
// at the bottom. In an area 121 pixels high, saturation 120 of 240 lies 120 * 120 / 240 = 60
// pixels down.
Point FieldPoint(const Rect& inner, int hue, int sat)
{
    return Point{inner.left + hue * (inner.Width() - 1) / (HlsMax - 1),
                 inner.top + (HlsMax - sat) * (inner.Height() - 1) / HlsMax};
}

// The reverse of FieldPoint, rounded to the nearest value by adding half the divisor. In an area
// 101 pixels wide, x = 50 gives (50 * 239 + 50) / 100 = hue 120.
void FieldFromPoint(HWND hwnd, FieldState& s, Point p)
{
    const Rect inner = InnerRect(hwnd);
    // The divisors below are width - 1 and height - 1, so a single pixel would mean dividing by
    // zero.
    if (inner.Width() < 2 || inner.Height() < 2)
        return;
    // A drag outside the area sticks to its nearest border.
    const int x = std::clamp(p.x, inner.left, inner.right - 1) - inner.left;
    const int y = std::clamp(p.y, inner.top, inner.bottom - 1) - inner.top;
    const int hue = (x * (HlsMax - 1) + (inner.Width() - 1) / 2) / (inner.Width() - 1);
    const int sat = HlsMax - (y * HlsMax + (inner.Height() - 1) / 2) / (inner.Height() - 1);
    // Moves that do not change the value neither repaint nor notify.
    if (hue == s.hue && sat == s.saturation)
        return;
    s.hue = hue;
    s.saturation = sat;
    InvalidateRect(hwnd, nullptr, false);
    NotifyParent(hwnd, CFN_CHANGE);
}

// The picture depends on its size alone, because the luminosity is fixed at half of HlsMax. It is
// therefore reused while the cross moves; the cross is drawn on the window, not into the bitmap.
const Bitmap& Spectrum(FieldState& s, int width, int height)
{
    if (!s.image || s.image->Width() != width || s.image->Height() != height)
    {
        s.image = Bitmap::Create(width, height);
        for (int y = 0; y < height; ++y)
        {
            // The top row has full saturation and the bottom row none: with 101 rows, row 50 gets
            // 240 - 120 = 120.
            const int sat = HlsMax - y * HlsMax / std::max(1, height - 1);
            std::uint32_t* row = s.image->Row(y);
            for (int x = 0; x < width; ++x)
            {
                const int hue = x * (HlsMax - 1) / std::max(1, width - 1);
                row[x] = ArgbFromColorRef(ColorRefFromHls({hue, sat, HlsMax / 2}));
            }
        }
    }
    return *s.image;
}

void PaintField(HWND hwnd, FieldState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    dc->DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (r.Width() > 1 && r.Height() > 1)
    {
        dc->DrawBitmap(Spectrum(s, r.Width(), r.Height()), r.left, r.top);
        // A cross with an open centre, so that the colour under it stays visible.
        const Point c = FieldPoint(r, s.hue, s.saturation);
        // The arms reach nine pixels from the centre, so near a border they would otherwise run
        // over the sunken edge.
        dc->IntersectClipRect(r);
        // Each arm is seven pixels long and two thick, at offsets -1 and 0, and starts three
        // pixels from the centre.
        for (int d = 3; d <= 9; ++d)
        {
            for (int t = -1; t <= 0; ++t)
            {
                dc->SetPixel(c.x - d, c.y + t, Black);
                dc->SetPixel(c.x + d, c.y + t, Black);
                dc->SetPixel(c.x + t, c.y - d, Black);
                dc->SetPixel(c.x + t, c.y + d, Black);
            }
        }
    }
}

// Steps by one and stops at the limits instead of wrapping, so hue does not go from 239 back to 0.
bool FieldKey(HWND hwnd, FieldState& s, UINT key)
{
    int hue = s.hue, sat = s.saturation;
    switch (key)
    {
    case VK_LEFT: hue = std::max(0, hue - 1); break;
    case VK_RIGHT: hue = std::min(HlsMax - 1, hue + 1); break;
    case VK_UP: sat = std::min(HlsMax, sat + 1); break;
    case VK_DOWN: sat = std::max(0, sat - 1); break;
    default: return false;
    }
    if (hue != s.hue || sat != s.saturation)
    {
        s.hue = hue;
        s.saturation = sat;
        InvalidateRect(hwnd, nullptr, false);
        NotifyParent(hwnd, CFN_CHANGE);
    }
    return true;
}

LRESULT HandleField(HWND hwnd, FieldState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CFM_SETHUESAT:
        // Values out of range are brought to the nearest limit, so the drawing code can rely on
        // them. The parent is not notified.
        s.hue = std::clamp(static_cast<int>(wParam), 0, HlsMax - 1);
        s.saturation = std::clamp(static_cast<int>(lParam), 0, HlsMax);
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    case CFM_GETHUESAT: return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(s.hue), static_cast<unsigned>(s.saturation)));
    case CFM_POINTOF:
    {
        // Answers with client coordinates, x in the low word and y in the high word, for hue in
        // the low word of wParam and saturation in the high word.
        const Point p = FieldPoint(InnerRect(hwnd), static_cast<int>(LOWORD(wParam)), static_cast<int>(HIWORD(wParam)));
        return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
    }
    default: return HandleDragInput(hwnd, s, message, wParam, lParam, FieldFromPoint, FieldKey, PaintField);
    }
}

// ---- Luminosity bar ------------------------------------------------------

// Room on the right of the bar for its arrow.
constexpr int ArrowRoom = 9;

// Hue and saturation only colour the ramp and come from the parent; the user changes luminosity
// alone.
struct ColorPickersBarState
{
    int hue = 0;
    int saturation = 0;
    int luminosity = 0;
};

// The brightest value is at the top. With the area starting at 2 and 121 pixels high, luminosity
// 180 gives 2 + 60 * 120 / 240 = 32.
int BarY(const Rect& inner, int lum) { return inner.top + (HlsMax - lum) * (inner.Height() - 1) / HlsMax; }

// Only the height of the point counts, so a press on the arrow's strip works as well. Rounding and
// limits are as in FieldFromPoint.
void BarFromPoint(HWND hwnd, ColorPickersBarState& s, Point p)
{
    const Rect inner = InnerRect(hwnd, ArrowRoom);
    if (inner.Height() < 2)
        return;
    const int y = std::clamp(p.y, inner.top, inner.bottom - 1) - inner.top;
    const int lum = HlsMax - (y * HlsMax + (inner.Height() - 1) / 2) / (inner.Height() - 1);
    if (lum == s.luminosity)
        return;
    s.luminosity = lum;
    InvalidateRect(hwnd, nullptr, false);
    NotifyParent(hwnd, CLN_CHANGE);
}

void PaintBar(HWND hwnd, const ColorPickersBarState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    const Rect& all = paint.Client();
    dc->FillRect(all, GetSysColor(COLOR_3DFACE));
    Rect well = all;
    // The strip is taken off before the edge is drawn, as InnerRect does, so ramp, arrow and mouse
    // use the same well.
    well.right -= ArrowRoom;
    dc->DrawEdge(well, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    for (int y = well.top; y < well.bottom; ++y)
    {
        // One line per pixel row, from full luminosity at the top to 0 at the bottom.
        const int lum = HlsMax - (y - well.top) * HlsMax / std::max(1, well.Height() - 1);
        dc->FillRect(Rect{well.left, y, well.right, y + 1}, ColorRefFromHls({s.hue, s.saturation, lum}));
    }
    // The arrow points at the luminosity from the right.
    const int y = BarY(well, s.luminosity);
    const int x = well.right + 3;
    // Draws a triangle column by column: column i is 2 * i + 1 pixels high, so it grows from a one
    // pixel tip beside the well to 11 pixels.
    for (int i = 0; i < 6 && x + i < all.right; ++i)
        dc->FillRect(Rect{x + i, y - i, x + i + 1, y + i + 1}, GetSysColor(COLOR_BTNTEXT));
}

bool BarKey(HWND hwnd, ColorPickersBarState& s, UINT key)
{
    int lum = s.luminosity;
    if (key == VK_UP)
        lum = std::min(HlsMax, lum + 1);
    else if (key == VK_DOWN)
        lum = std::max(0, lum - 1);
    else
        return false;
    if (lum != s.luminosity)
    {
        s.luminosity = lum;
        InvalidateRect(hwnd, nullptr, false);
        NotifyParent(hwnd, CLN_CHANGE);
    }
    return true;
}

LRESULT HandleBar(HWND hwnd, ColorPickersBarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CLM_SETHLS:
        // Hue comes in the low word and saturation in the high word, as ShowColor in the dialog
        // packs them.
        s.hue = std::clamp(static_cast<int>(LOWORD(wParam)), 0, HlsMax - 1);
        s.saturation = std::clamp(static_cast<int>(HIWORD(wParam)), 0, HlsMax);
        s.luminosity = std::clamp(static_cast<int>(lParam), 0, HlsMax);
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    case CLM_GETLUM: return s.luminosity;
    // Answers with the y coordinate only, as the bar has no horizontal value.
    case CLM_POINTOF: return BarY(InnerRect(hwnd, ArrowRoom), std::clamp(static_cast<int>(wParam), 0, HlsMax));
    default: return HandleDragInput(hwnd, s, message, wParam, lParam, BarFromPoint, BarKey, PaintBar);
    }
}

LRESULT GridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<GridState>(hwnd, message, wParam, lParam, HandleGrid);
}

LRESULT FieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<FieldState>(hwnd, message, wParam, lParam, HandleField);
}

LRESULT BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<ColorPickersBarState>(hwnd, message, wParam, lParam, HandleBar);
}

} // namespace

bool RegisterColorPickerClasses()
{
    // Stops at the first class that fails. Only the grid asks for double clicks; in the other two
    // a quick second press arrives as an ordinary WM_LBUTTONDOWN, the one press HandleDragInput
    // handles.
    return RegisterControlClass(ColorGridClassName, GridProc, CS_DBLCLKS) &&
           RegisterControlClass(ColorFieldClassName, FieldProc, 0) &&
           RegisterControlClass(LuminosityBarClassName, BarProc, 0);
}

} // namespace platform
