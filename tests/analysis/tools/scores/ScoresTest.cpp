/*
 * Gives scores to the categories of a small survey and follows them through their uses: the value
 * of a category, totals and maximum, listings, created variables and scale files. Score writes a
 * question's scores and normalises them, after which a test computes from a built record or from
 * appended observations. PrepareObservations comes between appending observations and computing
 * over them. Scale files and typed lists are checked by reading the scores back from the
 * questions.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/scores/Scores.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/MessageBox.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/RByScript.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// A: single of 3 categories; B: multiple of 3 with 2 answers; N numeric.
class ScoresTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        // The second category carries a value of its own, "=2". In scale texts it appears as
        // "deux:2", before the "=" that introduces the score.
        AddQuestion({.type = 1, .name = "A", .categories = "un ; deux=2 ; trois ;", .categoryCount = 3});
        AddQuestion({.type = 2, .name = "B", .maxAnswers = 2, .categories = "x ; y ; z ;", .categoryCount = 3});
        AddQuestion({.type = 4, .name = "N", .numberKind = 2});
        for (auto& q : doc.questions)
            q->Ponderations.fill(NoScore);
        Open();
        doc.categoryValuesOn = true;
        // The numbering switch is shared between tests, so it is lowered here and again in
        // TearDown. It changes the headings of the scale files.
        ListSwitches().questionNumbering = false;
    }
    void TearDown() override
    {
        ListSwitches().questionNumbering = false;
        ToolsFixture::TearDown();
    }
    void Score(int q, std::vector<double> scores)
    {
        // Slot k + 1 belongs to the category at position k. Slots beyond the given list keep what
        // they held.
        for (std::size_t k = 0; k < scores.size(); k++)
            doc.Question(q).Ponderations[k + 1] = scores[k];
        NormaliseAllScores(doc);
    }
};

TEST_F(ScoresTest, ACategoryIsWorthItsScoreOnlyWhenTheQuestionHasScores)
{
    NormaliseAllScores(doc);
    // Without scores a category is worth its number. Once the question has some, a category left
    // without one gives 32767 and no longer its number.
    EXPECT_EQ(GetCategoryValue(doc, 0, 3), 3.0);
    Score(0, {10, 20, NoScore});
    EXPECT_EQ(GetCategoryValue(doc, 0, 1), 10.0);
    EXPECT_EQ(GetCategoryValue(doc, 0, 3), 32767.0);
    doc.categoryValuesOn = false;
    EXPECT_EQ(GetCategoryValue(doc, 0, 1), 1.0) << "scales off";
}

// An index outside the categories is reported in the diagnostic mode only.
TEST_F(ScoresTest, AnIndexOutsideTheCategoriesIsReportedInTheDiagnosticMode)
{
    platform::SetMessageBoxEcho(false);
    platform::ClearMessageBoxLog();
    // The question has three categories, so 7 is outside. The result is 0 in both modes and only
    // the message differs.
    EXPECT_EQ(GetCategoryValue(doc, 0, 7), 0.0);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
    Messages().debugMode = true;
    EXPECT_EQ(GetCategoryValue(doc, 0, 7), 0.0);
    EXPECT_EQ(GetCategoryValue(doc, 0, 3), 3.0);
    Messages().debugMode = false;
    // The log is copied, and the mode and echo restored, before the assertions, because a failing
    // ASSERT leaves the test at once.
    const std::vector<platform::MessageBoxRecord> shown = platform::GetMessageBoxLog();
    platform::SetMessageBoxEcho(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, FrenchText("Erreur de modalité"));
}

// The scores are listed under their wait text; the summary is a paper text.
TEST_F(ScoresTest, TheListIsComputedUnderItsWaitTextWithAPaperSummary)
{
    const EnglishPaperTable english(folder, {{"Les scores sont compris entre # et #, la moyenne est de #",
                                              "The scores lie between # and #, their mean is #"}});
    Score(0, {10, 20, 30});
    AppendObservation(RecordBuilder(doc).Codes(0, {1}).Fields());
    AppendObservation(RecordBuilder(doc).Codes(0, {3}).Fields());
    PrepareObservations(doc);
    // Emptied so that the text found afterwards must have been set by ListScores.
    SetWaitText("");
    const ScoresListing listing = ListScores(doc, -1, false);
    EXPECT_EQ(WaitDialog().text, FrenchText("Calcul des scores..."));
    // Only the beginning is compared: the answers 1 and 3 score 10 and 30, and the format of the
    // mean is left open.
    EXPECT_EQ(listing.summary.rfind("The scores lie between 10 and 30, their mean is ", 0), 0u) << listing.summary;
}

TEST_F(ScoresTest, TheMaximumTakesTheBestCategoriesOfEveryAnswer)
{
    struct Case
    {
        std::vector<double> scores;
        int answers;
        double expected;
    };
    // With two answers 5 + 3 makes 8. Among negative scores the best one counts alone, so -1 stays
    // -1 even when two answers are allowed. In the last case 4 + 0 makes 4.
    const Case cases[] = {{{5, 3, -2}, 2, 8}, {{-1, -4, NoScore}, 1, -1}, {{-1, -4, NoScore}, 2, -1}, {{0, 0, 4}, 2, 4}};
    for (const Case& c : cases)
    {
        doc.Question(1).MaxReponses = c.answers;
        Score(1, c.scores);
        EXPECT_EQ(MaxScore(doc, nullptr), c.expected) << c.scores[0] << " with " << c.answers;
    }
}

TEST_F(ScoresTest, TheTotalAddsThePointsOfEveryChosenCategory)
{
    Score(0, {1, 2, 3});
    Score(1, {5, 3, -2});
    RecordBuilder record(doc);
    record.Codes(0, {3}).Codes(1, {1, 3});
    std::string detail;
    // A gives 3 and B gives 5 - 2 = 3, together 6. The detail lists the points question by
    // question, separated by tabs.
    EXPECT_EQ(TotalScore(doc, 0, record.data(), &detail), 6.0);
    EXPECT_EQ(detail, " 3\t 3");
    RecordBuilder none(doc);
    // A record without answers has no total, which differs from a total of 0. The detail then
    // shows dashes.
    EXPECT_EQ(TotalScore(doc, 0, none.data(), &detail), NoScore);
    EXPECT_EQ(detail, " -\t -");
    // Brought to a target: 6 of a maximum of 3 + 8 on 20 points.
    Scores().toTarget = true;
    Scores().target = 20;
    // The maximum is 3 for A plus 5 + 3 for B, that is 11, so 6 points become about 10.91 out of
    // 20.
    EXPECT_DOUBLE_EQ(ScoreValue(doc, record.data()), 20 * 6.0 / 11);
    // A partial score on question 2 only.
    Scores().toTarget = false;
    Scores().partial = true;
    // The list counts questions from 1, so "2" is B, whose points are 5 - 2 = 3.
    Scores().partialList = "2";
    EXPECT_EQ(TotalScore(doc, 0, record.data(), nullptr), 3.0);
}

TEST_F(ScoresTest, TheTotalScoreVariableHoldsEachObservationsTotal)
{
    Score(0, {1, 2, 3});
    const std::vector<unsigned char> answers = {1, 3, 3, 0};
    for (unsigned char a : answers)
        AppendObservation(RecordBuilder(doc).Codes(0, {a}).Fields());
    PrepareObservations(doc);
    Pipeline().nameGiven = true;
    ASSERT_EQ(CreateScoreVariables(doc), 1);
    // The created variable is added at the end, so its index is taken after the creation.
    const int q = doc.QuestionCount() - 1;
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), FrenchText("Résultat"));
    // The label names A and B although B has no scores here. The numeric N is not among them.
    EXPECT_EQ(std::string(doc.Question(q).Libelle.Get()), FrenchText("Score total obtenu aux questions A, B."));
    EXPECT_EQ(MaxScore(doc, nullptr), 3.0);
    // The scores of the answers as R indexes them (NA for none).
    const std::vector<double> byR =
        NumbersByR("ifelse(is.na(c(1, 3, 3, NA)), 32767, c(1, 2, 3)[c(1, 3, 3, NA)])", Path("scores.txt"));
    ASSERT_EQ(byR.size(), 4u);
    for (int i = 0; i < 4; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_FALSE(record.empty());
        // The number type of the variable is passed along because it tells how the field is
        // stored.
        EXPECT_EQ(answer_layout::LoadNumericField(record.data() + doc.Question(q).fieldOffset, doc.Question(q).TypeNombre),
                  byR[static_cast<std::size_t>(i)])
            << i;
    }
}

TEST_F(ScoresTest, TheScaleFileReadsBackWithTheNumberingOnOrOff)
{
    Score(0, {1, 0.5, NoScore});
    Score(1, {4, 5, 6});
    doc.surveyName = "enquete";
    ListSwitches().questionNumbering = true;
    // The name is given without an extension and the file is then found under ".txt".
    ASSERT_TRUE(SaveScaleFile(doc, Path("bareme")));
    const std::string text = ReadFile(Path("bareme.txt"));
    EXPECT_EQ(text.rfind(FrenchText("Barème pour 'enquete'") + "\r\n\r\n", 0), 0u) << text;
    // Each question has a heading followed by one line per category. Scores are written with a
    // decimal comma, and a category without a score has nothing after the "=".
    EXPECT_NE(text.find("[1.A]\r\nun=  1\r\ndeux:2= 0,5\r\ntrois=\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[2.B]"), std::string::npos);
    EXPECT_EQ(text.find("[3.N]"), std::string::npos) << "closed questions only";

    // The scores are overwritten so that the values found after loading must come from the file.
    Score(0, {9, 9, 9});
    Score(1, {9, 9, 9});
    // The file was saved with "[1.A]" and is read with the numbering off, so the heading must
    // still lead to A.
    ListSwitches().questionNumbering = false;
    EXPECT_EQ(LoadScaleFile(doc, Path("bareme.txt")), "");
    EXPECT_EQ(doc.Question(0).Ponderations[1], 1.0);
    EXPECT_EQ(doc.Question(0).Ponderations[2], 0.5);
    // The empty "trois=" removes the 9 set before: a missing score is loaded as such and does not
    // leave the old one standing.
    EXPECT_EQ(doc.Question(0).Ponderations[3], NoScore);
    EXPECT_EQ(doc.Question(1).Ponderations[3], 6.0);
}

TEST_F(ScoresTest, AFileWithoutAKnownKeyChangesNothing)
{
    Score(0, {1, 2, 3});
    WriteFile(Path("autre.txt"), "[Z]\r\nun=4\r\n");
    // The heading Z names no question of this survey, so its line "un=4" must not reach A. A file
    // that does not exist gives the same message.
    EXPECT_EQ(LoadScaleFile(doc, Path("autre.txt")), FrenchText("Ce fichier ne contient pas un barème enregistré."));
    EXPECT_EQ(doc.Question(0).Ponderations[1], 1.0);
    EXPECT_EQ(LoadScaleFile(doc, Path("absent.txt")), FrenchText("Ce fichier ne contient pas un barème enregistré."));
}

TEST_F(ScoresTest, ATypedScaleGivesTheCategoriesTheirScores)
{
    ApplyScaleText(doc, 0, "2 ; x ; 0,5", false);
    EXPECT_EQ(doc.Question(0).Ponderations[1], 2.0);
    EXPECT_EQ(doc.Question(0).Ponderations[2], NoScore);
    EXPECT_EQ(doc.Question(0).Ponderations[3], 0.5);
    const std::vector<std::string> lists = CandidateScales(doc, 0);
    ASSERT_GE(lists.size(), 3u);
    // The current scale comes first, written with a decimal point, then the numbers from 1 and the
    // numbers from 0.
    EXPECT_EQ(lists[0], " 2; x; 0.5;");
    EXPECT_EQ(lists[1], " 1; 2; 3;");
    EXPECT_EQ(lists[2], " 0; 1; 2;");
    // The scale list edits the same scores.
    std::vector<std::string> lines = ScaleListLines(doc);
    // A and B each give a heading and three categories, 8 lines in all. N has no categories and
    // gives none.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "[A]");
    EXPECT_EQ(lines[2], "   deux:2=");
    // The text after the "=" is the score. This line belongs to category 2, which had none until
    // now.
    lines[2] = "   deux:2= 7";
    EXPECT_TRUE(StoreScaleList(doc, lines));
    EXPECT_EQ(doc.Question(0).Ponderations[2], 7.0);
}

} // namespace

namespace
{

TEST_F(ScoresTest, AFileSavedWithoutTheNumberingReadsWithIt)
{
    Score(0, {3, 2, 1});
    doc.surveyName = "enquete";
    ASSERT_TRUE(SaveScaleFile(doc, Path("plain.txt")));
    EXPECT_NE(ReadFile(Path("plain.txt")).find("[A]\r\n"), std::string::npos);
    // Replaced by zeros, which are scores too, so finding 3 again proves that the file was read.
    Score(0, {0, 0, 0});
    // The opposite of the earlier case: the heading "[A]" carries no number and must be found with
    // the numbering on.
    ListSwitches().questionNumbering = true;
    EXPECT_EQ(LoadScaleFile(doc, Path("plain.txt")), "");
    EXPECT_EQ(doc.Question(0).Ponderations[1], 3.0);
    EXPECT_EQ(doc.Question(1).Ponderations[1], NoScore) << "B had no scores";
}

TEST_F(ScoresTest, RecalculerComputesTheScoreVariablesAgainWithTheNewScale)
{
    Score(0, {1, 2, 3});
    for (unsigned char a : {1, 3, 0})
        AppendObservation(RecordBuilder(doc).Codes(0, {a}).Fields());
    PrepareObservations(doc);
    Pipeline().nameGiven = true;
    ASSERT_EQ(CreateScoreVariables(doc), 1);
    // The index is used again after the recalculation, which refills this variable and does not
    // add another.
    const int q = doc.QuestionCount() - 1;
    Score(0, {10, 20, 30});
    ASSERT_EQ(RecomputeScoreVariables(doc), 1);
    // The answers 1 and 3 now score 10 and 30 on the new scale, and the observation without an
    // answer stays at 32767.
    const double expected[] = {10, 30, 32767};
    for (int i = 0; i < 3; i++)
    {
        // The record is fetched after the recalculation, so it shows the rewritten field.
        const std::vector<unsigned char> record = Record(i);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(answer_layout::LoadNumericField(record.data() + doc.Question(q).fieldOffset, doc.Question(q).TypeNombre),
                  expected[i])
            << i;
    }
}

} // namespace
