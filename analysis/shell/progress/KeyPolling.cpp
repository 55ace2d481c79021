#include "analysis/shell/progress/KeyPolling.h"

#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

namespace quorin
{

void PumpInput()
{
    // A few rounds: a real display may hand its events over in batches.
    for (int round = 0; round < 8 && platform::GetDisplay().PumpEvents(); round++)
    {
    }
}

bool DiscardKeyboardInput(bool* enterSeen)
{
    bool escape = false;
    platform::MSG msg{};
    while (platform::PeekMessage(&msg, nullptr, platform::WM_KEYFIRST, platform::WM_KEYLAST, platform::PM_REMOVE))
    {
        const bool press = msg.message == platform::WM_KEYDOWN || msg.message == platform::WM_SYSKEYDOWN;
        if (press && msg.wParam == platform::VK_ESCAPE)
            escape = true;
        if (press && msg.wParam == platform::VK_RETURN && enterSeen != nullptr)
            *enterSeen = true;
    }
    return escape;
}

bool IsKeyDown(int virtualKey) { return platform::GetAsyncKeyState(virtualKey) < 0; }

int IsEscapeDown()
{
    PumpInput();
    // A press already released still waits in the queue as a key message.
    const bool queued = DiscardKeyboardInput();
    return queued || IsKeyDown(platform::VK_ESCAPE) ? 1 : 0;
}

int IsEnterPressed()
{
    PumpInput();
    bool enter = false;
    DiscardKeyboardInput(&enter);
    return enter || IsKeyDown(platform::VK_RETURN) ? 1 : 0;
}

} // namespace quorin
