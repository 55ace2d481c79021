/*
 * Answers the study documents' calls by passing them on to the program values, the application's
 * frame, the sheet-window functions or the questionnaire view factory. The frame and the factory
 * are looked up anew at each call and may be null; then commands do nothing and queries give
 * false. The two TakePending methods hand out a value and clear it in the same call, so a second
 * call gets the empty value.
 */
#include "shell/app/DesktopDocumentShell.h"

#include "core/Service.h"
#include "shell/app/ProgramValues.h"
#include "shell/app/WinApp.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/frame/FrameWnd.h"
#include "shell/frame/QuestionnaireViewFactory.h"
#include "shell/sheetwin/SheetWindows.h"

String DesktopDocumentShell::GetAllowedStages() const { return GetProgramValues().allowedStages.c_str(); }

bool DesktopDocumentShell::IsInterviewMode() const { return GetProgramValues().interviewMode; }

int DesktopDocumentShell::TakePendingStartStage()
{
    // The start stage serves once: 0 goes back in its place, so the next call returns 0.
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
    // The arguments change order here: returnStage comes before the scanner flag, and any non-zero
    // value becomes true.
    app.RequestFormAction(stage, returnStage, value != 0);
}

Sheet* DesktopDocumentShell::GetActiveSheet() const
{
    // The :: picks the free function; without it the method would call itself.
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

void DesktopDocumentShell::ExpandExplorerGroups(bool strata, bool languages)
{
    if (FrameWnd* frame = app.GetFrame())
        if (ExplorerBar* explorer = frame->GetExplorerBar())
            explorer->ExpandGroups(strata, languages);
}

String DesktopDocumentShell::TakePendingMenuCommand()
{
    ProgramValues& values = GetProgramValues();
    // Copied before the clear, which empties the shared text.
    const String text = values.pendingMenuCommand.c_str();
    values.pendingMenuCommand.clear();
    return text;
}

bool DesktopDocumentShell::RunMenuCommandByText(const String& text)
{
    FrameWnd* frame = app.GetFrame();
    return frame != nullptr && frame->RunMenuCommandByText(text);
}

void DesktopDocumentShell::ShowWorkArea(bool show)
{
    if (FrameWnd* frame = app.GetFrame())
        frame->ShowWorkArea(show);
}

// The questionnaire views come from the forms layer; a program built without
// it (the shell's own tests) has no study window to show.
void DesktopDocumentShell::ActivateStudyWindow(Study& study)
{
    if (QuestionnaireViewFactory* views = Service<QuestionnaireViewFactory>::Find())
        (void)views->ShowQuestionnaireView(study);
}

void DesktopDocumentShell::CloseStudyWindow(Study& study)
{
    if (QuestionnaireViewFactory* views = Service<QuestionnaireViewFactory>::Find())
        views->CloseQuestionnaireView(study);
}

bool DesktopDocumentShell::IsStudyWindowActive(const Study& study) const
{
    const QuestionnaireViewFactory* views = Service<QuestionnaireViewFactory>::Find();
    // Compares addresses, so the study must be the very object the active view shows.
    return views && views->GetActiveQuestionnaireStudy() == &study;
}
