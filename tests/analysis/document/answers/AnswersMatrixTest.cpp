/*
 * Checks the in-memory table of a survey's answers, with a row per observation and a cell per
 * question, filled from the answers file and the open answers file and written back to both. The
 * usual path is MixedSurvey for the questions, then appended observations, PrepareObservations,
 * and AllocAnswersMatrix, which must size the rows before LoadAnswersMatrix or the test itself
 * fills them. SaveAnswersMatrix then rewrites the files from the cells and FreeAnswersMatrix
 * empties the rows. The last test exercises the row storage alone, without a survey.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswersMatrix.h"
#include "analysis/document/opening/SurveyState.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstring>

using namespace quorin;

class AnswersMatrixTest : public DocumentFixture
{
protected:
    // Two text questions, a 16-bit numeric one, a multiple one and a code.
    void MixedSurvey()
    {
        // This order fixes the indexes used everywhere below: 0 and 1 are the texts, 2 the number,
        // 3 the multiple answer, 4 the code. A question inserted here shifts the cells and offsets
        // that the tests name.
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 6, .name = "T2"});
        AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
        AddQuestion({.type = 2, .maxAnswers = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 7, .codeLength = 4, .name = "K"});
        Open();
        doc.version = 5108;
    }
    // Gives the bytes of a record that follow its 16-byte header. fieldOffset counts from the
    // start of the record, so 16 is taken off each time: a field at offset 18 lands at index 2.
    // MixedSurvey must have run, since recordSize and the offsets come from the document.
    std::vector<unsigned char> Fields(std::int16_t n, unsigned char m1, unsigned char m2, const char* code)
    {
        std::vector<unsigned char> f(static_cast<std::size_t>(doc.recordSize - 16), 0);
        int n0 = doc.Question(2).fieldOffset - 16;
        answer_layout::StoreInt16(f.data() + n0, n);
        f[static_cast<std::size_t>(doc.Question(3).fieldOffset - 16)] = m1;
        // The second of the two answer bytes: offset - 15 is the byte just after offset - 16.
        f[static_cast<std::size_t>(doc.Question(3).fieldOffset - 15)] = m2;
        // Copied without a terminator: "AB12" fills the four bytes of the field, while "Z" leaves
        // three zeros after it. A code of more than four characters would run past the field.
        std::memcpy(f.data() + doc.Question(4).fieldOffset - 16, code, std::strlen(code));
        return f;
    }
};

TEST_F(AnswersMatrixTest, LoadsEveryKindOfCell)
{
    MixedSurvey();
    // Longer than a cell may hold, with a control byte near the start, so that one text checks
    // both the cut at MatrixTextLimit and the replacement by '_'.
    std::string longText(40000, 'x');
    longText[6] = 8;
    AppendObservation(Fields(7, 2, 3, "AB12"), "|*");
    AppendObservation(Fields(-1, 1, 0, "Z"), "|*");
    // The open answers as another program wrote them.
    WriteFile(doc.openAnswersFileName, longText + "|b*|*");
    // Must follow the direct write to the open answers file: the lengths of the texts noted
    // earlier no longer match it.
    PrepareObservations(doc);
    AnswersMatrix matrix;
    AllocAnswersMatrix(doc, matrix);
    LoadAnswersMatrix(doc, matrix, true);
    ASSERT_EQ(2u, matrix.rows.size());
    const auto& first = matrix.rows[0];
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(MatrixTextLimit, first[0].text.size());
    EXPECT_EQ('_', first[0].text[6]);
    EXPECT_EQ("b", first[1].text);
    EXPECT_EQ(7, first[2].number);
    EXPECT_EQ((std::vector<unsigned char>{2, 3}), first[3].categories);
    EXPECT_EQ("AB12", first[4].text);
    EXPECT_EQ(-1, matrix.rows[1][2].number);
    EXPECT_EQ("Z", matrix.rows[1][4].text);
    EXPECT_EQ("", matrix.rows[1][0].text);
    FreeAnswersMatrix(doc, matrix);
    EXPECT_TRUE(matrix.rows.empty());
}

TEST_F(AnswersMatrixTest, SavesTextsAndTruncatesIntegers)
{
    MixedSurvey();
    AppendObservation(Fields(0, 0, 0, ""), "|*");
    AppendObservation(Fields(0, 0, 0, ""), "|*");
    PrepareObservations(doc);
    AnswersMatrix matrix;
    AllocAnswersMatrix(doc, matrix);
    matrix.rows[0][0].text = "a";
    matrix.rows[0][1].text = "b";
    // Truncation goes towards zero on both sides: 3.99 is stored as 3 and -3.99 as -3, where
    // rounding would give 4 and -4 and a floor would give -4 for the second.
    matrix.rows[0][2].number = 3.99;
    matrix.rows[1][2].number = -3.99;
    // Out of numerical order on purpose: the first byte of the field must be 3, so the order of
    // the answers survives the save.
    matrix.rows[1][3].categories = {3, 1};
    matrix.rows[1][4].text = "CODE";
    ASSERT_TRUE(SaveAnswersMatrix(doc, matrix, true));
    FreeAnswersMatrix(doc, matrix);
    // Each observation ends with '*' and its texts are parted by '|', so the second one, with two
    // empty texts, still takes the two bytes "|*".
    EXPECT_EQ("a|b*|*", ReadFile(doc.openAnswersFileName));
    std::string bytes = ReadFile(doc.answersFileName);
    ASSERT_EQ(320u + 2u * static_cast<std::size_t>(doc.recordSize), bytes.size());
    // The records follow a 320-byte file header. The pointer looks into bytes, which must stay
    // unchanged while it is in use.
    auto record = [&](int i) { return reinterpret_cast<const unsigned char*>(bytes.data()) + 320 + i * doc.recordSize; };
    EXPECT_EQ(3, answer_layout::LoadInt16(record(0) + doc.Question(2).fieldOffset));
    EXPECT_EQ(-3, answer_layout::LoadInt16(record(1) + doc.Question(2).fieldOffset));
    EXPECT_EQ(3, record(1)[doc.Question(3).fieldOffset]);
    EXPECT_EQ(0, std::memcmp(record(1) + doc.Question(4).fieldOffset, "CODE", 4));
    EXPECT_EQ(2, answer_layout::ReadHeaderCount(reinterpret_cast<const unsigned char*>(bytes.data())));
    // The next access reads the rewritten files.
    EXPECT_EQ(1, GetOpenAnswerText(doc, 0, 0));
    EXPECT_EQ("a", doc.openAnswers.current);
}

// Rewriting the answers from the matrix shows the wait dialog over the observations.
TEST_F(AnswersMatrixTest, SavingShowsTheWaitDialog)
{
    MixedSurvey();
    AppendObservation(Fields(0, 0, 0, ""), "|*");
    AppendObservation(Fields(0, 0, 0, ""), "|*");
    PrepareObservations(doc);
    AnswersMatrix matrix;
    AllocAnswersMatrix(doc, matrix);
    LoadAnswersMatrix(doc, matrix, true);
    RecordedPassProgress progress;
    // Installed after the load, so that the log holds the steps of the save alone.
    ScopedService<PassProgress> installed(&progress);
    ASSERT_TRUE(SaveAnswersMatrix(doc, matrix, true));
    FreeAnswersMatrix(doc, matrix);
    // Steps count from zero against the total: two observations give 0/2 and 1/2, and 2/2 is not
    // announced.
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open Calcul en cours...", "0/2", "1/2", "close"}));
}

TEST_F(AnswersMatrixTest, RewriteKeepsEachRecordHeaderAndGivesUnloadedRowsANewOne)
{
    MixedSurvey();
    // Neither header looks like one made for its position: record 0 starts with 7, and record 1
    // ends with 0x7F so that a copy cut short of the sixteenth byte is noticed.
    const unsigned char kept[2][16] = {{7, 0, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                       {0xAB, 0xCD, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F}};
    for (int i = 0; i < 2; i++)
    {
        std::vector<unsigned char> fields = Fields(static_cast<std::int16_t>(i + 1), 1, 0, "C");
        doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
        std::memcpy(doc.currentRecord.data(), kept[i], 16);
        std::memcpy(doc.currentRecord.data() + 16, fields.data(), fields.size());
        doc.currentTexts = "|*";
        // Writing at the index equal to the count adds a record, and the count grows with it: the
        // first pass writes observation 0, the second observation 1.
        ASSERT_TRUE(WriteObservation(doc, doc.observationCount));
    }
    PrepareObservations(doc);
    // Takes the bytes as a parameter because the file is read again after the second save.
    auto recordAt = [&](const std::string& bytes, int i) {
        return reinterpret_cast<const unsigned char*>(bytes.data()) + 320 + i * doc.recordSize;
    };

    AnswersMatrix matrix;
    AllocAnswersMatrix(doc, matrix);
    LoadAnswersMatrix(doc, matrix, true);
    // One changed cell proves that the records were really rewritten: the number goes from 2 to 9
    // while the 16 bytes before the fields stay the same.
    matrix.rows[1][2].number = 9;
    ASSERT_TRUE(SaveAnswersMatrix(doc, matrix, true));
    FreeAnswersMatrix(doc, matrix);
    std::string bytes = ReadFile(doc.answersFileName);
    ASSERT_EQ(320u + 2u * static_cast<std::size_t>(doc.recordSize), bytes.size());
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(0, std::memcmp(recordAt(bytes, i), kept[i], 16)) << "record " << i;
    EXPECT_EQ(9, answer_layout::LoadInt16(recordAt(bytes, 1) + doc.Question(2).fieldOffset));

    // Rows filled by a tool without loading are new records: their number, 0, 0xFFFF, zeros.
    AllocAnswersMatrix(doc, matrix);
    // The file still holds the kept headers at this point, yet none may come back, because these
    // rows were never loaded from it.
    ASSERT_TRUE(SaveAnswersMatrix(doc, matrix, false));
    FreeAnswersMatrix(doc, matrix);
    bytes = ReadFile(doc.answersFileName);
    for (int i = 0; i < 2; i++)
    {
        const unsigned char* header = recordAt(bytes, i);
        // Record 0 now carries 0 where its kept header had 7.
        EXPECT_EQ(i, answer_layout::LoadInt16(header));
        EXPECT_EQ(0, answer_layout::LoadInt16(header + 2));
        EXPECT_EQ(0xFF, header[4]);
        EXPECT_EQ(0xFF, header[5]);
        EXPECT_EQ(std::string(10, '\0'), std::string(reinterpret_cast<const char*>(header) + 6, 10));
    }
}

TEST_F(AnswersMatrixTest, NothingToLoadWithoutObservations)
{
    MixedSurvey();
    AnswersMatrix matrix;
    AllocAnswersMatrix(doc, matrix);
    // With no observation there is no row at all, so the load must not reach for a first one.
    LoadAnswersMatrix(doc, matrix, true);
    EXPECT_TRUE(matrix.rows.empty());
}

TEST(AnswerRows, RowsAreSeparateZeroedCellsOfOneBlock)
{
    AnswerRows rows;
    EXPECT_TRUE(rows.empty());
    rows.Assign(3, 2);
    ASSERT_EQ(3u, rows.size());
    for (std::size_t i = 0; i < rows.size(); i++)
    {
        ASSERT_EQ(2u, rows[i].size());
        for (const AnswerCell& cell : rows[i])
        {
            EXPECT_TRUE(cell.text.empty());
            EXPECT_EQ(0, cell.number);
            EXPECT_EQ(0, cell.category);
            EXPECT_TRUE(cell.categories.empty());
        }
    }
    rows[1][0].text = std::string(100, 'x');
    rows[2][1].number = 4;
    EXPECT_TRUE(rows[0][0].text.empty());
    EXPECT_EQ(100u, rows[1][0].text.size());
    EXPECT_EQ(4, rows[2][1].number);
    // Three rows of two cells lie end to end, so row 1 begins two cells after the start of row 0.
    // Code that walks the block as a whole relies on there being no gap.
    EXPECT_EQ(&rows[1][0], &rows[0][0] + 2);
    // A second assignment starts again from empty cells.
    rows.Assign(1, 1);
    EXPECT_EQ(1u, rows.size());
    EXPECT_TRUE(rows[0][0].text.empty());
    rows.Release();
    EXPECT_TRUE(rows.empty());
    // No rows means empty, whatever the number of columns, and assigning after a release is
    // allowed.
    rows.Assign(0, 5);
    EXPECT_TRUE(rows.empty());
}
