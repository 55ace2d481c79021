#pragma once

#include "core/BusyCursor.h"
#include "platform/win/WinTypes.h"

#include <mutex>

// The wait cursor for the life of the object; nested ones restore in turn.

namespace platform {

class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Puts the wait cursor back after a message box changed it.
    void Restore();
    static bool IsWaiting();

private:
    HCURSOR previous = nullptr;
};

// The wait cursor as the libraries ask for it (Service<BusyCursor>): shown
// from the first Begin to the last End, whichever thread calls.
class WaitCursorIndicator : public BusyCursor
{
public:
    void Begin() override;
    void End() override;
    int GetDepth() const;

private:
    mutable std::mutex lock;
    int depth = 0;
    HCURSOR previous = nullptr;
};

} // namespace platform
