#pragma once

#include <string>

// "Nouvelle enquête": the wizard of up to four steps that makes a new survey
// empty, from a model questionnaire, from an existing questionnaire or
// filled from the question library, and the creation that follows it.
namespace quorin
{

enum NewSurveyMode : int
{
    NewEmptySurvey = 1,
    NewFromModel = 2,
    NewFromLibrary = 3,
    NewFromExisting = 4,
};

// The buttons every step shares; a step returns the one that closed it.
enum WizardButton : int
{
    WizardCancel = 2,
    WizardNext = 20,
    WizardBack = 21,
    WizardFinish = 22,
};

struct NewSurveyWizardState
{
    int mode = NewEmptySurvey; // kept between runs
    int firstStep = 1;         // 0 the main parts, 1 the first question; kept between runs
    int modelIndex = -1;
    std::string modelPath;
    std::string title, comment, organisation, period;
    std::string language;
    std::string chosenFile; // the copy made in modes 2 and 4
    bool confirmed = false;
    int counter = 1; // of the default names "Enquete1", "Enquete2", ...
};

NewSurveyWizardState& NewSurveyWizard();

// The wizard's steps (1 to 4) as modal dialogs; each returns a WizardButton.
int RunWizardStep(int step);
// Runs the steps; kind 2 skips them with mode 1. True when confirmed.
bool RunNewSurveyWizard(int kind);
// Kind -1 an empty survey without the wizard, 0 the wizard, 2 the wizard
// skipped with mode 1. 1 when a new survey was made.
int NewSurvey(int kind);

} // namespace quorin
