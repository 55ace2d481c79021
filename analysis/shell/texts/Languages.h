#pragma once

#include <array>
#include <string>
#include <vector>

// The languages of the analysis program: the list read from the languages
// file (Langues.txt, section [Langues]), the screen language of the interface
// and the paper language of printed and exported results.
namespace quorin
{

inline constexpr int MaximumLanguageRecords = 46;
inline constexpr int LanguageNameCount = 9;

struct LanguageRecord
{
    std::string code;
    int tableLanguage = 0; // whose table translates this language's printed texts
    int charset = 0;
    std::string codePage;
    std::array<std::string, LanguageNameCount> names; // the name written in languages 0 to 8
};

struct LanguageState
{
    std::vector<LanguageRecord> records;
    int screenLanguage = 0;
    int paperLanguage = 0;
    int paperTableLanguage = 0;
    int paperCharset = 0;
    std::string paperCodePage;
    // The codes of the non-Latin languages, each followed by " ; ".
    std::string otherScriptLanguages;
    std::string tablePrefix = "Quorin";
    bool listFileFound = false; // a languages file was read: the panels offer the list
};

LanguageState& Languages();
int LanguageCount();

// The records of the default codes (FR EN DE PO ES) with empty names.
void ResetLanguages();
void LoadLanguageList();
void ReadScreenLanguage();
void ReadPaperLanguage();
void ApplyPaperLanguage();
// Printed results follow the questionnaire: the paper language becomes the
// language of the questionnaire's current texts (French for an unknown code).
void FollowQuestionnaireLanguage(const std::string& code);
// Once at start-up, before any text is loaded.
void InitLanguages();
// Writes the screen and paper codes into the main program's Talvek.ini
// ([Langue] Ressources and Impression), so that both programs speak alike.
void SaveLanguageChoice();
// The same keys, then the companion library told of the change when it is
// loaded: its answer, 0 without a library.
int PublishLanguages();

std::string GetLanguageCode(int index);
// The first language whose code equals code without regard to case; 0 (French) when none.
int FindLanguageByCode(const std::string& code);
// The language's name written in the screen language.
std::string GetLanguageName(int index);
int GetLanguageCharset(int index);

} // namespace quorin
