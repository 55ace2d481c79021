#pragma once

#include "analysis/document/exchange/spelling/SpellCheck.h"

// The spell-check options dialog ("IDD_300_ORTHO") and the program's dialog
// of one unknown word ("IDD_300_MOTINCONNU"): replace it once or everywhere,
// ignore it, add it to the personal dictionary, or stop.
namespace quorin
{

inline constexpr const char* SpellOptionsTemplate = "IDD_300_ORTHO";
inline constexpr const char* UnknownWordTemplate = "IDD_300_MOTINCONNU";

// Controls of the options dialog.
inline constexpr int SpellQuestionList = 3;
inline constexpr int SpellSelectNone = 4;
inline constexpr int SpellSelectionCount = 5;
inline constexpr int SpellSelectAll = 7;
inline constexpr int SpellLanguageCombo = 15;
inline constexpr int SpellFirstOptionBox = 21; // 21 to 25: option bits 0 to 4
inline constexpr int SpellCharactersEdit = 34;
inline constexpr int SpellDictionaryButton = 35;
inline constexpr int SpellDictionaryPath = 45;
inline constexpr int SpellHint = 51;
inline constexpr int SpellQuestionnaireChoice = 61;
inline constexpr int SpellAnswersChoice = 62;
inline constexpr int SpellListCaption = 63;
inline constexpr int SpellNotice = 64;

// Controls of the unknown word's dialog.
inline constexpr int UnknownWordField = 3;
inline constexpr int UnknownWordText = 5;
inline constexpr int ReplacementField = 6;
inline constexpr int SuggestionList = 7;
inline constexpr int ReplaceOnceButton = 10;
inline constexpr int ReplaceAllButton = 11;
inline constexpr int IgnoreButton = 12;
inline constexpr int AddWordButton = 13;

class ProgramSpellCheckDialog : public SpellCheckDialog
{
public:
    SpellDecision Decide(const std::string& word, const std::vector<std::string>& suggestions,
                         const std::string& text) override;
};

// The options dialog, then the check it chose (mode 0 the questionnaire, 1
// the answers of the selected text questions): 1 when texts were replaced.
int RunSpellCheckDialog(SurveyDocument& doc, int mode);

} // namespace quorin
