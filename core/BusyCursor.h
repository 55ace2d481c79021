#pragma once

#include "core/Service.h"

// The application's wait cursor, shown while the libraries read, write or
// compute. The window layer installs it as Service<BusyCursor>; a run without
// one (a test, a tool without windows) shows nothing, so it is optional.
class BusyCursor
{
public:
    virtual ~BusyCursor() = default;
    // Calls nest, from any thread: the cursor shows from the first Begin to the last End.
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// The wait cursor for the life of the object, when one is installed.
class ScopedBusyCursor
{
public:
    ScopedBusyCursor() : cursor(Service<BusyCursor>::Find())
    {
        if (cursor)
            cursor->Begin();
    }
    ~ScopedBusyCursor()
    {
        if (cursor)
            cursor->End();
    }
    ScopedBusyCursor(const ScopedBusyCursor&) = delete;
    ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;

private:
    BusyCursor* cursor;
};
