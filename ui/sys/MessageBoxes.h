#pragma once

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

// Set at start-up while the program runs the study server without a main
// window: then no question may be asked at all, and the callers that would
// ask take the answer No and show nothing. A process flag, not a service.
void SetServerMode(bool serverMode);
bool IsServerMode();
