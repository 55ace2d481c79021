#pragma once

// Which settings files the analysis program uses, decided once at start-up
// before any setting is read.
namespace quorin
{

// Fills Paths(): the program folder, the user's settings folder, the
// Quorin.ini in use (the user's copy, refreshed from the installed one when
// that is newer, keeping the user's recent surveys and history) and the
// Talvek.ini the main program itself reads.
void SelectSettingsFiles(bool migrationAllowed);

} // namespace quorin
