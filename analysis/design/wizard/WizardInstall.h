#pragma once

// Puts "Nouvelle enquête" in place: the command shared by every stage and
// the start screen's new-survey action run the wizard.
namespace quorin
{

void InstallNewSurveyWizard();

} // namespace quorin
