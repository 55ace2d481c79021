#pragma once

#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class ExplorerVariablesList;
class Question;
class Setup;
class Sheet;
class Survey;
class Window;

// The variables panel of the insertion dialogs and of the new sheets' style
// pages: the filter box (every variable, the questionnaire's groups, its
// parts, the subset the hidden-variables dialog leaves), the variables list
// with the type icons, "0" (none), "@" (every question), "..." (by type and
// non-responses) and the count line. The dialog that holds it passes on its
// commands (OnCommand) and asks it for the selection.
class VariablesPanel
{
public:
    // The panel's control ids in the dialog's template.
    struct Controls
    {
        int list = 5;
        int filter = 30;
        int none = 9;
        int every = 10;
        int types = 31;
        int count = 8;
    };

    // typeMask: the question types listed (0: every type). sheet: the sheet
    // whose samples count the non-responses of "..." (not owned).
    VariablesPanel(const Setup& setup, Sheet& sheet, unsigned typeMask, const Controls& controls);
    ~VariablesPanel();

    // Binds the panel to the dialog's controls and fills it.
    void Bind(Window& dialog);
    // True when the command was one of the panel's; a selection change
    // updates the count line (the dialog hears it as well).
    bool OnCommand(platform::UINT id, platform::UINT code);

    // The selected questions in list order (by groups in group mode).
    std::vector<Question*> GetSelection() const;
    // The questions the list shows, in its order (none in group mode).
    std::vector<Question*> GetListed() const;
    // Selects exactly the listed rows of these questions; the dialog hears
    // of it as of a selection by the user.
    void SelectQuestions(const std::vector<Question*>& questions);
    void SelectAll(bool select);
    void ShowCount() const;
    // Refills the rows with the filter shown.
    void Refresh();
    // Shows every variable, leaving the filter the other lists remember.
    void ListEveryVariable();
    const Controls& GetControls() const { return controls; }

private:
    void OnFilterChanged();
    void SelectByType();
    void NotifySelection() const;
    Survey* GetSurvey() const;

    const Setup& setup;
    Sheet& sheet;
    Controls controls;
    std::unique_ptr<ExplorerVariablesList> list;
    Window* dialog = nullptr;
};
