#pragma once

#include "study/DocumentShell.h"

class WinApp;

// The shell as the study documents' stages and commands see it: the start-up
// values of the run (allowed stages, interview mode, start stage, answer
// import), the pending form action of the idle pass, and the sheet windows.
// The frame has no multiple-document client, so a study has no window of
// its own: the study window requests change nothing.
class DesktopDocumentShell : public DocumentShell
{
public:
    explicit DesktopDocumentShell(WinApp& app) : app(app) {}

    String GetAllowedStages() const override;
    bool IsInterviewMode() const override;
    int TakePendingStartStage() override;
    bool IsImportAllowed() const override;
    void SetPendingFormAction(int stage, int value, int returnStage) override;

    void ActivateStudyWindow(Study&) override {}
    void CloseStudyWindow(Study&) override {}
    bool IsStudyWindowActive(const Study&) const override { return false; }
    Sheet* GetActiveSheet() const override;
    bool IsSheetShown(const Sheet& sheet) const override;
    void CloseSheetView(Sheet& sheet) override;
    // Neither the editing tools nor the new-sheet wizard that reads the
    // remembered type exist in the frame yet.
    void EnableEditing(bool) override {}
    void SetRememberedSheetType(int) override {}

private:
    WinApp& app;
};
