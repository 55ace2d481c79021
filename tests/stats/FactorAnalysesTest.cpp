/*
 * Checks simple and multiple correspondence analysis and principal components, partly against
 * reference numbers and partly against identities that such results obey. The base fixture turns a
 * small table of counts into survey records, then passes a list of questions with matching rules
 * to one Statistics object; the derived fixture does the same for columns of numbers. Questions
 * must be filled before the analysis is requested, because the result is computed from their
 * records. Tests cast the common result type to a concrete one where they need its own members.
 * Data that cannot be analysed still gives a non-null result, which carries a message.
 */
#include "stats/multivariate/CorrespondenceAnalysis.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "stats/multivariate/PrincipalComponents.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"
#include "tests/support/CellCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace statstest;

namespace
{
// Holds the survey, the statistics and the argument lists that one analysis needs. The framework
// builds a new fixture object for each test, so questions added by one test are not seen by the
// next.
class FactorAnalysesTest : public ::testing::Test
{
protected:
    // Two closed questions of three categories answered by the cells' counts.
    void FillTable(const std::vector<std::vector<int>>& cells, const char* rowLabels = "r1;r2;r3",
                   const char* columnLabels = "c1;c2;c3")
    {
        // A cell holding 20 stands for 20 records with the same pair of codes, so the record count
        // is the sum of the cells, 120 for ThreeByThree. It has to be set before SetCodes writes
        // one code per record.
        const testsupport::CellCodes codes = testsupport::CodesOfCells(cells);
        survey.SetRecordCount(static_cast<int>(codes.rows.size()));
        // The outer vector of cells is the row question and the inner one the column question. The
        // label lists need as many names as the table has rows and columns, which is why the 4 x 4
        // test passes its own.
        columnQuestion = AddQuestion(survey, TypeClosed, "B", columnLabels);
        rowQuestion = AddQuestion(survey, TypeClosed, "A", rowLabels);
        SetCodes(*rowQuestion, codes.rows);
        SetCodes(*columnQuestion, codes.columns);
    }
    // Requests the analysis of the listed questions. Their order matters: in the simple
    // correspondence analysis the first question supplies the elements and the second the rows, so
    // tests pass columnQuestion first to find c1 among the elements.
    StatisticXXX* Analysis(std::initializer_list<Question*> list, const FactorAnalysisOptions& options)
    {
        // Both lists are members and keep their content between calls, so they are emptied
        // together. Otherwise a second call in the same test would analyse the earlier questions
        // as well.
        questions.SetCount(0);
        rules.RemoveAll();
        for (Question* q : list)
        {
            questions.Add(q);
            // One default rule set is added per question, which keeps the two lists the same
            // length and in the same order.
            rules.Add(new StatisticRules());
        }
        return stats.GetStatisticXXX(none, questions, rules, options);
    }
    // Empties the rules created by Analysis while the survey and the statistics still exist;
    // fixture members are destroyed only after this step.
    void TearDown() override { rules.RemoveAll(); }

    Survey survey;
    Statistics stats;
    Samples none;
    Questions questions;
    ArrayList<StatisticRules> rules;
    Question* rowQuestion = nullptr;
    Question* columnQuestion = nullptr;
};

double Sum(const Vector& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

double ColumnSum(const Matrix& m, int column)
{
    double s = 0;
    for (int i = 0; i < m.GetRowCount(); i++)
        s += m(i, column);
    return s;
}

// Reference, by a short script of plain arithmetic: chi-square 36.8027 over
// N 120 gives a total inertia of 0.306689; the trace and the sum of squares of
// the 3 x 3 matrix S'S give the two eigenvalues 0.25 and 0.0566893.
const std::vector<std::vector<int>> ThreeByThree = {{20, 10, 5}, {10, 20, 10}, {5, 10, 30}};

TEST_F(FactorAnalysesTest, CorrespondenceAnalysisOfACrossTable)
{
    FillTable(ThreeByThree);
    FactorAnalysisOptions options;
    // The cast is itself a check: a result of another kind gives null and stops the test at the
    // next line.
    auto* afc = dynamic_cast<StatisticAFC*>(Analysis({columnQuestion, rowQuestion}, options));
    ASSERT_NE(afc, nullptr);
    EXPECT_EQ(afc->GetKind(), KindAFC);
    EXPECT_TRUE(afc->GetMessage().IsEmpty());
    // A table of r rows and c columns has at most min(r, c) - 1 axes, here 3 - 1 = 2.
    ASSERT_EQ(afc->GetEigenvalues().GetCount(), 2);
    EXPECT_NEAR(afc->GetEigenvalues()[0], 0.25, 1e-9);
    EXPECT_NEAR(afc->GetEigenvalues()[1], 0.0566893424, 1e-9);
    // The eigenvalues add up to the total inertia, chi-square over N: 36.8027 / 120 = 0.306689,
    // which is also 0.25 + 0.0566893.
    EXPECT_NEAR(Sum(afc->GetEigenvalues()), 36.8027210884 / 120, 1e-9);
    EXPECT_NEAR(afc->GetInertiaPercentage(0) + afc->GetInertiaPercentage(1), 100.0, 1e-9);
    ASSERT_EQ(afc->GetElementCoordinates().GetRowCount(), 3);
    ASSERT_EQ(afc->GetRowCoordinates().GetRowCount(), 3);
    for (int a = 0; a < 2; a++)
    {
        SCOPED_TRACE(a);
        // Contributions are percentages within an axis, so they are summed down the column of that
        // axis and not across an element's row.
        EXPECT_NEAR(ColumnSum(afc->GetElementContributions(), a), 100.0, 1e-9);
        EXPECT_NEAR(ColumnSum(afc->GetRowContributions(), a), 100.0, 1e-9);
        // Weighted coordinates are centred and their weighted squares give the
        // eigenvalue.
        double centre = 0;
        double inertia = 0;
        for (int j = 0; j < 3; j++)
        {
            // The masses are counts, not shares. The columns of the table hold 35, 40 and 45
            // answers, and dividing by the 120 records makes the three weights add up to 1.
            double share = afc->GetElementMasses()[j] / 120.0;
            centre += share * afc->GetElementCoordinates()(j, a);
            inertia += share * std::pow(afc->GetElementCoordinates()(j, a), 2);
        }
        EXPECT_NEAR(centre, 0.0, 1e-9);
        EXPECT_NEAR(inertia, afc->GetEigenvalues()[a], 1e-9);
    }
    EXPECT_EQ(afc->GetElementLabels().GetAt(0), String("c1"));
    EXPECT_EQ(afc->GetRowLabels().GetAt(2), String("r3"));
    // The expected share comes from the eigenvalues: 0.25 / 0.306689 = 0.815, shown as 82%. With
    // two axes, the second case asks for index 2 and expects the bare "Axe 3", so the label stays
    // usable outside the range.
    struct AxisCase
    {
        int axis;
        const char* text;
    } axes[] = {
        {0, "Axe 1 (82%)"},
        {afc->GetEigenvalues().GetCount(), nullptr}, // past the last axis: no share
    };
    for (const AxisCase& c : axes)
    {
        SCOPED_TRACE(c.axis);
        String axis;
        afc->AxisText(axis, c.axis);
        String expected = c.text ? String(c.text) : "Axe " + FormatRoundedNumber(c.axis + 1, false);
        EXPECT_EQ(axis, expected);
    }
    // The copy is compared through the base class, so Equals has to recognise the concrete kind
    // behind a Statistic pointer.
    std::unique_ptr<Statistic> copy = afc->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Equals(*afc));
}

// Two rows and two columns leave min(2, 2) - 1 = 1 axis. The refusal is reported in the message of
// a non-null result, so callers have to read the message before using the coordinates.
TEST_F(FactorAnalysesTest, TwoByTwoTableHasTooFewAxes)
{
    FillTable({{10, 20}, {20, 10}});
    auto* afc = Analysis({columnQuestion, rowQuestion}, FactorAnalysisOptions());
    ASSERT_NE(afc, nullptr);
    EXPECT_EQ(afc->GetMessage(), Literal("le nombre de modalités effectives est insuffisant"));
}

TEST_F(FactorAnalysesTest, EmptyRowsAndColumnsAreRemovedWithTheirLabels)
{
    // Row r2 and column c2 are zero throughout. Taking them out leaves exactly the ThreeByThree
    // counts, which is why the first eigenvalue must again be 0.25.
    FillTable({{20, 0, 10, 5}, {0, 0, 0, 0}, {10, 0, 20, 10}, {5, 0, 10, 30}}, "r1;r2;r3;r4", "c1;c2;c3;c4");
    auto* afc = dynamic_cast<StatisticAFC*>(Analysis({columnQuestion, rowQuestion}, FactorAnalysisOptions()));
    ASSERT_NE(afc, nullptr);
    EXPECT_TRUE(afc->GetMessage().IsEmpty());
    ASSERT_EQ(afc->GetElementLabels().GetCount(), 3);
    ASSERT_EQ(afc->GetRowLabels().GetCount(), 3);
    // The same analysis as the table without them.
    ASSERT_FALSE(afc->GetEigenvalues().IsEmpty());
    EXPECT_NEAR(afc->GetEigenvalues()[0], 0.25, 1e-9);
    // Labels and coordinates are matched by index. If a category were removed from only one of
    // them, later labels would name the wrong point.
    EXPECT_EQ(afc->GetElementLabels().GetCount(), afc->GetElementCoordinates().GetRowCount());
    EXPECT_EQ(afc->GetRowLabels().GetCount(), afc->GetRowCoordinates().GetRowCount());
    for (const String* label : afc->GetElementLabels())
        EXPECT_NE(*label, String("c2"));
    for (const String* label : afc->GetRowLabels())
        EXPECT_NE(*label, String("r2"));
}

// Reference: the multiple analysis of two questions has the eigenvalues
// (1 +- sqrt(mu)) / 2 of the simple analysis's mu = 0.25 and 0.0566893.
TEST_F(FactorAnalysesTest, MultipleAnalysisOfTwoQuestions)
{
    FillTable(ThreeByThree);
    FactorAnalysisOptions options;
    options.multiple = true;
    auto* mca = dynamic_cast<StatisticAFCm*>(Analysis({rowQuestion, columnQuestion}, options));
    ASSERT_NE(mca, nullptr);
    EXPECT_EQ(mca->GetKind(), KindAFCm);
    EXPECT_TRUE(mca->GetMessage().IsEmpty());
    // For mu = 0.25 the root is 0.5, giving 0.75 and 0.25; for mu = 0.0566893 it is 0.238095,
    // giving 0.619048 and 0.380952. Four axes is also 6 categories minus 2 questions.
    const double expected[] = {0.75, 0.619047619, 0.380952381, 0.25};
    ASSERT_EQ(mca->GetEigenvalues().GetCount(), 4);
    for (int a = 0; a < 4; a++)
    {
        SCOPED_TRACE(a);
        EXPECT_NEAR(mca->GetEigenvalues()[a], expected[a], 1e-7);
        EXPECT_NEAR(ColumnSum(mca->GetElementContributions(), a), 100.0, 1e-7);
        EXPECT_NEAR(ColumnSum(mca->GetIndividualContributions(), a), 100.0, 1e-7);
    }
    EXPECT_EQ(mca->GetElementLabels().GetCount(), 6);
    // The multiple analysis places records as well as categories, so there is one row for each of
    // the 120 records.
    EXPECT_EQ(mca->GetIndividualCoordinates().GetRowCount(), 120);
}

// With the same question passed twice the six categories coincide in pairs. The first three labels
// are left empty and the last three kept, so the list keeps its six entries and its indexes still
// match.
TEST_F(FactorAnalysesTest, QuestionWithItselfShowsItsLabelsOnce)
{
    FillTable(ThreeByThree);
    FactorAnalysisOptions options;
    options.multiple = true;
    StatisticXXX* mca = Analysis({rowQuestion, rowQuestion}, options);
    ASSERT_NE(mca, nullptr);
    const Strings& labels = mca->GetElementLabels();
    ASSERT_EQ(labels.GetCount(), 6);
    for (int g = 0; g < 3; g++)
    {
        EXPECT_TRUE(labels.GetAt(g).IsEmpty());
        EXPECT_FALSE(labels.GetAt(g + 3).IsEmpty());
    }
}

// The choice depends on the number of numeric questions and on whether a closed one is present.
// Two numeric questions select the ACP2 kinds and three the ACP kinds, with the "m" form when no
// closed question is listed. The multiple flag decides only between the two closed-question kinds
// here; the last case sets it and still expects KindACPm.
TEST_F(FactorAnalysesTest, SelectsTheAnalysisByTheNumericQuestions)
{
    survey.SetRecordCount(1);
    Question* c = AddQuestion(survey, TypeClosed, "C", "a;b");
    Question* n1 = AddQuestion(survey, TypeNumeric, "N1");
    Question* n2 = AddQuestion(survey, TypeNumeric, "N2");
    Question* n3 = AddQuestion(survey, TypeNumeric, "N3");
    struct Case
    {
        std::vector<Question*> list;
        bool multiple;
        int kind;
    };
    const Case cases[] = {{{c, c}, false, KindAFC},          {{c, c}, true, KindAFCm},
                          {{c, n1, n2}, false, KindACP2},    {{c, n1, n2, n3}, false, KindACP},
                          {{n1, n2}, false, KindACP2m},      {{n1, n2, n3}, true, KindACPm}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.kind);
        Questions list;
        // This local list hides the fixture's Samples member of the same name. It stays empty, so
        // the selection must work without rules.
        ArrayList<StatisticRules> none;
        for (Question* q : k.list)
            list.Add(q);
        EXPECT_EQ(SelectFactorAnalysis(list, none, k.multiple), k.kind);
    }
}

// Adds numeric questions to the base fixture, keeping its survey and its Analysis method.
class PrincipalComponentsTest : public FactorAnalysesTest
{
protected:
    // Makes one numeric question per column, named N1, N2 and so on; axis and variable names in
    // the tests rely on these. The first column sets the record count, so at least one column is
    // needed and the others should have its length.
    std::vector<Question*> Numbers(const std::vector<std::vector<double>>& columns)
    {
        survey.SetRecordCount(static_cast<int>(columns[0].size()));
        std::vector<Question*> made;
        for (size_t i = 0; i < columns.size(); i++)
        {
            std::string name = "N" + std::to_string(i + 1);
            Question* q = AddQuestion(survey, TypeNumeric, name.c_str());
            SetNumbers(*q, columns[i]);
            made.push_back(q);
        }
        return made;
    }
};

// Reference: Pearson correlations by a short script, r(x, y) 0.828571,
// r(x, z) -0.885714, r(y, z) -0.485714.
TEST_F(PrincipalComponentsTest, RecordsOfThreeNumericQuestions)
{
    auto q = Numbers({{1, 2, 3, 4, 5, 6}, {2, 1, 4, 3, 6, 5}, {5, 3, 4, 1, 2, 0}});
    auto* acp = dynamic_cast<StatisticACPm*>(Analysis({q[0], q[1], q[2]}, FactorAnalysisOptions()));
    ASSERT_NE(acp, nullptr);
    EXPECT_EQ(acp->GetKind(), KindACPm);
    EXPECT_TRUE(acp->GetMessage().IsEmpty());
    const Matrix& r = acp->GetCorrelations();
    EXPECT_NEAR(r(0, 1), 0.8285714286, 1e-9);
    EXPECT_NEAR(r(0, 2), -0.8857142857, 1e-9);
    EXPECT_NEAR(r(1, 2), -0.4857142857, 1e-9);
    // The trace of a correlation matrix is the number of variables, so three questions give
    // eigenvalues that sum to 3 whatever their correlations.
    EXPECT_NEAR(Sum(acp->GetEigenvalues()), 3.0, 1e-9);
    // Over the full set of axes a standardised variable keeps its whole unit variance, so its
    // squared coordinates sum to 1. Leaving out an axis would lose part of it.
    for (int v = 0; v < 3; v++)
    {
        double squares = 0;
        for (int a = 0; a < 3; a++)
            squares += std::pow(acp->GetVariableCoordinates()(v, a), 2);
        EXPECT_NEAR(squares, 1.0, 1e-9) << v;
    }
    for (int a = 0; a < 2; a++)
        EXPECT_NEAR(ColumnSum(acp->GetVariableContributions(), a), 100.0, 1e-9) << a;
    EXPECT_EQ(acp->GetIndividualCoordinates().GetRowCount(), 6);
    ASSERT_FALSE(acp->GetVariableMeans().IsEmpty());
    EXPECT_NEAR(acp->GetVariableMeans()[0], 3.5, 1e-12);
    String axis;
    acp->AxisText(axis, 0);
    EXPECT_EQ(axis.Left(5), String("Axe 1"));
}

TEST_F(PrincipalComponentsTest, ConstantQuestionStopsTheAnalysis)
{
    // The second question is 4 for every record. Its standard deviation is zero, and a correlation
    // would divide by it.
    auto q = Numbers({{1, 2, 3}, {4, 4, 4}, {3, 1, 2}});
    StatisticXXX* acp = Analysis({q[0], q[1], q[2]}, FactorAnalysisOptions());
    ASSERT_NE(acp, nullptr);
    EXPECT_EQ(acp->GetMessage(), Literal("une des variables a un écart-type nul"));
}

TEST_F(PrincipalComponentsTest, TwoQuestionsPlaceEachRecordAtItsValues)
{
    auto q = Numbers({{1, 2, 3}, {2, 4, 6}});
    auto* acp = dynamic_cast<StatisticACP2m*>(Analysis({q[0], q[1]}, FactorAnalysisOptions()));
    ASSERT_NE(acp, nullptr);
    EXPECT_EQ(acp->GetKind(), KindACP2m);
    // With two numeric questions the plane is the questions themselves: record 2 has the raw
    // values 3 and 6 as its coordinates, with no centring or scaling. The second question is twice
    // the first, hence the slope of 2.
    EXPECT_EQ(acp->GetIndividualCoordinates()(2, 0), 3);
    EXPECT_EQ(acp->GetIndividualCoordinates()(2, 1), 6);
    ASSERT_NE(acp->GetPair(), nullptr);
    EXPECT_NEAR(acp->GetPair()->GetSlope(), 2.0, 1e-12);
    String axis;
    acp->AxisText(axis, 1);
    // The axis label is the question's name here, not "Axe 2" with a share as in the analyses that
    // compute axes.
    EXPECT_EQ(axis, String("N2"));
}

TEST_F(PrincipalComponentsTest, CategoriesWithoutValueAreLeftOut)
{
    auto q = Numbers({{1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 6, 5, 8, 9}, {5, 3, 4, 1, 2, 0, 1, 1}});
    Question* c = AddQuestion(survey, TypeClosed, "C", "a;b;c;d;e");
    // Two records fall in each of a to d and none in e. Elements are the categories placed by
    // their mean values, for instance 1.5 on N1 for category a.
    SetCodes(*c, {1, 1, 2, 2, 3, 3, 4, 4});
    auto* acp = dynamic_cast<StatisticACP*>(Analysis({c, q[0], q[1], q[2]}, FactorAnalysisOptions()));
    ASSERT_NE(acp, nullptr);
    EXPECT_EQ(acp->GetKind(), KindACP);
    EXPECT_TRUE(acp->GetMessage().IsEmpty());
    // Category e has no record, so no mean: four elements remain.
    ASSERT_EQ(acp->GetElementLabels().GetCount(), 4);
    EXPECT_EQ(acp->GetElementCoordinates().GetRowCount(), 4);
    EXPECT_NEAR(Sum(acp->GetEigenvalues()), 3.0, 1e-9);
    String name;
    // ElementText at index 0 gives the numeric question N1, whereas the element labels counted
    // above are the closed question's categories. The two must not be used as one index.
    acp->ElementText(name, 0);
    EXPECT_EQ(name, String("N1"));
}
} // namespace
