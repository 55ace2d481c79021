#pragma once

#include "analysis/document/exchange/TextComputations.h"

#include <string>
#include <vector>

// The thematic variables of a text question: per theme of a theme list its
// intensity, occurrences and main words in each answer, and the themes
// present. Each variable records its role and theme in its source slots;
// the computation dispatches on them.
namespace quorin
{

class TextLexicon;
struct SurveyDocument;

enum ThemeOptionBits
{
    ThemeIntensityVariables = 1,
    ThemeOccurrenceVariables = 2,
    ThemesPresentVariable = 4,
    ThemeMainWordsVariables = 8,
};

struct ThemeOptions
{
    int bits = ThemesPresentVariable;
    int mainWordCount = 20;
    int mainThemeCount = 0;
    int minThemeIntensity = 0;
};
ThemeOptions& TheThemeOptions();

// The roles a thematic variable records.
enum ThemeRole
{
    ThemeIntensityRole = 101,
    ThemeOccurrencesRole = 102,
    ThemeMainWordsRole = 103,
    ThemesPresentRole = 104,
};

// The themes present of one answer, from 1 in list order, strongest first.
std::vector<int> PresentThemes(const std::vector<int>& counts, int minIntensity, int mainThemeCount);
// The dictionary's lines applied to the lexicon bared of its groups,
// deletions and marks: a grouping line "#label=a=b" makes a marked group,
// another line marks its word; false when the file does not load.
bool MarkThemeDictionaryWords(TextLexicon& lexicon, const std::string& dictionary);

// Creates the chosen variables for the question from the theme list's
// dictionaries over the computation lexicon; the names of the new variables.
std::vector<std::string> CreateThematicVariables(SurveyDocument& doc, int question,
                                                 const std::vector<std::string>& themes);
// Deletes the variables the list would create for the question.
bool DeleteThematicVariables(SurveyDocument& doc, int question, const std::vector<std::string>& themes);
// The pipeline's kind 43 for variable q and observation i.
void ComputeThematicValue(SurveyDocument& doc, int q, int i, const std::string& answer, TextComputedValue& value);

} // namespace quorin
