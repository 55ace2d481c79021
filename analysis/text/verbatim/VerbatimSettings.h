#pragma once

#include <string>

// What a verbatim listing holds and how its answers are presented, grouped,
// ordered and cut; kept for the run of the program.
namespace quorin
{

class TextLexicon;

enum VerbatimFlag : int
{
    ListCitedElements = 0x1,
    ListAnswerTexts = 0x2,
    ShowObservationNumber = 0x4,
    CitedOnColumns = 0x8,
    UpperCaseMarked = 0x10,
    OrderAnswers = 0x40,
    ShowLexicalMeasures = 0x80,
    ShowIllustrativeValue = 0x100,
    LimitAnswers = 0x200,
    TreatSimilarAnswers = 0x400,
    GroupAnswers = 0x800,
    OnlyConcernedElements = 0x1000,
    RestrictToProfile = 0x2000,
    CutToPieces = 0x4000,
    HideAnswerText = 0x8000,
    NoHeaderLines = 0x10000,
    ElementsNotTabulated = 0x20000,
    LexicalSummaryFlag = 0x40000,
};

enum VerbatimSortKey : int
{
    SortByWordCount = 0,
    SortByMarkedCount = 1,
    SortByIllustrativeValue = 2,
    SortByBanality = 3,
    SortByIntensity = 4,
    SortByCharacteristicScore = 5,
};

struct VerbatimSettings
{
    int flags = 0x501E;
    int confirmedFlags = 0x501E;
    int environmentFlags = 0x3;
    int sortKey = SortByWordCount;
    bool sortAscending = false;
    int illustrativeVariable = -1;
    int groupingVariable = -1;
    int answerLimit = 10;
    bool lexicalSummary = false;
    std::string panelWords;
    int navigationFilter = 0; // 0 every observation, 1 those holding a marked word
    int elementsPerLine = 4;
    int environmentLimit = 2; // where answers are cut into pieces: 2 groups of words, 3 sentences
    bool characteristicAnswers = false;
    bool Has(int bit) const { return (flags & bit) != 0; }
};

VerbatimSettings& Verbatim();

// The characteristic answers of the categories of a context variable.
void PresetCharacteristicAnswers(VerbatimSettings& settings, int contextVariable);
// Marks the words typed in the short selection (blanks, ';' or ','); the number found.
int MarkPanelWords(TextLexicon& lexicon, VerbatimSettings& settings);
// The label of a sort key ("Nombre de mots"...).
std::string SortKeyLabel(int key);

} // namespace quorin
