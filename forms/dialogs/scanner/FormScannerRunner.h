#pragma once

#include "script/study/ScannerLibrary.h"

#include <functional>

class Setup;
class Sheet;

// Runs the scanner form on the active printed form while the reading module
// is bound; its settings dialogs write into the program's settings.
class FormScannerRunner : public ScannerDialogRunner
{
public:
    // activeSheet answers the sheet the form works on (the active sheet window's by default).
    explicit FormScannerRunner(Setup& setup, std::function<Sheet*()> activeSheet = {});
    void RunScannerDialog() override;

private:
    Setup& setup;
    std::function<Sheet*()> activeSheet;
};

// Installs the scanner form as Service<ScannerDialogRunner>, in place of the
// plain data entry the form window services start with.
void InstallFormScannerRunner(Setup& setup);
