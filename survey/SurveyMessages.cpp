#include "survey/SurveyMessages.h"

#include "core/Service.h"
#include "core/ServerMode.h"
#include "core/UserPrompts.h"

// In server mode nobody is there: every question is answered No and no
// message is shown.
bool AskUser(const String& text, bool defaultNo)
{
    if (IsServerMode())
        return false;
    return Service<UserPrompts>::Get().Ask(text, defaultNo);
}

void ShowErrorMessage(const String& text)
{
    if (!IsServerMode())
        Service<UserPrompts>::Get().ShowError(text);
}

void ShowWarningMessage(const String& text)
{
    if (!IsServerMode())
        Service<UserPrompts>::Get().ShowWarning(text);
}
