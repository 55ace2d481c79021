#pragma once

#include <memory>

#include "platform/win/Display.h"

// The display of an X server: each top-level window of the window layer is
// an X window showing the window's own painting (its back buffer, frame
// included); mouse, keyboard, focus, exposure, moves and the close button
// become the layer's input and messages; the clipboard is the X CLIPBOARD
// selection; cursors are the server's. Calls come from the user-interface
// thread only.

namespace platform {

class Bitmap;

class X11Display final : public Display
{
public:
    // Connects to the named display (null: $DISPLAY); null when it cannot.
    // The display opened last serves the clipboard and the beep.
    static std::unique_ptr<X11Display> Open(const char* displayName = nullptr);
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    const char* GetName() const override { return "x11"; }
    bool IsHeadless() const override { return false; }
    Size GetScreenSize() const override;
    Rect GetWorkArea() const override;
    bool PumpEvents() override;
    bool OnQueueWaiting() override;
    void PresentPainting(bool wait = false) override;
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    int WaitForInput(int milliseconds) override;
    void WindowShown(HWND hwnd, bool shown) override;
    void WindowMoved(HWND hwnd) override;
    void WindowPainted(HWND hwnd) override;
    void CursorChanged(HCURSOR cursor) override;
    // Shows the box on the server and waits for the user's choice; input to
    // the program's windows is dropped meanwhile.
    int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) override;

    // The screen's pixels per inch as the server reports them (96 when it does not).
    int GetDotsPerInch() const;
    // The X window id showing a top-level window, 0 when none.
    unsigned long GetNativeWindow(HWND hwnd) const;
    // True once the server shows the window.
    bool IsWindowMapped(HWND hwnd) const;
    // What the server shows of a top-level window, read back from it.
    std::shared_ptr<Bitmap> CaptureWindow(HWND hwnd) const;
    // Waits until the server has done every request sent so far.
    void Sync();
    // An image of the program's own for a cursor id (the black and white
    // pixels of the image, the transparent ones left out).
    void SetCursorImage(unsigned cursorId, const Bitmap& image, Point hotSpot) override;

    struct Impl;

private:
    explicit X11Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace platform
