#pragma once

#include "forms/pages/FormPage.h"

#include <vector>

class Question;

// "Utilisation": the form's name, whether it is printed or shown on screen,
// and the settings of optical reading of a printed form.
class FormSetupPage : public FormPage
{
public:
    explicit FormSetupPage(Sheet& sheet);

    bool OnApply() override;

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnKindRule();
    void OnScannerRule();
    void OnMarginsRule();
    void OnCodesRule();
    void OnIdentificationRule();
    void OnNumberingRule();

    // The numeric questions of list 19, after "Numéro".
    std::vector<Question*> numericQuestions;
};
