#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/gdi/Forward.h"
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
// When not empty, the parent answers a tooltip's wide text request with it.
std::u16string& WideTooltipAnswer();
// The codes a control with this id sent, in order.
std::vector<unsigned> CodesOf(int id);
// The height WM_MEASUREITEM answers.
inline constexpr int MeasuredHeight = 21;
// The parent colours this static's text blue on yellow.
inline constexpr int ColouredStaticId = 184;
// The parent fills the list with this id in yellow.
inline constexpr int ColouredListId = 185;
// The parent colours this edit's text blue.
inline constexpr int ColouredEditId = 186;

// A fresh headless display, the standard controls and a visible parent window.
platform::HWND MakeParent();
platform::HWND MakeControl(const char* className, const char* text, platform::DWORD style, int id,
                           platform::Rect rect, platform::HWND parent);
void Pump();
// Runs the loop (timers included) until the predicate holds or the time is up.
bool PumpUntil(bool (*done)(), int milliseconds = 30000);
std::string TextOf(platform::HWND hwnd);
// The pixel (0xAARRGGBB) at a point of h's client area, in an image that
// RenderWindowImage took of the window shown (its frame included).
std::uint32_t PixelAt(const platform::Bitmap& image, platform::HWND shown, platform::HWND h, platform::Point p);
// Whether the top left 140 x 20 pixels of h hold blue ink (blue well above
// red and green, as anti-aliasing leaves a blue text).
bool HasBlueInk(const platform::Bitmap& image, platform::HWND shown, platform::HWND h);
// An image list of side x side squares, one of each colour (0xAARRGGBB).
platform::HIMAGELIST SquareImages(int side, std::initializer_list<std::uint32_t> colours);
// Adds an item at the end of parent's children, with its image and selected image (-1: none).
platform::HTREEITEM AddTreeItem(platform::HWND tree, platform::HTREEITEM parent, const std::string& text,
                                int image = -1, int selectedImage = -1);
// Saves the window as a picture in the build's test output folder and gives
// what it shows; null, with a failure, when either step fails.
std::shared_ptr<platform::Bitmap> SavePicture(platform::HWND window, const std::string& fileName);

} // namespace controltest
