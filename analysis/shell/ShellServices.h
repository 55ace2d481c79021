#pragma once

#include "analysis/shell/ShellMessages.h"

#include <string>

// The services the analysis program's shell installs for the code below and
// beside it. The program's start-up calls InstallShellServices once, after
// the display is chosen; tests and tools may call it too.
namespace quorin
{

// The message boxes, file question and locate keys of the utilities, through
// the program's own texts, boxes and file dialogs.
class DesktopShellMessages : public ShellMessages
{
public:
    void ShowMessage(const ShellMessage& message) override;
    bool ChooseFileToOpen(const std::string& title, const std::string& proposedName, const std::string& filter,
                          const std::string& startFolder, std::string* chosen) override;
    bool IsLocateKeyHeld() override;
};

// Opens a web address in the user's browser.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual bool OpenLink(const std::string& address) = 0;
};

// The desktop's opener, given the address as one argument, never a shell.
class DesktopLinkOpener : public LinkOpener
{
public:
    bool OpenLink(const std::string& address) override;
};

// Registers the program's resources and installs the shell's message
// boxes, file dialogs, link opener and help key filter (each only once).
void InstallShellServices();

} // namespace quorin
