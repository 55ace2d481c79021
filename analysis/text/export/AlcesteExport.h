#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The export of the open survey's texts for the Alceste method: one unit per
// selected observation, a header line with the observation number and the
// starred context variables, then the text of the main question.
namespace quorin
{

struct SurveyDocument;

struct AlcesteExportSettings
{
    int mainQuestion = -1;     // an open text question
    bool removeAccents = false; // option bit 1
    bool lineBreaks = false;    // option bit 2: a line break every wordsPerLine words
    bool skipEmpty = false;     // option bit 4: observations whose text has no word are left out
    int wordsPerLine = 25;      // at least 2
};
AlcesteExportSettings& TheAlcesteSettings();

inline constexpr const char* AlcesteOptionsTemplate = "IDD_240_OPTALCESTE";
enum AlcesteControl : int
{
    AlcesteMainText = 5,
    AlcesteContextList = 3,
    AlcesteSelectionCount = 10,
    AlcesteClearSelection = 11,
    AlcesteRemoveAccents = 12,
    AlcesteLineBreaks = 14,
    AlcesteWordsPerLine = 15,
    AlcesteSkipEmpty = 16,
    AlcesteStratumNotice = 17,
};

// The unit's header line without its line break: "0007 *SEX_Hom ..." (the
// number has at least four digits; closed and scale questions give three
// characters of the name, '_' and three of the category label or "ABS";
// any other its answer, at most 30 characters).
std::string AlcesteUnitHeader(SurveyDocument& doc, int observation, const std::vector<int>& context);
// The unit's text mapped through the folding (case kept, accents folded when
// asked), with a line break after the separator that follows every
// wordsPerLine-th word when asked; trailing blanks and line breaks removed.
std::string AlcesteUnitText(const std::string& text, const AlcesteExportSettings& settings);
// The file of the selected observations; false when it could not be written
// (the file is then as it was).
bool WriteAlcesteFile(SurveyDocument& doc, const std::string& path, const AlcesteExportSettings& settings,
                      const std::vector<int>& context);
// The questions marked as context variables by the options dialog.
std::vector<int> AlcesteContextQuestions(const SurveyDocument& doc);

// "Créer un fichier pour ALCESTE": 1 when confirmed (the settings and the
// context marks kept).
int RunAlcesteOptionsDialog(SurveyDocument& doc);
// The options, the file name ("Nommer le fichier Alceste"), the file; 1 when written.
int ExportForAlceste(SurveyDocument& doc);

platform::INT_PTR AlcesteOptionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

} // namespace quorin
