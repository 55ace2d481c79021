/*
 * Lists the windows an X display shows and works out the rows of a popup menu from a screenshot's
 * pixels. The window functions open their own connection for each listing, while the row functions
 * only read a ScreenImage already taken, so the two halves share no state. ReadPopupRows walks
 * down the box it is given, asking at each step for a separator first and otherwise classing the
 * row as an item. An unreachable display or a box that does not fit gives an empty list.
 */
#include "tests/roads/RoadMenus.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace roads
{
namespace
{

constexpr int PopupInset = 2;
constexpr int ItemHeight = 20, SeparatorHeight = 7;
// The darkest pixel of an enabled label is the menu's black text (anti-aliased
// edges are lighter); a greyed label's darkest is the grey text's.
constexpr int DarkText = 80, LightText = 200;

std::string WindowName(Display* display, Window window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) != 0 && name != nullptr)
        title = name;
    if (name != nullptr)
        XFree(name);
    return title;
}

// The title of a frame's program window: the first named child, a level or two down.
std::string NameInside(Display* display, Window window, int depth)
{
    std::string title = WindowName(display, window);
    if (!title.empty() || depth == 0)
        return title;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return title;
    // Depth first, ending at the first name found: a depth of 2 asks the window itself, its
    // children and its grandchildren.
    for (unsigned i = 0; i < count && title.empty(); ++i)
        title = NameInside(display, children[i], depth - 1);
    if (children != nullptr)
        XFree(children);
    return title;
}

int Luminance(unsigned long rgb)
{
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

int Distance(unsigned long a, unsigned long b)
{
    const auto part = [](unsigned long v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    return std::abs(part(a, 16) - part(b, 16)) + std::abs(part(a, 8) - part(b, 8)) + std::abs(part(a, 0) - part(b, 0));
}

bool IsSeparatorAt(const ScreenImage& screen, const WindowBox& box, int top, unsigned long edge)
{
    const int middle = top + SeparatorHeight / 2;
    if (top + SeparatorHeight > box.y + box.height - PopupInset)
        return false;
    // The whole line must have the frame's colour: greyed text may share that colour, but its
    // strokes leave gaps. The ends are left out because a separator stops 2 pixels short of the
    // row's sides.
    for (int x = box.x + PopupInset + 2; x < box.x + box.width - PopupInset - 2; ++x)
        if (PixelAt(screen, x, middle) != edge)
            return false;
    return true;
}

PopupRow::Kind ItemKind(const ScreenImage& screen, const WindowBox& box, int top, unsigned long background)
{
    const int left = box.x + PopupInset, right = box.x + box.width - PopupInset;
    // The hot row is filled with the highlight from its first column.
    const unsigned long fill = PixelAt(screen, left + 1, top + 1);
    const bool hot = fill != background;
    int farthest = 0;
    unsigned long text = fill;
    // The pixel farthest from the fill stands for the label. On a C0C0C0 menu black is 576 away
    // and 808080 is 192; a row with nothing as far as 60 counts as having no label.
    for (int y = top; y < top + ItemHeight; ++y)
        for (int x = left; x < right; ++x)
        {
            const unsigned long pixel = PixelAt(screen, x, y);
            if (const int d = Distance(pixel, fill); d > farthest)
            {
                farthest = d;
                text = pixel;
            }
        }
    if (farthest < 60)
        return PopupRow::Kind::Blank;
    // On the highlight the enabled label is the light one: white has luminance 255, while 808080
    // has 128 and reads as greyed. The darkest-pixel test below would not do here, as a 000080
    // highlight itself has luminance 42 and would make every hot row enabled.
    if (hot)
        return Luminance(text) > LightText ? PopupRow::Kind::Enabled : PopupRow::Kind::Greyed;
    int darkest = 255;
    for (int y = top; y < top + ItemHeight; ++y)
        for (int x = left; x < right; ++x)
            darkest = std::min(darkest, Luminance(PixelAt(screen, x, y)));
    return darkest < DarkText ? PopupRow::Kind::Enabled : PopupRow::Kind::Greyed;
}

} // namespace

std::vector<TopWindow> ListTopWindows(const std::string& displayName)
{
    std::vector<TopWindow> windows;
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return windows;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            TopWindow window;
            window.id = children[i];
            window.overrideRedirect = attributes.override_redirect != 0;
            window.box = WindowBox{attributes.x, attributes.y, attributes.width, attributes.height};
            window.title = NameInside(display, children[i], 2);
            windows.push_back(std::move(window));
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(display);
    return windows;
}

// Compares ids alone, so a window that moved or changed its title is not new; the order of `now`
// is kept.
std::vector<TopWindow> NewWindows(const std::vector<TopWindow>& before, const std::vector<TopWindow>& now)
{
    std::vector<TopWindow> added;
    for (const TopWindow& window : now)
        if (std::none_of(before.begin(), before.end(), [&](const TopWindow& old) { return old.id == window.id; }))
            added.push_back(window);
    return added;
}

// The id has to be that of a direct child of the root, so for a framed window it is the frame's.
// An unreachable display also gives false.
bool IsWindowShown(const std::string& displayName, unsigned long id)
{
    const std::vector<TopWindow> windows = ListTopWindows(displayName);
    return std::any_of(windows.begin(), windows.end(), [&](const TopWindow& window) { return window.id == id; });
}

std::vector<PopupRow> ReadPopupRows(const ScreenImage& screen, const WindowBox& box)
{
    std::vector<PopupRow> rows;
    const unsigned long edge = PixelAt(screen, box.x, box.y);
    // This pixel lies between the frame and the first row, so it shows the menu's plain colour
    // even when the first row is highlighted.
    const unsigned long background = PixelAt(screen, box.x + 1, box.y + 1);
    const int bottom = box.y + box.height - PopupInset;
    int top = box.y + PopupInset;
    while (top < bottom)
    {
        PopupRow row;
        row.top = top;
        if (IsSeparatorAt(screen, box, top, edge))
        {
            row.kind = PopupRow::Kind::Separator;
            row.height = SeparatorHeight;
        }
        else
        {
            row.kind = ItemKind(screen, box, top, background);
            row.height = ItemHeight;
        }
        top += row.height;
        rows.push_back(row);
    }
    // The rows must end exactly at the inner bottom. A box at y 20 with height 29 has its bottom
    // at 47: an item takes 22 to 42, the 5 pixels left are too few for a separator, the next item
    // ends at 62, and all rows are dropped.
    if (top != bottom)
        rows.clear();
    return rows;
}

const char* PopupRowKindName(PopupRow::Kind kind)
{
    switch (kind)
    {
    case PopupRow::Kind::Enabled: return "enabled";
    case PopupRow::Kind::Greyed: return "greyed";
    case PopupRow::Kind::Blank: return "blank";
    case PopupRow::Kind::Separator: return "separator";
    }
    return "?";
}

} // namespace roads
