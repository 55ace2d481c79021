/*
 * Connects the service registry to the shell's wait cursor and wait dialogs. Code that asks the
 * installed service for progress gets a step counter wrapping its own WaitDialog, which lives as
 * long as the caller keeps it.
 */
#include "shell/util/WaitServices.h"

#include "core/Service.h"
#include "platform/framework/WaitCursor.h"
#include "shell/util/WaitDialog.h"
#include "survey/hooks/ProgressDialogs.h"

#include <memory>

namespace
{

class WaitDialogSteps : public ProgressSteps
{
public:
    WaitDialogSteps(const String& title, int steps, bool cancellable, WaitDisplay* display)
        : dialog(title, steps, cancellable, display)
    {
    }
    bool Step() override { return dialog.Step(); }

private:
    WaitDialog dialog;
};

class WaitDialogs : public ProgressDialogs
{
public:
    explicit WaitDialogs(WaitDisplay* display) : display(display) {}
    std::unique_ptr<ProgressSteps> Open(const String& title, int steps, bool cancellable) override
    {
        return std::make_unique<WaitDialogSteps>(title, steps, cancellable, display);
    }

private:
    WaitDisplay* display;
};

} // namespace

void InstallWaitServices(WaitDisplay* display)
{
    // Never destroyed: the libraries may wait until the process exits.
    static auto* cursor = new platform::WaitCursorIndicator();
    // Only the first call constructs the object; the assignment below gives later calls their
    // display at the same address, so the registered pointer stays valid. Dialogs already open
    // keep the display they were made with.
    static auto* dialogs = new WaitDialogs(display);
    *dialogs = WaitDialogs(display);
    Service<BusyCursor>::Install(cursor);
    Service<ProgressDialogs>::Install(dialogs);
}
