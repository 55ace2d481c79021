/*
 * Connects the utilities' abstract services to the program's real message boxes, file dialogs,
 * keys, browser and clipboard. Code that needs one of them asks the service registry for it, so
 * the installation has to run before the first message is shown.
 */
#include "analysis/shell/ShellServices.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "core/Service.h"
#include "core/text/String.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "ui/sys/ShellServices.h"

namespace quorin
{

void DesktopShellMessages::ShowMessage(const ShellMessage& message)
{
    std::string french;
    // A number known to the program's texts takes the screen string; any other falls back on
    // translating the French wording that came with the message.
    std::string text = FindQuorinText(message.textId, &french) ? LoadScreenString(message.textId)
                                                                : TranslateScreenText(FrenchText(message.frenchText), 512);
    // Filled only after the text is chosen, so the arguments are never put through translation.
    text = FillPlaceholders(text, message.arguments);
    const unsigned icon = message.icon == MessageIcon::Warning ? platform::MB_ICONEXCLAMATION : 0;
    platform::MessageBox(GetDialogOwner(), text.c_str(), Messages().programTitle.c_str(), platform::MB_OK | icon);
}

bool DesktopShellMessages::ChooseFileToOpen(const std::string& title, const std::string& proposedName,
                                            const std::string& filter, const std::string& startFolder,
                                            std::string* chosen)
{
    // The title and filter travel through the shared dialog settings, while the path and folder
    // are local copies that the dialog may change.
    FileDialogs().title = title;
    FileDialogs().filter = filter;
    std::string path = proposedName;
    std::string folder = startFolder;
    // The namespace is spelled out because the bare name would find this member function instead.
    // When no file is chosen, the caller's string is left untouched.
    if (quorin::ChooseFileToOpen(path, 0, folder) != 1)
        return false;
    *chosen = path;
    return true;
}

bool DesktopShellMessages::IsLocateKeyHeld()
{
    // Pending input is handled first, so that the key test does not work from an outdated state.
    PumpInput();
    return IsKeyDown(platform::VK_INSERT) && IsKeyDown(platform::VK_CONTROL);
}

bool DesktopLinkOpener::OpenLink(const std::string& address) { return ShellOpen(String(address.c_str())); }

void InstallShellServices()
{
    RegisterQuorinBundle();
    // The services are handed over by address and used long after this function returns, so the
    // objects must be static; a repeated call installs the same ones again.
    static DesktopShellMessages messages;
    static PlatformFileDialogs fileDialogs;
    static DesktopLinkOpener links;
    static DesktopClipboardSession clipboard;
    Service<ShellMessages>::Install(&messages);
    Service<FileDialogRunner>::Install(&fileDialogs);
    Service<LinkOpener>::Install(&links);
    Service<ClipboardSession>::Install(&clipboard);
    SetDialogKeyFilter(HelpKeyFilter);
}

} // namespace quorin
