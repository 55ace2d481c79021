#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

// The animation control ("SysAnimate32"): plays a strip of frames laid side
// by side in one bitmap, one frame per timer tick, from a first to a last
// frame, a number of times or for ever. Opened with ACM_OPEN (a strip, or the
// number of a PNG resource whose frames are square), driven with ACM_PLAY and
// ACM_STOP. ACS_CENTER centres the frame in the window; ACS_TRANSPARENT
// leaves the background to the parent; ACS_AUTOPLAY plays on opening.
// ACN_START and ACN_STOP go to the parent through WM_COMMAND.

namespace platform {

class Bitmap;

constexpr const char* AnimationClassName = "SysAnimate32";

constexpr DWORD ACS_CENTER = 0x0001;
constexpr DWORD ACS_TRANSPARENT = 0x0002;
constexpr DWORD ACS_AUTOPLAY = 0x0004;
constexpr DWORD ACS_TIMER = 0x0008; // every play is timer-driven here

// lParam: null closes; MAKEINTRESOURCE(id) opens the PNG resource id;
// otherwise a const AnimationStrip*. True when a strip is open after it.
constexpr UINT ACM_OPEN = 0x0400 + 100;
// wParam: times to play (-1 for ever); lParam: MAKELONG(first, last), last
// 0xFFFF meaning the strip's last frame. True when it plays.
constexpr UINT ACM_PLAY = 0x0400 + 101;
constexpr UINT ACM_STOP = 0x0400 + 102;
constexpr UINT ACM_ISPLAYING = 0x0400 + 104;
// Not a message of the standard control: the frame shown now.
constexpr UINT ACM_GETFRAME = 0x0400 + 110;

constexpr unsigned ACN_START = 1;
constexpr unsigned ACN_STOP = 2;

struct AnimationStrip
{
    std::shared_ptr<const Bitmap> frames; // copied by reference: the control keeps it
    int frameCount = 0;                   // 0: square frames, as many as the width holds
    UINT frameMs = 100;                   // the time each frame shows
};

// The id of the timer that advances the frames (WM_TIMER's wParam).
constexpr UINT_PTR AnimationTimerId = 1;

LRESULT AnimationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterAnimationClass();

} // namespace platform
