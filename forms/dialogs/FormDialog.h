#pragma once

#include "core/text/String.h"
#include "forms/dialogs/sheet/SheetDialog.h"

#include <vector>

class HookRecord;
class InputObject;

// Data entry on a form sheet over the page dialog: a current observation of
// the survey, the current question (the sheet's selected question object),
// the checks that must pass before the focus, the page or the observation
// change, and cancelling back to the observation's snapshot. The new,
// modification and record forms derive from it.
class FormDialog : public SheetDialog
{
public:
    FormDialog(Sheet& sheet, bool entry, int templateId);

    const std::vector<InputObject*>& GetQuestions() const { return questions; }
    InputObject* GetCurrentQuestion() const;
    bool IsEntry() const { return entry; }

    // Commits and checks the current question; a failure with show tells it
    // in a stop box and makes the question current again.
    bool LeaveQuestion(bool check, bool show);
    bool CheckPage(int page);
    // The current page's checks, then the sheet's constraints for the whole
    // observation; when they hold, the answers the sheet hides are cleared.
    bool CheckRecord();
    // True when the observation is unchanged or CheckRecord holds.
    bool CanLeaveRecord();
    bool IsRecordModified() const;
    void RestoreRecord();
    // n becomes the current observation; with ask a modified one is saved first
    // (or, with confirm changes and "no", restored). False, the observation
    // kept current, when that save failed.
    bool SetRecord(int n, bool ask);
    virtual void FocusObject(InputObject* question, bool button, bool below);
    // The first question of the list from index in the direction visible for the observation.
    InputObject* FindVisibleQuestion(int index, int direction) const;
    // Where Tab starts with no question focused: the first question of the
    // page shown (the last one going backwards).
    int PageStart(int direction) const;
    // The question under the point that takes a click; null for none.
    InputObject* QuestionAt(platform::Point point) const;
    // The current observation printed, every page, its typed answers committed first.
    void PrintRecord();
    // "Autre action": PendantSaisie of the library named, on the current
    // observation. A library that does not load or lacks it is ignored.
    void RunEntryLibrary(const String& library, const String& parameters);
    // The stored path of the survey's database file, empty when none.
    String GetDatabasePath() const;

    void OnSheetChar(unsigned character) override;
    // Up and Left, Down and Right move between the current question's categories.
    bool OnSheetKey(unsigned key) override;
    void OnSheetClick(platform::Point point) override;
    Object* HitObject(platform::Point point) override;
    void Finish() override {}

protected:
    // Past either end of the question list: the question itself.
    virtual InputObject* ObjectAfterLast(InputObject* question, int) { return question; }
    virtual void UpdateRecordControls() {}
    // Action 4 of a clicked object; nothing here, the browsing forms move.
    virtual void MoveToRecord(int, const String&, const platform::Rect&) {}
    void PreviousPage() override;
    void NextPage() override;
    void OnCancel() override;
    bool OnInitDialog() override;
    void ShowStop(const String& message);
    // The message of a choice the question refused (a box too many), when there is one.
    void ShowRefusal(InputObject& question);
    // The observation's automatic values after a change.
    void RefreshRecord();
    // Writes back what the library changed, or with cancel puts the
    // observation back from its snapshot and closes with Cancel.
    virtual void ApplyHookRecord(HookRecord& hook, bool cancel, std::vector<int>* changed);
    // The study saves the current observation (status 0); newObservation
    // appends it. False when it could not be written (the database asked
    // the user, saying why): the answers stay in the dialog.
    bool SaveToStudy(bool newObservation);
    // The question list built again on the sheet's objects as they are now.
    void OnSheetObjectsRead() override;

    bool entry;
    String snapshot;

private:
    void CollectQuestions();

    std::vector<InputObject*> questions;
};
