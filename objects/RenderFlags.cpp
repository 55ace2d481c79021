#include "objects/RenderFlags.h"

#include <utility>

// Each thread has its own flags: a page written on one thread leaves the
// pages and paintings of the others as they are.

namespace
{
thread_local bool outputRendering = false;
thread_local bool scriptVisibility = false;
} // namespace

void SetOutputRendering(bool on)
{
    outputRendering = on;
}

bool IsOutputRendering()
{
    return outputRendering;
}

void SetScriptVisibility(bool on)
{
    scriptVisibility = on;
}

bool IsScriptVisibility()
{
    return scriptVisibility;
}

ScopedOutputRendering::ScopedOutputRendering(bool on) : previous(std::exchange(outputRendering, on)) {}

ScopedOutputRendering::~ScopedOutputRendering()
{
    outputRendering = previous;
}

namespace
{
thread_local bool webCalendarUsed = false;
} // namespace

void SetWebCalendarUsed(bool on)
{
    webCalendarUsed = on;
}

bool IsWebCalendarUsed()
{
    return webCalendarUsed;
}

namespace
{
thread_local bool appletDrawing = false;
} // namespace

bool IsAppletDrawing()
{
    return appletDrawing;
}

ScopedAppletDrawing::ScopedAppletDrawing() : previous(std::exchange(appletDrawing, true)) {}

ScopedAppletDrawing::~ScopedAppletDrawing()
{
    appletDrawing = previous;
}
