#pragma once

#include "core/BusyCursor.h"
#include "core/text/String.h"

#include <cstdint>
#include <functional>

// The window side of a wait dialog: the progress window appears on the first
// Show and goes with Close.
class WaitDisplay
{
public:
    virtual ~WaitDisplay() = default;
    // Disables the main window and creates the modeless progress window.
    virtual void Show(const String& title, bool cancellable) = 0;
    // The bar, the percentage text ("40%"), the elapsed and the remaining time.
    virtual void Update(int percent, const String& percentText, const String& elapsed,
                        const String& remaining) = 0;
    // The low-memory warning; true when the user chose to stop (only offered
    // for a cancellable task).
    virtual bool WarnLowMemory(bool cancellable) = 0;
    // Lets the window's buttons and painting work inside the caller's loop.
    virtual void PumpMessages() = 0;
    // Destroys the window and enables the main window again.
    virtual void Close() = 0;

    // For the window's Cancel: true once the user asked to stop (the
    // counting stops a cancellable task then).
    virtual bool IsCancelRequested() const { return false; }
};

// The progress of a task counted in steps. Nothing shows for the first five
// seconds; then the display is refreshed at most once a second with the
// percentage done, the elapsed time and an estimate of the time left.
class WaitDialog
{
public:
    using TickClock = std::function<std::uint32_t()>;
    using MemoryProbe = std::function<bool()>;

    // display may be null (the task is then only counted); the clock and the
    // memory probe default to the system's.
    WaitDialog(const String& text, int total, bool cancellable, WaitDisplay* display = nullptr,
               TickClock clock = {}, MemoryProbe memoryIsLow = {});
    ~WaitDialog();
    WaitDialog(const WaitDialog&) = delete;
    WaitDialog& operator=(const WaitDialog&) = delete;

    // Counts one step; true once the user asked to stop.
    [[nodiscard]] bool Step();
    // The Cancel button: stops a cancellable task, ignored otherwise.
    void Cancel() { cancelled = cancellable; }

    bool IsCancelled() const { return cancelled; }
    bool IsShown() const { return shown; }
    int GetCount() const { return count; }

private:
    void Refresh(std::uint32_t now);

    String text;
    bool cancellable;
    bool cancelled = false;
    int total;
    int count = 0;
    TickClock clock;
    MemoryProbe memoryIsLow;
    WaitDisplay* display;
    std::uint32_t start;
    std::uint32_t lastShown;
    bool memoryWarned;
    bool shown = false;
    // The wait cursor shows as soon as the task starts, before any window.
    ScopedBusyCursor busyCursor;
};
