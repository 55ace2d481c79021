#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>

// The wait dialog of long jobs ("IDD_100_ATTENTE"): a job opens it with a
// message and its step count, reports its steps, may poll Escape, and closes
// it. Jobs of 1 to 299 steps show no window; the time lines appear after 10
// seconds; a job of more than 10 seconds ends with the warning sound. The
// announcement ("IDD_100_ANNONCE") shows one line while a program starts.
namespace quorin
{

// The millisecond clock of the wait dialog (monotonic); tests install their own.
class ProgressClock
{
public:
    virtual ~ProgressClock() = default;
    virtual std::uint64_t NowMilliseconds() = 0;
};
// The installed clock, or the process's monotonic clock.
std::uint64_t ProgressNow();

inline constexpr int WaitDialogDelaySeconds = 10;
inline constexpr int WaitJobTextBase = 784;

struct WaitDialogState
{
    platform::HWND window = nullptr;
    std::string text;
    std::uint64_t startTime = 0;
    double fraction = 0;
    int redrawCount = 0;
    int lastRedrawStep = -1; // the step of the last refresh
    bool hintPending = false;
    bool suppressed = false; // WaitDialogSuppressed: nested jobs show nothing
    std::uint64_t lastDuration = 0;
    std::string lastDurationText;
};

WaitDialogState& WaitDialog();

void OpenWaitDialog(int messageNumber, int stepCount);
int StepWaitDialog(int step, int stepCount);
void CloseWaitDialog();
void SetWaitText(const std::string& text);
// 1 when Escape is down (or was pressed since the last poll); shows the hint first.
int CheckEscapePressed();

void ShowWaitCursor();
void RestoreCursor();

void OpenAnnouncement(bool full);
void SetAnnouncementText(const std::string& text);
void CloseAnnouncement();
platform::HWND AnnouncementWindow();

// "%2dh %2dmn %2ds" from one hour, else "%2dmn %2ds" (whole seconds).
std::string FormatDuration(std::uint64_t milliseconds);
void Pause(int milliseconds);

} // namespace quorin
