/*
 * Implements an animation control that plays frames cut from one horizontal bitmap strip.
 * HandleAnimation receives the window's messages and its AnimationState: opening fills the frames,
 * playing sets a range and starts a timer, and each timer tick moves the current frame and
 * redraws. Playing and opening both stop a running animation first, so at most one timer runs per
 * window, and the parent is told of starts and stops.
 */
#include "platform/controls/Animation.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

constexpr UINT AnimationResourceFrameMs = 100;

// While playing, first <= current <= last holds and last is a valid index into frames. Painting
// indexes frames with current unchecked, so code that replaces the frames must reset current too.
struct AnimationState
{
    std::vector<std::shared_ptr<Bitmap>> frames;
    UINT frameMs = AnimationResourceFrameMs;
    int current = 0;
    int first = 0;
    int last = 0;
    int timesLeft = 0; // -1: for ever
    bool playing = false;
};

// Cuts the strip into its frames, side by side from the left; none when the
// strip is empty or narrower than its frames.
std::vector<std::shared_ptr<Bitmap>> CutAnimationStrip(const Bitmap& strip, int frameCount)
{
    std::vector<std::shared_ptr<Bitmap>> frames;
    const int height = strip.Height();
    if (strip.Width() <= 0 || height <= 0)
        return frames;
    // Without a count the frames are taken as square: a strip of 320 by 32 gives 10 frames. With a
    // count, pixels left over on the right are dropped, so 100 wide in 3 frames gives 33 each.
    const int count = frameCount > 0 ? frameCount : std::max(1, strip.Width() / height);
    const int width = strip.Width() / count;
    if (width <= 0)
        return frames;
    for (int index = 0; index < count; ++index)
    {
        std::shared_ptr<Bitmap> frame = Bitmap::Create(width, height);
        // A failed allocation gives no frames at all rather than a shortened animation.
        if (!frame)
            return {};
        for (int y = 0; y < height; ++y)
            std::copy_n(strip.Row(y) + index * width, width, frame->Row(y));
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::shared_ptr<Bitmap> LoadAnimationResource(const char* id)
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!LoadResourceData(id, "PNG", &data, &size) || !data)
        return nullptr;
    std::shared_ptr<Bitmap> strip;
    if (LoadImageMemory(std::span<const std::uint8_t>(data, size), strip) != ImageError::None)
        return nullptr;
    return strip;
}

// Notifies the parent only if something was playing. The flag is cleared before that, so a parent
// that reacts by asking or stopping again finds the control already stopped.
bool StopAnimation(HWND hwnd, AnimationState& s)
{
    if (!s.playing)
        return false;
    KillTimer(hwnd, AnimationTimerId);
    s.playing = false;
    NotifyParent(hwnd, ACN_STOP);
    return true;
}

bool PlayAnimation(HWND hwnd, AnimationState& s, int times, int first, int last)
{
    // Comes before the checks, so a call with zero rounds or no frames still ends the running
    // animation.
    StopAnimation(hwnd, s);
    const int count = static_cast<int>(s.frames.size());
    if (count == 0 || times == 0)
        return false;
    s.first = std::clamp(first, 0, count - 1);
    // 0xFFFF means up to the last frame; other values are held within the range. With 8 frames,
    // first 2 and last 20 play 2 to 7.
    s.last = last == 0xFFFF ? count - 1 : std::clamp(last, s.first, count - 1);
    s.timesLeft = times < 0 ? -1 : times;
    s.current = s.first;
    Redraw(hwnd);
    // A single frame shows and needs no timer.
    if (s.first == s.last)
        return true;
    // Without a timer the first frame is shown but nothing plays, and the parent gets no start
    // notice.
    if (SetTimer(hwnd, AnimationTimerId, s.frameMs, nullptr) == 0)
        return false;
    s.playing = true;
    NotifyParent(hwnd, ACN_START);
    return true;
}

// One tick: the next frame, or the first again while rounds remain.
void AdvanceAnimation(HWND hwnd, AnimationState& s)
{
    // Drops a tick that still arrives after the animation has stopped.
    if (!s.playing)
        return;
    // A round is counted when its last frame has had its time. Two rounds of frames 0 and 1 show
    // 0, 1, 0, 1; the next tick brings timesLeft to 0 and stops with frame 1 still visible.
    if (s.current < s.last)
        ++s.current;
    else if (s.timesLeft < 0 || --s.timesLeft > 0)
        s.current = s.first;
    else
    {
        StopAnimation(hwnd, s);
        return;
    }
    Redraw(hwnd);
}

bool OpenAnimation(HWND hwnd, AnimationState& s, LPARAM lParam)
{
    // The old animation is gone before the new one is looked at, so a null or unreadable source
    // leaves the control empty and returns false.
    StopAnimation(hwnd, s);
    s.frames.clear();
    s.current = 0;
    Redraw(hwnd);
    const char* name = reinterpret_cast<const char*>(lParam);
    if (name == nullptr)
        return false;
    // A small integer is a resource id, whose strip is cut into square frames; a larger value is a
    // pointer to an AnimationStrip, not to a name.
    if (IS_INTRESOURCE(name))
    {
        if (auto strip = LoadAnimationResource(name))
            s.frames = CutAnimationStrip(*strip, 0);
        s.frameMs = AnimationResourceFrameMs;
    }
    else
    {
        const auto* strip = reinterpret_cast<const AnimationStrip*>(lParam);
        if (strip->frames)
            s.frames = CutAnimationStrip(*strip->frames, strip->frameCount);
        // Keeps the timer interval at 1 ms or more.
        s.frameMs = std::max<UINT>(strip->frameMs, 1);
    }
    if (s.frames.empty())
        return false;
    if (StyleOf(hwnd) & ACS_AUTOPLAY)
        PlayAnimation(hwnd, s, -1, 0, 0xFFFF);
    return true;
}

void PaintAnimation(HWND hwnd, const AnimationState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    const Rect client = paint.Client();
    if (!(StyleOf(hwnd) & ACS_TRANSPARENT))
        dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    if (s.frames.empty())
        return;
    const Bitmap& frame = *s.frames[static_cast<std::size_t>(s.current)];
    int x = client.left, y = client.top;
    // Half the spare room goes on each side: a frame of 40 in a client width of 100 starts at 30.
    // A larger frame gets a negative offset and is cut equally at both edges.
    if (StyleOf(hwnd) & ACS_CENTER)
    {
        x += (client.Width() - frame.Width()) / 2;
        y += (client.Height() - frame.Height()) / 2;
    }
    dc->DrawBitmap(frame, x, y);
}

LRESULT HandleAnimation(HWND hwnd, AnimationState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case ACM_OPEN: return OpenAnimation(hwnd, s, lParam);
    case ACM_PLAY:
        // The cast to int turns a repeat count of -1 back into a negative number, which means for
        // ever.
        return PlayAnimation(hwnd, s, static_cast<int>(static_cast<std::intptr_t>(wParam)),
                             LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
    case ACM_STOP: StopAnimation(hwnd, s); return 1;
    case ACM_ISPLAYING: return s.playing;
    case ACM_GETFRAME: return s.current;
    case WM_TIMER:
        if (wParam == AnimationTimerId)
            AdvanceAnimation(hwnd, s);
        return 0;
    // Ends the timer directly instead of through StopAnimation, so the parent gets no stop notice
    // while the window is being destroyed.
    case WM_DESTROY:
        if (s.playing)
            KillTimer(hwnd, AnimationTimerId);
        s.playing = false;
        return 0;
    case WM_PAINT: PaintAnimation(hwnd, s); return 0;
    // Reports the background as erased, because PaintAnimation fills it itself; erasing here as
    // well would cause flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT AnimationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<AnimationState>(hwnd, message, wParam, lParam, HandleAnimation);
}

bool RegisterAnimationClass() { return RegisterControlClass(AnimationClassName, AnimationWindowProc, CS_PARENTDC); }

} // namespace platform
