#pragma once

// "Copier des caractéristiques" (IDD_128_HOMOQUES): the selected questions
// made identical to a model question for the chosen groups of
// characteristics; and "Définir un thème/sous-thème" (IDD_128_THEME) on the
// question being defined in a question library.
namespace quorin
{

struct SurveyDocument;

// The check boxes' groups (CopyQuestionCharacteristics parts).
inline constexpr int CopyGroupTypeAndCategories = 3;
inline constexpr int CopyGroupEntryControls = 4;
inline constexpr int CopyGroupCondition = 8;

// The target mark of question q (runtime mark 0) set or read.
void SetCopyTarget(SurveyDocument& doc, int q, bool target);
bool IsCopyTarget(const SurveyDocument& doc, int q);
// 0 allowed, 1 refused: with answers recorded, copying the type and
// categories must keep every target's storage.
int CheckCopyWithAnswers(const SurveyDocument& doc, int model, int groups);
// Runs the dialog on the view's selection (the current row the model); the
// copy is applied on OK.
void OpenCopyCharacteristicsDialog(SurveyDocument& doc);

// 1 when the working question's theme and sub-theme were confirmed.
int OpenThemeDialog(SurveyDocument& doc);

// The stage's "Copier les caractéristiques..." and the question dialog's
// theme button in a library.
void InstallCharacteristicsDialogs();

} // namespace quorin
