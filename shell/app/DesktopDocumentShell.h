#pragma once

#include "study/document/DocumentShell.h"

class WinApp;

// The shell as the study documents' stages and commands see it: the start-up
// values of the run (allowed stages, interview mode, start stage, answer
// import), the pending form action of the idle pass, and the sheet windows.
// A study's own window is its questionnaire view, which the forms layer makes.
class DesktopDocumentShell : public DocumentShell
{
public:
    explicit DesktopDocumentShell(WinApp& app) : app(app) {}

    String GetAllowedStages() const override;
    bool IsInterviewMode() const override;
    int TakePendingStartStage() override;
    bool IsImportAllowed() const override;
    void SetPendingFormAction(int stage, int value, int returnStage) override;

    void ActivateStudyWindow(Study& study) override;
    void CloseStudyWindow(Study& study) override;
    bool IsStudyWindowActive(const Study& study) const override;
    Sheet* GetActiveSheet() const override;
    bool IsSheetShown(const Sheet& sheet) const override;
    void CloseSheetView(Sheet& sheet) override;
    // Neither the editing tools nor the new-sheet wizard that reads the
    // remembered type exist in the frame yet.
    void EnableEditing(bool) override {}
    void SetRememberedSheetType(int) override {}
    void ExpandExplorerGroups(bool strata, bool languages) override;
    String TakePendingMenuCommand() override;
    bool RunMenuCommandByText(const String& text) override;
    void ShowWorkArea(bool show) override;

private:
    WinApp& app;
};
