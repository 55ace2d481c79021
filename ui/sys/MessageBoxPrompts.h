#pragma once

#include "core/UserPrompts.h"

// The data engine's questions and warnings shown in the desktop's message
// boxes; the programs install one as Service<UserPrompts> at start-up.
class MessageBoxPrompts : public UserPrompts
{
public:
    bool Ask(const String& text, bool defaultNo) override;
    void ShowError(const String& text) override;
    void ShowWarning(const String& text) override;
};
