/*
 * Checks how a list of questions becomes the layout of the answers file: a signature describing
 * the structure, an offset and width per question, a record size and slot numbers. Most tests add
 * questions, refresh the document and compare with fixed numbers, and some also create the answers
 * file and read its header back. The last two cover copying and inserting questions, and the
 * version a new document takes.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/opening/SurveyState.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

using namespace quorin;

namespace
{

std::vector<int> Offsets(const SurveyDocument& doc)
{
    std::vector<int> out;
    for (int i = 0; i < doc.QuestionCount(); i++)
        out.push_back(doc.Question(i).fieldOffset);
    return out;
}

std::vector<int> Slots(SurveyDocument& doc)
{
    std::vector<int> out;
    for (int i = 0; i < doc.QuestionCount(); i++)
        out.push_back(doc.Runtime(i).firstSlot);
    return out;
}

} // namespace

class LayoutTest : public DocumentFixture
{
};

TEST_F(LayoutTest, MixedQuestionnaireGivesSignatureOffsetsAndSlots)
{
    AddQuestion({.type = 1});
    AddQuestion({.type = 2, .maxAnswers = 3});
    AddQuestion({.type = 4, .numberKind = 4});
    AddQuestion({.type = 6, .lines = 2});
    AddQuestion({.type = 7, .codeLength = 49});
    AddQuestion({.type = 8});
    Open();
    // Types 2 and 4 add a second byte, their number of answers and their number kind; the other
    // four add one byte each, which makes eight.
    EXPECT_EQ(doc.signature, std::string("\x01\x02\x03\x04\x04\x06\x07\x08", 8));
    // Fields start after 16 bytes and follow each other without gaps. The widths are 1, 3, 8, 10,
    // 49 and 8, so the offsets run 16, 17, 20, 28, 38, 87 and the record ends at 95.
    EXPECT_EQ(Offsets(doc), (std::vector<int>{16, 17, 20, 28, 38, 87}));
    EXPECT_EQ(doc.recordSize, 95);
    EXPECT_EQ(doc.textReserve, 40);
    // The multiple question takes one slot per possible answer, here 1 to 3, so the next one
    // starts at 4. The others take one each, eight in all.
    EXPECT_EQ(Slots(doc), (std::vector<int>{0, 1, 4, 5, 6, 7}));
    EXPECT_EQ(doc.slotCount, 8);
    EXPECT_EQ(doc.questionTypeCounts[6], 1);
    EXPECT_TRUE(doc.hasTextQuestion);
    EXPECT_TRUE(doc.hasNumericOrDate);

    ASSERT_TRUE(CreateAnswersFile(doc));
    std::string header = ReadFile(doc.answersFileName);
    ASSERT_EQ(header.size(), 320u);
    EXPECT_EQ(header.substr(0, 9), std::string("\x01\x02\x03\x04\x04\x06\x07\x08\x00", 9));

    // A partial record at the end is no observation.
    WriteFile(doc.answersFileName, header + std::string(3 * 95 + 50, '\0'));
    // The data after the header is 335 bytes long: three whole records of 95 and 50 bytes left
    // over.
    EXPECT_EQ(ObservationCountOfFile(doc, doc.answersFileName), 3);
}

TEST_F(LayoutTest, EmptyQuestionnaireHasTerminatorOnly)
{
    doc.surveyFileName = Path("s.que");
    // The two layout steps are called directly, without Open. With no questions, a record is just
    // its first 16 bytes.
    BuildStructureSignature(doc);
    AssignRecordOffsets(doc);
    EXPECT_TRUE(doc.signature.empty());
    EXPECT_EQ(doc.recordSize, 16);
    doc.answersFileName = Path("s.rep");
    ASSERT_TRUE(CreateAnswersFile(doc));
    EXPECT_EQ(ReadFile(doc.answersFileName)[0], '\0');
}

TEST_F(LayoutTest, WidthsBySignatureAndStorage)
{
    struct Case
    {
        QuestionFields fields;
        int width;
        std::string signature;
    };
    // The signature does not always repeat the question's type: type 3 is written as 2 and type 5
    // as 1, while type 9 leaves nothing. Number kind 7 is described in the signature although it
    // takes no room in the record.
    const Case cases[] = {
        {{.type = 4, .numberKind = 7}, 0, std::string("\x04\x07", 2)},
        {{.type = 4, .numberKind = 1}, 2, std::string("\x04\x01", 2)},
        {{.type = 5}, 1, "\x01"},
        {{.type = 3, .maxAnswers = 4}, 4, std::string("\x02\x04", 2)},
        {{.type = 9}, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fields.type);
        // The same document serves all the cases, so the previous pair of questions has to go
        // first.
        FreeQuestions(doc);
        AddQuestion(c.fields);
        // This second question shows where the first one's field ends: at 18 after a width of 2,
        // still at 16 after a width of 0.
        AddQuestion({.type = 1});
        Open();
        EXPECT_EQ(doc.Question(0).fieldWidth, c.width);
        EXPECT_EQ(doc.Question(1).fieldOffset, 16 + c.width) << "a field of width 0 still has its offset";
        EXPECT_EQ(doc.signature, c.signature + "\x01");
    }
}

TEST_F(LayoutTest, QuestionsPastTheHundredFiftiethAreLaidOutButNotDescribed)
{
    for (int i = 0; i < 151; i++)
        AddQuestion({.type = 1});
    Open();
    // The signature stops at 150 one-byte entries, yet the last question keeps its place in the
    // record: offset 16 + 150 = 166, record size 167.
    EXPECT_EQ(doc.signature.size(), 150u);
    EXPECT_EQ(doc.recordSize, 16 + 151);
    EXPECT_EQ(doc.Question(150).fieldOffset, 166);
}

TEST_F(LayoutTest, HundredFiftyMultipleQuestionsFillTheSignatureFieldAndReadBackWhole)
{
    for (int i = 0; i < 150; i++)
        AddQuestion({.type = 2, .maxAnswers = 3});
    Open();
    // Two bytes for each of 150 questions make 300. The signature then fills its field with no
    // zero byte to end it, so the length read back must stop at 300 and the count must still read
    // as zero.
    ASSERT_EQ(doc.signature.size(), 300u);
    doc.observationCount = 0;
    ASSERT_TRUE(CreateAnswersFile(doc));
    std::string bytes = ReadFile(doc.answersFileName);
    ASSERT_EQ(bytes.size(), 320u);
    auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(answer_layout::StoredSignatureLength(header), 300);
    EXPECT_EQ(bytes.substr(0, 300), doc.signature);
    EXPECT_EQ(answer_layout::ReadHeaderCount(header), 0);
}

TEST_F(LayoutTest, CopiesInsertsAndAppends)
{
    AddQuestion({.type = 1, .name = "A"});
    FilterRecord restriction;
    restriction.Nom.Set("r");
    doc.Question(0).Restriction = restriction;
    doc.Question(0).Id = 77;

    QuestionRecord copy;
    CopyQuestion(doc.Question(0), copy);
    // The copy does not take over the identifier 77 of its source.
    EXPECT_EQ(copy.Id, 0);
    ASSERT_TRUE(copy.Restriction.has_value());
    EXPECT_TRUE(copy.Attributs & 64);
    copy.Restriction->Nom.Set("changed");
    EXPECT_STREQ(doc.Question(0).Restriction->Nom.Get(), "r") << "the source keeps its own restriction";

    // Both positions are out of range. The first question is still A afterwards, so -5 did not put
    // the new question at the front.
    InsertQuestion(doc, -5);
    InsertQuestion(doc, 99);
    ASSERT_EQ(doc.QuestionCount(), 3);
    EXPECT_STREQ(doc.Question(0).Variable.Get(), "A");
    EXPECT_EQ(doc.Question(2).index, 2);
    InsertQuestion(doc, 0);
    EXPECT_STREQ(doc.Question(1).Variable.Get(), "A");

    // The copy goes to the end, at index 4, and its name gets a 1 so that it differs from A.
    AppendQuestionCopy(doc, 1);
    EXPECT_STREQ(doc.Question(4).Variable.Get(), "A1");
    EXPECT_EQ(doc.Question(4).Id, 0);
    EXPECT_TRUE(doc.Question(4).Attributs & 32);

    // AppendQuestion takes no question as an argument; the new one gets its type from this
    // template.
    doc.questionTemplate.Type = 4;
    EXPECT_EQ(AppendQuestion(doc), 1);
    EXPECT_EQ(doc.Question(5).Type, 4);
    EXPECT_TRUE(doc.modified);
}

TEST_F(LayoutTest, VersionZeroTakesTheProgramsVersionAtTheFirstRefresh)
{
    AddQuestion({.type = 1});
    // Called without Open, so the document has no file names. The record is laid out even so: 16
    // bytes and one for the question.
    RefreshSurveyState(doc);
    EXPECT_GE(doc.version, 1000);
    EXPECT_EQ(doc.version, ProgramVersionNumber());
    EXPECT_TRUE(doc.signature.empty()) << "no file name: no signature yet";
    EXPECT_EQ(doc.recordSize, 17);
}
