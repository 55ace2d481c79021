/*
 * Puts up the headless screen for the dialog tests and reaches the dialog through the active
 * window. FreshScreen must run before Screen, whose cast relies on the current display being a
 * HeadlessDisplay.
 */
#include "DialogTestScreen.h"

#include <memory>

#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace dialogtest {

void FreshScreen()
{
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    auto display = std::make_unique<HeadlessDisplay>();
    display->SetStallLimit(10000);
    SetDisplay(std::move(display));
}

HeadlessDisplay& Screen() { return static_cast<HeadlessDisplay&>(GetDisplay()); }
HWND Dialog() { return GetActiveWindow(); }
HWND Item(int id) { return GetDlgItem(Dialog(), id); }

void QueueTypeInto(int id, const std::string& text)
{
    // Focus and selection are set when the step runs, since the dialog does not exist yet at
    // queuing time.
    Screen().QueueStep([id] {
        SetFocus(Item(id));
        SendMessage(Item(id), EM_SETSEL, 0, -1);
    });
    Screen().QueueText(text);
}

} // namespace dialogtest
