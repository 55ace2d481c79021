#pragma once

#include <cstdint>
#include <span>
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

// The cells of every observation in one block, row after row: one
// allocation for the whole matrix rather than one per observation, taken in
// large pages where the system offers them (the block is hundreds of MB).
class AnswerRows
{
public:
    AnswerRows() = default;
    ~AnswerRows() { Release(); }
    AnswerRows(const AnswerRows&) = delete;
    AnswerRows& operator=(const AnswerRows&) = delete;

    void Assign(std::size_t rowCount, std::size_t columnCount);
    void Release();
    std::span<AnswerCell> operator[](std::size_t row) { return {cells + row * columns, columns}; }
    std::span<const AnswerCell> operator[](std::size_t row) const { return {cells + row * columns, columns}; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

private:
    AnswerCell* cells = nullptr;
    void* block = nullptr;
    std::size_t blockBytes = 0;
    std::size_t columns = 0;
    std::size_t count = 0;
};

struct AnswersMatrix
{
    // rows[observation][question]
    AnswerRows rows;
    // Each row's 16-byte record header, as read from the answers file: the
    // program never interprets it, so a rewrite gives it back unchanged. A
    // row that was never loaded gets the header of a new record.
    std::vector<unsigned char> recordHeaders;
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
