/*
 * Turns the program's deferred data-entry requests into modal dialogs or calls on the study. Each
 * action asks for the active sheet at the moment it runs, so nothing is kept between calls. Entry
 * on forms goes through GetForm, which also requires a survey, while sheet dialogs, closing and
 * stage commands accept other sheets. When the needed sheet is absent, the action does nothing or
 * returns false or -1.
 */
#include "forms/dialogs/FormWindowActions.h"

#include "forms/dialogs/FormAppendDialog.h"
#include "forms/dialogs/FormKeyDialog.h"
#include "forms/dialogs/FormModifyDialog.h"
#include "forms/dialogs/sheet/SheetDialog.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "shell/sheetwin/SheetWindows.h"
#include "study/document/Document.h"
#include "study/WorkStages.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"

namespace {

// Kinds 4 and 5 both take data entry; the optical reader further requires kind 4 with scanner set.
bool FormActionsIsForm(const Sheet& sheet) { return sheet.kind == 4 || sheet.kind == 5; }

// Runs the dialog over the active window, in full screen when the settings ask.
void RunFormWindow(SheetDialog& dialog, bool fullScreen)
{
    dialog.SetFullScreen(fullScreen);
    (void)dialog.DoModal(platform::GetActiveWindow());
}

} // namespace

// In the initializer activeSheet names the parameter; an empty function is replaced by the lookup
// of the active sheet window.
DialogFormActions::DialogFormActions(const Setup& setup, std::function<Sheet*()> activeSheet)
    : setup(setup), activeSheet(activeSheet ? std::move(activeSheet) : std::function<Sheet*()>([] { return GetActiveSheet(); }))
{
}

Sheet* DialogFormActions::GetForm() const
{
    // A sheet returned here has a survey, so callers use GetSurvey() without testing it again.
    Sheet* sheet = activeSheet();
    return sheet != nullptr && FormActionsIsForm(*sheet) && sheet->GetSurvey() != nullptr ? sheet : nullptr;
}

bool DialogFormActions::IsFullScreen() const { return setup.GetFlagSetting("Configuration", "PleinEcran"); }

bool DialogFormActions::IsScannerForm() const
{
    const Sheet* sheet = GetForm();
    return sheet != nullptr && sheet->kind == 4 && sheet->scanner;
}

bool DialogFormActions::BindOpticalReader(const File&)
{
    // The module is looked up by its own plain name in the Modules folder only.
    return LoadScannerLibrary(ScannerLibraryName);
}

void DialogFormActions::UnbindOpticalReader() { UnloadScannerLibrary(); }

void DialogFormActions::ShowScannerForm()
{
    if (ScannerDialogRunner* runner = Service<ScannerDialogRunner>::Find())
        runner->RunScannerDialog();
}

void DialogFormActions::ShowAppendForm()
{
    if (Sheet* sheet = GetForm())
    {
        FormAppendDialog dialog(*sheet);
        RunFormWindow(dialog, IsFullScreen());
    }
}

bool DialogFormActions::HasKeyAccess() const
{
    const Sheet* sheet = GetForm();
    // Both are needed: the sheet asks for a key and the survey has a key question to search.
    return sheet != nullptr && sheet->askAccessKey &&
           sheet->GetSurvey()->FindQuestionBySystemKind(SystemKindKey) != nullptr;
}

bool DialogFormActions::AskKey(String& key)
{
    const Sheet* sheet = GetForm();
    if (sheet == nullptr)
        return false;
    FormKeyDialog dialog(*sheet->GetSurvey(), key);
    // Closing the dialog with anything but OK counts as no key given.
    return dialog.DoModal(platform::GetActiveWindow()) == platform::IDOK;
}

int DialogFormActions::FindRecordByKey(const String& key) const
{
    const Sheet* sheet = GetForm();
    // An empty key is not looked up; it gives -1, as does the lack of a form.
    return sheet != nullptr && !key.IsEmpty() ? sheet->GetSurvey()->FindRecordByKey(key) : -1;
}

void DialogFormActions::ShowRecordForm(int record)
{
    Sheet* sheet = GetForm();
    // The record is checked against the survey before the dialog is built on it.
    if (sheet == nullptr || !sheet->GetSurvey()->IsValidRecord(record))
        return;
    FormRecordDialog dialog(*sheet, record);
    RunFormWindow(dialog, IsFullScreen());
}

void DialogFormActions::ShowModifyForm()
{
    if (Sheet* sheet = GetForm())
    {
        FormModifyDialog dialog(*sheet);
        RunFormWindow(dialog, IsFullScreen());
    }
}

void DialogFormActions::ShowSheetDialog(int templateId)
{
    // Uses activeSheet rather than GetForm, so the sheet may be of any kind and without a survey.
    if (Sheet* sheet = activeSheet())
    {
        SheetDialog dialog(*sheet, templateId);
        RunFormWindow(dialog, IsFullScreen());
    }
}

bool DialogFormActions::CloseSheetStudy()
{
    Sheet* sheet = activeSheet();
    Study* study = sheet != nullptr ? sheet->GetStudy() : nullptr;
    return study != nullptr && study->CloseIfAllowed();
}

void DialogFormActions::RunStageCommand(int command)
{
    Sheet* sheet = activeSheet();
    // The cast yields null for a study that is not a Document, and the command is then ignored.
    auto* document = sheet != nullptr ? dynamic_cast<Document*>(sheet->GetStudy()) : nullptr;
    const int stage = CommandStage(static_cast<unsigned>(command));
    // A stage below 1 means the command names no stage to go to.
    if (document != nullptr && stage >= 1)
        (void)document->GoToStage(stage, nullptr, 0, true);
}

void DialogScannerRunner::RunScannerDialog() { actions.ShowAppendForm(); }
