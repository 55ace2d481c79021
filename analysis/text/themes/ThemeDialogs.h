#pragma once

#include <string>

// The theme manager "Analyse thématique" (the dictionaries of the current
// theme list) and the options "Création des variables thématiques".
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* ThemeManagerTemplate = "IDD_300_GERETHEMES";
inline constexpr const char* ThemeOptionsTemplate = "IDD_300_OPTTHEMES";

enum ThemeManagerControl
{
    ThemeDictionaryList = 3,
    ThemeNewList = 10,
    ThemeOpenList = 11,
    ThemeAddDictionary = 12,
    ThemeRemoveDictionary = 13,
    ThemeEditDictionary = 14,
    ThemeExplanation = 15,
    ThemeListPathLabel = 16,
    ThemeRecode = 19,
    ThemeSurveyFolder = 21,
    ThemeProgramFolder = 22,
};

enum ThemeOptionsControl
{
    ThemeIntensityCheck = 3,
    ThemeOccurrencesCheck = 4,
    ThemesPresentCheck = 5,
    ThemeMainWordsCheck = 6,
    ThemeOnlyMainCheck = 15,
    ThemeMinimumCheck = 16,
    ThemeMainCountEdit = 25,
    ThemeMinimumEdit = 26,
    ThemeWordCountEdit = 27,
};

// The current theme list ([FICHIERS] NOMDICOTHEMES).
std::string CurrentThemeListPath();
void SetCurrentThemeListPath(const std::string& path);
// The dictionary manager's "Convertir...": once confirmed, each grouping of
// the dictionary becomes a theme of a new list (asked for), which becomes the
// current one; false when refused, cancelled or not written.
bool ConvertDictionaryToThemes(const std::string& dictionary);
// A path inside the list's folder without that folder, and back.
std::string RelativeThemePath(const std::string& list, const std::string& path);
std::string AbsoluteThemePath(const std::string& list, const std::string& path);

// The manager; mode 1 shows "Recoder". 1 "Fermer", 2 Escape, 19 "Recoder";
// the list is written first when it was changed (never emptied).
int ManageThemes(SurveyDocument& doc, int mode);
// The options dialog on TheThemeOptions(); true for OK.
bool AskThemeOptions();

} // namespace quorin
