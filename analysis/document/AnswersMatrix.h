#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every answer of the open survey held in memory, one cell per observation
// and question, for the tools that change the record layout or rewrite many
// answers: allocate, load, change cells or questions, save, free.
namespace quorin
{

struct SurveyDocument;

struct AnswerCell
{
    std::string text;                    // types 6 (the open answer) and 7 (the code)
    double number = 0;                   // types 4 and 8
    unsigned char category = 0;          // types 1 and 5, 0 none
    std::vector<unsigned char> categories; // types 2 and 3, MaxReponses slots, 0 empty
};

struct AnswersMatrix
{
    // rows[observation][question]
    std::vector<std::vector<AnswerCell>> rows;
};

// The longest open answer a cell takes.
inline constexpr std::size_t MatrixTextLimit = 32000;

// The one matrix of the process, between Alloc and Free within one tool's operation.
AnswersMatrix& TheAnswersMatrix();

void AllocAnswersMatrix(SurveyDocument& doc, AnswersMatrix& matrix);
// Nothing without observations or questions; texts only when asked.
void LoadAnswersMatrix(SurveyDocument& doc, AnswersMatrix& matrix, bool withTexts);
// Rewrites the answers file (and, asked, the open answers file) in the
// questionnaire's current layout, each through a temporary file; false when
// a file could not be replaced (it is then as it was).
bool SaveAnswersMatrix(SurveyDocument& doc, const AnswersMatrix& matrix, bool withTexts);
// Frees the matrix and drops the buffered answers and the counts.
void FreeAnswersMatrix(SurveyDocument& doc, AnswersMatrix& matrix);

} // namespace quorin
