/*
 * Keeps one process-wide pointer to the installed prompts, which it does not own, and passes
 * messages and questions through it. The helpers test for null and for server mode first, so their
 * callers need neither test.
 */
#include "survey/hooks/UserPrompts.h"

namespace
{

UserPrompts* installed = nullptr;

} // namespace

void SetUserPrompts(UserPrompts* prompts)
{
    installed = prompts;
}

UserPrompts* GetUserPrompts()
{
    return installed;
}

void ShowErrorMessage(const String& text)
{
    if (installed && !installed->IsServerMode())
        installed->ShowError(text);
}

void ShowWarningMessage(const String& text)
{
    if (installed && !installed->IsServerMode())
        installed->ShowWarning(text);
}

bool AskUser(const String& text, bool defaultNo)
{
    if (!installed || installed->IsServerMode())
        return false;
    return installed->AskYesNo(text, defaultNo);
}

bool IsServerMode()
{
    return installed && installed->IsServerMode();
}
