#pragma once

#include "core/text/Strings.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Sheet;
class Survey;

// Brings the sheet's first selected object into its view's sight.
void ScrollSheetToFirstSelected(const Sheet& sheet);

// The base of the insertion dialogs: the sheet they add to and the variables
// panel (the survey's questions of a type mask in a multi-selection list, the
// deselect-all "0" and select-all "@" buttons and the count line).
class InsertPanelDialog : public Dialog
{
public:
    // A type mask of 0 lists every question.
    InsertPanelDialog(const char* templateName, Sheet& sheet, unsigned typeMask);

    const std::vector<Question*>& GetListedQuestions() const { return listed; }

protected:
    enum PanelControl
    {
        PanelList = 5,
        PanelCount = 8,
        PanelNone = 9,
        PanelEvery = 10,
    };

    bool OnInitDialog() override;
    // The selected questions in list order.
    std::vector<Question*> GetSelection() const;
    // A double click in the list runs OK.
    void OkOnDoubleClick();
    // Called after the list's selection changed; shows the count.
    virtual void OnSelectionChanged();
    Survey* GetSurvey() const;
    void ScrollToFirstSelected() const { ScrollSheetToFirstSelected(sheet); }

    Sheet& sheet;

private:
    void SelectAll(bool select);

    unsigned typeMask;
    std::vector<Question*> listed;
};

// A drop-down of every question of the survey, showing the one named (none when absent).
void FillInsertQuestionCombo(const Window& dialog, int id, Survey* survey, bool numbered, const String& shown);
// The question chosen in such a combo box; null when none.
Question* GetInsertComboQuestion(const Window& dialog, int id, Survey* survey);
