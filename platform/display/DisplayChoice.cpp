/*
 * Installs an X11 display, or a headless one when headless is true, DISPLAY is unset or empty, or
 * X11Display::Open returns null.
 */
#include "platform/display/DisplayChoice.h"

#include <cstdlib>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"

namespace platform {

Display& InitializeDisplay(bool headless)
{
    const char* name = std::getenv("DISPLAY");
    if (!headless && name && *name)
        if (auto x11 = X11Display::Open(name))
        {
            SetDisplay(std::move(x11));
            return GetDisplay();
        }
    SetDisplay(std::make_unique<HeadlessDisplay>());
    return GetDisplay();
}

} // namespace platform
