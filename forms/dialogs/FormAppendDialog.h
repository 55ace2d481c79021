#pragma once

#include "forms/dialogs/FormDialog.h"
#include "forms/dialogs/NewObservationEntry.h"
#include "forms/hooks/HookLibrary.h"

#include <memory>

// New observations through a form sheet (template 32814): each starts empty
// at the end of the survey, is filled page by page and saved, abandoned or
// followed by the next one; the form's hook library (the telephone-interview
// one while that mode is on) is called when one starts, is saved or is
// abandoned.
class FormAppendDialog : public FormDialog
{
public:
    // Loads the hook library; one that does not load ends the
    // telephone-interview mode for the rest of the run.
    explicit FormAppendDialog(Sheet& sheet);
    ~FormAppendDialog() override;

    bool IsInterview() const { return interview; }
    bool IsMerged() const;
    bool IsIdleTimerRunning() const { return idleTimer; }
    // Every question of the list reports no answer for the current observation.
    bool IsRecordEmpty();
    // Empty, or unchanged since the observation started.
    bool IsRecordUntouched();

    // A new observation, AvantSaisie, then page 0 on its first question.
    void StartRecord();
    // Saves by the after-saving mode (0 close, 1 next observation, 2 ask).
    void SaveRecord(int afterSaving);
    void Finish() override;
    void UpdateNavigation() override;
    void FocusObject(InputObject* question, bool button, bool below) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnTimer(platform::UINT_PTR id) override;
    void UpdateRecordControls() override;
    InputObject* ObjectAfterLast(InputObject* question, int direction) override;
    void ApplyHookRecord(HookRecord& hook, bool cancel, std::vector<int>* changed) override;

private:
    void DiscardRecord();
    // The entry goes on or the dialog ends after a hook's -1.
    bool CallHook(HookLibrary::EntryPoint which);
    void RestartIdleTimer();
    void StopIdleTimer();
    void PlaceBand();

    HookLibrary hooks;
    std::unique_ptr<NewObservationEntry> entries;
    bool interview = false;
    bool idleTimer = false;
};
