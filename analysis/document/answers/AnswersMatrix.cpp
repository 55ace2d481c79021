/*
 * Holds the survey's answers as typed cells so that a tool can change questions or many answers at
 * once and then rewrite the files from memory. Allocation sizes the grid from the observation
 * count and question list, loading fills it field by field, and saving recomputes the record
 * layout before laying the cells out in it. Cells are matched to questions by index alone, so a
 * tool that adds, removes or moves a question between load and save has to keep the row's columns
 * in step. Freeing comes last, because it also drops buffers read under the old layout.
 */
#include "analysis/document/answers/AnswersMatrix.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntrySlots.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace quorin
{

namespace
{

constexpr int MatrixWaitText = 790; // "Calcul en cours..."

// Only type 6 ignores the field bytes: its text is fetched from the open answers by question and
// observation, which is why both indexes are passed along with the field.
void LoadCell(SurveyDocument& doc, int q, int i, const unsigned char* field, AnswerCell& cell, bool withTexts)
{
    const QuestionRecord& r = doc.Question(q);
    switch (r.Type)
    {
    case 1:
    case 5:
        cell.category = field[0];
        break;
    case 2:
    case 3:
        // The bound is the cell's slot count, fixed at allocation, not the question's present
        // MaxReponses.
        for (std::size_t k = 0; k < cell.categories.size(); k++)
            cell.categories[k] = field[k];
        break;
    case 4:
        cell.number = answer_layout::LoadNumericField(field, r.TypeNombre);
        break;
    case 6:
        if (withTexts && GetOpenAnswerText(doc, q, i) > 0)
        {
            cell.text = doc.openAnswers.current.substr(0, MatrixTextLimit);
            // Bytes 1 to 8 are replaced one for one, so the length stays the same; tabs, line
            // breaks and accented bytes pass unchanged.
            for (char& c : cell.text)
                if (c >= 1 && c <= 8)
                    c = '_';
        }
        break;
    case 7:
        // A code that fills its field has no terminating zero, so the length is bounded by
        // NbCarCode: with 5, the bytes "AB" and three zeros give "AB", while "ABCDE" gives all
        // five. A negative width counts as 0.
        cell.text.assign(reinterpret_cast<const char*>(field),
                         strnlen(reinterpret_cast<const char*>(field), static_cast<std::size_t>(std::max(r.NbCarCode, 0))));
        break;
    case 8:
        cell.number = answer_layout::LoadDouble(field);
        break;
    default:
        break;
    }
}

void StoreCell(const QuestionRecord& r, const AnswerCell& cell, unsigned char* field)
{
    switch (r.Type)
    {
    case 1:
    case 5:
        field[0] = cell.category;
        break;
    case 2:
    case 3:
        // Both bounds matter when MaxReponses changed after the load: lowered from 5 to 3, the
        // last two slots are dropped; raised from 3 to 5, the last two keep the zeros of the
        // caller's buffer.
        for (int k = 0; k < r.MaxReponses && k < static_cast<int>(cell.categories.size()); k++)
            field[k] = cell.categories[static_cast<std::size_t>(k)];
        break;
    case 4:
        answer_layout::StoreNumericField(field, r.TypeNombre, cell.number);
        break;
    case 7:
        // A code longer than the field is cut, so it cannot run into the next question's bytes; a
        // shorter one leaves the zeros that end it on reading.
        std::memcpy(field, cell.text.data(), std::min(cell.text.size(), static_cast<std::size_t>(r.fieldWidth)));
        break;
    case 8:
        answer_layout::StoreDouble(field, cell.number);
        break;
    // Type 6 ends here: its text goes to the open answers file and nothing is written in the
    // record.
    default:
        break;
    }
}

// Large pages for the cell block: the page faults of a matrix of a few
// hundred MB otherwise cost more than filling it.
constexpr std::size_t MatrixPageBytes = 2u << 20;

// The large-page request is only a hint, so its result is ignored: if it is refused, the block
// works with ordinary pages.
void* AllocateMatrixBlock(std::size_t bytes)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Without a mapping the block fails as any allocation does: never a smaller matrix.
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    (void)madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void* AlignMatrixBlock(void* block)
{
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    // Rounds up to the next 2 MB boundary: 0x201000 becomes 0x400000, and 0x400000 stays. The
    // shift is always under 2 MB, which the extra page in Assign's size covers.
    return reinterpret_cast<void*>((at + MatrixPageBytes - 1) & ~(static_cast<std::uintptr_t>(MatrixPageBytes) - 1));
}

// Takes the address and size of the mapping itself, not the aligned cell address.
void FreeMatrixBlock(void* block, std::size_t bytes) { (void)munmap(block, bytes); }

constexpr std::size_t MatrixRecordHeaderBytes = static_cast<std::size_t>(answer_layout::RecordHeaderSize);

// The header data entry gives a new record.
void FillNewMatrixRecordHeader(unsigned char* header, std::size_t row)
{
    thread_local std::vector<unsigned char> made;
    // Only the low 16 bits of the row are passed, so row 65536 gets the same number as row 0.
    SetNewRecordHeader(made, static_cast<int>(row & 0xFFFFu));
    std::memcpy(header, made.data(), MatrixRecordHeaderBytes);
}

bool Replace(const std::string& path, const std::string& first, const std::string& second)
{
    FileReplacement out;
    return out.Open(path) && out.Write(first.data(), first.size()) && out.Write(second.data(), second.size()) &&
           out.Commit();
}

} // namespace

void AnswerRows::Assign(std::size_t rowCount, std::size_t columnCount)
{
    Release();
    const std::size_t total = rowCount * columnCount;
    // With no questions the row count is lost too: 500 observations and 0 columns leave size() at
    // 0.
    if (total == 0)
        return;
    blockBytes = total * sizeof(AnswerCell) + MatrixPageBytes;
    block = AllocateMatrixBlock(blockBytes);
    cells = static_cast<AnswerCell*>(AlignMatrixBlock(block));
    for (std::size_t k = 0; k < total; k++)
        new (cells + k) AnswerCell();
    // Set once the cells exist, since Release destroys count times columns of them.
    columns = columnCount;
    count = rowCount;
}

void AnswerRows::Release()
{
    // The cells were built in place, so their destructors have to be called by hand; unmapping
    // alone would leak the memory their strings and vectors own.
    for (std::size_t k = 0; k < count * columns; k++)
        cells[k].~AnswerCell();
    if (block != nullptr)
        FreeMatrixBlock(block, blockBytes);
    cells = nullptr;
    block = nullptr;
    // With everything back at zero, a second Release, such as the destructor's after
    // FreeAnswersMatrix, does nothing.
    blockBytes = columns = count = 0;
}

AnswersMatrix& TheAnswersMatrix()
{
    static AnswersMatrix matrix;
    return matrix;
}

void AllocAnswersMatrix(SurveyDocument& doc, AnswersMatrix& matrix)
{
    const std::size_t columns = doc.questions.size();
    matrix.rows.Assign(static_cast<std::size_t>(std::max(doc.observationCount, 0)), columns);
    for (std::size_t q = 0; q < columns; q++)
    {
        const QuestionRecord& r = *doc.questions[q];
        if (r.Type != 2 && r.Type != 3)
            continue;
        const std::size_t slots = static_cast<std::size_t>(std::max(r.MaxReponses, 0));
        // Slots have to exist before loading, because LoadCell reads as many categories as the
        // cell already has.
        for (std::size_t i = 0; i < matrix.rows.size(); i++)
            matrix.rows[i][q].categories.assign(slots, 0);
    }
    matrix.recordHeaders.assign(matrix.rows.size() * MatrixRecordHeaderBytes, 0);
    for (std::size_t i = 0; i < matrix.rows.size(); i++)
        FillNewMatrixRecordHeader(matrix.recordHeaders.data() + i * MatrixRecordHeaderBytes, i);
}

void LoadAnswersMatrix(SurveyDocument& doc, AnswersMatrix& matrix, bool withTexts)
{
    int rows = std::min(doc.observationCount, static_cast<int>(matrix.rows.size()));
    for (int i = 0; i < rows; i++)
    {
        const unsigned char* record = GetAnswerField(doc, -1, i);
        const std::size_t at = static_cast<std::size_t>(i) * MatrixRecordHeaderBytes;
        // Rows without a readable record keep the new-record header given at allocation.
        if (record && at + MatrixRecordHeaderBytes <= matrix.recordHeaders.size())
            std::memcpy(matrix.recordHeaders.data() + at, record, MatrixRecordHeaderBytes);
        for (int q = 0; q < doc.QuestionCount() && q < static_cast<int>(matrix.rows[static_cast<std::size_t>(i)].size());
             q++)
        {
            const unsigned char* field = GetAnswerField(doc, q, i);
            if (field)
                LoadCell(doc, q, i, field, matrix.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(q)],
                         withTexts);
        }
    }
}

bool SaveAnswersMatrix(SurveyDocument& doc, const AnswersMatrix& matrix, bool withTexts)
{
    // The order counts: the offsets and record size shape the buffer below, and the signature goes
    // into the header, so both are brought up to date before anything is built.
    AssignRecordOffsets(doc);
    BuildStructureSignature(doc);
    std::size_t size = static_cast<std::size_t>(doc.recordSize);
    // Zero-filled, so whatever StoreCell leaves alone reads as empty.
    std::string records(matrix.rows.size() * size, '\0');
    bool texts = withTexts && std::any_of(doc.questions.begin(), doc.questions.end(),
                                          [](const auto& q) { return q->Type == 6; });
    std::string openTexts;
    const int steps = static_cast<int>(matrix.rows.size());
    PassWait wait(LoadScreenString(MatrixWaitText));
    for (std::size_t i = 0; i < matrix.rows.size(); i++)
    {
        wait.Step(static_cast<int>(i), steps);
        unsigned char* record = reinterpret_cast<unsigned char*>(records.data() + i * size);
        const std::size_t at = i * MatrixRecordHeaderBytes;
        if (at + MatrixRecordHeaderBytes <= matrix.recordHeaders.size())
            std::memcpy(record, matrix.recordHeaders.data() + at, MatrixRecordHeaderBytes);
        else
            FillNewMatrixRecordHeader(record, i);
        const auto& row = matrix.rows[i];
        for (std::size_t q = 0; q < doc.questions.size() && q < row.size(); q++)
        {
            const QuestionRecord& r = *doc.questions[q];
            StoreCell(r, row[q], record + r.fieldOffset);
            if (r.Type == 6 && texts)
                openTexts += row[q].text + '|';
        }
        // Each text was followed by '|'; the observation's last one becomes '*'. Two open
        // questions answered "yes" and nothing give "yes||", then "yes|*".
        if (texts && !openTexts.empty() && openTexts.back() == '|')
            openTexts.back() = '*';
    }
    // Has to precede RewrittenAnswersHeader, which takes the count from the document.
    doc.observationCount = static_cast<int>(matrix.rows.size());
    if (doc.answersFileName.empty())
        doc.answersFileName = WithExtension(doc.surveyFileName, ".rep");
    const std::string header = RewrittenAnswersHeader(doc);
    if (!Replace(doc.answersFileName, header, records))
        return false;
    if (texts && doc.textQuestionCount != 0)
    {
        if (doc.openAnswersFileName.empty())
            doc.openAnswersFileName = WithExtension(doc.surveyFileName, ".ouv");
        if (!Replace(doc.openAnswersFileName, EncodeOpenAnswers(doc, openTexts, true), ""))
            return false;
        doc.openAnswersSize = SizeOfFile(doc.openAnswersFileName);
    }
    return true;
}

void FreeAnswersMatrix(SurveyDocument& doc, AnswersMatrix& matrix)
{
    matrix.rows.Release();
    matrix.recordHeaders.clear();
    matrix.recordHeaders.shrink_to_fit();
    // The page and the cached texts may still hold answers from before the save, at offsets that
    // no longer apply.
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    doc.selection.countsValid = false;
}

} // namespace quorin
