/*
 * Simulates a user on a display with no screen by turning clicks, keys and text into injected
 * input. The static input methods inject at once; the Queue methods store such actions as steps,
 * and OnQueueWaiting runs one step per call. The steps and the time of the last activity share one
 * lock, which is released before a step runs. That time also drives the stall limit, which aborts
 * a run that has no step left.
 */
#include "platform/display/HeadlessDisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/DropFiles.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

namespace platform {

HeadlessDisplay::HeadlessDisplay(Size screen) : screen(screen) {}

bool HeadlessDisplay::OnQueueWaiting()
{
    std::function<void()> step;
    {
        std::lock_guard guard(lock);
        // With a limit of 5000 ms, a load of 2 per core aborts after 10 s and a load of 6, capped
        // at 4, after 20 s. The plain limit is tested first, so a load below 1 never shortens it
        // and the load is read only once that limit has passed.
        auto now = std::chrono::steady_clock::now();
        if (steps.empty())
        {
            // A loaded machine runs the program's own work between steps slower:
            // the limit stretches with the load, as a person's patience would.
            if (stallMs > 0 && now - lastActivity > std::chrono::milliseconds(stallMs) &&
                now - lastActivity > std::chrono::milliseconds(stallMs) * std::min(GetLoadPerCore(), 4.0))
            {
                std::fprintf(stderr, "headless display: the program waits for input and no step is left\n");
                std::abort();
            }
            return false;
        }
        // Taken off the queue before it runs, so a modal loop started by the step gets the next
        // one from its own waits.
        step = std::move(steps.front());
        steps.pop_front();
        lastActivity = now;
    }
    // Runs outside the lock, because a step may queue further steps or lead back into this method.
    step();
    return true;
}

void HeadlessDisplay::Click(Point screen, UINT button)
{
    // For the left, right and middle buttons the up message is the down message plus one:
    // WM_LBUTTONDOWN is 0x0201, WM_LBUTTONUP 0x0202.
    UINT up = button + 1;
    InjectMouse(WM_MOUSEMOVE, screen);
    InjectMouse(button, screen);
    InjectMouse(up, screen);
}

void HeadlessDisplay::ClickWindow(HWND hwnd, Point client)
{
    if (!ClientToScreen(hwnd, &client))
        return;
    Click(client);
}

void HeadlessDisplay::DoubleClickWindow(HWND hwnd, Point client)
{
    if (!ClientToScreen(hwnd, &client))
        return;
    // Two complete clicks at one point; no double-click message is injected here.
    Click(client);
    Click(client);
}

void HeadlessDisplay::MoveMouse(Point screen) { InjectMouse(WM_MOUSEMOVE, screen); }

void HeadlessDisplay::Wheel(Point screen, int notches) { InjectMouse(WM_MOUSEWHEEL, screen, notches * WHEEL_DELTA); }

bool HeadlessDisplay::DropFiles(HWND hwnd, Point client, const std::vector<std::string>& files)
{
    if (!ClientToScreen(hwnd, &client))
        return false;
    return DeliverDroppedFiles(client, files);
}

void HeadlessDisplay::PressKey(UINT vk, unsigned modifiers)
{
    if (modifiers & KeyShift)
        InjectKey(VK_SHIFT, true);
    if (modifiers & KeyControl)
        InjectKey(VK_CONTROL, true);
    if (modifiers & KeyAlt)
        InjectKey(VK_MENU, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    // Modifiers come up after the key itself, in the reverse of the order they went down.
    if (modifiers & KeyAlt)
        InjectKey(VK_MENU, false);
    if (modifiers & KeyControl)
        InjectKey(VK_CONTROL, false);
    if (modifiers & KeyShift)
        InjectKey(VK_SHIFT, false);
}

namespace {

// The key and shift state that type a character on the reference layout; false for none.
bool KeyOf(unsigned char c, UINT& vk, bool& shift)
{
    shift = false;
    if (c >= 'a' && c <= 'z')
    {
        // Letter keys carry the ASCII codes of the capitals: 'a' gives 0x41 without Shift, 'A'
        // gives 0x41 with it.
        vk = c - 'a' + 'A';
        return true;
    }
    if (c >= 'A' && c <= 'Z')
    {
        vk = c;
        shift = true;
        return true;
    }
    if (c >= '0' && c <= '9')
    {
        vk = c;
        return true;
    }
    struct Entry
    {
        char c;
        UINT vk;
        bool shift;
    };
    static const Entry entries[] = {
        {' ', VK_SPACE, false},     {'\r', VK_RETURN, false},  {'\n', VK_RETURN, false},    {'\t', VK_TAB, false},
        {';', VK_OEM_1, false},     {':', VK_OEM_1, true},     {'=', VK_OEM_PLUS, false},   {'+', VK_OEM_PLUS, true},
        {',', VK_OEM_COMMA, false}, {'<', VK_OEM_COMMA, true}, {'-', VK_OEM_MINUS, false},  {'_', VK_OEM_MINUS, true},
        {'.', VK_OEM_PERIOD, false}, {'>', VK_OEM_PERIOD, true}, {'/', VK_OEM_2, false},    {'?', VK_OEM_2, true},
    };
    for (const Entry& e : entries)
        if (e.c == static_cast<char>(c))
        {
            vk = e.vk;
            shift = e.shift;
            return true;
        }
    return false;
}

} // namespace

void HeadlessDisplay::TypeText(const std::string& text)
{
    // Unsigned, so that an accented letter's byte reaches InjectCharacter as 128 to 255 and not as
    // a negative number.
    for (unsigned char c : text)
    {
        UINT vk = 0;
        bool shift = false;
        if (KeyOf(c, vk, shift))
            PressKey(vk, shift ? unsigned(KeyShift) : 0u);
        else
            InjectCharacter(c);
    }
}

void HeadlessDisplay::QueueStep(std::function<void()> step)
{
    std::lock_guard guard(lock);
    steps.push_back(std::move(step));
    // Queueing a step restarts the stall clock, as taking one does.
    lastActivity = std::chrono::steady_clock::now();
}

void HeadlessDisplay::QueueKey(UINT vk, unsigned modifiers)
{
    QueueStep([vk, modifiers] { PressKey(vk, modifiers); });
}

void HeadlessDisplay::QueueText(const std::string& text)
{
    QueueStep([text] { TypeText(text); });
}

void HeadlessDisplay::QueueClickWindow(std::function<HWND()> target, Point client)
{
    // target is called when the step runs, so it can find a window that did not exist yet when the
    // click was queued.
    QueueStep([target = std::move(target), client] { ClickWindow(target(), client); });
}

size_t HeadlessDisplay::PendingSteps()
{
    std::lock_guard guard(lock);
    return steps.size();
}

bool HeadlessDisplay::SaveWindowPng(HWND hwnd, const std::string& path)
{
    auto image = RenderWindowImage(hwnd);
    if (!image)
        return false;
    return SavePng(*image, path) == ImageError::None;
}

} // namespace platform
