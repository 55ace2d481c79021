/*
 * Checks the pass that clears impossible answers from a survey's answers file and trims its codes.
 * Each test writes records to a real file, runs RectifyAnswersFile on the open document, then
 * looks at the bytes, the file's identity or the messages shown. Faults are first mixed in a few
 * records, then tried one at a time at the start of the file and far into it. The last test runs
 * the same pass through the document hooks, as part of reopening a survey.
 */
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tabulation/counting/AnswerCodeRepair.h"
#include "analysis/tools/menus/ToolPages.h"
#include "core/que/QuestionnaireRecords.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <cstdio>
#include <sys/stat.h>

using namespace quorin;

namespace
{

// A single question of 4 categories, a multiple one of 3 positions and 5
// categories, and a code question of 6 characters.
class RectifyTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "S", .categoryCount = 4});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categoryCount = 5});
        AddQuestion({.type = 7, .name = "C", .codeLength = 6});
        Open();
    }
    // Builds ten answer bytes in question order: 1 for S, 3 for M, 6 for C. M needs exactly three
    // positions, since only the code is padded here and a shorter list would shift it.
    void Observation(unsigned char single, std::vector<unsigned char> multiple, const std::string& code)
    {
        std::vector<unsigned char> fields = {single};
        fields.insert(fields.end(), multiple.begin(), multiple.end());
        std::string padded = code;
        padded.resize(6, '\0');
        fields.insert(fields.end(), padded.begin(), padded.end());
        AppendObservation(fields);
    }
    std::string Field(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        // An empty record gives a text that no expected field equals, so the comparison fails
        // instead of reading past the end.
        if (record.empty())
            return "?";
        const QuestionRecord& r = doc.Question(q);
        return std::string(record.begin() + r.fieldOffset, record.begin() + r.fieldOffset + r.fieldWidth);
    }
};

TEST_F(RectifyTest, ImpossibleCodesAndAnswersAfterAnEmptyPositionAreCleared)
{
    Observation(6, {0, 3, 5}, "AB");
    // 9 is above the 5 categories, and clearing it empties position 2, so the valid 2 behind it
    // goes as well: 1 9 2 becomes 1 0 0.
    Observation(2, {1, 9, 2}, "X");
    RectifyAnswersFile(doc);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "5 rectifications") << "1 single, 2 after an empty position, 9 and what follows it";
    EXPECT_EQ(Field(0, 0), std::string(1, '\0'));
    EXPECT_EQ(Field(0, 1), std::string(3, '\0'));
    EXPECT_EQ(Field(1, 0), std::string(1, '\2'));
    EXPECT_EQ(Field(1, 1), std::string("\1\0\0", 3));
}

TEST_F(RectifyTest, TrimmedCodesAloneAreWrittenBackWithoutAMessage)
{
    // The blanks go on both sides and AB moves to the start of the field, with null bytes after
    // it.
    Observation(1, {1, 2, 0}, "  AB ");
    RectifyAnswersFile(doc);
    EXPECT_TRUE(messages.shown.empty()) << "trimming is not counted";
    EXPECT_EQ(Field(0, 2), std::string("AB\0\0\0\0", 6));
}

TEST_F(RectifyTest, AFileWithNothingToRectifyIsLeftAlone)
{
    // 4 and 5 are the last categories of S and M, and the empty position comes last: the record
    // sits on the limits without breaking a rule.
    Observation(4, {5, 1, 0}, "CODE");
    const std::string before = ReadFile(doc.answersFileName);
    RectifyAnswersFile(doc);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
}

TEST_F(RectifyTest, AFileWithNothingToRectifyIsOnlyRead)
{
    Observation(4, {5, 1, 0}, "CODE");
    // The content could not show a rewrite with the same bytes; the inode and the modification
    // time can.
    struct stat before{};
    ASSERT_EQ(::stat(doc.answersFileName.c_str(), &before), 0);
    RectifyAnswersFile(doc);
    struct stat after{};
    ASSERT_EQ(::stat(doc.answersFileName.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a replaced file is a new file";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

// Each fault alone, in the first record or after a block's worth of clean
// ones, is found and repaired; the clean records stay as they were.
TEST_F(RectifyTest, EveryKindOfFaultIsRepairedWhereverItLies)
{
    Observation(1, {1, 2, 0}, "AB");
    const std::string first = ReadFile(doc.answersFileName);
    const std::size_t size = static_cast<std::size_t>(doc.recordSize);
    // With one observation in the file, all that precedes the last recordSize bytes is the header.
    const std::string header = first.substr(0, first.size() - size);
    const std::string clean = first.substr(header.size());
    struct Case
    {
        const char* fault;
        unsigned char single;
        std::vector<unsigned char> multiple;
        std::string code;
        std::string repaired; // the three fields once repaired
    };
    const Case cases[] = {
        {"single above its categories", 5, {1, 2, 0}, "AB", std::string("\0\1\2\0AB\0\0\0\0", 10)},
        {"multiple above its categories", 1, {1, 6, 0}, "AB", std::string("\1\1\0\0AB\0\0\0\0", 10)},
        {"multiple after an empty position", 1, {0, 2, 0}, "AB", std::string("\1\0\0\0AB\0\0\0\0", 10)},
        {"code with a leading blank", 1, {1, 2, 0}, " AB", std::string("\1\1\2\0AB\0\0\0\0", 10)},
        {"code with a trailing blank", 1, {1, 2, 0}, "AB ", std::string("\1\1\2\0AB\0\0\0\0", 10)},
    };
    // The division gives the whole records that fit in one buffer; 7 more put the faulty one
    // beyond it whatever the remainder.
    const std::size_t afterABlock = SurveyDocument::AnswerBufferBytes / size + 7;
    for (const Case& c : cases)
        for (const std::size_t cleanBefore : {std::size_t{0}, afterABlock})
        {
            std::string bytes = header;
            for (std::size_t r = 0; r < cleanBefore; r++)
                bytes += clean;
            std::string code = c.code;
            code.resize(6, '\0');
            std::string faulty = clean;
            std::string repaired = clean;
            const std::string fields[] = {std::string(1, static_cast<char>(c.single)),
                                          std::string(c.multiple.begin(), c.multiple.end()), code};
            const std::size_t widths[] = {1, 3, 6};
            // at walks through the ten bytes of c.repaired (0, 1, 4), while offset is the place of
            // the same question in the record.
            for (std::size_t q = 0, at = 0; q < 3; at += widths[q], q++)
            {
                const auto offset = static_cast<std::size_t>(doc.Question(static_cast<int>(q)).fieldOffset);
                faulty.replace(offset, widths[q], fields[q]);
                repaired.replace(offset, widths[q], c.repaired.substr(at, widths[q]));
            }
            // A clean record also follows the faulty one, so a repair that spills over or loses
            // the end of the file shows up.
            WriteFile(doc.answersFileName, bytes + faulty + clean);
            RectifyAnswersFile(doc);
            const std::string expected = bytes + repaired + clean;
            // Compared as a bool so that a failure prints the case and not two whole files.
            EXPECT_EQ(ReadFile(doc.answersFileName) == expected, true) << c.fault << ", after " << cleanBefore;
        }
}

TEST_F(RectifyTest, AMissingAnswersFileDoesNothing)
{
    std::remove(doc.answersFileName.c_str());
    RectifyAnswersFile(doc);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(std::ifstream(doc.answersFileName).good());
}

TEST_F(RectifyTest, MoreThan255CategoriesAreLimitedTo255)
{
    // Each position of a closed answer is one byte, so a category above 255 could not be stored.
    // The pass lowers the count in the open document itself.
    doc.Question(0).NbModalites = 300;
    Observation(1, {1, 0, 0}, "");
    RectifyAnswersFile(doc);
    EXPECT_EQ(doc.Question(0).NbModalites, 255);
}

// The program's hooks: the rectification runs as the opening asks for it.
class RectifyingHooks : public DocumentHooks
{
public:
    void ClearEngineCounts() override {}
    void UpdateQuestionReferences() override {}
    void RefreshDesignerState() override {}
    // The preparation of the observations starts by releasing the spreadsheet entry.
    void ReleaseSpreadsheetEntry() override { prepared = true; }
    void SaveSurvey() override {}
    bool IsQuestionLibraryOpen() override { return false; }
    void RectifyAnswers(SurveyDocument& opened) override
    {
        rectified++;
        // Keeps the state at the moment of the call, since prepared can still become true later in
        // the same opening.
        preparedBefore = prepared;
        RectifyAnswersFile(opened);
    }
    bool prepared = false;
    // Starts as true so that the test fails if RectifyAnswers is never called.
    bool preparedBefore = true;
    int rectified = 0;
};

TEST_F(RectifyTest, AnOpenedSurveyIsRectifiedBeforeItsObservationsArePrepared)
{
    // 6 is above the 4 categories of S, and 4 follows an empty position of M: the 2 rectifications
    // expected below.
    Observation(6, {2, 0, 4}, "X");
    ASSERT_EQ(SaveSurvey(doc), 1);
    RectifyingHooks hooks;
    // Declared after hooks and so destroyed before it: hooks outlives its registration.
    ScopedService<DocumentHooks> installed(&hooks);
    doc.surveyOpen = false;
    tools::ReopenSurvey(doc);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_EQ(hooks.rectified, 1);
    EXPECT_FALSE(hooks.preparedBefore);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "2 rectifications");
    EXPECT_EQ(Field(0, 0), std::string(1, '\0'));
    EXPECT_EQ(Field(0, 1), std::string("\2\0\0", 3));
}

} // namespace
