/*
 * Answers a window's erase and paint messages by calling the given paint function between
 * BeginPaint and EndPaint, and leaves other messages to the caller.
 */
#include "dialogs/study/start/PaintedWindow.h"

#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"

bool HandlePaintedWindow(platform::HWND window, platform::UINT message, bool hasBackground,
                         const std::function<void(DC&)>& paint, platform::LRESULT& result)
{
    if (message == platform::WM_ERASEBKGND && hasBackground)
    {
        // The paint covers the whole window.
        result = 1;
        return true;
    }
    if (message != platform::WM_PAINT)
        return false;
    platform::PAINTSTRUCT ps;
    // EndPaint runs even when no device context was obtained, and the message still counts as
    // handled.
    if (const platform::HDC hdc = platform::BeginPaint(window, &ps))
    {
        DC dc(*hdc);
        paint(dc);
    }
    (void)platform::EndPaint(window, &ps);
    result = 0;
    return true;
}
