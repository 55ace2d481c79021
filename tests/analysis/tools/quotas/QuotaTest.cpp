/*
 * Checks quota adjustment of a survey, first through the calculation functions and then through
 * the dialog. The calculation tests append observations, call Prepare, pass a QuotaSet to
 * ComputeQuotas and read weights, takes and failure flags back from LastQuotaResults, which
 * describes the latest computation. The dialog tests queue their input with Step before
 * ShowQuotaDialog or ApplyQuotas opens the dialog, then look at the document, the saved settings
 * and the messages shown. Quotas() is state shared between tests, so the fixture resets it before
 * each one.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/util/Random.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/quotas/Quotas.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/RByScript.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <cmath>
#include <map>

using namespace quorin;
using namespace quorin::tools;

namespace
{

// The section sign as a single byte in the Windows code page; it separates one quota from the next
// in the settings text.
constexpr char Section = '\xA7';

// Gives the tests a survey of four questions and helpers to fill it, build quota definitions and
// read the results.
class QuotaTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; then the quota state is cleared, so that a definition
        // set by an earlier test cannot leak in. The fixed seed makes the random draws repeat from
        // run to run.
        ToolsDialogFixture::SetUp();
        Quotas() = QuotaSet();
        FreeQuotaArrays();
        RegisterQuotaKind();
        SeedRandom(7);
        // The order of these calls fixes the question indexes used as plain numbers in the tests:
        // SEXE is 0, AGE is 1, X is 2 and A is 3.
        AddQuestion({.type = 1, .name = "SEXE", .categories = "Homme;Femme", .categoryCount = 2});
        AddQuestion({.type = 1, .name = "AGE", .categories = "Jeune;Moyen;Vieux", .categoryCount = 3});
        AddQuestion({.type = 4, .name = "X", .numberKind = 2});
        AddQuestion({.type = 2, .name = "A", .maxAnswers = 2, .categories = "a;b", .categoryCount = 2});
        Open();
    }
    // count observations answering (sexe, age).
    void Observations(int sexe, int age, int count)
    {
        // Codes start at 1, so sexe 1 is Homme and age 3 is Vieux. Observations are appended in
        // call order, which lets tests find a group by its position.
        for (int i = 0; i < count; i++)
            AppendObservation(RecordBuilder(doc).Codes(0, {static_cast<unsigned char>(sexe)})
                                  .Codes(1, {static_cast<unsigned char>(age)})
                                  .Fields());
    }
    // To be called once the observations are appended and any category count is changed, and
    // before ComputeQuotas or EvaluateQuotaFit.
    void Prepare() { PrepareObservations(doc); }
    // Shares are fractions of 1, not percentages, and are indexed by category code. Slot 0 comes
    // before the first category, so {0, 0.48, 0.52} gives 48 % to code 1 and 52 % to code 2.
    static QuotaSet OneQuota(int q, std::vector<double> shares)
    {
        QuotaSet set;
        set.count = 1;
        set.questions[0] = q;
        for (std::size_t c = 0; c < shares.size(); c++)
            set.shares[0][c] = shares[c];
        return set;
    }
    // Builds on OneQuota and adds AGE as the second quota. An empty age list leaves its shares at
    // their defaults, for a test that fills them in itself.
    static QuotaSet SexAndAge(std::vector<double> sexe, std::vector<double> age)
    {
        QuotaSet set = OneQuota(0, sexe);
        set.count = 2;
        set.questions[1] = 1;
        for (std::size_t c = 0; c < age.size(); c++)
            set.shares[1][c] = age[c];
        return set;
    }
    // The weighted count of each category of q under the last weights.
    std::vector<double> WeightedMargin(int q)
    {
        // One more slot than there are categories, because the answer byte read from the record is
        // used directly as the index and codes run from 1. The weights must come from a
        // computation over the same observations.
        std::vector<double> margin(static_cast<std::size_t>(doc.Question(q).NbModalites + 1), 0.0);
        for (int i = 0; i < doc.observationCount; i++)
            margin[Record(i)[static_cast<std::size_t>(doc.Question(q).fieldOffset)]] +=
                LastQuotaResults().weights[static_cast<std::size_t>(i)];
        return margin;
    }
    // Returns the index only when exactly one question bears the name. Otherwise the result is
    // negative and carries the count: -1 for no match, -3 for two, so -result - 1 gives the count
    // back.
    int FindName(const char* name)
    {
        int found = -1;
        int count = 0;
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (std::string(doc.Question(q).Variable.Get()) == name)
            {
                found = q;
                count++;
            }
        return count == 1 ? found : -count - 1;
    }
};

TEST_F(QuotaTest, TheSettingsTextKeepsThreeQuotasAndRefusesAnyBadPart)
{
    struct Case
    {
        std::string text;
        int count;
    };
    const std::string s(1, Section);
    // A refused part discards the quotas read before it: with X in second place the count is 0,
    // not 1. The first case is accepted although its fourth part names a question B that the
    // survey lacks, since three quotas are already held. A quota needs one item more than its
    // question has categories, so AGE takes four.
    const Case cases[] = {
        {"SEXE : 0 ; 48 ; 52" + s + "AGE : 0 ; 30 ; 40 ; 30" + s + "A : 0 ; 50 ; 50" + s + "B : 1 ; 2", 3},
        {"SEXE : 0 ; 48 ; 52" + s + "AGE : 0 ; 30 ; 40 ; 30", 2},
        {" sexe :0;48 52", 1},                              // the name trimmed and folded, blanks or ';' between items
        {"SEXE : 0 ; 48 ; 52" + s + "X : 0 ; 100", 0},       // a numeric question
        {"SEXE : 0 ; 48 ; 52" + s + "AGE : 0 ; 30 ; 70", 0}, // one share short
        {"SEXE 0 ; 48 ; 52", 0},                             // no colon
        {"", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        QuotaSet set;
        EXPECT_EQ(ParseQuotaSettings(doc, c.text, set), c.count > 0);
        EXPECT_EQ(set.count, c.count);
        if (c.count > 0)
        {
            EXPECT_EQ(set.questions[0], 0);
            // The third item, 52, lands in slot 2 as the fraction 0.52.
            EXPECT_DOUBLE_EQ(set.shares[0][2], 0.52);
            EXPECT_TRUE(set.given[0]);
        }
    }
    QuotaSet set;
    ASSERT_TRUE(ParseQuotaSettings(doc, cases[1].text, set));
    // Formatting must give back the very text that was parsed, so that saving and reloading a
    // definition does not change it.
    EXPECT_EQ(FormatQuotaSettings(doc, set), cases[1].text);
    set.shares[0][1] = 0.485;
    // Only the first 20 characters are compared, the length of the SEXE part; the AGE part
    // follows. A fractional percentage keeps its decimal while whole ones are written without any.
    EXPECT_EQ(FormatQuotaSettings(doc, set).substr(0, 20), "SEXE : 0 ; 48.5 ; 52");
}

TEST_F(QuotaTest, TheDefinitionIsCheckedInTheDialogsOrder)
{
    struct Case
    {
        QuotaSet set;
        const char* message; // empty: accepted
    };
    // The shares are copied along with the question so that both quotas add up to 100 % and the
    // repeated question is the only thing left to refuse.
    QuotaSet twice = SexAndAge({0, 0.48, 0.52}, {});
    twice.questions[1] = 0;
    twice.shares[1] = twice.shares[0];
    // Question 2 is X, a numeric question without categories, so the quota has nothing to share
    // out even though its shares add up.
    QuotaSet incomplete = OneQuota(0, {0, 0.5, 0.5});
    incomplete.questions[0] = 2;
    QuotaSet many = SexAndAge({0, 0.5, 0.5}, {0, 0.3, 0.3, 0.4});
    many.method = ExtractSample;
    // The total may miss 100 % by up to 1 %: 0.48 + 0.515 gives 99.5 % and passes, whereas 98 %
    // and 102 % are refused with the question's name and the total found.
    const Case cases[] = {
        {OneQuota(0, {0, 0.48, 0.515}), ""},
        {OneQuota(0, {0, 0.48, 0.50}), "Répartition impossible (SEXE : 98% diff. de 100%)"},
        {OneQuota(0, {0, 0.48, 0.53}), ""}, // 101 % lies within the 1 % allowed
        {OneQuota(0, {0, 0.48, 0.54}), "Répartition impossible (SEXE : 102% diff. de 100%)"},
        {twice, "Deux variables sont identiques"},
        {incomplete, "Définition incomplète"},
        {many, ""}, // 6 combinations
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ValidateQuotaDefinition(doc, c.set), FrenchText(c.message));
    }
    // More than 255 combinations are refused when crossed, accepted on the margins.
    doc.Question(1).NbModalites = 200;
    // With 200 AGE categories there are 2 x 200 = 400 combinations. Putting the full share on one
    // category keeps the total at 100 %, so that the combination count alone decides.
    many.shares[1] = {};
    many.shares[1][1] = 1.0;
    EXPECT_EQ(ValidateQuotaDefinition(doc, many), FrenchText("Combinaison trop complexe (plus de 255 couples de modalités)."));
    many.method = WeightObservations;
    many.marginMode = 1;
    EXPECT_EQ(ValidateQuotaDefinition(doc, many), "");
}

TEST_F(QuotaTest, CrossedWeightsMaximumAndExtraction)
{
    struct Case
    {
        int first;
        int second;
        double firstWeight;
        double secondWeight;
        int maximum;
    };
    // A weight is the wanted share over the observed one: 0.5 / 0.75 = 2/3 and 0.5 / 0.25 = 2. The
    // maximum is the largest sample that takes nobody twice, bounded by the scarcer category: 25 /
    // 0.5 = 50, and 40 / 0.5 = 80.
    const Case cases[] = {{75, 25, 2.0 / 3.0, 2.0, 50}, {60, 40, 0.5 / 0.6, 1.25, 80}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        // Both the count and the answers file are reset, so that the second case does not add its
        // observations to those of the first.
        doc.observationCount = 0;
        std::remove(doc.answersFileName.c_str());
        Observations(1, 1, c.first);
        Observations(2, 1, c.second);
        Prepare();
        QuotaSet set = OneQuota(0, {0, 0.5, 0.5});
        set.method = WeightObservations;
        set.marginMode = 0;
        ASSERT_EQ(ComputeQuotas(doc, set), 1);
        const QuotaResults& r = LastQuotaResults();
        // The first observation belongs to category 1 and the last to category 2, because they
        // were appended in that order.
        EXPECT_NEAR(r.weights.front(), c.firstWeight, 1e-12);
        EXPECT_NEAR(r.weights.back(), c.secondWeight, 1e-12);
        double total = 0;
        for (double w : r.weights)
            total += w;
        // Weighting keeps the total number of observations: 75 x 2/3 + 25 x 2 = 100.
        EXPECT_NEAR(total, 100.0, 1e-9);
        EXPECT_EQ(r.maximum, c.maximum);

        set.method = ExtractSample;
        ASSERT_EQ(ComputeQuotas(doc, set), 1);
        // Indexed by category code, so slot 0 stays at zero when every record answers 1 or 2.
        int taken[3] = {};
        for (int i = 0; i < doc.observationCount; i++)
        {
            const int take = LastQuotaResults().takes[static_cast<std::size_t>(i)];
            // Extraction either keeps an observation or leaves it out; unlike substitution, it may
            // not repeat one.
            ASSERT_TRUE(take == 0 || take == 1);
            taken[Record(i)[static_cast<std::size_t>(doc.Question(0).fieldOffset)]] += take;
        }
        EXPECT_EQ(taken[1], c.maximum / 2);
        EXPECT_EQ(taken[2], c.maximum / 2);
        EXPECT_EQ(LastQuotaResults().finalSize, c.maximum);

        set.fixedSize = true;
        // One more than the maximum is the smallest size that has to fail, for example 51 when
        // only 50 can be drawn.
        set.size = c.maximum + 1;
        EXPECT_EQ(ComputeQuotas(doc, set), 0);
        EXPECT_EQ(QuotaFailureMessage(set, LastQuotaResults()), FrenchText("Le nombre fixé est supérieur au maximum possible."));
    }
}

TEST_F(QuotaTest, SubstitutingTwiceTheCountTakesAMatchingCellTwice)
{
    Observations(1, 1, 50);
    Observations(2, 1, 50);
    Prepare();
    QuotaSet set = OneQuota(0, {0, 0.5, 0.5});
    set.method = SubstituteObservations;
    set.fixedSize = true;
    // Half of 200 is 100 per category, drawn from 50 observations, so each one is taken exactly
    // twice and chance plays no part.
    set.size = 200;
    ASSERT_EQ(ComputeQuotas(doc, set), 1);
    for (std::int32_t take : LastQuotaResults().takes)
        EXPECT_EQ(take, 2);
}

TEST_F(QuotaTest, ACombinationWithAShareButNoObservationFails)
{
    Observations(1, 1, 10);
    Prepare();
    // Femme is to have half the sample but nobody answered it, and no weight or draw can fill an
    // empty cell. The failure is flagged as missingCell, which selects the message.
    QuotaSet set = OneQuota(0, {0, 0.5, 0.5});
    set.method = ExtractSample;
    EXPECT_EQ(ComputeQuotas(doc, set), 0);
    EXPECT_TRUE(LastQuotaResults().missingCell);
    EXPECT_EQ(QuotaFailureMessage(set, LastQuotaResults()),
              FrenchText("Redressement impossible, certaines combinaisons sont inexistantes dans l'enquête."));
}

TEST_F(QuotaTest, RakingMatchesIterativeFittingInR)
{
    Observations(1, 1, 3);
    Observations(1, 2, 2);
    Observations(2, 1, 1);
    Observations(2, 2, 4);
    // AGE with two categories for this case.
    doc.Question(1).NbModalites = 2;
    // Done after the category count is lowered, so that the preparation sees AGE with two
    // categories.
    Prepare();
    const QuotaSet set = SexAndAge({0, 0.4, 0.6}, {0, 0.5, 0.5});
    ASSERT_EQ(ComputeQuotas(doc, set), 1);
    const QuotaResults& r = LastQuotaResults();
    EXPECT_EQ(r.iterations, 5);
    // The cells hold 3, 2, 1 and 4 observations in the order appended, so they begin at positions
    // 0, 3, 5 and 6. One observation per cell is enough, since raking gives equal weights within a
    // cell.
    const int firstOfCell[4] = {0, 3, 5, 6};
    const double expected[4] = {1.000092, 0.500092, 1.999724, 0.999954};
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(r.weights[static_cast<std::size_t>(firstOfCell[k])], expected[k], 1e-5) << k;
    const std::vector<double> sexe = WeightedMargin(0);
    const std::vector<double> age = WeightedMargin(1);
    // Targets are shares of the 10 observations: 0.4 and 0.6 give 4 and 6 for SEXE, and 0.5 twice
    // gives 5 and 5 for AGE.
    EXPECT_NEAR(sexe[1], 4, 1e-3);
    EXPECT_NEAR(sexe[2], 6, 1e-3);
    EXPECT_NEAR(age[1], 5, 1e-3);
    EXPECT_NEAR(age[2], 5, 1e-3);

    // The same fitting written in R, for as many iterations, and its limit.
    const std::string fit = "s <- c(1,1,1,1,1,2,2,2,2,2); a <- c(1,1,1,2,2,1,2,2,2,2); w <- rep(1, 10); "
                            "for (it in 1:N) { w <- w * (c(4, 6) / tapply(w, s, sum))[s]; "
                            "w <- w * (c(5, 5) / tapply(w, a, sum))[a] }; w[c(1, 4, 6, 7)]";
    // Puts the wanted number of iterations in place of N, for example 1:5, and returns the four
    // cell weights that R prints.
    const auto byR = [&](int iterations) {
        std::string expression = fit;
        expression.replace(expression.find("1:N"), 3, "1:" + std::to_string(iterations));
        return NumbersByR("{" + expression + "}", Path("r.txt"));
    };
    const std::vector<double> five = byR(5);
    const std::vector<double> limit = byR(2000);
    // Checked before any element is read, because the vector has fewer values when R gives no
    // result.
    ASSERT_EQ(five.size(), 4u) << "Rscript did not run";
    ASSERT_EQ(limit.size(), 4u);
    // The exact solution, which meets both margins: 3 x 1 + 2 x 0.5 = 4 and 1 x 2 + 4 x 1 = 6 for
    // SEXE, 3 x 1 + 1 x 2 = 5 and 2 x 0.5 + 4 x 1 = 5 for AGE.
    const double fitted[4] = {1, 0.5, 2, 1};
    for (int k = 0; k < 4; k++)
    {
        // After the same five iterations the two must agree almost to the last digit, while the
        // distance to the limit may be larger because the fitting stops early: 1.999724 against 2.
        EXPECT_NEAR(r.weights[static_cast<std::size_t>(firstOfCell[k])], five[static_cast<std::size_t>(k)], 1e-12) << k;
        EXPECT_NEAR(limit[static_cast<std::size_t>(k)], fitted[k], 1e-9) << k;
        EXPECT_NEAR(r.weights[static_cast<std::size_t>(firstOfCell[k])], fitted[k], 1e-3) << k;
    }
}

TEST_F(QuotaTest, RakingThatStopsAfterAHundredIterationsConvergesOnlyBelowTheLimitRatio)
{
    // SEXE and AGE answer alike: the margins can never both be met, and the
    // last margin adjusted (AGE, half and half) keeps the ratio 0.5 / share.
    Observations(1, 1, 5);
    Observations(2, 2, 5);
    doc.Question(1).NbModalites = 2;
    Prepare();
    struct Case
    {
        double largest;
        int result;
    };
    // For 1.05 the SEXE share is 0.5 / 1.05 = 0.476, which brings category 1 to 4.76 of 10; the
    // AGE step then multiplies it by 1.05 to return to 5. Every round repeats this, so both cases
    // use up the 100 iterations, and the size of the remaining ratio decides between success and
    // failure.
    for (const Case c : {Case{1.05, 1}, Case{1.2, 0}})
    {
        SCOPED_TRACE(c.largest);
        const double share = 0.5 / c.largest;
        const QuotaSet set = SexAndAge({0, share, 1 - share}, {0, 0.5, 0.5});
        EXPECT_EQ(ComputeQuotas(doc, set), c.result);
        EXPECT_EQ(LastQuotaResults().iterations, 100);
        EXPECT_NEAR(LastQuotaResults().largestRatio, c.largest, 1e-9);
        if (c.result == 0)
        {
            EXPECT_EQ(QuotaFailureMessage(set, LastQuotaResults()),
                      FrenchText("L'algorithme de calage ne converge pas après 100 itérations."));
        }
    }
}

TEST_F(QuotaTest, TheFitOfDataEqualToTheTargetsIsPerfectAndAnOffCellIsDescribed)
{
    // 64 observations, 16 in each cell: every share below is exact in binary.
    for (int sexe : {1, 2})
        for (int age : {1, 2})
            Observations(sexe, age, 16);
    doc.Question(1).NbModalites = 2;
    Prepare();
    // Each cell should hold 64 x 0.5 x 0.5 = 16 and does, so the deviations are compared with
    // exact zeros and no cell is described.
    QuotaFit fit = EvaluateQuotaFit(doc, SexAndAge({0, 0.5, 0.5}, {0, 0.5, 0.5}));
    EXPECT_EQ(fit.meanDeviation, 0);
    EXPECT_EQ(fit.largestDeviation, 0);
    EXPECT_EQ(fit.text, "");

    // Against 25 % men: women's cells at 2/3 of their share (33 %), men's at twice theirs (100 %).
    fit = EvaluateQuotaFit(doc, SexAndAge({0, 0.25, 0.75}, {0, 0.5, 0.5}));
    // Women's cells should hold 64 x 0.75 x 0.5 = 24 and men's 8, against 16 observed. The mean of
    // 33.3, 33.3, 100 and 100 is 66.7, reported as 66: the percentages are cut, not rounded.
    EXPECT_EQ(fit.largestDeviation, 100);
    EXPECT_EQ(fit.meanDeviation, 66);
    EXPECT_EQ(fit.text, FrenchText("  - Femme x Jeune : 16 / 24 (décalage de 33%)\r\n"
                                   "  - Femme x Moyen : 16 / 24 (décalage de 33%)\r\n"
                                   "  - Homme x Jeune : 16 / 8 (décalage de 100%)\r\n"
                                   "  - Homme x Moyen : 16 / 8 (décalage de 100%)\r\n"));
    // No cell with a share: nothing to be off by.
    fit = EvaluateQuotaFit(doc, SexAndAge({0, 0, 0}, {0, 0.5, 0.5}));
    EXPECT_EQ(fit.meanDeviation, 0);
    EXPECT_EQ(fit.text, "");
}

// ---- the dialog

class QuotaDialogTest : public QuotaTest
{
protected:
    // Saves a definition with SEXE alone, which the dialog loads when it opens.
    static bool WriteSurveySettingForTest(const SurveyDocument& doc)
    {
        return WriteSurveySetting(doc, "quotas", "SEXE : 0 ; 48 ; 52");
    }
    static std::string Text(platform::HWND dialog, int id)
    {
        // The buffer starts zeroed, so a control without text reads as an empty string.
        char text[512] = {};
        (void)platform::GetDlgItemText(dialog, id, text, 512);
        return text;
    }
    // Setting a check mark by message does not notify the dialog, so the click is sent separately
    // as a WM_COMMAND. Its high word of 0 is the code of a button click.
    static void Check(platform::HWND dialog, int id, bool on)
    {
        (void)platform::SendDlgItemMessage(dialog, id, platform::BM_SETCHECK, on ? 1 : 0, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // Selects an entry in the question list of quota k, counted from 0. Windows sends no
    // CBN_SELCHANGE for a selection made by message, so it is sent by hand; without it the dialog
    // would not react to the choice.
    static void ChooseQuestion(platform::HWND dialog, int k, int position)
    {
        (void)platform::SendDlgItemMessage(dialog, 4 + k, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(position), 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                    platform::MAKEWPARAM(4 + k, platform::CBN_SELCHANGE), 0);
    }
    // The line must be selected before the text is typed, because the edit box changes the share
    // of the current line. List 14 + k and edit box 24 + k belong to quota k, and line numbers
    // follow the category codes.
    static void TypeShare(platform::HWND dialog, int k, int line, const char* text)
    {
        (void)platform::SendDlgItemMessage(dialog, 14 + k, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(line), 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(14 + k, platform::LBN_SELCHANGE), 0);
        (void)platform::SetDlgItemText(dialog, 24 + k, text);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(24 + k, platform::EN_CHANGE), 0);
    }
    // The dialog asked to extract a sample of 50 % of each category of the first question.
    void ExtractHalfAndHalf()
    {
        // The method is set before the dialog opens, and the step only runs once ApplyQuotas shows
        // it. Boxes 54 and 55 switch on the first and second quota; button 1 is OK and button 2 is
        // Cancel.
        Quotas().method = ExtractSample;
        Step([&](platform::HWND dialog) {
            Check(dialog, 54, true);
            ChooseQuestion(dialog, 0, 0);
            TypeShare(dialog, 0, 1, "50");
            TypeShare(dialog, 0, 2, "50");
            Check(dialog, 12, true);
            Click(dialog, 1);
        });
    }
    static std::string Line(platform::HWND dialog, int k, int line)
    {
        char text[512] = {};
        (void)platform::SendDlgItemMessage(dialog, 14 + k, platform::LB_GETTEXT, static_cast<platform::WPARAM>(line),
                                           reinterpret_cast<platform::LPARAM>(text));
        return text;
    }
};

TEST_F(QuotaDialogTest, TypedSharesAreCheckedAndOkWithNoQuotaClearsTheSavedDefinition)
{
    Observations(1, 1, 30);
    Observations(2, 2, 70);
    Prepare();
    // A weighting is switched on beforehand so that the test can see the dialog turn it off.
    doc.weightQuestion = 2;
    doc.weightingOn = true;
    ASSERT_TRUE(WriteSurveySettingForTest(doc));
    std::string observed;
    std::string typed;
    std::string refused;
    std::string twice;
    Step([&](platform::HWND dialog) {
        // The saved SEXE quota is shown; AGE chosen for quota 2 takes its observed shares.
        Check(dialog, 55, true);
        ChooseQuestion(dialog, 1, 1);
        // Of the 100 observations 30 answered Jeune, hence the 30.00 expected below.
        observed = Line(dialog, 1, 1);
        // 52 for Homme on top of the saved 52 for Femme makes 104 %, so OK is refused and the
        // dialog stays open for the next step.
        TypeShare(dialog, 0, 1, "52");
        typed = Line(dialog, 0, 1);
        Click(dialog, 1);
    });
    Step([&](platform::HWND dialog) {
        // The reason for the previous refusal is read before anything is changed. Going back to 48
        // mends the total, and choosing SEXE for the second quota as well provokes the next
        // refusal.
        refused = Text(dialog, 9);
        TypeShare(dialog, 0, 1, "48");
        ChooseQuestion(dialog, 1, 0);
        Click(dialog, 1);
    });
    Step([&](platform::HWND dialog) {
        twice = Text(dialog, 9);
        // Switching off the first quota is enough to leave no definition, although the second box
        // was never unchecked: OK is accepted and the saved text becomes empty.
        Check(dialog, 54, false);
        Click(dialog, 1);
    });
    EXPECT_EQ(ShowQuotaDialog(doc, true), 1);
    EXPECT_FALSE(doc.weightingOn); // opening turned it off
    EXPECT_EQ(observed, "30.00 :\tJeune");
    EXPECT_EQ(typed, "52.00 :\tHomme");
    EXPECT_EQ(refused, FrenchText("Répartition impossible (SEXE : 104% diff. de 100%)"));
    EXPECT_EQ(twice, FrenchText("Deux variables sont identiques"));
    EXPECT_EQ(ReadSurveySetting(doc, "quotas"), "");
    EXPECT_TRUE(Pipeline().nameConfirmed);
}

TEST_F(QuotaDialogTest, CancelKeepsTheSavedQuotasButTheWeightingStaysOff)
{
    Observations(1, 1, 10);
    Prepare();
    ASSERT_TRUE(WriteSurveySettingForTest(doc));
    doc.weightQuestion = 2;
    doc.weightingOn = true;
    Step([&](platform::HWND dialog) { Click(dialog, 2); });
    EXPECT_EQ(ShowQuotaDialog(doc, false), 2);
    // The weighting is turned off when the dialog opens and Cancel does not restore it, while the
    // saved quotas are left untouched.
    EXPECT_FALSE(doc.weightingOn);
    EXPECT_FALSE(Pipeline().nameConfirmed);
    EXPECT_EQ(ReadSurveySetting(doc, "quotas"), "SEXE : 0 ; 48 ; 52");
}

TEST_F(QuotaDialogTest, WeightingTwiceLeavesOneRedressementWithTheSecondWeights)
{
    Observations(1, 1, 75);
    Observations(2, 1, 25);
    Prepare();
    Quotas().method = WeightObservations;
    Quotas().marginMode = 0;
    // The second round meets the variable made by the first and must replace it; a second
    // REDRESSEMENT would make FindName return a negative number.
    for (const char* share : {"50", "60"})
    {
        SCOPED_TRACE(share);
        Step([&](platform::HWND dialog) {
            Check(dialog, 54, true);
            ChooseQuestion(dialog, 0, 0);
            TypeShare(dialog, 0, 1, share);
            TypeShare(dialog, 0, 2, share[0] == '5' ? "50" : "40");
            Check(dialog, 13, true);
            Click(dialog, 1);
        });
        ASSERT_EQ(ApplyQuotas(doc), 1);
        const int q = FindName("REDRESSEMENT");
        ASSERT_GE(q, 0) << "REDRESSEMENT " << -q - 1 << " times";
        EXPECT_EQ(doc.weightQuestion, q);
        EXPECT_TRUE(doc.weightingOn);
        // The weights are read back from the stored records: 0.5 / 0.75 = 0.667 and 0.5 / 0.25 = 2
        // in the first round, 0.6 / 0.75 = 0.8 and 0.4 / 0.25 = 1.6 in the second. Record 99 is
        // the last woman.
        const double first = answer_layout::LoadNumericField(Record(0).data() + doc.Question(q).fieldOffset,
                                                             doc.Question(q).TypeNombre);
        const double last = answer_layout::LoadNumericField(Record(99).data() + doc.Question(q).fieldOffset,
                                                            doc.Question(q).TypeNombre);
        const double target = share[0] == '5' ? 0.5 : 0.6;
        EXPECT_NEAR(first, target / 0.75, 1e-6);
        EXPECT_NEAR(last, (1 - target) / 0.25, 1e-6);
        EXPECT_EQ(ReadSurveySetting(doc, "weight"), "REDRESSEMENT");
    }
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().find(FrenchText("Une variable numérique 'REDRESSEMENT' a été créée")), 0u);
}

TEST_F(QuotaDialogTest, ExtractionMakesTheSampleStratum)
{
    Observations(1, 1, 75);
    Observations(2, 1, 25);
    Prepare();
    ExtractHalfAndHalf();
    ASSERT_EQ(ApplyQuotas(doc), 1);
    const int q = FindName("REDRESSEMENT");
    ASSERT_GE(q, 0);
    ASSERT_EQ(doc.selection.strata.size(), 1u);
    EXPECT_EQ(std::string(doc.selection.strata[0]->Nom.Get()), FrenchText("Echantillon redressé"));
    // The current stratum is numbered from 1, so 1 designates strata[0].
    EXPECT_EQ(doc.selection.currentStratum, 1);
    int selected = 0;
    for (int i = 0; i < doc.observationCount; i++)
        selected += IsObservationSelected(doc, i);
    // The 25 women are half of the largest possible sample, so 25 men join them and 50
    // observations are selected.
    EXPECT_EQ(selected, 50);
    EXPECT_FALSE(doc.weightingOn);
}

// The variable's name and the stratum's are paper texts.
TEST_F(QuotaDialogTest, TheVariableAndTheStratumAreNamedInThePaperLanguage)
{
    // Must stay alive until the end of the test, so that the translations are in force while
    // ApplyQuotas names what it makes.
    const EnglishPaperTable english(folder, {{"REDRESSEMENT", "ADJUSTMENT"},
                                             {FrenchText("Echantillon redressé"), "Adjusted sample"}});
    Observations(1, 1, 75);
    Observations(2, 1, 25);
    Prepare();
    ExtractHalfAndHalf();
    ASSERT_EQ(ApplyQuotas(doc), 1);
    EXPECT_LT(FindName("REDRESSEMENT"), 0);
    const int q = FindName("ADJUSTMENT");
    ASSERT_GE(q, 0);
    ASSERT_EQ(doc.selection.strata.size(), 1u);
    EXPECT_EQ(std::string(doc.selection.strata[0]->Nom.Get()), "Adjusted sample");
    // The stratum's condition refers to the new variable by its index, so it works whatever the
    // language of the name.
    EXPECT_EQ(doc.selection.strata[0]->conditions[0].Variable, q);
}

// Every stratum place taken: the extraction makes nothing rather than a
// 256th stratum, and says why.
TEST_F(QuotaDialogTest, ExtractionWithEveryStratumTakenIsRefusedBeforeAnythingIsMade)
{
    Observations(1, 1, 75);
    Observations(2, 1, 25);
    Prepare();
    for (int n = 0; n < MaxStrata; n++)
    {
        (void)NewFilter(doc);
        // NewFilter leaves its filter in pendingFilter, and moving it hands ownership to the list
        // of strata, until the list is full.
        doc.selection.strata.push_back(std::move(doc.selection.pendingFilter));
    }
    // Kept from before the attempt, to prove that the refusal adds no question and leaves the
    // answers file identical byte for byte.
    const std::string answers = ReadFile(doc.answersFileName);
    const int questions = doc.QuestionCount();
    ExtractHalfAndHalf();
    EXPECT_EQ(ApplyQuotas(doc), 0);
    EXPECT_EQ(doc.selection.strata.size(), static_cast<std::size_t>(MaxStrata));
    EXPECT_EQ(doc.QuestionCount(), questions);
    EXPECT_EQ(ReadFile(doc.answersFileName), answers);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), "Le nombre de strates est limit\xE9. Vous pouvez supprimer les strates inutiles.");
}

TEST_F(QuotaDialogTest, SubstitutionMakesASurveyInWhichTheQuotasHold)
{
    Observations(1, 1, 75);
    Observations(2, 1, 25);
    ASSERT_EQ(SaveSurvey(doc), 1);
    Prepare();
    // With a name proposed and the question for one switched off, the new survey is written
    // without a file dialog.
    ProposedSurveyName() = Path("substituee.que");
    AskForName() = false;
    Quotas().method = SubstituteObservations;
    Step([&](platform::HWND dialog) {
        Check(dialog, 54, true);
        ChooseQuestion(dialog, 0, 0);
        TypeShare(dialog, 0, 1, "50");
        TypeShare(dialog, 0, 2, "50");
        Check(dialog, 17, true);
        Click(dialog, 1);
    });
    // The result is kept and both naming settings are restored before the first assertion, since a
    // failing ASSERT leaves the test at once and would pass them on to the next one.
    const int applied = ApplyQuotas(doc);
    ProposedSurveyName().clear();
    AskForName() = true;
    ASSERT_EQ(applied, 1);
    // The document now stands for the new survey, so the counts below are read from its records
    // and not from the original ones.
    EXPECT_EQ(doc.surveyFileName, Path("substituee.que"));
    ASSERT_EQ(doc.observationCount, 100) << LastQuotaResults().finalSize;
    int counts[3] = {};
    for (int i = 0; i < doc.observationCount; i++)
        counts[Record(i)[static_cast<std::size_t>(doc.Question(0).fieldOffset)]]++;
    // The size stays at 100, so the 25 women must fill 50 places, each serving twice on average,
    // while 75 men compete for the other 50.
    EXPECT_EQ(counts[1], 50);
    EXPECT_EQ(counts[2], 50);
    EXPECT_EQ(messages.shown.back(), FrenchText("Une nouvelle enquête a été créée dans laquelle les quotas sont respectés."));
}

} // namespace
