#pragma once

#include <string>
#include <vector>

// "Eclater les observations": each observation of the open survey becomes
// several units, the observations of a new survey saved under another name
// and opened in its place. The survey it started from is left as it was.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int UnitChangeCommand = 488; // "&Changer d'unité statistique..."

enum ExplodeModes
{
    ExplodeWords = 1,
    ExplodeValue = 2,
    ExplodeAnswers = 3,
    ExplodeQuestions = 4,
    ExplodeParts = 5,
};

struct ExplodeSettings
{
    int choice = 1; // 1 explode, 0 group
    int mode = ExplodeParts;
    bool keepOutsideParts = true;
    bool addOrderVariables = true;
    int question = 0;
    std::vector<int> questions; // mode 4
    std::vector<int> parts;     // mode 5, the questionnaire's parts
    std::string separators;     // mode 1; empty: the default separators
    int wordCount = 0;          // mode 1: pieces of this many words instead of the separators
};
ExplodeSettings& Explode();

// One unit: its source observation, its rank among that observation's units
// and what it takes from it (mode 3 the answer code, mode 4 the question
// whose field fills the first one's place, mode 1 the piece of text).
struct ExplodeUnit
{
    int observation = 0;
    int rank = 1;
    int source = 0;
    std::string piece;
};
// A part's questions: from its first question to the one before the next
// part's first question (the last part to the last question).
struct PartRange
{
    int first = 0;
    int count = 0;
};
PartRange PartQuestions(const SurveyDocument& doc, int part);

// The units of every observation, in file order, for a mode of 1 to 5.
std::vector<ExplodeUnit> ExplodeUnits(SurveyDocument& doc, const ExplodeSettings& settings);

// The number of filled answer slots of a multiple question, from the first
// up to the first empty one.
int CountMultipleAnswers(const SurveyDocument& doc, int q, const unsigned char* record);
// The text cut every count words (the runs between blanks and line breaks
// that hold a word character), each piece as it stands in the text.
std::vector<std::string> WordCountPieces(const std::string& text, int count);
// The separators the edit of mode 1 gives: its notation read to 9
// characters (an empty edit stands for "^b . ; , : ").
std::string ReadSeparatorEdit(const std::string& notation);

// The engine of a mode (1 to 5): asks before more than four units per
// observation, saves the copy under a name the user gives, writes its
// answers and opens it. False when stopped or when it could not be written.
bool ExplodeObservations(SurveyDocument& doc, const ExplodeSettings& settings);
// The text question's answers split into a new survey, one observation a
// piece (at the separators, or every wordCount words when it is above 0),
// with the variables telling from which observation each piece comes.
bool SplitTextAnswers(SurveyDocument& doc, int question, const std::string& separators, int wordCount);
// Mode 2 on question q without the order variables: the copy in which each
// observation occurs as many times as its value (the quotas' substitution).
bool ExplodeByValue(SurveyDocument& doc, int q);

// Command 488: IDD_131_UNITESTAT, then IDD_131_ECLATE or the merge program's grouping.
int ShowUnitChangeDialog(SurveyDocument& doc);
// IDD_131_ECLATE, then the engine of the chosen mode.
int ShowExplodeDialog(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
