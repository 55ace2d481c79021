/*
 * Evaluates the answers collected in a survey and checks the French text it produces: return rate,
 * completion, outlying values, concentration, diversity, margin of error and quotas. A test adds
 * questions, opens the survey, appends rows and calls Evaluate, which recounts before it builds
 * the text; Line then picks out one line to compare. The representativeness tests skip the rows
 * and set the observation count themselves. Study context, display settings and quota tools are
 * shared state reached through global accessors, so tests set them before evaluating. Some
 * expected figures are computed by R, which needs Rscript on the path.
 */
#include "analysis/design/expertise/DataSetEvaluation.h"
#include "analysis/design/expertise/ExpertiseNeighbours.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "tests/analysis/design/expertise/ExpertiseTestSupport.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace quorin;

namespace
{

using Field = std::vector<unsigned char>;

class DataSetEvaluationTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        ExpertiseSetupGuard::UseShippedOptions();
    }
    void TearDown() override
    {
        // The quota functions a test installs live in a global object; an empty one is put back so
        // that the next test starts without them.
        ExpertiseServices() = ExpertiseNeighbours{};
        TabulationFixture::TearDown();
    }
    void Count()
    {
        CountQuestionTypes(doc);
        // Marks the counts as stale, so that EnsureQuestionCounts takes in the rows the test has
        // appended.
        doc.selection.countsValid = false;
        EnsureQuestionCounts();
    }
    std::string Evaluate()
    {
        Count();
        std::string text;
        EvaluateDataSet(doc, text);
        return text;
    }
    // Returns the text from start up to its CR LF, first match only. When start is missing, the
    // marker returned makes the comparison fail with a readable message.
    static std::string Line(const std::string& text, const std::string& start)
    {
        const std::size_t at = text.find(start);
        if (at == std::string::npos)
            return "(none: " + start + ")";
        return text.substr(at, text.find("\r\n", at) - at);
    }
    // The value R prints for an expression, with four decimals.
    std::string ByR(const std::string& expression)
    {
        const std::string out = folder + "/r.txt";
        const std::string call = "Rscript -e 'cat(sprintf(\"%.4f\", " + expression + "), file = \"" + out + "\")'";
        // The expression sits inside single quotes for the shell, so it must not contain one
        // itself. A failed call returns words instead of a number, which no expected value
        // matches.
        if (std::system(call.c_str()) != 0)
            return "Rscript failed";
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    StudyContext& Context() { return ExpertiseSetup().context; }
    ExpertiseSetupGuard guard;
};

TEST_F(DataSetEvaluationTest, TheReturnRateIsTheShareOfTheQuestionnairesDistributed)
{
    AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
    Open();
    for (int i = 0; i < 120; i++)
        Append({{1}});
    // Nine characters are enough: had the line been missing, Line would have returned "(none: Le",
    // which differs.
    EXPECT_EQ(Line(Evaluate(), Fr("Le nombre de questionnaires diffusés")).substr(0, 9), Fr("Le nombre"))
        << "no number given";
    // 120 rows out of 400 distributed make 30%. Items 2 and 3 choose the minimum of 60%; with item
    // 3 at -1 the rate stays, but range and verdict are left empty between their tabs.
    Context().items[5].value = 400;
    Context().items[2].value = 0;
    Context().items[3].value = 0;
    EXPECT_EQ(Line(Evaluate(), "Taux de retour"), Fr("Taux de retour : 30%\t[min 60%]\tTaux de retour plutôt faible"));
    Context().items[3].value = -1;
    EXPECT_EQ(Line(Evaluate(), "Taux de retour"), "Taux de retour : 30%\t\t") << "no target: no verdict";
}

TEST_F(DataSetEvaluationTest, HalfTheCountableAnswersMakeACompletedObservation)
{
    // 3 of 7 is 42.9%, below half; with nothing countable, an observation is not held to be poor.
    EXPECT_TRUE(IsPoorlyCompleted(3, 7));
    EXPECT_FALSE(IsPoorlyCompleted(4, 8)) << "exactly 50";
    EXPECT_FALSE(IsPoorlyCompleted(0, 0));
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        AddQuestion({.type = 1, .name = name, .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    // The rows hold 7, 3 and 4 answers out of 7, so only the second falls below half, and 14 of 21
    // give 66.7%. E, F and G are answered by the first row alone, 33.3% each, while D reaches
    // 66.7%.
    Append({{1}, {1}, {1}, {1}, {1}, {1}, {1}});
    Append({{2}, {2}, {2}, {0}, {0}, {0}, {0}});
    Append({{1}, {1}, {1}, {1}, {0}, {0}, {0}});
    const std::string text = Evaluate();
    EXPECT_EQ(Line(text, "1 observations"), Fr("1 observations (33.3 %) ont moins de la moitié des questions remplies :"));
    EXPECT_NE(text.find(":\r\n2, \r\n"), std::string::npos) << text;
    EXPECT_EQ(Line(text, "Taux de remplissage :"), Fr("Taux de remplissage : 66.7%\t\t")) << "14 of 21 answers, the text question left out";
    EXPECT_EQ(Line(text, "3 questions"), Fr("3 questions ont un taux de réponse de 50 % ou moins :"));
    EXPECT_NE(text.find("\r\nE (33.3%)\r\n"), std::string::npos) << text;
}

TEST_F(DataSetEvaluationTest, AValueExactlyThreeDeviationsAwayIsNotOutlying)
{
    struct Case
    {
        double value;
        bool outlying;
    };
    // The limits are 10 - 3 * 2 = 4 and 10 + 3 * 2 = 16, and both still belong to the normal
    // range.
    for (const Case& c : std::vector<Case>{{16, false}, {16.000001, true}, {4, false}, {3.999999, true}, {10, false}})
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsOutlyingValue(c.value, 10, 2), c.outlying);
    }
}

TEST_F(DataSetEvaluationTest, OutlyingValuesAndTheVariationMatchR)
{
    AddQuestion({.type = 4, .name = "AGE", .numberKind = 4});
    AddQuestion({.type = 4, .name = "VIDE", .numberKind = 4});
    Open();
    // AGE has mean 14.29 and deviation 19.64, so the limit is about 73.2 and only the 100 in row
    // 21 lies beyond it. VIDE holds nothing but 32767, the missing value.
    for (int i = 0; i < 20; i++)
        Append({Number(10), Number(32767)});
    Append({Number(100), Number(32767)});
    const std::string text = Evaluate();
    EXPECT_NE(text.find("Valeurs extr"), std::string::npos) << text;
    EXPECT_EQ(Line(text, "1 observations comportent"),
              Fr("1 observations comportent au moins une valeur à plus de 3 écarts-types de la moyenne :"));
    EXPECT_NE(text.find(":\r\n21, \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(Fr("concernées :\r\nAGE, \r\n")), std::string::npos) << text;
    // The question without answers takes part with 100: its mean and deviation are the missing value.
    const std::string r = ByR("trunc((sd(c(rep(10, 20), 100)) / mean(c(rep(10, 20), 100)) * 100 + 100) / 2)");
    // Makes sure R answered before its first three characters are used. AGE varies by 137.5% and
    // VIDE counts as 100%, so the mean is 118.7, cut to 118.
    ASSERT_EQ(r.substr(0, 4), "118.") << r;
    EXPECT_EQ(Line(text, "Coefficient de variation"),
              Fr("Coefficient de variation moyen des 2 questions numériques : ") + r.substr(0, 3) + "%");
    EXPECT_NE(text.find("100 % :\r\nAGE\r\n"), std::string::npos) << text;
}

TEST_F(DataSetEvaluationTest, ConcentrationAndDiversityOfTheAnswers)
{
    // The share of the largest count: 30 of 40 is 75. Without any answer the result is 0 rather
    // than a division by zero.
    EXPECT_DOUBLE_EQ(ConcentrationOf({10, 0, 30}), 75);
    EXPECT_DOUBLE_EQ(ConcentrationOf({0, 0}), 0);
    // Distinct answers over the scale length: one value out of 5 is 20. In the next case 1 and 2
    // count, 0 and 9 do not, giving 40.
    EXPECT_DOUBLE_EQ(DiversityOf({3, 3, 3}, 5), 20);
    EXPECT_DOUBLE_EQ(DiversityOf({1, 0, 2, 9}, 5), 40) << "no answer and categories beyond L are ignored";
    AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
    AddQuestion({.type = 5, .name = "E1", .categories = "1;2;3;4;5", .categoryCount = 5});
    AddQuestion({.type = 5, .name = "E2", .categories = "1;2;3", .categoryCount = 3});
    Open();
    // C gets 10 and 30 answers, hence 75. Both scales are answered 2, one distinct value, and the
    // expected 20% shows that it is divided by the longer scale's 5 categories.
    for (int i = 0; i < 40; i++)
        Append({{static_cast<unsigned char>(i < 10 ? 1 : 3)}, {2}, {2}});
    const std::string text = Evaluate();
    EXPECT_EQ(Line(text, "Concentration moyenne"), Fr("Concentration moyenne des 1 questions fermées simples : 75"));
    EXPECT_EQ(Line(text, Fr("Diversité moyenne")), Fr("Diversité moyenne des réponses aux 2 questions échelles : 20 %"));
    EXPECT_EQ(Line(text, "40 observations ont"), Fr("40 observations ont des réponses peu diversifiées aux échelles :"));
}

TEST_F(DataSetEvaluationTest, TheMarginOfErrorMatchesRAndFollowsTheDecimalComma)
{
    EXPECT_EQ(ByR("1.96 * sqrt(0.25 / 400) * 100"), "4.9000");
    EXPECT_NEAR(MarginOfError(400), 4.9, 1e-12);
    // Only the number is needed here, so no rows stand behind it; it goes back to 0 at the end of
    // the test.
    doc.observationCount = 400;
    Context().items[6].value = 1;
    std::string text;
    EvaluateRepresentativeness(doc, text);
    EXPECT_EQ(Line(text, "Marge"), Fr("Marge d'erreur maximale au seuil de 95 % : +/- 4.9 %"));
    // The margin of 4.9 is taken from and added to 50, giving 45.1 and 54.9.
    EXPECT_EQ(Line(text, "Pour un"), Fr("Pour un résultat de 50 %, la valeur réelle est comprise entre 45.1 % et 54.9 %."));
    Display().decimalComma = true;
    // Line returns the first match, so an earlier margin line must not remain in the text.
    text.clear();
    EvaluateRepresentativeness(doc, text);
    EXPECT_EQ(Line(text, "Marge"), Fr("Marge d'erreur maximale au seuil de 95 % : +/- 4,9 %"));
    Context().items[6].value = 0;
    text.clear();
    EvaluateRepresentativeness(doc, text);
    EXPECT_EQ(text.find("Marge"), std::string::npos) << "a survey of a whole population";
    doc.observationCount = 0;
}

TEST_F(DataSetEvaluationTest, QuotasAreComparedThroughTheDataTools)
{
    doc.observationCount = 10;
    Context().items[7].value = 1;
    std::string text;
    EvaluateRepresentativeness(doc, text);
    EXPECT_EQ(text.find("Quotas"), std::string::npos) << "no quota definition";
    ExpertiseNeighbours& tools = ExpertiseServices();
    tools.hasQuotaDefinition = [] { return true; };
    // The A7 byte parts the quotas here and becomes a line break in the report.
    tools.describeQuotas = [] { return std::string("A : 50%\xA7" "B : 50%"); };
    // The 12 appears as the mean gap, and the 30, being above 25, brings the sentence about gaps
    // over 25 %.
    tools.compareWithQuotas = [] { return QuotaComparison{"B : +30%\r\n", 12, 30}; };
    EvaluateRepresentativeness(doc, text);
    EXPECT_NE(text.find(Fr("Quotas définis :\r\nA : 50%\r\nB : 50%\r\n")), std::string::npos) << text;
    EXPECT_NE(text.find(Fr("Écart moyen aux quotas : 12 %.")), std::string::npos) << text;
    EXPECT_NE(text.find(Fr("Écarts constatés :\r\nB : +30%\r\n")), std::string::npos) << text;
    EXPECT_NE(text.find(Fr("dépassent 25 %")), std::string::npos) << text;
    doc.observationCount = 0;
}

TEST_F(DataSetEvaluationTest, DivisionsByZeroShowADashAndKeepTheTemplateWhole)
{
    AddQuestion({.type = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3, .maxAnswers = 3});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    // One row without any answer leaves the rate nothing to divide by; a dash replaces the number
    // and the rest of the sentence stays.
    Append({{0, 0, 0}});
    const std::string text = Evaluate();
    EXPECT_EQ(Line(text, "Taux de remplissage des"), "Taux de remplissage des 1 questions multiples : - %") << text;
    EXPECT_EQ(Line(text, "Longueur moyenne"), Fr("Longueur moyenne des réponses aux 1 questions ouvertes : 0 caractères"));
}

TEST_F(DataSetEvaluationTest, ObservationListsStopNearTwoHundredCharacters)
{
    std::string withDots, without;
    // After 33 numbers the list has 198 characters and still takes one more, reaching 204. The
    // dots are added once, although 66 further calls follow.
    for (int i = 0; i < 100; i++)
    {
        AppendObservationNumber(withDots, 1000 + i, true);
        AppendObservationNumber(without, 1000 + i, false);
    }
    EXPECT_EQ(without.size(), 204u) << "34 numbers of six characters";
    EXPECT_EQ(withDots, without + "...");
}

} // namespace
