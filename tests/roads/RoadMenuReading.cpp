/*
 * Recovers the state of menus from the pixels of a screenshot, and lists the visible top-level
 * windows by asking the X server. The menu readers rely on fixed row sizes and on darkness: black
 * marks an enabled label, while any ink, grey included, marks a shape that is present. Pop-up rows
 * are found by walking down from the top, menu bar titles by scanning columns from left to right.
 * The window boxes and the pixel reads both use screen coordinates.
 */
#include "tests/roads/RoadMenuReading.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>

namespace roads
{
namespace
{

// Pixel sizes of the drawn menu. They must match how the program paints it, or the rows are read
// at the wrong places.
constexpr int Inset = 2, ItemHeight = 20, SeparatorHeight = 7;
constexpr unsigned long SeparatorGrey = 0x808080;
// The label starts this far right of the row's left edge; the check mark sits
// 8 pixels in, the sub-menu arrow 12 pixels left of the row's right edge.
constexpr int LabelMargin = 22, CheckX = 8, ArrowFromRight = 12;

// The brightest channel decides, so a strongly coloured pixel is not ink: 0x0000FF gives 255. The
// grey 0x808080 gives 128, which is ink but not black.
int Brightest(unsigned long rgb)
{
    return static_cast<int>(std::max({(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF}));
}

// Ink of an enabled label: black at the heart of its strokes; a greyed label is never darker than its grey.
bool IsBlack(unsigned long rgb) { return rgb != 0xFFFFFFFFul && Brightest(rgb) < 0x50; }
bool IsInk(unsigned long rgb) { return rgb != 0xFFFFFFFFul && Brightest(rgb) < 0xA8; }

// The right and bottom edges are exclusive; an empty area gives false.
bool AnyPixel(const ScreenImage& screen, int left, int top, int right, int bottom, bool (*test)(unsigned long))
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (test(PixelAt(screen, x, y)))
                return true;
    return false;
}

bool IsSeparatorAt(const ScreenImage& screen, const WindowBox& popup, int top)
{
    const int middle = popup.y + top + SeparatorHeight / 2;
    // Every eighth pixel along the middle line must be exactly the separator's grey, so one stroke
    // of a label crossing that height is not enough.
    for (int x = popup.x + Inset + 4; x < popup.x + popup.width - Inset - 4; x += 8)
        if (PixelAt(screen, x, middle) != SeparatorGrey)
            return false;
    // Near the row's top there must be no ink, which tells a thin line from a larger grey area.
    return !IsInk(PixelAt(screen, popup.x + popup.width / 2, popup.y + top + 1));
}

} // namespace

std::vector<MenuRow> ReadMenuRows(const ScreenImage& screen, const WindowBox& popup)
{
    std::vector<MenuRow> rows;
    const int right = popup.width - Inset;
    // Each row starts where the last one ended, so one misread height shifts all rows below it. A
    // popup 51 high with item, separator, item has tops 2, 22 and 29, and the walk stops at 49.
    for (int top = Inset; top + SeparatorHeight <= popup.height - Inset;)
    {
        MenuRow row;
        row.top = top;
        row.separator = IsSeparatorAt(screen, popup, top);
        row.height = row.separator ? SeparatorHeight : ItemHeight;
        if (!row.separator)
        {
            const int x = popup.x, y = popup.y + top;
            // The area leaves out the check mark and the arrow, so that neither can make a greyed
            // label look enabled.
            row.enabled = AnyPixel(screen, x + Inset + LabelMargin, y + 2, x + right - ArrowFromRight - 2,
                                   y + ItemHeight - 2, IsBlack);
            // Ink rather than black, so the arrow of a greyed row is found as well.
            row.submenu = AnyPixel(screen, x + right - ArrowFromRight, y + 7, x + right - ArrowFromRight + 4,
                                   y + ItemHeight - 7, IsInk);
            row.checked = AnyPixel(screen, x + Inset + CheckX, y + 6, x + Inset + CheckX + 8, y + ItemHeight - 6, IsInk);
        }
        rows.push_back(row);
        top += row.height;
    }
    return rows;
}

std::vector<MenuTitle> ReadMenuBarTitles(const ScreenImage& screen, const WindowBox& band)
{
    // A title is a run of columns with ink; the letters of a word stand closer than the titles' margins.
    constexpr int TitleGap = 6;
    std::vector<MenuTitle> titles;
    int gap = TitleGap;
    for (int x = band.x; x < band.x + band.width; ++x)
    {
        const bool ink = AnyPixel(screen, x, band.y, x + 1, band.y + band.height, IsInk);
        if (!ink)
        {
            ++gap;
            continue;
        }
        // With ink at columns 10 to 14, 17 to 20 and 30 to 35, the gap of 2 joins the first two
        // runs and the gap of 9 starts a new title: 10 to 21 and 30 to 36, right edges exclusive.
        if (gap >= TitleGap || titles.empty())
            titles.push_back(MenuTitle{x, x + 1, false});
        titles.back().right = x + 1;
        // One black column is enough to make the whole title enabled.
        titles.back().enabled = titles.back().enabled || AnyPixel(screen, x, band.y, x + 1, band.y + band.height, IsBlack);
        gap = 0;
    }
    return titles;
}

bool ReadShownWindows(const std::string& displayName, std::vector<ShownWindow>& windows)
{
    windows.clear();
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    const bool listed = XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0;
    // XQueryTree lists the root's children from bottom to top, and the result keeps that order.
    for (unsigned int i = 0; listed && i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        ShownWindow shown;
        shown.id = children[i];
        shown.box = WindowBox{attributes.x, attributes.y, attributes.width, attributes.height};
        // Override-redirect windows bypass the window manager, as menus and tooltips usually do.
        shown.popup = attributes.override_redirect != 0;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr)
        {
            shown.name = name;
            XFree(name);
        }
        windows.push_back(shown);
    }
    if (children != nullptr)
        XFree(children);
    XCloseDisplay(display);
    // False means the server could not be asked; true with an empty list means no window is
    // visible.
    return listed;
}

} // namespace roads
