#pragma once

#include "core/text/String.h"

// The questions and messages that the survey files show to the user, and the
// application's server-mode flag. The windowing layer installs its message
// boxes at start-up; until one is installed nobody can answer, so every
// question is answered No and the messages go nowhere.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;
    virtual void ShowError(const String& text) = 0;
    virtual void ShowWarning(const String& text) = 0;
    // True for Yes; defaultNo makes No the default button.
    virtual bool AskYesNo(const String& text, bool defaultNo) = 0;
    // Set while the program runs the study server without a main window:
    // then no question may be asked at all.
    virtual bool IsServerMode() const = 0;
};

// Not owned; null to remove it.
void SetUserPrompts(UserPrompts* prompts);
UserPrompts* GetUserPrompts();

// The helpers that the survey code calls. Ask answers false in server mode
// and when no prompts are installed, without asking.
void ShowErrorMessage(const String& text);
void ShowWarningMessage(const String& text);
bool AskUser(const String& text, bool defaultNo);
bool IsServerMode();
