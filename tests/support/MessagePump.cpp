#include "tests/support/MessagePump.h"

#include <chrono>
#include <thread>

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "tests/support/LoadStretch.h"

namespace testsupport {

void PumpPending(int limit)
{
    platform::MSG msg;
    for (int i = 0; i < limit && platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE); ++i)
    {
        // A quit posted by a closing window is not for the test's loop.
        if (msg.message == platform::WM_QUIT)
            continue;
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::milliseconds(milliseconds));
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        platform::MSG msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        else
            // Not WaitMessage: the awaited state may change without a message.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testsupport
