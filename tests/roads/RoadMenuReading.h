#pragma once

#include "tests/roads/RoadScreenshot.h"
#include "tests/roads/RoadSession.h"

#include <string>
#include <vector>

namespace roads
{

// What a user sees of a program's menus, read from the screen: the titles of
// a menu bar and the rows of an open popup menu as the program draws them
// (rows 20 pixels high and separators 7, from 2 pixels inside the popup;
// black labels for the items that can be chosen, grey ones for the others,
// an arrow at the right of a sub-menu, a mark at the left of a checked item).
struct MenuRow
{
    int top = 0, height = 0; // inside the popup window
    bool separator = false, enabled = false, submenu = false, checked = false;
};

struct MenuTitle
{
    int left = 0, right = 0; // on the screen
    bool enabled = false;
};

// The rows of the popup menu shown in that box of the screen.
std::vector<MenuRow> ReadMenuRows(const ScreenImage& screen, const WindowBox& popup);
// The titles of the menu bar drawn in that band of the screen, left to right.
std::vector<MenuTitle> ReadMenuBarTitles(const ScreenImage& screen, const WindowBox& band);

// A window the X server shows at the top of its tree: the program's own
// windows when no window manager runs; popups are its menus and tips.
struct ShownWindow
{
    unsigned long id = 0;
    std::string name;
    WindowBox box;
    bool popup = false;
};

// The mapped children of the root window, bottom to top; false when the display cannot be read.
[[nodiscard]] bool ReadShownWindows(const std::string& displayName, std::vector<ShownWindow>& windows);

} // namespace roads
