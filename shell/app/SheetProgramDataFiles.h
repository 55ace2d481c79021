#pragma once

#include "shell/app/DesktopServices.h"

// The program's lists kept in files beside the settings: the style sheets
// (sheets/SheetStyles) at the files the application chooses. No scanner
// model list exists in the program yet: its file is neither read nor
// rewritten, so an existing one stays as it is.
class SheetProgramDataFiles : public ProgramDataFiles
{
public:
    void LoadStyleSheets(const File& file) override;
    bool SaveStyleSheets(const File& file) override;
    bool HasStyleSheets() const override;
    void FreeStyleSheets() override;
    void LoadScannerModels(const File&) override {}
    bool SaveScannerModels(const File&) override { return false; }
};
