#pragma once

#include "platform/controls/lists/ImageList.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <vector>

class Question;
class Setup;
class Sheet;
class String;
class Survey;
struct grouperec;

// The variables of a survey in a list view of two columns (name, label)
// with a filter box: every variable, the questionnaire's groups, the
// variables of one part, or those the hidden-variables dialog left shown.
// It tells its parent dialog, as WM_COMMAND with its control id, of a
// selection change (code 1, after a 100 ms pause, or at once when the list
// gets the focus) and of a double click (code 2).
class ExplorerVariablesList : public platform::WindowBase
{
public:
    enum Notification
    {
        SelectionChanged = 1,
        DoubleClicked = 2,
    };
    // The filter entries before the parts.
    enum Filter
    {
        AllVariables = 0,
        Groups = 1,
        FirstPart = 2,
    };

    explicit ExplorerVariablesList(const Setup& setup);
    ~ExplorerVariablesList() override;

    // Takes over a list view of a dialog; false when it is none.
    [[nodiscard]] bool Bind(platform::HWND listView);
    void SetTypeMask(unsigned mask) { typeMask = mask; }

    // Refills the filter box (when given) and the rows; the sheet is not used.
    void Refresh(Survey* survey, Sheet* sheet, platform::HWND filterBox);
    // The questions of the selected rows (of the selected groups in group
    // mode); false when there is none.
    bool GetSelectedQuestions(std::vector<Question*>& questions) const;
    // Selects exactly the rows whose question (a question of whose group) is listed.
    void SelectQuestions(const std::vector<Question*>& questions);
    bool IsGroupMode() const { return groupMode; }
    // Narrows (or widens) the name column to the longest name plus 24
    // pixels, so that a dialog's list shows the labels beside the names.
    void FitNameColumn();
    // The questions of the rows, in list order; none in group mode.
    std::vector<Question*> GetListedQuestions() const;

    // The filter chosen last, shared by every list of the run.
    static int& RememberedFilter();
    // The icons of the question types (the caller destroys the list) and the
    // icon of a question's type in it.
    static platform::HIMAGELIST CreateTypeImages();
    static int TypeImage(const Question& question);

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void SetUpOnce();
    int RefreshFilterBox(Survey& shown, platform::HWND filterBox);
    std::vector<Question*> GroupQuestions(const grouperec& group) const;
    std::vector<int> SelectedRows() const;
    // The longest name of the rows plus 24 pixels; 0 without a window.
    int FittedNameWidth() const;
    void NotifyParent(int code) const;

    const Setup& setup;
    platform::HIMAGELIST images = nullptr;
    unsigned typeMask = 0xFF;
    Survey* survey = nullptr;
    bool groupMode = false;
    bool madeColumns = false;
    std::vector<int> lastSelection;
};

// Every question of the survey, none without one: what "@" selects.
std::vector<Question*> EveryQuestion(Survey* survey);
// The count line under a list of variables: "n variable(s)".
String VariablesCountText(std::size_t count);
