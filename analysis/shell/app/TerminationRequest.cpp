#include "analysis/shell/app/TerminationRequest.h"

#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace quorin
{

void WatchTerminationRequests()
{
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &held, nullptr) != 0)
        return; // the signal keeps its default action
    std::thread([held] {
        for (;;)
        {
            int signal = 0;
            if (sigwait(&held, &signal) != 0)
                continue;
            const platform::HWND main = MainWindow();
            if (main == nullptr)
                std::_Exit(0);
            // A message box of the display does not read the program's
            // queue: it ends as with its cancel, and the request says so.
            const bool boxWaiting = platform::IsDisplayMessageBoxWaiting();
            if (boxWaiting)
                platform::CancelDisplayMessageBox();
            (void)platform::PostMessage(main, WM_TERMINATION_REQUEST, boxWaiting ? 1 : 0, 0);
        }
    }).detach();
}

} // namespace quorin
