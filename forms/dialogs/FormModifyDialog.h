#pragma once

#include "forms/dialogs/FormDialog.h"
#include "forms/dialogs/printing/FormPrintChoice.h"

// Browsing and changing the observations the sheet selects (template 32817),
// one at a time: first, previous, next and last, a typed number, the sheet's
// profile and strata, printing chosen questionnaires and deletion.
class FormModifyDialog : public FormDialog
{
public:
    explicit FormModifyDialog(Sheet& sheet);

    // The sheet's selected observation from start by step (+1, -1); -1 when none.
    int FindSelected(int start, int step) const;
    // 0 first, 1 previous, 2 next, 3 last, 4 a new profile on the key question.
    void MoveToRecord(int code, const String& keyQuestion, const platform::Rect& rect) override;
    // "Supprimer cette observation ?", then the observation removed.
    void DeleteRecord();
    // The number typed in control 20 shown (timer 1, or Enter in the field).
    void JumpToTypedRecord();
    bool IsNumberTimerRunning() const { return numberTimer; }
    void Finish() override;
    // The questionnaire choice, then the chosen questionnaires printed (copy:
    // copied to an office document) from the sheet as it was taken over;
    // the sheet's own profile stays as it is here.
    void PrintQuestionnaires(bool copy);

protected:
    // The chosen observations and pages printed through the sheet's view, or copied.
    virtual void PrintChosen(const PrintRanges& observations, const PrintRanges& pages, bool copy);
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool OnTimer(platform::UINT_PTR id) override;
    bool PreTranslateMessage(platform::MSG& msg) override;
    void UpdateRecordControls() override;
    InputObject* ObjectAfterLast(InputObject* question, int direction) override;

private:
    // Profiles and strata change the selection: the first selected observation shows.
    void AfterSelectionChange();
    void StopNumberTimer();

    bool numberTimer = false;
    bool refreshing = false;
};

// The one observation found by its key (template 32819).
class FormRecordDialog : public FormDialog
{
public:
    FormRecordDialog(Sheet& sheet, int observation);
    void Finish() override;

protected:
    bool OnInitDialog() override;
    void UpdateRecordControls() override;

private:
    int given;
};
