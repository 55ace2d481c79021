#pragma once

#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Survey;

// "Modifier": how answers are corrected; "Affecter" ends it with IDOK.
class ScannerModify1Dialog : public Dialog
{
public:
    ScannerModify1Dialog();

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

// "Affecter": one answer given to a question in every observation read. OK
// applies and ends with IDOK; "Autre..." applies and ends with Other, for the
// scanner form to open it again on the next question.
class ScannerModify2Dialog : public Dialog
{
public:
    static constexpr int Other = 3;

    // numbered: the questions are listed with their numbers.
    ScannerModify2Dialog(Survey& survey, std::vector<int> observations, bool numbered);

    // The question last proposed, for the whole run (none at start).
    static const Question*& LastProposed();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnVariableChosen();
    void Apply();
    Question* Selected() const;

    Survey& survey;
    std::vector<int> observations;
    bool numbered;
};
