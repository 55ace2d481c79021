#pragma once

#include "core/text/String.h"
#include "forms/dialogs/SheetDialog.h"

#include <vector>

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
    bool IsRecordModified() const;
    void RestoreRecord();
    // n becomes the current observation; with ask a modified one is saved first
    // (or, with confirm changes and "no", restored).
    void SetRecord(int n, bool ask);
    virtual void FocusObject(InputObject* question, bool button, bool below);
    // The first question of the list from index in the direction visible for the observation.
    InputObject* FindVisibleQuestion(int index, int direction) const;
    // The question under the point that takes a click; null for none.
    InputObject* QuestionAt(platform::Point point) const;

    void OnSheetChar(unsigned character) override;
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
    // The observation's automatic values after a change.
    void RefreshRecord();

    bool entry;
    String snapshot;

private:
    std::vector<InputObject*> questions;
};
