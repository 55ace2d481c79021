#pragma once

// quorin's messages, said to nobody while a driver runs: a damaged input's
// message is expected, and no file is chosen for it.
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"

#include <string>

namespace fuzz
{

class SilentShellMessages : public quorin::ShellMessages
{
public:
    void ShowMessage(const quorin::ShellMessage&) override {}
    bool ChooseFileToOpen(const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string*) override
    {
        return false;
    }
    bool IsLocateKeyHeld() override { return false; }
};

// Installs the silent messages once, for the whole run.
inline void SilenceQuorinMessages()
{
    static SilentShellMessages messages;
    static ScopedService<quorin::ShellMessages> installed(&messages);
}

} // namespace fuzz
