#pragma once

#include "core/text/String.h"

// The questions and messages of the survey files. In server mode nobody is
// there: every question is answered No and no message is shown.
bool AskUser(const String& text, bool defaultNo);
void ShowErrorMessage(const String& text);
void ShowWarningMessage(const String& text);
