#pragma once

#include "core/UserPrompts.h"

// The data engine's questions and warnings on standard error, for a tool
// that nobody answers: every question takes No, as in server mode, so that
// a "retry?" question cannot loop on a write that keeps failing.
class ConsolePrompts : public UserPrompts
{
public:
    bool Ask(const String& text, bool defaultNo) override;
    void ShowError(const String& text) override;
    void ShowWarning(const String& text) override;
};
