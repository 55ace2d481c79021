#pragma once

#include "platform/win/WinTypes.h"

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
    HCURSOR m_previous = nullptr;
};

} // namespace platform
