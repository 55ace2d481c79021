#include "analysis/shell/app/TerminationRequest.h"

#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/sys/TerminationRequests.h"

#include <cstdlib>

namespace quorin
{

void WatchTerminationRequests()
{
    // Without the watch the signal keeps its default action.
    (void)platform::WatchTerminationRequests([] {
        const platform::HWND main = MainWindow();
        if (main == nullptr)
            std::_Exit(0);
        // A message box of the display does not read the program's
        // queue: it ends as with its cancel, and the request says so.
        const bool boxWaiting = platform::IsDisplayMessageBoxWaiting();
        if (boxWaiting)
            platform::CancelDisplayMessageBox();
        (void)platform::PostMessage(main, WM_TERMINATION_REQUEST, boxWaiting ? 1 : 0, 0);
    });
}

} // namespace quorin
