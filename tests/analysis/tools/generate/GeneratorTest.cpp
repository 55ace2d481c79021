/*
 * Checks the generator that fills a survey with random, empty, copied or quota-driven answers,
 * against the files it writes. Tests that need a survey build it with MixedSurvey, run the
 * generator with a GeneratorSettings and read the result back through Field, Number and
 * ExpectConsistentFiles. Generator() and GeneratorServices() are shared state, so the fixture
 * resets them around the tests. The dialog test queues its steps before it opens the dialog, since
 * they run while it is open.
 */
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Random.h"
#include "analysis/tools/generate/Generator.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <regex>
#include <set>

using namespace quorin;
using namespace quorin::tools;

namespace
{

class GeneratorTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        Generator() = GeneratorSettings();
        GeneratorServices() = GeneratorHooks();
        // The fixed seed makes the draws repeat from run to run, so a failure can be reproduced.
        SeedRandom(11);
    }
    void TearDown() override
    {
        // A hook may refer to a local variable of the test that set it, so none may outlive its
        // test.
        GeneratorServices() = GeneratorHooks();
        ToolsDialogFixture::TearDown();
    }
    // A survey of every kind of field, with count observations entered by hand.
    void MixedSurvey(int count)
    {
        AddQuestion({.type = 1, .name = "S", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a;b", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "N1", .numberKind = 1});
        AddQuestion({.type = 4, .name = "N2", .numberKind = 2});
        AddQuestion({.type = 4, .name = "N3", .numberKind = 3});
        AddQuestion({.type = 4, .name = "N4", .numberKind = 4});
        AddQuestion({.type = 6, .name = "T"});
        AddQuestion({.type = 7, .name = "C", .codeLength = 10});
        AddQuestion({.type = 8, .name = "D"});
        // Questions count from 0: 2 to 5 are N1 to N4, one per storage kind. 32767 marks a limit
        // as undefined, which leaves the range to the generator.
        for (int q = 2; q <= 5; q++)
        {
            doc.Question(q).MinNombre = 32767;
            doc.Question(q).MaxNombre = 32767;
        }
        Open();
        // Observation i answers S with 1, 2 or 3 in turn and N1 with i itself, so a test can
        // recognise it later. The star ends the open answer in the texts file.
        for (int i = 0; i < count; i++)
            AppendObservation(RecordBuilder(doc).Codes(0, {static_cast<unsigned char>(1 + i % 3)}).Number(2, i).Fields(),
                              "texte " + std::to_string(i) + "*");
        ASSERT_EQ(SaveSurvey(doc), 1);
        PrepareObservations(doc);
    }
    std::vector<unsigned char> Field(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        const QuestionRecord& r = doc.Question(q);
        // The braces choose the constructor from two iterators, as an iterator cannot become an
        // unsigned char.
        return {record.begin() + r.fieldOffset, record.begin() + r.fieldOffset + r.fieldWidth};
    }
    // TypeNombre picks the decoding, so fields of different widths and formats compare as plain
    // doubles.
    double Number(int i, int q) { return answer_layout::LoadNumericField(Field(i, q).data(), doc.Question(q).TypeNombre); }
    // The answers file holds a header and exactly count records.
    void ExpectConsistentFiles(int count)
    {
        EXPECT_EQ(doc.observationCount, count);
        // Records follow the 320-byte header without gaps: three observations give 320 + 3 *
        // recordSize. A partial record would show here even if the count were right.
        EXPECT_EQ(SizeOfFile(doc.answersFileName), 320 + static_cast<long long>(count) * doc.recordSize);
        EXPECT_EQ(ObservationCountOfFile(doc, doc.answersFileName), count);
        // One star per observation reveals a text left out or written twice. No text may contain a
        // star of its own.
        const std::string texts = ReadFile(doc.openAnswersFileName);
        EXPECT_EQ(static_cast<int>(std::count(texts.begin(), texts.end(), '*')), count);
    }
};

TEST_F(GeneratorTest, MasksGiveLettersDigitsAndTheObservationNumber)
{
    // Stars give consonants and vowels in turn, and @ the observation number counted from 1.
    // Observation 999 is number 1000 and takes six digits, while 6 and 999 below take three.
    const std::regex word("[BCDFGJKLMNPRSTV][AEIOU][BCDFGJKLMNPRSTV][AEIOU]-001000");
    for (int draw = 0; draw < 50; draw++)
        EXPECT_TRUE(std::regex_match(ExpandTextMask("****-@", 999), word));
    EXPECT_EQ(ExpandTextMask("****-@", 5).substr(4), "-006");
    EXPECT_EQ(ExpandTextMask("x@y", 998), "x999y");
    std::set<char> digits;
    for (int draw = 0; draw < 2000; draw++)
        for (char c : ExpandTextMask("###", 0))
            digits.insert(c);
    EXPECT_EQ(digits, (std::set<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

TEST_F(GeneratorTest, RandomNumbersFollowTheStorageKind)
{
    // Kind 2 draws whole numbers with both ends included, so 3 and 7 must turn up too. Kind 4
    // keeps decimals, and only its bounds are checked.
    std::set<double> integers;
    for (int draw = 0; draw < 2000; draw++)
    {
        const double v = RandomNumber(3, 7, 2);
        EXPECT_EQ(v, std::trunc(v));
        integers.insert(v);
        const double d = RandomNumber(1.5, 2.5, 4);
        EXPECT_GE(d, 1.5);
        EXPECT_LE(d, 2.5);
    }
    EXPECT_EQ(integers, (std::set<double>{3, 4, 5, 6, 7}));
    // 6 is none of the storage kinds used here: the result is 0, even though the limits start at
    // 1.
    EXPECT_EQ(RandomNumber(1, 5, 6), 0);
    const double undefined = RandomNumber(32767, 32767, 4); // 0 to 10000
    EXPECT_GE(undefined, 0);
    EXPECT_LE(undefined, 10000);
}

TEST_F(GeneratorTest, RandomAnswersStayWithinTheQuestions)
{
    MixedSurvey(0);
    GeneratorSettings s;
    std::set<int> singles;
    // Allowing missing answers must add 0 to the values drawn for S; 600 draws leave practically
    // no chance that a possible value stays out.
    for (bool noAnswers : {false, true})
    {
        s.noAnswers = noAnswers;
        singles.clear();
        for (int draw = 0; draw < 600; draw++)
        {
            singles.insert(GenerateRandomAnswer(doc, 0, draw, s, nullptr).categories[0]);
            const GeneratedAnswer m = GenerateRandomAnswer(doc, 1, draw, s, nullptr);
            EXPECT_EQ(m.categories[2], 0) << "three answers out of two categories";
            EXPECT_NE(m.categories[0], 0);
            if (m.categories[1] != 0)
            {
                EXPECT_NE(m.categories[1], m.categories[0]);
            }
            const double n = GenerateRandomAnswer(doc, 2, draw, s, nullptr).number;
            EXPECT_GE(n, 20);
            EXPECT_LE(n, 100);
        }
        EXPECT_EQ(singles, noAnswers ? (std::set<int>{0, 1, 2, 3}) : (std::set<int>{1, 2, 3}));
    }
    // Index 4 is the fifth observation, hence 005 at the end.
    EXPECT_TRUE(std::regex_match(GenerateRandomAnswer(doc, 7, 4, s, nullptr).text,
                                 std::regex("[A-Z][AEIOU][A-Z][AEIOU]-005")));
}

TEST_F(GeneratorTest, EmptyAnswersStoreTheMissingNumberInEveryStorageKind)
{
    MixedSurvey(0);
    GeneratorSettings s;
    s.mode = EmptyAnswers;
    s.count = 3;
    ASSERT_TRUE(GenerateAnswers(doc, s));
    ExpectConsistentFiles(3);
    for (int i = 0; i < 3; i++)
    {
        // Each kind must decode to 32767, the missing number; a zero would read as a real answer.
        for (int q = 2; q <= 5; q++)
            EXPECT_EQ(Number(i, q), 32767.0) << q;
        EXPECT_EQ(Field(i, 0), std::vector<unsigned char>(1, 0));
        EXPECT_EQ(Field(i, 8), std::vector<unsigned char>(8, 0));
    }
}

TEST_F(GeneratorTest, GeneratingIntoASurveyKeepsItsObservationsByteForByte)
{
    MixedSurvey(10);
    std::vector<std::vector<unsigned char>> before;
    for (int i = 0; i < 10; i++)
        before.push_back(Record(i));
    const std::string textsBefore = ReadFile(doc.openAnswersFileName);
    GeneratorSettings s;
    s.count = 50;
    s.texts = true;
    ASSERT_TRUE(GenerateAnswers(doc, s));
    ExpectConsistentFiles(60);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(Record(i), before[static_cast<std::size_t>(i)]) << i;
    // New texts go after the old ones, so the old file must be an unchanged beginning of the new
    // one.
    EXPECT_EQ(ReadFile(doc.openAnswersFileName).substr(0, textsBefore.size()), textsBefore);
    // The new observations are answered, their texts read back through the document.
    for (int i = 10; i < 60; i++)
    {
        EXPECT_NE(Field(i, 0)[0], 0);
        // The call loads the text into doc.openAnswers.current. Its result is asserted first so
        // that back() is not reached with an empty text.
        ASSERT_GT(GetOpenAnswerText(doc, 6, i), 0);
        EXPECT_EQ(doc.openAnswers.current.back(), '.');
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

// Reopening the survey after the answers were written closes it, which
// leaves the stage: the survey comes back in the stage it was shown in.
TEST_F(GeneratorTest, TheSurveyComesBackInItsStageAfterTheAnswersAreWritten)
{
    struct StageOpening : QuietOpening
    {
        // The switch is applied as well as recorded: after the closing CurrentStage gives -1, so
        // the return to 20 needs a stage remembered from before.
        void SwitchToStage(int stage) override
        {
            switched.push_back(stage);
            current = stage;
        }
        int CurrentStage() override { return current; }
        int current = 20;
        std::vector<int> switched;
    } stages;
    MixedSurvey(2);
    // Installed after MixedSurvey so that only the generation's switches are recorded, and
    // declared after stages so that it goes before the object it points to.
    ScopedService<quorin::SurveyOpeningServices> installed(&stages);
    GeneratorSettings s;
    s.count = 3;
    ASSERT_TRUE(GenerateAnswers(doc, s));
    EXPECT_TRUE(doc.surveyOpen);
    ASSERT_FALSE(stages.switched.empty());
    EXPECT_EQ(stages.switched.front(), -1) << "the closing leaves the stage";
    EXPECT_EQ(stages.switched.back(), 20);
    EXPECT_EQ(stages.current, 20);
}

TEST_F(GeneratorTest, EscapeLeavesOutTheObservationJustMadeAndTheFollowingOnes)
{
    MixedSurvey(10);
    // Escape held from the third new observation on.
    GeneratorServices().afterObservation = [](int made) {
        // The index counts from 0, so at 2 the third observation has just been made. It is dropped
        // with those after it: 10 + 2 = 12 remain.
        if (made == 2)
            platform::InjectKey(platform::VK_ESCAPE, true);
    };
    GeneratorSettings s;
    s.count = 50;
    s.texts = true;
    // Kept in a variable so that Escape is released before the assertion can leave the test with
    // the key still down.
    const bool written = GenerateAnswers(doc, s);
    platform::InjectKey(platform::VK_ESCAPE, false);
    ASSERT_TRUE(written);
    ExpectConsistentFiles(12);
}

TEST_F(GeneratorTest, TheGenerationRunsUnderTheComputingWaitText)
{
    MixedSurvey(2);
    MessageBuffer() = "a message of another job";
    std::string shown;
    GeneratorServices().afterObservation = [&shown](int) { shown = WaitDialog().text; };
    GeneratorSettings s;
    s.count = 3;
    ASSERT_TRUE(GenerateAnswers(doc, s));
    GeneratorServices().afterObservation = {};
    EXPECT_EQ(shown, FrenchText("Calcul en cours..."));
}

TEST_F(GeneratorTest, IdenticalAnswersCopyTheLastObservationEvenWhenTheOthersGo)
{
    MixedSurvey(4);
    // Read beforehand, because deleteExisting removes the very observation that is copied.
    const std::vector<unsigned char> last = Record(3);
    GeneratorSettings s;
    s.mode = IdenticalAnswers;
    s.count = 2;
    s.deleteExisting = true;
    ASSERT_TRUE(GenerateAnswers(doc, s));
    ExpectConsistentFiles(2);
    EXPECT_EQ(Record(0), last);
    EXPECT_EQ(Record(1), last);
    ASSERT_GT(GetOpenAnswerText(doc, 6, 1), 0);
    EXPECT_EQ(doc.openAnswers.current, "texte 3");
}

TEST_F(GeneratorTest, RandomValuesFollowTheQuotaText)
{
    MixedSurvey(100);
    // Two numbers for three categories give no quota. Otherwise the numbers are shares turned into
    // percentages: 3 and 7 out of 10 become 30 and 70.
    EXPECT_TRUE(ReadAllowances("30 ; 70", 3).empty()); // one number per category, or none in force
    EXPECT_EQ(ReadAllowances("3;7", 2), (Allowances{30, 70}));
    // With two categories left, the two numbers of the quota match.
    doc.Question(0).NbModalites = 2;
    GeneratorSettings s;
    s.mode = RandomValues;
    s.question = 0;
    s.format = "30 ; 70";
    ASSERT_TRUE(RandomizeValues(doc, s));
    int counts[3] = {};
    // The quota is met exactly, not on average: 30 and 70 of the 100 observations.
    for (int i = 0; i < 100; i++)
        counts[Field(i, 0)[0]]++;
    EXPECT_EQ(counts[1], 30);
    EXPECT_EQ(counts[2], 70);
    // The other fields are as they were.
    EXPECT_EQ(Number(7, 2), 7);
}

TEST_F(GeneratorTest, TheDialogIgnoresACountBelowOneAndAddsEmptyObservations)
{
    MixedSurvey(2);
    Step([&](platform::HWND dialog) {
        Click(dialog, 11); // empty answers
        (void)platform::SetDlgItemText(dialog, 4, "0");
        Click(dialog, 1);  // ignored
    });
    bool stillOpen = false;
    Step([&](platform::HWND dialog) {
        // Had the count 0 been accepted, field 4 would be gone with the dialog. The 5 typed now
        // gives 2 + 5 = 7 observations.
        stillOpen = platform::GetDlgItem(dialog, 4) != nullptr;
        (void)platform::SetDlgItemText(dialog, 4, "5");
        Click(dialog, 1);
    });
    EXPECT_EQ(ShowGenerateAnswers(doc), 1);
    EXPECT_TRUE(stillOpen);
    ExpectConsistentFiles(7);
    EXPECT_EQ(Generator().mode, EmptyAnswers);
    EXPECT_EQ(Generator().count, 5);
}

} // namespace
