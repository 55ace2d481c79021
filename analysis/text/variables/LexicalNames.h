#pragma once

#include <string>

// The naming rule of every variable the text analysis creates from a text
// question: the base (the question's name without '_' when shorter than 20
// characters, else "V" and its number from 1), the suffix of the name kind,
// the label "<name> : <kind label>".
namespace quorin
{

struct SurveyDocument;

enum LexicalNameKind
{
    NameVerbs = 1,
    NameNouns = 2,
    NameAdjectives = 3,
    NameAdverbs = 4,
    NameGrammatical = 5,
    NameUnknown = 6,
    NameLemmatised = 7,
    NameCategorised = 8,
    NameReduced = 9,
    NameBanality = 10,
    NameLength = 11,
    NameRichness = 12,
    NameMainVerbs = 13,
    NameMainNouns = 14,
    NameMainAdjectives = 15,
    NameMainWords = 16,
    NameMainSegments = 17,
    NameDictionaryOccurrences = 18,
    NameDictionaryIntensity = 19,
    NameDictionary = 20,
    NameDictionaries = 21,
};

// [PARAMETRES] nbmotautolex of the settings file (50).
int MainWordCount();

// The name and label of the kind for the question; dictionary stands for '#'
// in kinds 18 to 20 (its folder and extension dropped).
void BuildLexicalVariableName(const SurveyDocument& doc, int question, int nameKind, const std::string& dictionary,
                              std::string* name, std::string* label);
// A name the questionnaire accepts: '#' and the separators dropped, at most 40 characters.
std::string MakeValidVariableName(const std::string& name);

} // namespace quorin
