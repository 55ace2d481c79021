// The whole-observation side of the form dialog: its checks before it is
// left, its printing, saving to the study and the "Autre action" library.
#include "forms/dialogs/FormDialog.h"

#include "forms/hooks/HookLibrary.h"
#include "forms/hooks/HookRecord.h"
#include "forms/question/InputObject.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Survey.h"

bool FormDialog::CheckRecord()
{
    if (record < 0)
        return true;
    if (!CheckPage(GetCurrentPage()))
        return false;
    Object* focus = nullptr;
    String message;
    // The sheet clears the hidden answers itself once the constraints hold.
    if (GetSheet().CheckConstraints(record, &focus, message))
        return true;
    if (auto* question = dynamic_cast<InputObject*>(focus))
        FocusObject(question, false, false);
    ShowStop(message);
    return false;
}

bool FormDialog::CanLeaveRecord() { return !IsRecordModified() || CheckRecord(); }

void FormDialog::PrintRecord()
{
    (void)LeaveQuestion(false, false);
    (void)PrintSheet(&GetSheet(), record, -1, false);
}

String FormDialog::GetDatabasePath() const
{
    const Study* study = GetSheet().GetStudy();
    if (study == nullptr || !study->database)
        return String();
    return String(study->database->GetFile().GetText());
}

bool FormDialog::SaveToStudy(bool newObservation)
{
    Study* study = GetSheet().GetStudy();
    if (study == nullptr || record < 0)
        return true;
    // The database asked the user whether to try again, saying why; a
    // refusal leaves the answers in the dialog.
    if (!study->SaveRecord(record, 0, false, newObservation, false, 0.0, nullptr))
        return false;
    (void)GetSheet().Recalculate(true);
    return true;
}

void FormDialog::ApplyHookRecord(HookRecord& hook, bool cancel, std::vector<int>* changed)
{
    Survey* survey = GetSurvey();
    if (survey == nullptr)
        return;
    if (!cancel)
    {
        hook.Apply(*survey, hook.GetObservation(), changed);
        return;
    }
    // Only the observation the record was built for goes back, and only
    // from its own snapshot.
    if (hook.GetObservation() == record)
        RestoreRecord();
    EndDialog(platform::IDCANCEL);
}

void FormDialog::RunEntryLibrary(const String& library, const String& parameters)
{
    Survey* survey = GetSurvey();
    if (record < 0 || survey == nullptr)
        return;
    HookLibrary hooks;
    if (!hooks.Load(library) || !hooks.Has(HookLibrary::DuringEntry))
        return; // ignored without a message; the loader logged why
    InputObject* remembered = GetCurrentQuestion();
    (void)LeaveQuestion(false, false);
    std::unique_ptr<HookRecord> hook = HookRecord::Build(*survey, record);
    if (!hook)
        return;
    const int result = hooks.Call(HookLibrary::DuringEntry, GetDatabasePath(), parameters, *hook).value_or(0);
    if (result == -1)
    {
        ApplyHookRecord(*hook, true, nullptr);
        return;
    }
    ApplyHookRecord(*hook, false, nullptr);
    RefreshRecord();
    (void)GetSheet().Recalculate(true);
    if (remembered != nullptr)
        FocusObject(remembered, false, false);
}
