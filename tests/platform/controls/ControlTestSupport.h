#pragma once

#include <string>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/win/WinTypes.h"

// A parent window that records the notifications of its controls, and the
// pumping the control tests need.

namespace controltest {

struct Notice
{
    int id;
    unsigned code;
};

struct DrawnItem
{
    platform::UINT type;
    platform::UINT id;
    platform::UINT itemId;
    platform::UINT action;
    platform::UINT state;
};

std::vector<Notice>& Notices();
// WM_HSCROLL / WM_VSCROLL the parent heard: the code and the position.
struct Scroll
{
    unsigned code;
    int pos;
};
std::vector<Scroll>& Scrolls();
std::vector<DrawnItem>& DrawnItems();
// WM_NOTIFY codes the parent heard, and what it answers to the code given here.
std::vector<int>& NotifyCodes();
int& RefuseNotifyCode();
// The codes a control with this id sent, in order.
std::vector<unsigned> CodesOf(int id);
// The height WM_MEASUREITEM answers.
inline constexpr int MeasuredHeight = 21;

// A fresh headless display, the standard controls and a visible parent window.
platform::HWND MakeParent();
platform::HWND MakeControl(const char* className, const char* text, platform::DWORD style, int id,
                           platform::Rect rect, platform::HWND parent);
void Pump();
// Runs the loop (timers included) until the predicate holds or the time is up.
bool PumpUntil(bool (*done)(), int milliseconds = 2000);
std::string TextOf(platform::HWND hwnd);

} // namespace controltest
