#include "forms/dialogs/scanner/FormScannerRunner.h"

#include "forms/dialogs/scanner/FormScannerDialog.h"
#include "platform/win/Input.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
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
    // The dialog's sheet copy took the sheet back as it was: a layout kept
    // in the image view goes on it now.
    if (dialog.TakeKeptLayout(sheet->scannerItems))
        if (Study* study = sheet->GetStudy())
            study->SetModified(true, sheet);
}

void InstallFormScannerRunner(Setup& setup)
{
    static std::unique_ptr<FormScannerRunner> runner;
    runner = std::make_unique<FormScannerRunner>(setup);
    Service<ScannerDialogRunner>::Install(runner.get());
}
