#pragma once

#include <string>
#include <vector>

// Creating the variables of the text analysis at the end of the survey:
// the template filled and named by the lexical naming rule (made valid and
// unique), appended through the variable pipeline, which computes every
// observation through the computations installed here.
namespace quorin
{

class TextLexicon;
struct SurveyDocument;

struct NewTextVariable
{
    int type = 4;       // 1 single, 2 multiple, 4 numeric, 6 text
    int typeNombre = 4; // numeric storage (2 integers)
    std::string name;
    std::string label;
    std::string categories; // "a ; b ;"
    int categoryCount = 0;
    int maxAnswers = 1;
    int source = 0;         // RecodeKind, or a thematic role
    int number = 0;         // the word, measure or theme number the source needs
    int sourceQuestion = -1; // the question whose answers it reads
    int computation = 7;     // the pipeline's kind: 7, 21 or 43
};

// The template appended; the new question's index, or -1.
int AppendTextVariable(SurveyDocument& doc, const NewTextVariable& variable);
// The answer text of question q for observation i.
std::string ReadAnswerText(SurveyDocument& doc, int q, int i);
// The lexicon the computations read (the workshop's).
TextLexicon& ComputationLexicon();
// Marks every question named as one of the names deleted and commits; false when a rewrite failed.
bool DeleteVariablesNamed(SurveyDocument& doc, const std::vector<std::string>& names);

// "Recodage d'après le lexique des mots": the kind and its variable for the
// studied question (kind 1 yes/no, 3 closed on the marked words, 4, 5, 10,
// 13, 14 measures, 6, 7, 16 texts); -1 when nothing was appended.
int CreateRecodedVariable(SurveyDocument& doc, int question, int kind);
// One numeric variable per marked word: kind 9 (intensity) or 11
// (occurrences); the number appended (at most 255).
int CreateWordVariables(SurveyDocument& doc, int question, int kind);
// The listed words in display order (the marked ones when any), ", " between
// them, cut with "..." before 252 characters.
std::string DescribeMarkedWords(const TextLexicon& lexicon);
// Expression mode: the expressions a recoding takes (the selected ones, all
// when none is selected), and their description as DescribeMarkedWords gives.
std::vector<std::string> RecodedExpressions();
std::string DescribeExpressions(const std::vector<std::string>& expressions);

// Installs the pipeline's computations of kinds 7, 21 and 43.
void InstallLexicalComputations();

} // namespace quorin
