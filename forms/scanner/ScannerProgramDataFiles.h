#pragma once

#include "shell/app/SheetProgramDataFiles.h"

// The program's lists kept in files, the scanner models included: they are
// read from "Scanners.txt" at start-up and written back at exit.
class ScannerProgramDataFiles : public SheetProgramDataFiles
{
public:
    void LoadScannerModels(const File& file) override;
    bool SaveScannerModels(const File& file) override;
};
