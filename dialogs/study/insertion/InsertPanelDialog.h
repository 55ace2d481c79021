#pragma once

#include "core/text/Strings.h"
#include "shell/explorer/VariablesPanel.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Setup;
class Sheet;
class Survey;

// Brings the sheet's first selected object into its view's sight.
void ScrollSheetToFirstSelected(const Sheet& sheet);

// The base of the insertion dialogs: the sheet they add to and the variables
// panel (the filter box, the survey's questions of a type mask in a report
// list with their type icons, "0", "@", "..." and the count line).
class InsertPanelDialog : public Dialog
{
public:
    // A type mask of 0 lists every question.
    InsertPanelDialog(const char* templateName, Sheet& sheet, const Setup& setup, unsigned typeMask);

    // The questions the list shows, in its order.
    std::vector<Question*> GetListedQuestions() const { return panel.GetListed(); }

protected:
    enum PanelControl
    {
        PanelList = 5,
        PanelCount = 8,
        PanelNone = 9,
        PanelEvery = 10,
        PanelFilter = 30,
        PanelTypes = 31,
    };

    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    // The count line is drawn in blue.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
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
    VariablesPanel panel;
};

// A drop-down of every question of the survey, showing the one named (none when absent).
void FillInsertQuestionCombo(const Window& dialog, int id, Survey* survey, bool numbered, const String& shown);
// The question chosen in such a combo box; null when none.
Question* GetInsertComboQuestion(const Window& dialog, int id, Survey* survey);
