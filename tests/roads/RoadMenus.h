#pragma once

#include "tests/roads/RoadScreenshot.h"
#include "tests/roads/RoadSession.h"

#include <string>
#include <vector>

namespace roads
{

// A window straight under the root: a program's top-level window (framed by
// the window manager or not), or an override-redirect one (a popup menu).
struct TopWindow
{
    unsigned long id = 0;
    std::string title;
    bool overrideRedirect = false;
    WindowBox box;
};

// The viewable windows under the root, bottom of the stack first; a framed
// window goes by its frame, titled as the program's window inside it.
std::vector<TopWindow> ListTopWindows(const std::string& displayName);
// The windows of `now` that `before` does not hold.
std::vector<TopWindow> NewWindows(const std::vector<TopWindow>& before, const std::vector<TopWindow>& now);
// True while that window is viewable under the root.
bool IsWindowShown(const std::string& displayName, unsigned long id);

// A row of a popup menu as the screen shows it: rows of items, 20 pixels
// high, and separators, 7 pixels high, from 2 pixels inside a one-pixel frame.
struct PopupRow
{
    enum class Kind
    {
        Enabled,
        Greyed,
        Blank, // an item without a label: no text to read its state from
        Separator
    };
    Kind kind = Kind::Enabled;
    int top = 0; // on the screen
    int height = 0;
};

// The rows of the popup menu in that box of the screen, read from its
// pixels: a separator is a line of the frame's colour across the row's
// middle; an item's label is dark when it is enabled, grey when it is not,
// and the hot item (the keyboard's) lies on the highlight. Empty when the
// rows do not fill the box as a popup menu's do.
std::vector<PopupRow> ReadPopupRows(const ScreenImage& screen, const WindowBox& box);

const char* PopupRowKindName(PopupRow::Kind kind);

} // namespace roads
