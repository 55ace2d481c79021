#pragma once

#include "platform/win/WinTypes.h"

// The screen-language list of the panels: every language of the languages
// file as "code - name", the current screen language selected, and a last
// entry that opens the language dialog for the languages not listed.
namespace quorin
{

// Whether a languages file was found at start-up (the list is shown only then).
bool HasLanguageList();
// Fills the combo and selects the screen language; without a list the combo is hidden.
void FillLanguageList(platform::HWND dialog, int combo);
// The chosen entry becomes the screen language at once (menus rebuilt, the
// display settings applied, the choice kept for the next start); the last
// entry opens the language dialog. 1 when the language changed.
int ChangeScreenLanguageFromList(platform::HWND dialog, int combo);
// Makes a language of the list the screen language while the program runs.
void ChangeScreenLanguage(int language);

} // namespace quorin
