#pragma once

#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Sheet;

// The base of the pages that choose a new sheet's style and content: the
// sheet's name (3 style list, 4 name), the survey's questions with their
// selection (list 5) and the buttons "Format...", "Placement..." and
// "Page..." (6 to 8), whose dialogs the study dialogs bind. It lives below
// the forms and the study dialogs so that both derive from it.
class SheetStylePage : public PropPage
{
public:
    // typeMask: the question types listed (bits of QuestionTypeBit).
    SheetStylePage(const char* templateName, Sheet& sheet, unsigned typeMask = 0xFF);

    Sheet& GetStyleSheet() const { return sheet; }
    // The questions of list 5, in the survey's order.
    const std::vector<Question*>& GetListedQuestions() const { return questions; }
    bool IsQuestionSelected(int index) const;
    void SelectQuestion(int index, bool select);
    std::vector<Question*> GetSelectedQuestions() const;

    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    Sheet& sheet;

private:
    unsigned typeMask;
    std::vector<Question*> questions;
};
