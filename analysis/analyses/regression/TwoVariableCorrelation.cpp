/*
 * Runs the correlation and simple regression of two chosen questions and keeps the observations'
 * values for a scatter plot. PrepareTwoVariableData leads: it allocates the work, reads the
 * answers in a single pass that fills both the sums and the coordinates, then computes
 * correlations and model. The state lies in the shared regression state, observation arrays and
 * TwoVariableData, so a new run replaces the one before. The accessors at the end read the stored
 * coordinates and are meaningful once the pass has run.
 */
#include "analysis/analyses/regression/TwoVariableCorrelation.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <new>

namespace quorin
{

namespace
{

// The first chosen question is the variable to explain and goes up the plot; the second goes
// across. The values handed to the sums follow the same order.
constexpr std::size_t YCoordinate = 0;
constexpr std::size_t XCoordinate = 1;

// Gives false when memory runs out, with the observation arrays freed, so the caller has no
// half-built arrays to deal with.
bool AllocTwoVariableArrays(int count)
{
    try
    {
        // The arrays keep their room from one analysis to the next; the plot
        // reads its two coordinates, the flags and the colouring codes (its
        // labels get their room when they are asked, see ComputeAcpCodes).
        AllocObservationArrays(ArrayCoordinates, count);
        ObservationArrays& a = Observations();
        // Room kept from an earlier analysis can still hold its flags, so they are cleared.
        std::fill(a.excluded.begin(), a.excluded.end(), 0);
        std::fill(a.hidden.begin(), a.hidden.end(), 0);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        FreeObservationArrays();
        return false;
    }
}

// The map block of the plot: two factors, x (coordinate 1) across and y
// (coordinate 0) up; the colours and labels read when the display asks.
void SetUpTwoVariableMap(int observationCount)
{
    MapBlock& b = NewMapBlock(CorrelationResultKind, observationCount);
    b.factorCount = 2;
    b.horizontalAxis = static_cast<std::int32_t>(XCoordinate);
    b.verticalAxis = static_cast<std::int32_t>(YCoordinate);
    b.projectionThresholdOn = 0;
    // Codes are worked out when the display colours or labels by question and at least one such
    // question is set, a negative index meaning none. The result is ignored: the plot is set up
    // even if the codes fail.
    const bool codes = (b.observationDisplay & (ColourByQuestion | LabelByQuestion)) != 0;
    if (codes && (b.colourQuestion >= 0 || b.labelQuestion >= 0))
        (void)ComputeAcpCodes();
}

} // namespace

// One set of points for the whole program, created at the first call.
TwoVariablePoints& TwoVariableData()
{
    static TwoVariablePoints points;
    return points;
}

// Earlier work is freed before anything is checked, so it is gone even when this returns 0. Fewer
// than two chosen questions end silently; lack of memory shows a message. Questions after the
// second are ignored.
int AllocTwoVariableWork()
{
    FreeTwoVariableWork();
    RegressionState& s = Regression();
    const SurveyDocument& doc = EngineSurvey();
    const std::vector<int>& chosen = RegressionQuestionList();
    if (chosen.size() < 2)
        return 0;
    if (!AllocCorrelationWork(s.work, 2) || !AllocTwoVariableArrays(std::max(doc.observationCount, 0)))
    {
        FreeTwoVariableWork();
        ShowRegressionMemoryMessage();
        return 0;
    }
    s.questions = {chosen[0], chosen[1]};
    // Its pass reads the answers itself: no counting pass first.
    ResultTable& table = NewResultTable(CorrelationResultKind, false);
    table.RowCount = table.ColumnCount = 2;
    // Labels count from 1 and questions from 0: label 1, on row and column alike, names question
    // 0.
    for (int i = 1; i <= 2; i++)
        table.RowLabels[static_cast<std::size_t>(i)] = table.ColumnHeaders[static_cast<std::size_t>(i)] =
            GetQuestionName(doc, s.questions[static_cast<std::size_t>(i - 1)]);
    table.DisplayForm = 1;
    // A setting of 0 means that non-responses count as zero; the table records the choice as 1.
    s.nonResponseAsZero = RegressionNonResponseSetting() == 0;
    table.NonResponsesAsZero() = s.nonResponseAsZero ? 1 : 0;
    ResetRegressionModel(s.model, 2);
    // Set once the table exists, as FreeTwoVariableWork takes this flag to mean that there is a
    // result table to free.
    s.allocated = true;
    ResetTypology();
    SetUpTwoVariableMap(std::max(doc.observationCount, 0));
    CorrelationWindowActive() = true;
    TwoVariableData().nonNegative = true;
    s.selectedCount = s.excludedCount = s.missingCount = 0;
    return 1;
}

void FreeTwoVariableWork()
{
    RegressionState& s = Regression();
    // Read before the flag is cleared below. After a failed allocation it is false, and the
    // current result, which belongs to another analysis, is left alone.
    const bool hadTable = s.allocated;
    FreeCorrelationWork(s.work);
    s.model = RegressionModel{};
    s.questions.clear();
    s.excluded.clear();
    s.allocated = false;
    FreeTypology();
    CorrelationWindowActive() = false;
    if (hadTable && CurrentResult() != nullptr && CurrentResult()->Kind == CorrelationResultKind)
    {
        // The plot's options are saved before the table goes, so that they outlast this result.
        if (const MapBlock* b = CurrentMapBlock())
            SaveMapKindOptions(*b, CorrelationResultKind);
        FreeResultTable();
    }
}

// Called for one record of the pass. Observations that are not selected or lie outside the arrays
// change nothing; the others count as selected even if a missing answer then keeps them out of the
// sums.
void AccumulateTwoVariableRecord(int observation, const unsigned char* record)
{
    RegressionState& s = Regression();
    ObservationArrays& a = Observations();
    const SurveyDocument& doc = EngineSurvey();
    if (!IsObservationSelected(doc, observation) || observation < 0 || observation >= a.count ||
        !(a.mode & ArrayCoordinates))
        return;
    const std::size_t at = static_cast<std::size_t>(observation);
    s.selectedCount++;
    a.excluded[at] = 0;
    double values[2] = {GetAnswerValue(doc, s.questions[0], record), GetAnswerValue(doc, s.questions[1], record)};
    if (values[0] == RegressionMissing || values[1] == RegressionMissing)
    {
        a.excluded[at] = 1;
        // A missing answer either drops the whole observation or is replaced by 0: (missing, 7)
        // becomes (0, 7), enters the sums and is counted once in missingCount, even with both
        // answers missing.
        if (!s.nonResponseAsZero)
        {
            s.excludedCount++;
            return;
        }
        for (double& v : values)
            v = v == RegressionMissing ? 0.0 : v;
        s.missingCount++;
    }
    a.coordinates[at][YCoordinate] = values[0];
    a.coordinates[at][XCoordinate] = values[1];
    AddToCorrelationSums(s.work, values);
    TwoVariablePoints& p = TwoVariableData();
    // A single negative value turns the flag off for the rest of the pass. Dropped observations
    // don't reach this test.
    if (p.nonNegative && (values[0] < 0.0 || values[1] < 0.0))
        p.nonNegative = false;
}

// Needs the sums of a finished pass. Correlations come first because the model is computed from
// the same work; a failure of either shows its message and gives false, and the titles are then
// not updated.
bool ComputeTwoVariableRegression()
{
    RegressionState& s = Regression();
    const CorrelationOutcome outcome = FinishCorrelations(s.work, s.Count());
    if (outcome.status != CorrelationsComputed)
    {
        ShowRegressionCorrelationError(outcome.status, outcome.variable);
        return false;
    }
    ResetRegressionModel(s.model, 2);
    // With one explanatory variable there is nothing to select step by step.
    s.model.stepwise = false;
    if (ComputeRegressionModel(s.work, s.model, s.Count()) != ModelComputed)
    {
        ShowRegressionTooFewObservations();
        return false;
    }
    UpdateRegressionTitles();
    return true;
}

// Returns 1 when all the steps succeed, 0 at the first that fails. A failure in the pass or the
// computation does not free the work here; the next AllocTwoVariableWork does so.
int PrepareTwoVariableData()
{
    if (AllocTwoVariableWork() == 0)
        return 0;
    TwoVariableData().nonNegative = true;
    Regression().excludedCount = 0;
    if (ScanObservations(EngineSurvey(), 4, [](unsigned char* record, int observation) {
            AccumulateTwoVariableRecord(observation, record);
        }) == 0)
        return 0;
    return ComputeTwoVariableRegression() ? 1 : 0;
}

} // namespace quorin

namespace quorin
{

// Gives 0.0 for an observation out of range or when no coordinates are held, which a caller can't
// tell from a true zero.
double TwoVariableY(int observation)
{
    const ObservationArrays& a = Observations();
    return observation >= 0 && observation < a.count && (a.mode & ArrayCoordinates)
               ? a.coordinates[static_cast<std::size_t>(observation)][YCoordinate]
               : 0.0;
}

// Same rules as TwoVariableY, for the second question.
double TwoVariableX(int observation)
{
    const ObservationArrays& a = Observations();
    return observation >= 0 && observation < a.count && (a.mode & ArrayCoordinates)
               ? a.coordinates[static_cast<std::size_t>(observation)][XCoordinate]
               : 0.0;
}

std::string TwoVariablePointInfo(const std::vector<int>& picked)
{
    std::vector<PickedObservation> list;
    // Observations count from 0 inside and from 1 for the user: index 0 is shown as 1. Y comes
    // before X, matching the order of the two names passed below.
    for (int i : picked)
        list.push_back(PickedObservation{i + 1, std::string(), TwoVariableY(i), TwoVariableX(i)});
    return CorrelationPointInfoText(list, RegressionVariableName(0), RegressionVariableName(1), DisplayDecimals());
}

} // namespace quorin
