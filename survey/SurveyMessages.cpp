#include "survey/SurveyMessages.h"

#include "platform/win/WinConstants.h"
#include "ui/sys/MessageBoxes.h"

// In server mode nobody is there: every question is answered No and no
// message is shown.
bool AskUser(const String& text, bool defaultNo)
{
    if (IsServerMode())
        return false;
    return (defaultNo ? AskYesNoDefaultNo(text) : AskYesNo(text)) == platform::IDYES;
}

void ShowErrorMessage(const String& text)
{
    if (!IsServerMode())
        (void)ShowError(text);
}

void ShowWarningMessage(const String& text)
{
    if (!IsServerMode())
        (void)ShowWarning(text);
}
