#pragma once

#include "platform/win/Display.h"

// The display of this run, chosen once at start-up: the X server that
// $DISPLAY names when it can be reached, the headless display otherwise (or
// when headless is true). Returns the display installed.

namespace platform {

Display& InitializeDisplay(bool headless = false);

} // namespace platform
