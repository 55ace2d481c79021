#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/Display.h"

// The display without a screen: windows exist, are laid out and paint on
// demand into images. Tests drive it with input that goes through the same
// routing as a real display's (click at a point, type text, press keys), given
// at once or as steps that run one by one whenever the program waits for
// input (so a modal dialog's own loop can be driven).

namespace platform {

enum KeyModifier : unsigned
{
    KeyShift = 1,
    KeyControl = 2,
    KeyAlt = 4,
};

class HeadlessDisplay final : public Display
{
public:
    explicit HeadlessDisplay(Size screen = Size{1280, 1024});

    const char* GetName() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    Size GetScreenSize() const override { return screen; }
    bool PumpEvents() override { return false; }
    bool OnQueueWaiting() override;

    // Input given now (posted to the queues in order).
    static void Click(Point screen, UINT button = 0x0201 /* WM_LBUTTONDOWN */);
    static void ClickWindow(HWND hwnd, Point client);
    static void DoubleClickWindow(HWND hwnd, Point client);
    static void MoveMouse(Point screen);
    static void Wheel(Point screen, int notches);
    static void PressKey(UINT virtualKey, unsigned modifiers = 0);
    // Files dropped at a point of the window's client area (paths in the current code page).
    static bool DropFiles(HWND hwnd, Point client, const std::vector<std::string>& files);
    // Letters, digits and the characters of the reference layout go as keys;
    // others (accented letters) as characters. Text is in the current code page.
    static void TypeText(const std::string& text);

    // Steps run one per wait of the queue.
    void QueueStep(std::function<void()> step);
    void QueueKey(UINT virtualKey, unsigned modifiers = 0);
    void QueueText(const std::string& text);
    void QueueClickWindow(std::function<HWND()> target, Point client);
    size_t PendingSteps();

    // Aborts the run with a message when the program waits this long with no
    // step left (a test that forgot to close a modal dialog), stretched by
    // the machine's load per core (up to four times); 0 waits for ever.
    void SetStallLimit(int milliseconds) { stallMs = milliseconds; }

    // Paints the window now, children included, into a PNG file (UTF-8 path).
    [[nodiscard]] static bool SaveWindowPng(HWND hwnd, const std::string& path);

private:
    Size screen;
    std::mutex lock;
    std::deque<std::function<void()>> steps;
    int stallMs = 0;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
};

} // namespace platform
