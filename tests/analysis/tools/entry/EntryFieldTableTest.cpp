/*
 * Checks the table that holds the answers of one observation while it is being entered. Typed
 * texts go in through ReadQuestionEdits, are judged by ValidateCurrentAnswer, and are turned by
 * PackRecordFields into doc.currentRecord and doc.currentTexts, which WriteObservation stores.
 * LoadObservationFields brings them back, and FillQuestionEdits gives the texts to show again. The
 * table is built after the survey is opened and after the tests adjust question attributes. Entry
 * settings such as PassageOptions() live outside the table, so the fixture resets them around each
 * test.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tools/entry/EntryFieldTable.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/EntryDefaults.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <cstring>
#include <filesystem>

using namespace quorin;
using namespace quorin::tools;

namespace
{

class EntryFieldTableTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        ResetEntrySettings();
    }
    void TearDown() override
    {
        ResetEntrySettings();
        ToolsFixture::TearDown();
    }
    // Adds a number question and sets its bounds on the record just created, so the order of the
    // two steps matters. A bound of 32767 means no bound.
    void Number(const char* name, int kind, double max = 32767, double min = 32767)
    {
        AddQuestion({.type = 4, .name = name, .numberKind = kind});
        doc.questions.back()->MaxNombre = max;
        doc.questions.back()->MinNombre = min;
    }
    void Build() { ASSERT_EQ(1, BuildEntryFieldTable(doc, table)); }
    // Stores the typed texts in the table and then validates them. The answer stays in the table
    // afterwards, so a test can look at the field that was read.
    AnswerCheck Check(int q, QuestionEdits edits, bool mandatory = true)
    {
        ReadQuestionEdits(doc, table, q, edits);
        return ValidateCurrentAnswer(doc, table, q, mandatory);
    }

    EntryFieldTable table;
};

struct WidthCase
{
    ToolQuestion question;
    double max;
    double min;
    bool twoDigits;
    int width;
};

TEST_F(EntryFieldTableTest, AnswerWidthFollowsTypeCategoriesAndBounds)
{
    // Category answers need the digits of the highest number, so 9 fits in one box and 10 needs
    // two; the two-digit option raises one to two. With bounds, a 16-bit number takes the digits
    // of the maximum plus one for the sign when the minimum is negative: 9999 and -20 give 5.
    // Without them it takes 5. Kind 4 keeps 15 even with a maximum of 99, and a code gets one
    // character less than its declared length.
    const WidthCase cases[] = {
        {{.type = 1, .categoryCount = 8}, 32767, 32767, false, 1},
        {{.type = 1, .categoryCount = 9}, 32767, 32767, false, 1},
        {{.type = 1, .categoryCount = 10}, 32767, 32767, false, 2},
        {{.type = 2, .maxAnswers = 3, .categoryCount = 11}, 32767, 32767, false, 2},
        {{.type = 1, .categoryCount = 8}, 32767, 32767, true, 2},
        {{.type = 5, .categoryCount = 120}, 32767, 32767, false, 3},
        {{.type = 4, .numberKind = 1}, 9999, -20, false, 5},
        {{.type = 4, .numberKind = 1}, 999, -5, false, 4},
        {{.type = 4, .numberKind = 1}, 999, 0, false, 3},
        {{.type = 4, .numberKind = 1}, 32767, 32767, false, 5},
        {{.type = 4, .numberKind = 2}, 32767, 32767, false, 10},
        {{.type = 4, .numberKind = 4}, 99, 0, false, 15},
        {{.type = 6}, 32767, 32767, false, 32000},
        {{.type = 7, .codeLength = 9}, 32767, 32767, false, 8},
    };
    // All the cases share one survey, so a case's index is also the index of its question.
    for (const WidthCase& c : cases)
    {
        AddQuestion(c.question);
        doc.questions.back()->MaxNombre = c.max;
        doc.questions.back()->MinNombre = c.min;
    }
    Open();
    for (std::size_t i = 0; i < std::size(cases); i++)
    {
        // The option is set anew for each case, since the width is worked out at the time of the
        // call.
        PassageOptions() = cases[i].twoDigits ? PassageTwoDigits : 0;
        EXPECT_EQ(cases[i].width, GetAnswerWidth(doc, static_cast<int>(i))) << "case " << i;
    }
}

TEST_F(EntryFieldTableTest, TypedTextsLoseTheSeparatorsOfTheOpenAnswersFile)
{
    AddQuestion({.type = 6, .name = "T1"});
    AddQuestion({.type = 6, .name = "T2"});
    Open();
    Build();
    ASSERT_TRUE(LoadObservationFields(doc, table, 0));
    // In the open answers file | separates the texts of an observation and * ends it. Typed ones
    // would split the text in the wrong place, so * becomes # and | a comma; the tab becomes a
    // blank.
    ReadQuestionEdits(doc, table, 0, {{TextBox, "a*b"}});
    ReadQuestionEdits(doc, table, 1, {{TextBox, "c|d\te"}});
    EXPECT_EQ("a#b", FieldOf(doc, table, 0).ownedText);
    EXPECT_EQ("c,d e", FieldOf(doc, table, 1).ownedText);
    ASSERT_EQ(1, PackRecordFields(doc, table, 0));
    EXPECT_EQ("a#b|c,d e*", doc.currentTexts);
    // Writing takes the texts from doc.currentTexts, so the fields must have been packed before
    // this call.
    ASSERT_TRUE(WriteObservation(doc, 0));
    // The one writer of the open answers file: no line break between observations.
    EXPECT_EQ("a#b|c,d e*", ReadFile(doc.openAnswersFileName));
}

TEST_F(EntryFieldTableTest, HeaderHoldsTheObservationIndexWrappingAbove65535)
{
    AddQuestion({.type = 1, .name = "S", .categories = "a;b", .categoryCount = 2});
    Open();
    Build();
    for (int index : {0, 3, 65535, 70000})
    {
        // The loaded position stays the same for all indexes, so the header bytes can only come
        // from the index passed to PackRecordFields.
        ASSERT_TRUE(LoadObservationFields(doc, table, doc.observationCount));
        ASSERT_EQ(1, PackRecordFields(doc, table, index));
        // The header has 16 bits for the index, low byte first. 70000 wraps to 4464, which is
        // 0x1170, and is stored as 0x70 then 0x11.
        const int expected = index % 65536;
        EXPECT_EQ(expected & 0xFF, doc.currentRecord[0]) << index;
        EXPECT_EQ(expected >> 8, doc.currentRecord[1]) << index;
    }
    EXPECT_EQ(4464, 70000 % 65536);
    EXPECT_TRUE(table.answersChanged);
}

TEST_F(EntryFieldTableTest, EveryTypeComesBackAsItWasPacked)
{
    AddQuestion({.type = 1, .name = "S", .categories = "a;b;c;d", .categoryCount = 4});
    AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a;b;c;d;e", .categoryCount = 5});
    AddQuestion({.type = 3, .name = "O", .maxAnswers = 2, .categories = "a;b;c", .categoryCount = 3});
    Number("N2", 1);
    Number("N4", 2);
    Number("R4", 3);
    Number("R8", 4);
    AddQuestion({.type = 5, .name = "E", .categories = "a;b;c;d;e", .categoryCount = 5});
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 7, .name = "K", .codeLength = 6});
    AddQuestion({.type = 8, .name = "D"});
    Open();
    // The number of decimals is set before the table is built and before any number is typed or
    // shown.
    doc.questions[5]->NbDecimales = 2;
    doc.questions[6]->NbDecimales = 3;
    Build();
    ASSERT_TRUE(LoadObservationFields(doc, table, 0));
    // The entries follow the order of the questions. Category boxes are numbered from 1000, one
    // per rank. The numbers cover both decimal signs and a blank between thousands: "2,5" is read
    // as 2.5 and "1 234.125" as 1234.125.
    const QuestionEdits edits[] = {
        {{1000, "3"}}, {{1000, "5"}, {1001, "1"}}, {{1000, "2"}, {1001, "3"}}, {{NumberBox, "-5"}},
        {{NumberBox, "-123456"}}, {{NumberBox, "2,5"}}, {{NumberBox, "1 234.125"}}, {{1000, "4"}},
        {{TextBox, "open text"}}, {{CodeOrDateBox, "AB12"}}, {{CodeOrDateBox, "14/07/2021"}},
    };
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        ReadQuestionEdits(doc, table, q, edits[q]);
        EXPECT_GE(ValidateCurrentAnswer(doc, table, q, true).code, 0) << q;
    }
    ASSERT_EQ(1, PackRecordFields(doc, table, 0));
    ASSERT_TRUE(WriteObservation(doc, 0));
    // A second table is loaded from the stored observation, so the values compared below come from
    // the file and not from what was typed into the first.
    EntryFieldTable read;
    ASSERT_EQ(1, BuildEntryFieldTable(doc, read));
    ASSERT_TRUE(LoadObservationFields(doc, read, 0));
    for (int q = 0; q < doc.QuestionCount(); q++)
        EXPECT_EQ(FillQuestionEdits(doc, table, q), FillQuestionEdits(doc, read, q)) << q;
    // Each number kind has its own member in the field: value for kind 1, longValue for 2,
    // floatValue for 3 and doubleValue for 4.
    EXPECT_EQ(-5, FieldOf(doc, read, 3).value);
    EXPECT_EQ(-123456, FieldOf(doc, read, 4).longValue);
    EXPECT_FLOAT_EQ(2.5f, FieldOf(doc, read, 5).floatValue);
    EXPECT_DOUBLE_EQ(1234.125, FieldOf(doc, read, 6).doubleValue);
    EXPECT_EQ("open text", FieldOf(doc, read, 8).ownedText);
    EXPECT_EQ("AB12", FieldOf(doc, read, 9).codeText);
    EXPECT_EQ("14/07/2021", FillQuestionEdits(doc, read, 10)[CodeOrDateBox]);
    // The 2-byte field holds -5 as a signed 16-bit number.
    const std::vector<unsigned char> record = Record(0);
    EXPECT_EQ(-5, answer_layout::LoadInt16(record.data() + doc.Question(3).fieldOffset));
}

TEST_F(EntryFieldTableTest, SampleSurveyRecordsComeBackByteForByte)
{
    // The sample is copied to the test's own path, and the survey is opened from there, so the
    // source files are left alone.
    for (const char* extension : {".que", ".rep", ".ouv"})
        std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                   Path(std::string("enquete") + extension));
    doc.surveyFileName = Path("enquete.que");
    OpenSurvey(doc, OpenNamed);
    // Without enough observations the loop below would compare little or nothing and still pass.
    ASSERT_GT(doc.observationCount, 10);
    Build();
    for (int i = 0; i < doc.observationCount; i++)
    {
        ASSERT_TRUE(ReadObservation(doc, i));
        // Copies are needed because PackRecordFields overwrites doc.currentRecord and
        // doc.currentTexts.
        const std::vector<unsigned char> before = doc.currentRecord;
        const std::string texts = doc.currentTexts;
        UnpackRecordFields(doc, table, i);
        // Through the edits and back, as the window would.
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (!(doc.Question(q).Attributs & 256))
                ReadQuestionEdits(doc, table, q, FillQuestionEdits(doc, table, q));
        ASSERT_EQ(1, PackRecordFields(doc, table, i));
        // Questions with attribute bit 256 are neither passed through the edits nor compared. The
        // others must match over their full field width, including the bytes after a short text.
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            const QuestionRecord& r = doc.Question(q);
            if (r.Attributs & 256)
                continue;
            EXPECT_EQ(0, std::memcmp(before.data() + r.fieldOffset, doc.currentRecord.data() + r.fieldOffset,
                                     static_cast<std::size_t>(r.fieldWidth)))
                << "observation " << i << " question " << r.Variable.Get();
        }
        // Bytes 2 to 15 of the header must survive packing. The first two hold the observation
        // index and are checked separately below.
        EXPECT_EQ(0, std::memcmp(before.data() + 2, doc.currentRecord.data() + 2, 14)) << i;
        EXPECT_EQ(i & 0xFFFF, answer_layout::LoadUInt16(doc.currentRecord.data()));
        if (!texts.empty())
        {
            EXPECT_EQ(texts, doc.currentTexts) << i;
        }
    }
}

// One typed answer with the expected code; offending is the rank, from 0, of the box at fault and
// is compared only when the code is above zero.
struct CheckCase
{
    int question;
    QuestionEdits edits;
    bool mandatory;
    int code;
    int offending;
};

TEST_F(EntryFieldTableTest, ValidationGivesTheCodeOfEachFault)
{
    AddQuestion({.type = 1, .name = "S", .categories = "a;b;c;d", .categoryCount = 4});
    AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a;b;c;d;e", .categoryCount = 5});
    Number("N2", 1, 100, -10);
    Number("N4", 2);
    AddQuestion({.type = 7, .name = "K", .codeLength = 9});
    AddQuestion({.type = 8, .name = "D"});
    Open();
    doc.questionnaire.ControlesActifs = 1;
    // Bit 1 makes S compulsory. An empty S therefore gives EntryMandatory, but AnswerEmpty when
    // the check is called with mandatory off; the number question N2 lacks the bit and gives
    // AnswerEmpty either way.
    doc.questions[0]->Attributs |= 1;
    doc.questions[5]->MaxDate = 40000;
    Build();
    // A number must first fit its storage, then its bounds: 50000 exceeds a signed 16-bit field
    // and is a bad number, while 101 fits but passes the maximum of 100. Likewise 3000000000
    // exceeds 32 bits and -2000000000 does not. For a multiple answer the rank at fault is
    // reported: in {2, 2} it is the second box, rank 1. Trailing empty ranks are accepted, but an
    // empty rank before a filled one is a gap.
    const CheckCase cases[] = {
        {0, {{1000, "3"}}, true, EntryNoError, 0},
        {0, {{1000, "7"}}, true, EntryBadCategory, 0},
        {0, {{1000, ""}}, true, EntryMandatory, 0},
        {0, {{1000, ""}}, false, AnswerEmpty, 0},
        {1, {{1000, "2"}, {1001, "2"}}, true, EntryRepeatedCategory, 1},
        {1, {{1000, ""}, {1001, "3"}}, true, EntryGapInRanks, 1},
        {1, {{1000, "1"}, {1001, "6"}}, true, EntryBadCategory, 1},
        {1, {{1000, "1"}, {1001, "4"}, {1002, ""}}, true, EntryNoError, 0},
        {2, {{NumberBox, "50000"}}, true, EntryBadNumber, 0},
        {2, {{NumberBox, "101"}}, true, EntryTooLarge, 0},
        {2, {{NumberBox, "-11"}}, true, EntryTooSmall, 0},
        {2, {{NumberBox, ""}}, true, AnswerEmpty, 0},
        {3, {{NumberBox, "3000000000"}}, true, EntryBadNumber, 0},
        {3, {{NumberBox, "-2000000000"}}, true, EntryNoError, 0},
        {5, {{CodeOrDateBox, "31/02/2020"}}, true, EntryBadDate, 0},
        {5, {{CodeOrDateBox, "01/01/2030"}}, true, EntryDateTooRecent, 0},
        {5, {{CodeOrDateBox, ""}}, true, EntryNoError, 0},
    };
    for (const CheckCase& c : cases)
    {
        const AnswerCheck check = Check(c.question, c.edits, c.mandatory);
        EXPECT_EQ(c.code, check.code) << doc.Question(c.question).Variable.Get() << " " << c.edits.begin()->second;
        if (c.code > 0)
        {
            EXPECT_EQ(c.offending, check.offendingEntry) << c.edits.begin()->second;
        }
    }
    EXPECT_EQ("Le nombre ne convient pas !", EntryErrorText(Check(2, {{NumberBox, "50000"}}).code));
    // A code loses its surrounding blanks.
    EXPECT_EQ(EntryNoError, Check(4, {{CodeOrDateBox, "  X1 \r\n"}}).code);
    EXPECT_EQ("X1", FieldOf(doc, table, 4).codeText);
}

TEST_F(EntryFieldTableTest, RecentValuesListEachValueOnceNewestFirst)
{
    AddQuestion({.type = 7, .name = "K", .codeLength = 6});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    // The bytes are laid out by hand: six for the code field of K, with zeros after SAME. T has
    // its text in the open answers file instead.
    std::vector<unsigned char> fields(6, 0);
    std::memcpy(fields.data(), "SAME", 4);
    // The last observation differs from the 199 others. Its text holds three values, split at /
    // and ;, with x twice, so the list for T starts with x and y and names w once.
    for (int i = 0; i < 200; i++)
        AppendObservation(fields, i == 199 ? "x/y;x*" : "w*");
    Build();
    BuildRecentValues(doc, table, 0);
    EXPECT_EQ("", table.recentValues[0]) << "nothing is built with the option off";
    AddRecentValue(doc, table, 0, "Z");
    EXPECT_EQ("", table.recentValues[0]);

    // The same two calls are repeated with the option on; before it, both left the list empty.
    PassageOptions() = PassageOfferValues;
    BuildRecentValues(doc, table, 0);
    EXPECT_EQ("SAME\r\n", table.recentValues[0]);
    AddRecentValue(doc, table, 0, "Z");
    EXPECT_EQ("Z\r\nSAME\r\n", table.recentValues[0]);
    // A value already listed is not added again and does not move to the front.
    AddRecentValue(doc, table, 0, "SAME");
    EXPECT_EQ("Z\r\nSAME\r\n", table.recentValues[0]);
    BuildRecentValues(doc, table, 1);
    EXPECT_EQ("x\r\ny\r\nw\r\n", table.recentValues[1]);
}

TEST_F(EntryFieldTableTest, QuestionLineShowsTheAnswerByDisplayMode)
{
    AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "rouge;vert;bleu", .categoryCount = 3});
    Open();
    Build();
    ReadQuestionEdits(doc, table, 0, {{1000, "3"}, {1001, "1"}});
    // The third rank was left empty, so the short no-answer text shows up as the last item in all
    // three modes.
    NonResponseText() = "-";
    // Mode 2 shows the category numbers, mode 1 the labels and mode 0 both, joined by a point. The
    // ranks keep the order typed, 3 before 1.
    EXPECT_NE(std::string::npos, FormatQuestionLine(doc, table, 0, 2).find("3;1;-"));
    EXPECT_NE(std::string::npos, FormatQuestionLine(doc, table, 0, 1).find("bleu;rouge;-"));
    EXPECT_NE(std::string::npos, FormatQuestionLine(doc, table, 0, 0).find("3.bleu;1.rouge;-"));
}

} // namespace
