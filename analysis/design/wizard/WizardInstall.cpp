/*
 * Stores one callback in two handler tables, so both entry points run NewSurvey with kind 0 and
 * get its result.
 */
#include "analysis/design/wizard/WizardInstall.h"

#include "analysis/design/wizard/NewSurveyWizard.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/panels/PanelRoutines.h"

namespace quorin
{

void InstallNewSurveyWizard()
{
    Handlers().survey.newSurveyWizard = [] { return NewSurvey(0); };
    StartActions().newSurveyWizard = [] { return NewSurvey(0); };
}

} // namespace quorin
