#pragma once

#include "shell/explorer/VariablesPanel.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Setup;
class Sheet;

// The base of the pages that choose a new sheet's style and content: the
// sheet's name (3 style list, 4 name), the variables panel (filter 30, list
// 5 with the type icons, "0" 32, "@" 33, "..." 31, count line 34) and the
// buttons "Format...", "Placement..." and "Page..." (6 to 8), whose dialogs
// the study dialogs bind. It lives below the forms and the study dialogs so
// that both derive from it.
class SheetStylePage : public PropPage
{
public:
    // The page's own default lists the closed, scale and numeric questions.
    static constexpr unsigned DefaultTypes = 31;

    // typeMask: the question types listed (bits of QuestionTypeBit; 0 every type).
    SheetStylePage(const char* templateName, Sheet& sheet, const Setup& setup, unsigned typeMask = DefaultTypes);

    Sheet& GetStyleSheet() const { return sheet; }
    // The questions of list 5, in its order.
    std::vector<Question*> GetListedQuestions() const { return panel.GetListed(); }
    bool IsQuestionSelected(int index) const;
    void SelectQuestion(int index, bool select);
    std::vector<Question*> GetSelectedQuestions() const { return panel.GetSelection(); }

    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    enum StylePanelControl
    {
        StyleList = 5,
        StyleFilter = 30,
        StyleTypes = 31,
        StyleNone = 32,
        StyleEvery = 33,
        StyleCount = 34,
    };

    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // Shows or hides the filter box and the three selection buttons.
    void ShowPanelChoices(bool show);

    Sheet& sheet;
    VariablesPanel panel;
};
