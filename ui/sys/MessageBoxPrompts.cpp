/*
 * Passes the engine's prompts on to the message-box functions; a question counts as accepted only
 * on IDYES, whatever else comes back.
 */
#include "ui/sys/MessageBoxPrompts.h"

#include "platform/win/WinConstants.h"
#include "ui/sys/MessageBoxes.h"

bool MessageBoxPrompts::Ask(const String& text, bool defaultNo)
{
    return (defaultNo ? AskYesNoDefaultNo(text) : AskYesNo(text)) == platform::IDYES;
}

// Without the leading :: the name would find this member and recurse.
void MessageBoxPrompts::ShowError(const String& text) { (void)::ShowError(text); }

void MessageBoxPrompts::ShowWarning(const String& text) { (void)::ShowWarning(text); }
