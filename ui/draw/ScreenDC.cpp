#include "ui/draw/ScreenDC.h"

#include "ui/draw/PlatformObjects.h"

#include "platform/gdi/DeviceContext.h"

namespace
{
// The DC needs a context to stand on; a 1 x 1 memory context stands in when
// the drawing objects are not started.
platform::DeviceContext& ScreenOrStandIn()
{
    if (platform::DeviceContext* screen = GetScreenDeviceContext())
        return *screen;
    thread_local std::unique_ptr<platform::DeviceContext> standIn = platform::DeviceContext::CreateCompatible();
    return *standIn;
}
} // namespace

ScreenDC::ScreenDC() : DC(ScreenOrStandIn()) {}
