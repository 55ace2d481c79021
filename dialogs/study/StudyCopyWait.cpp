/*
 * Opens the copy's wait window as an object that owns its dialog and passes each text on as the
 * file name; both end together.
 */
#include "dialogs/study/StudyCopyWait.h"

#include "shell/dialogs/WaitWindows.h"

namespace
{

class ShownCopyWait : public CopyWaitWindow
{
public:
    explicit ShownCopyWait(const String& title) : dialog(title) {}
    void SetText(const String& text) override { dialog.SetFileName(text); }

private:
    WaitCopyDialog dialog;
};

} // namespace

std::unique_ptr<CopyWaitWindow> StudyCopyWaitWindows::Open(const String& title)
{
    return std::make_unique<ShownCopyWait>(title);
}
