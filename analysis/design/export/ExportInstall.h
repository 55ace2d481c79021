#pragma once

// Puts the questionnaire outputs in place: the stage's text export and its
// "&Inclure dans le rapport..." layout, and the save-as dialog's text copy.
namespace quorin
{

void InstallQuestionnaireExport();

} // namespace quorin
