/*
 * Opens the scanner dialog for the active sheet when that sheet can be read optically, and
 * registers the object that does so as the scanner service.
 */
#include "forms/dialogs/FormScannerRunner.h"

#include "forms/dialogs/FormScannerDialog.h"
#include "platform/win/Input.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"

#include <memory>

FormScannerRunner::FormScannerRunner(Setup& setup, std::function<Sheet*()> activeSheet)
    : setup(setup),
      activeSheet(activeSheet ? std::move(activeSheet) : std::function<Sheet*()>([] { return GetActiveSheet(); }))
{
}

void FormScannerRunner::RunScannerDialog()
{
    Sheet* sheet = activeSheet();
    // Only a printed form read optically, with its survey, has pages to read.
    if (sheet == nullptr || sheet->kind != 4 || !sheet->scanner || sheet->GetSurvey() == nullptr)
        return;
    FormScannerDialog dialog(*sheet, setup, GetScannerBinding());
    (void)dialog.DoModal(platform::GetActiveWindow());
}

void InstallFormScannerRunner(Setup& setup)
{
    // The service receives a plain pointer, so this static keeps the runner alive; a repeated call
    // replaces it and installs the new pointer at once.
    static std::unique_ptr<FormScannerRunner> runner;
    runner = std::make_unique<FormScannerRunner>(setup);
    Service<ScannerDialogRunner>::Install(runner.get());
}
