#pragma once

#include "platform/gdi/Geometry.h"

#include <functional>
#include <string>
#include <vector>

// The message box of the X11 display: a window of its own with the text and
// the buttons of the box's type, run modally until a button is chosen. X
// types are passed as plain numbers (internal to the X11 display).

struct _XDisplay;
union _XEvent;

namespace platform
{

struct MessageBoxLayout;

class X11MessageBox
{
public:
    // owner: the X window the box stays above (0 for none). Events of other
    // windows go to otherEvent, which must drop their input (the box is modal),
    // and so do the box's own key releases: a key struck before the box and
    // let go on it ends there.
    X11MessageBox(_XDisplay* display, unsigned long owner, std::function<void(_XEvent&)> otherEvent);
    // The chosen button's id (IDOK, IDYES ...). Text and caption are in the current code page.
    int Run(const std::string& text, const std::string& caption, unsigned type);

    // The button label of an id, in the current code page.
    static const char* ButtonLabel(int id);
    // The button an Escape or the close box gives, 0 when the box has none.
    static int CancelButton(const std::vector<int>& buttons);

private:
    // Where the box goes: centred over its owner, inside the screen.
    Point Place(const MessageBoxLayout& layout, int screen) const;

    _XDisplay* display;
    unsigned long owner;
    std::function<void(_XEvent&)> otherEvent;
};

} // namespace platform
