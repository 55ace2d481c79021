#pragma once

// Installs the questionnaire's outline, walked as the questionnaire view walks
// it, as Service<QuestionnaireOutline> for the shell's explorer.
void InstallQuestionnaireOutline();
