#include "shell/app/SheetProgramDataFiles.h"

#include "sheets/making/SheetStyles.h"

void SheetProgramDataFiles::LoadStyleSheets(const File& file) { GetSheetStyles().LoadFrom(file); }

bool SheetProgramDataFiles::SaveStyleSheets(const File& file) { return GetSheetStyles().SaveTo(file); }

bool SheetProgramDataFiles::HasStyleSheets() const { return GetSheetStyles().GetCount() > 0; }

// The sheets go while the settings they read still exist.
void SheetProgramDataFiles::FreeStyleSheets() { GetSheetStyles().DeleteAll(); }
