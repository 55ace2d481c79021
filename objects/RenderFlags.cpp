#include "objects/RenderFlags.h"

#include <atomic>

namespace
{
std::atomic<bool> outputRendering{false};
std::atomic<bool> scriptVisibility{false};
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

ScopedOutputRendering::ScopedOutputRendering(bool on) : previous(outputRendering.exchange(on))
{
}

ScopedOutputRendering::~ScopedOutputRendering()
{
    outputRendering = previous;
}

namespace
{
std::atomic<bool> webCalendarUsed{false};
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
std::atomic<bool> appletDrawing{false};
} // namespace

bool IsAppletDrawing()
{
    return appletDrawing;
}

ScopedAppletDrawing::ScopedAppletDrawing() : previous(appletDrawing.exchange(true)) {}

ScopedAppletDrawing::~ScopedAppletDrawing()
{
    appletDrawing = previous;
}
