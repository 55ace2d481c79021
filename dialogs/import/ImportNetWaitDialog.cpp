/*
 * Shows the counts, times and current address of a web import in a modeless window. The
 * constructor creates it and disables the main window, and the destructor undoes both, so the
 * object's lifetime is that of the wait. Refresh copies the base's counters to the controls and
 * pumps waiting messages, which lets the buttons reach the base's Stop, Skip and Cancel between
 * steps. Without a window, as in server mode, the display methods return at once.
 */
#include "dialogs/import/ImportNetWaitDialog.h"

#include "core/ServerMode.h"
#include "core/text/Variant.h"
#include "platform/controls/Static.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"

namespace {

enum ImportNetWaitControl
{
    WaitStop = 3,
    WaitMessage = 4,
    WaitDownloadLabel = 5,
    WaitDownloadUrl = 6,
    WaitSkip = 7,
    WaitTotal = 8,
    WaitDone = 9,
    WaitFailed = 10,
    WaitRemaining = 11,
    WaitElapsed = 12,
};

} // namespace

ImportNetWaitDialog::ImportNetWaitDialog(const String& title, int total)
    : Dialog(platform::MAKEINTRESOURCE(32829)), ImportNetWait(title, total)
{
    MapCommand(WaitStop, [this] { Stop(); });
    MapCommand(WaitSkip, [this] { Skip(); });
    if (platform::Application* app = platform::Application::Current(); app && app->GetMainFrame())
        mainWindow = app->GetMainFrame()->GetHandle();
    // Leaving here keeps the main window enabled: it is disabled only once the wait window exists
    // and is shown, so a failed creation does not lock the user out.
    if (IsServerMode() || !Create(mainWindow))
        return;
    platform::ShowWindow(Window::GetHandle(), platform::SW_SHOW);
    if (mainWindow)
        platform::EnableWindow(mainWindow, false);
}

ImportNetWaitDialog::~ImportNetWaitDialog()
{
    if (Window::GetHandle() != nullptr && platform::IsWindow(Window::GetHandle()))
        DestroyWindow();
    if (mainWindow && platform::IsWindow(mainWindow))
        platform::EnableWindow(mainWindow, true);
}

bool ImportNetWaitDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText(title);
    // The empty text shows as "..." and puts the controls in the message state, with the address
    // hidden and Skip disabled.
    ShowMessage(String());
    Refresh();
    return true;
}

void ImportNetWaitDialog::ShowMessage(const String& text)
{
    if (Window::GetHandle() == nullptr)
        return;
    SetItemText(WaitMessage, text + "...");
    ShowItem(WaitMessage, true);
    ShowItem(WaitDownloadLabel, false);
    ShowItem(WaitDownloadUrl, false);
    // Skip applies to a page being downloaded, so it is off while a plain message shows and on
    // again in ShowDownload.
    EnableItem(WaitSkip, false);
}

void ImportNetWaitDialog::ShowDownload(const String& url)
{
    if (Window::GetHandle() == nullptr)
        return;
    SetItemText(WaitDownloadUrl, url);
    ShowItem(WaitMessage, false);
    ShowItem(WaitDownloadLabel, true);
    ShowItem(WaitDownloadUrl, true);
    EnableItem(WaitSkip, true);
}

bool ImportNetWaitDialog::AskAbandon(const String& url)
{
    return AskYesNo(InterfaceText("Interrompre le téléchargement de %s ?").Format1(url)) == platform::IDYES;
}

void ImportNetWaitDialog::Refresh()
{
    if (Window::GetHandle() == nullptr)
        return;
    const std::int64_t elapsed = GetElapsedSeconds();
    SetItemText(WaitTotal, Variant(total).ToString());
    SetItemText(WaitDone, Variant(downloaded).ToString());
    SetItemText(WaitFailed, Variant(failed).ToString());
    SetItemText(WaitElapsed, FormatDuration(elapsed));
    // The estimate stays blank until a first page has finished or failed.
    SetItemText(WaitRemaining, downloaded + failed > 0 ? FormatDuration(GetRemainingSeconds(elapsed)) : String());
    // Dispatches the input queued since the last refresh. Stop, Skip and Cancel can therefore run
    // inside this call.
    if (platform::Application* app = platform::Application::Current())
        app->PumpWaitingMessages();
}

platform::LRESULT ImportNetWaitDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                  platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // A COLORREF keeps red in its low byte, so 0x0000FF is red and 0xFF0000 below is blue. A
        // zero result lets the message go on to the next test, then to the base.
        if (const platform::LRESULT red = platform::ColourStaticsText(wParam, lParam, {WaitFailed}, 0x0000FF))
            return red;
        if (const platform::LRESULT blue = platform::ColourStaticsText(
                wParam, lParam, {WaitMessage, WaitDownloadUrl, WaitTotal, WaitDone, WaitRemaining, WaitElapsed},
                0xFF0000))
            return blue;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}
