#include "shell/app/DesktopDocumentShell.h"

#include "shell/app/ProgramValues.h"
#include "shell/app/WinApp.h"
#include "shell/sheetwin/SheetWindows.h"

String DesktopDocumentShell::GetAllowedStages() const { return GetProgramValues().allowedStages.c_str(); }

bool DesktopDocumentShell::IsInterviewMode() const { return GetProgramValues().interviewMode; }

int DesktopDocumentShell::TakePendingStartStage()
{
    ProgramValues& values = GetProgramValues();
    const int stage = values.startStage;
    values.startStage = 0;
    return stage;
}

bool DesktopDocumentShell::IsImportAllowed() const { return GetProgramValues().answersImportEnabled; }

// The form stages' action codes are the stage numbers (2 enter, 3 modify,
// 5 the sheet in its dialog); a value set asks for the scanner form.
void DesktopDocumentShell::SetPendingFormAction(int stage, int value, int returnStage)
{
    app.RequestFormAction(stage, returnStage, value != 0);
}

Sheet* DesktopDocumentShell::GetActiveSheet() const
{
    return ::GetActiveSheet();
}

bool DesktopDocumentShell::IsSheetShown(const Sheet& sheet) const
{
    return FindSheetView(&sheet) != nullptr;
}

void DesktopDocumentShell::CloseSheetView(Sheet& sheet)
{
    ::CloseSheetView(&sheet);
}
