#pragma once

#include "core/text/String.h"

// Opens a document or an address with the desktop's opener, given as one
// argument, never through a shell. Programs and launchers are refused.
bool ShellOpen(const String& file);
// The opener program (a setting; empty goes back to the desktop's "xdg-open").
void SetShellOpener(const String& program);

// Font smoothing of the program's own drawing (the desktop's setting is never
// touched): switched off at start-up, the earlier state put back at exit.
void DisableFontSmoothing();
void RestoreFontSmoothing();
bool IsFontSmoothingEnabled();
