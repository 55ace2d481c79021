#pragma once

#include "core/text/String.h"

class LanguageTexts;
class Survey;

// The texts of a form's after-save action, for the dialogs that edit them,
// the study's export and the server.

// The given text, or "Les réponses sont enregistrées." when it is empty.
String GetSavedAnswersMessage(const String& text);
// The current language's entry of the texts, or the default thank-you heading when it is empty.
String GetThankYouMessage(LanguageTexts& texts, const Survey* survey);
// Sets the current language's entry of the texts.
void SetLinkText(LanguageTexts& texts, const String& text);
// The description of an after-save action kind (0 to 6); another kind is
// the action defined at publishing.
String GetLinkActionDescription(int action);
