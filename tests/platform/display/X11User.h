#pragma once

#include <string>

// A second client of a test's X server playing the user: it looks at what the
// server shows and moves the mouse and presses keys through the XTest
// extension. Its header needs no X header, so tests whose own types share
// names with Xlib's (Window, Font) can use it.
class X11User
{
public:
    explicit X11User(const std::string& displayName);
    ~X11User();
    X11User(const X11User&) = delete;
    X11User& operator=(const X11User&) = delete;

    bool IsConnected() const { return display != nullptr; }

    struct Shown
    {
        bool found = false;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The menu (an override-redirect window) the server shows, waiting up to
    // the given time for one to appear.
    Shown WaitForMenu(int milliseconds = 5000);
    // True once no menu shows, waiting up to the given time.
    bool WaitUntilNoMenu(int milliseconds = 2000);
    // A window's size as the server has it.
    Shown Geometry(unsigned long window);

    void ClickAt(int x, int y);
    // A key by its X name ("Down", "Return", "a").
    void PressKey(const char* keyName);
    // What the whole screen shows, saved as PNG.
    void SaveScreen(const std::string& path);

private:
    struct _XDisplay* display = nullptr;
};
