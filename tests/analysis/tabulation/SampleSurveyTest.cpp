/*
 * Counts a copy of the sample survey in two ways and requires equal results. The document and the
 * tabulation engine give one set of counts, while a DBase opened on the same questionnaire file
 * feeds Statistics for the other. Single-answer questions are compared category by category, then
 * the cross table of the first two is compared cell by cell, with its chi-square.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/ViewRegistry.h"
#include "core/que/QuestionnaireRecords.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/StatisticRules.h"
#include "stats/Statistics.h"
#include "survey/files/DBase.h"

#include <filesystem>

using namespace quorin;

// The sample survey counted by this engine and by the main program's statistics.
TEST_F(TabulationFixture, SampleSurveyCountsAndChiSquaresEqualTheMainPrograms)
{
    // Declared first so that its services stay installed from the opening to CloseSurvey at the
    // end.
    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    DBase original(File((folder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(original.Open(0, false, nullptr));
    Statistics statistics;
    Samples all;
    StatisticRules rules;
    std::vector<int> singles;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 1)
            singles.push_back(q);
    ASSERT_GE(singles.size(), 2u);
    // The pair is programmed before the counts are requested.
    ProgramCrossPair(singles[0], singles[1]);
    EnsureQuestionCounts();
    for (int q : singles)
    {
        SCOPED_TRACE(q);
        StatisticF* frequencies = statistics.GetStatisticF(all, *original.GetQuestion(q), rules);
        ASSERT_NE(frequencies, nullptr);
        const Vector& counts = frequencies->GetCounts();
        int n = doc.Question(q).NbModalites;
        // The vector may hold one extra entry in front of the categories. With 5 categories and 6
        // counts the offset is 1, and category 1 is read at index 1 instead of 0.
        int offset = counts.GetCount() - n;
        ASSERT_TRUE(offset == 0 || offset == 1) << counts.GetCount();
        for (int k = 1; k <= n; k++)
            EXPECT_EQ(counts[k - 1 + offset], AccumulatorCount(*QuestionCounts(q), k)) << k;
    }
    auto* cross = dynamic_cast<StatisticFF*>(
        statistics.GetStatisticXX(all, *original.GetQuestion(singles[0]), *original.GetQuestion(singles[1]), rules, rules));
    ASSERT_NE(cross, nullptr);
    ResultTable& t = OpenCross(singles[0], singles[1]);
    const Matrix& cells = cross->GetCounts();
    // The table's last row and column are totals that the matrix lacks. Table indices also start
    // at 1 and matrix indices at 0.
    ASSERT_EQ(cells.GetRowCount(), t.RowCount - 1);
    ASSERT_EQ(cells.GetColumnCount(), t.ColumnCount - 1);
    for (int i = 1; i < t.RowCount; i++)
        for (int j = 1; j < t.ColumnCount; j++)
            EXPECT_EQ(cells(i - 1, j - 1), t.Cells[i][j]) << i << ", " << j;
    EXPECT_NEAR(cross->ChiSquare(), t.Statistics()[0], 1e-9);
    original.Unlock();
    FreeResultTable();
    (void)CloseSurvey(doc);
}
