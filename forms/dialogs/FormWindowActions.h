#pragma once

#include "script/study/ScannerLibrary.h"
#include "shell/app/DesktopServices.h"

#include <functional>

class Setup;
class Sheet;

// The deferred data-entry actions of the idle pass on the active sheet: the
// new-observation, modification, key and record forms and the page viewer,
// run modally; the stage commands and closing go to the sheet's study.
class DialogFormActions : public FormActions
{
public:
    // activeSheet answers the sheet the actions work on (the active sheet
    // window's by default).
    explicit DialogFormActions(const Setup& setup, std::function<Sheet*()> activeSheet = {});

    bool IsScannerForm() const override;
    bool BindOpticalReader(const File& library) override;
    void UnbindOpticalReader() override;
    void ShowScannerForm() override;
    void ShowAppendForm() override;
    bool HasKeyAccess() const override;
    bool AskKey(String& key) override;
    int FindRecordByKey(const String& key) const override;
    void ShowRecordForm(int record) override;
    void ShowModifyForm() override;
    void ShowSheetDialog(int templateId) override;
    bool CloseSheetStudy() override;
    void RunStageCommand(int command) override;

private:
    Sheet* GetForm() const;
    bool IsFullScreen() const;

    const Setup& setup;
    std::function<Sheet*()> activeSheet;
};

// The scanner's data entry for a program whose settings cannot be written
// (the scanner form needs them): the observations are entered by hand, as new
// ones. The desktop program installs the scanner form instead
// (InstallFormScannerRunner).
class DialogScannerRunner : public ScannerDialogRunner
{
public:
    explicit DialogScannerRunner(FormActions& actions) : actions(actions) {}
    void RunScannerDialog() override;

private:
    FormActions& actions;
};
