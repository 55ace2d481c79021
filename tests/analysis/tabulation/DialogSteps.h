#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"

#include <functional>

// A scripted step of a modal dialog on the headless display: act looks at
// (and changes) the dialog active when the program next waits for input,
// then the command (0 none) is sent to it.
inline void QueueDialogStep(std::function<void(platform::HWND)> act, int command)
{
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([act, command] {
        platform::HWND dialog = platform::GetActiveWindow();
        if (act)
            act(dialog);
        if (command != 0)
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
    });
}
