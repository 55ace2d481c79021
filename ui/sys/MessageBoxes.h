#pragma once

#include "core/ServerMode.h"
#include "core/text/String.h"

// Message boxes on a text, captioned with the application name. Each returns
// the button pressed (IDOK, IDCANCEL, IDYES, IDNO ...).
int ShowMessage(const String& text, unsigned type);
int ShowError(const String& text);                  // stop icon
int ShowWarning(const String& text);                // exclamation
int ShowInformation(const String& text);            // information
int AskOkCancel(const String& text);                // OK default
int AskOkCancelDefaultCancel(const String& text);
int AskYesNo(const String& text);                   // question, Yes default
int AskYesNoCancel(const String& text);
int AskYesNoDefaultNo(const String& text);          // exclamation, No default
