#pragma once

#include "ui/draw/DC.h"

// A DC on the process-wide screen device context: measures text as the screen
// draws it. Needs StartDrawingObjects; without a screen it draws nothing.
class ScreenDC : public DC
{
public:
    ScreenDC();
};
