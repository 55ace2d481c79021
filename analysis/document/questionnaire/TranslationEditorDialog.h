#pragma once

#include <string>

// The translation editor's dialogs: the editor (a row per translatable text,
// the reference beside the edited language's translation), its export
// options, and the questionnaire stage's command that runs it between two
// saves of the survey.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* TranslationEditorTemplate = "IDD_128_TRADS";
inline constexpr const char* TranslationExportTemplate = "IDD_128_TRADS2";

// The export options, kept until the program ends.
struct TranslationExportOptions
{
    bool allLanguages = false;
    bool untranslatedOnly = false;
};
TranslationExportOptions& ExportOptions();

// Runs the languages dialog first when the survey has no translation
// language; then the editor. 1 when the editor was confirmed (the
// translations are then in the questionnaire).
int RunTranslationEditor(SurveyDocument& doc);
// The export options dialog for the edited entry; 1 on OK (options set).
int RunTranslationExportDialog(const SurveyDocument& doc, int entry);
// Command 40 of the questionnaire stage: saves, runs the editor, saves again
// when it was confirmed, then opens the survey again from its files (so a
// cancelled editor leaves nothing of its changes).
int RunTranslationsCommand(SurveyDocument& doc);
void InstallTranslationsCommand();

} // namespace quorin
