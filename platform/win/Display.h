#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

// The display the window layer runs on, chosen once at start-up: the headless
// one (windows exist and paint on demand into images) or a real one. The
// layer tells it what happens to windows; it turns its own input into
// messages when the queue asks for them.

namespace platform {

class Bitmap;

class Display
{
public:
    virtual ~Display() = default;
    virtual const char* GetName() const = 0;
    virtual bool IsHeadless() const = 0;
    virtual Size GetScreenSize() const = 0;
    // The part of the screen where windows are placed: the screen less the
    // panels of a desktop; the whole screen when the display knows of none.
    virtual Rect GetWorkArea() const
    {
        const Size screen = GetScreenSize();
        return Rect{0, 0, screen.cx, screen.cy};
    }
    // Turns waiting input (native events) into messages. True when it did
    // something, so the queue looks again.
    virtual bool PumpEvents() = 0;
    // The program has nothing left to do and is about to wait for input: a
    // display may give input now (a test's scripted steps); true when it did.
    virtual bool OnQueueWaiting() { return false; }
    // Waits at most that long for native input: 1 once some is there, 0 when
    // the time ran out, -1 for a display with no input of its own to wait for
    // (the queue then waits for its messages alone).
    virtual int WaitForInput(int /*milliseconds*/) { return -1; }
    // Shows now what has been painted but is still held back; with wait,
    // returns once the display has shown it.
    virtual void PresentPainting(bool /*wait*/ = false) {}
    virtual void WindowCreated(HWND) {}
    virtual void WindowDestroyed(HWND) {}
    virtual void WindowShown(HWND, bool) {}
    virtual void WindowMoved(HWND) {}
    // A top-level window's buffer changed (after painting).
    virtual void WindowPainted(HWND) {}
    virtual void CursorChanged(HCURSOR) {}
    // The picture of one of the program's own cursor ids (32 x 32, alpha for
    // the shape); a display that shows no cursor ignores it.
    virtual void SetCursorImage(unsigned /*cursorId*/, const Bitmap& /*image*/, Point /*hotSpot*/) {}
    // A real display shows the message box and gives the chosen id; the
    // layer has already recorded it. -1 lets the layer answer as when headless.
    virtual int ShowMessageBox(HWND, const char*, const char*, UINT) { return -1; }
};

// The display in use. Until one is installed, a plain headless one without
// scripted input serves.
Display& GetDisplay();
void SetDisplay(std::unique_ptr<Display> display);

} // namespace platform
