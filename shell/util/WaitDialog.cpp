/*
 * Counts the steps of a task and decides when its display is opened, refreshed and closed. Each
 * Step polls for cancelling, then hands over to Refresh when both delays have passed; the
 * destructor closes what Refresh opened.
 */
#include "shell/util/WaitDialog.h"

#include "core/time/Clock.h"
#include "shell/util/FormatDuration.h"
#include "shell/util/MemoryStatus.h"

#include <string>

namespace
{

constexpr std::uint32_t FirstShowDelay = 5000;
constexpr std::uint32_t RefreshDelay = 1000;

} // namespace

WaitDialog::WaitDialog(const String& text, int total, bool cancellable, WaitDisplay* display, TickClock clock,
                       MemoryProbe memoryIsLow)
    : text(text), cancellable(cancellable), total(total),
      clock(clock ? std::move(clock) : TickClock(GetTickMilliseconds)),
      memoryIsLow(memoryIsLow ? std::move(memoryIsLow) : MemoryProbe(MemoryIsLow)), display(display)
{
    // The member is called, since the parameter of the same name has been moved from.
    start = this->clock();
    lastShown = start;
    // A state already low at the start is not reported.
    memoryWarned = this->memoryIsLow();
}

WaitDialog::~WaitDialog()
{
    if (shown && display)
        display->Close();
}

bool WaitDialog::Step()
{
    ++count;
    // Polled at each step once shown, so a cancel need not wait for the next refresh.
    if (shown && display && display->IsCancelRequested())
        Cancel();
    const std::uint32_t now = clock();
    // Unsigned differences stay right when the tick count wraps.
    if (cancelled || count > total || now - lastShown <= RefreshDelay || now - start <= FirstShowDelay)
        return cancelled;
    // Here count is at least 1 and at most total, so neither division in Refresh meets a zero.
    Refresh(now);
    return cancelled;
}

void WaitDialog::Refresh(std::uint32_t now)
{
    if (!shown && display)
        display->Show(text, cancellable);
    shown = true;
    lastShown = now;
    // 64 bits: a task of tens of millions of steps overflows int here.
    const std::int64_t percent = static_cast<std::int64_t>(count) * 100 / total;
    const std::int64_t elapsed = (now - start) / 1000;
    // Assumes steps of equal length: 50 of 200 steps in 10 seconds give 200 * 10 / 50 - 10 = 30
    // seconds left.
    const std::int64_t remaining = static_cast<std::int64_t>(total) * elapsed / count - elapsed;
    if (display)
    {
        const String percentText = String(std::to_string(percent).c_str()) + "%";
        display->Update(static_cast<int>(percent), percentText, FormatDuration(elapsed), FormatDuration(remaining));
    }
    // Rearms the warning, so each new spell of low memory is reported once.
    if (!memoryIsLow())
        memoryWarned = false;
    else if (!memoryWarned)
    {
        if (display && display->WarnLowMemory(cancellable) && cancellable)
            cancelled = true;
        memoryWarned = true;
    }
    if (display)
    {
        display->PumpMessages();
        if (display->IsCancelRequested())
            Cancel();
    }
}
