#pragma once

#include "platform/win/WinTypes.h"

#include <functional>

class DC;

// The start screen's dialogs paint their whole window themselves (a
// background picture and what lies on it). Handles the erase and paint
// messages of such a window: true with `result` set when the message was
// one of them; the erase is left to the dialog while it has no background.
bool HandlePaintedWindow(platform::HWND window, platform::UINT message, bool hasBackground,
                         const std::function<void(DC&)>& paint, platform::LRESULT& result);
