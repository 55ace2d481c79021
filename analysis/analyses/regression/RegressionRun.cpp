/*
 * Takes a regression from the chosen questions to a fitted model, and computes predicted values or
 * residuals from it. RunRegression allocates the work, scans the observations into sums, turns
 * these into correlations, refuses zero deviations and dependent pairs, then fits the model. All
 * steps share the Regression() state, so allocation must come before the pass and the pass before
 * the correlations. Because the correlations stay in the work block, the model can be fitted again
 * without another scan.
 */
#include "analysis/analyses/regression/RegressionRun.h"

#include "analysis/analyses/factor/MapBlock.h"

#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValueReader.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/DistributionComparison.h"

#include <algorithm>
#include <new>

namespace quorin
{

namespace
{

// String ids of the messages (message n is string 848 + n, from 1000 string 976 + n - 1000).
constexpr int RegressionMemoryText = 848 + 888;
constexpr int RegressionZeroDeviationText = 848 + 903;
// Message 3201 is thus string 3177.
constexpr int RegressionNoObservationText = 976 + 3201 - 1000;
constexpr int RegressionDependenceText = 20064;

// A new computation puts every label the user moved back in its place:
// the variables', the category centroids' and the map's rows and columns.
void ClearRegressionLabels()
{
    RegressionLabelOffsets().clear();
    for (LabelBox& label : CentroidLabels())
        label.dx = label.dy = 0;
    if (MapBlock* b = CurrentMapBlock())
        PutLabelsBack(*b);
}

// Builds a square table with the same names on rows and columns. Labels count from 1 and questions
// from 0, hence the i - 1. Running out of memory is reported by an exception that
// AllocRegressionWork catches, not by the result.
bool PrepareRegressionTable(const std::vector<int>& questions)
{
    ResultTable& table = NewRegressionTable();
    const SurveyDocument& doc = EngineSurvey();
    const int n = static_cast<int>(questions.size());
    table.RowCount = n;
    table.ColumnCount = n;
    for (int i = 1; i <= n; i++)
    {
        table.RowLabels[static_cast<std::size_t>(i)] = GetQuestionName(doc, questions[static_cast<std::size_t>(i - 1)]);
        table.ColumnHeaders[static_cast<std::size_t>(i)] = table.RowLabels[static_cast<std::size_t>(i)];
    }
    table.DisplayForm = 1;
    return true;
}

} // namespace

void ShowRegressionMemoryMessage()
{
    ShowShellMessage(RegressionMemoryText, "Il n'y a pas assez de mémoire disponible pour effectuer cette opération.", {});
}

// The variable is a position in the regression's own question list, 0 being the variable to
// explain, and matters only for a zero deviation. Any other status shows nothing.
void ShowRegressionCorrelationError(int status, int variable)
{
    if (status == CorrelationNoObservation)
        ShowShellMessage(RegressionNoObservationText,
                         "Le calcul des corrélations est impossible, aucune observation n'est valide pour "
                         "l'ensemble des variables sélectionnées.",
                         {});
    else if (status == CorrelationZeroDeviation)
        ShowShellMessage(RegressionZeroDeviationText, "La variable '#' a un écart-type nul.", {RegressionVariableName(variable)});
}

void ShowRegressionDependence(int first, int second)
{
    ShowShellMessage(RegressionDependenceText,
                     "Les variables '#' et '#' sont linéairement dépendantes. Une doit être retirée du modèle.",
                     {RegressionVariableName(first), RegressionVariableName(second)});
}

void ShowRegressionTooFewObservations()
{
    ShowShellMessage(0, "Pas assez d'observations pour ce modèle.", {});
}

// Starts by releasing the previous run, so it can be called repeatedly. The count must not exceed
// the length of RegressionQuestionList(), from which that many entries are copied.
int AllocRegressionWork(int count)
{
    FreeRegressionWork();
    RegressionState& s = Regression();
    const SurveyDocument& doc = EngineSurvey();
    bool ok = AllocCorrelationWork(s.work, count);
    if (ok)
    {
        try
        {
            // A copy, so the model's entries keep matching their questions when the user's list
            // changes later.
            s.questions.assign(RegressionQuestionList().begin(), RegressionQuestionList().begin() + count);
            s.excluded.assign(static_cast<std::size_t>(std::max(doc.observationCount, 0)), 0);
            ok = PrepareRegressionTable(s.questions);
            // Skips the variable to explain; the minimum keeps the iterator within the list when
            // count is 0.
            const auto explanatory = s.questions.begin() + std::min<std::ptrdiff_t>(1, count);
            s.alphaSums.Start(doc, std::vector<int>(explanatory, s.questions.end()));
        }
        catch (const std::bad_alloc&)
        {
            ok = false;
        }
    }
    if (!ok)
    {
        FreeRegressionWork();
        ShowRegressionMemoryMessage();
        return 0;
    }
    ResetRegressionModel(s.model, count);
    s.model.stepwise = false;
    // Setting 0 counts a missing answer as 0; any other value drops the observation from the sums.
    s.nonResponseAsZero = RegressionNonResponseSetting() == 0;
    s.selectedCount = s.excludedCount = s.missingCount = 0;
    s.alphaKnown = false;
    s.allocated = true;
    RegressionWindowActive() = true;
    return 1;
}

void FreeRegressionWork()
{
    RegressionState& s = Regression();
    // Read before the flag is cleared below. The current result is released only if this
    // regression was allocated and the result is still a regression table; a table of another kind
    // is left alone.
    const bool hadTable = s.allocated;
    FreeCorrelationWork(s.work);
    s.model = RegressionModel{};
    s.questions.clear();
    // Kept with its room for the next pass.
    s.excluded.clear();
    s.allocated = false;
    RegressionWindowActive() = false;
    if (hadTable && CurrentResult() != nullptr && CurrentResult()->Kind == RegressionResultKind)
        FreeResultTable();
}

void AccumulateRegressionRecord(int observation, const unsigned char* record, const AnswerValueReader& reader)
{
    RegressionState& s = Regression();
    const SurveyDocument& doc = EngineSurvey();
    if (!IsObservationSelected(doc, observation))
        return;
    s.selectedCount++;
    const int n = s.work.n;
    // Fixed room for one record's values; RunRegression caps the number of variables at the same
    // maximum.
    double values[MaximumRegressionVariables];
    reader.Read(record, values);
    // Alpha's sums over the explanatory variables, before missing values turn to 0.
    s.alphaSums.Add(record, values + 1);
    for (int i = 0; i < n; i++)
    {
        // One missing value is enough to flag the observation, whichever way missing answers are
        // treated.
        if (values[i] != RegressionMissing)
            continue;
        if (static_cast<std::size_t>(observation) < s.excluded.size())
            s.excluded[static_cast<std::size_t>(observation)] = 1;
        // When missing answers count as 0, a record with two of them adds 2 here; when they
        // exclude the record, the loop returns at the first and adds 1. That return comes before
        // the sums, so no partial record enters them.
        s.missingCount++;
        if (!s.nonResponseAsZero)
        {
            s.excludedCount++;
            return;
        }
        values[i] = 0.0;
    }
    AddToCorrelationSums(s.work, values);
}

// Fits again on the correlations already held, after a change of inModel or stepwise. It also
// returns 0 when no work is allocated.
int ComputeRegressionModel()
{
    RegressionState& s = Regression();
    if (!s.allocated)
        return 0;
    // The full copy also gives back anyInModel after a refusal, since the computation writes that
    // flag straight into the model.
    const RegressionModel before = s.model;
    switch (ComputeRegressionModel(s.work, s.model, s.Count()))
    {
    case ModelComputed: return 1;
    case ModelRefused:
        ShowRegressionTooFewObservations();
        s.model = before;
        return -1;
    default: return 0;
    }
}

int RunRegression()
{
    ClearRegressionLabels();
    SurveyDocument& doc = EngineSurvey();
    const std::vector<int>& chosen = RegressionQuestionList();
    // Variables beyond the maximum are dropped silently. At least two must remain: one to explain
    // and one that explains.
    const int n = std::min(static_cast<int>(chosen.size()), MaximumRegressionVariables);
    if (n < 2)
        return 0;
    bool scales = true;
    // Only the explanatory variables are tested, from index 1.
    for (int i = 1; i < n; i++)
        scales = scales && IsScaleQuestion(doc, chosen[static_cast<std::size_t>(i)]) != 0;
    if (AllocRegressionWork(n) == 0)
        return 0;
    RegressionState& s = Regression();
    s.allScales = scales;
    s.excludedCount = 0;
    const int read = std::min(n, static_cast<int>(s.questions.size()));
    // The reader gets the questions in model order, so values[0] in the pass is the variable to
    // explain.
    const AnswerValueReader reader(doc, std::vector<int>(s.questions.begin(), s.questions.begin() + read));
    if (ScanObservations(doc, 10, [&reader](unsigned char* record, int observation) {
            AccumulateRegressionRecord(observation, record, reader);
        }) == 0)
        return 0;
    // Alpha is set only when its sums cover the questions; otherwise alphaKnown stays false from
    // the allocation.
    if (s.alphaSums.Covers())
    {
        s.alpha = CronbachAlphaOf(s.alphaSums.Finish(), s.nonResponseAsZero);
        s.alphaKnown = true;
    }
    const CorrelationOutcome outcome = FinishCorrelations(s.work, s.Count());
    if (outcome.status != CorrelationsComputed)
    {
        ShowRegressionCorrelationError(outcome.status, outcome.variable);
        return 0;
    }
    // A negative first index means no dependent pair was found. Checking before the fit lets the
    // message name both variables, where a zero pivot would only leave one out.
    if (const auto [first, second] = FindDependentPair(s.work); first >= 0)
    {
        ShowRegressionDependence(first, second);
        return 0;
    }
    for (RegressionVariable& v : s.model.variables)
        v.inModel = 1;
    if (ComputeRegressionModel() != 1)
        return 0;
    UpdateRegressionTitles();
    return 1;
}

// Applies the stored equation to one observation's raw answers. With constant 8, b = 4 and x = 5
// the equation gives 28; if the answer to explain is 30, the residual is 2.
double ComputeRegressionValue(int kind, int observation, const unsigned char* record)
{
    const RegressionState& s = Regression();
    if (!s.allocated || s.questions.empty())
        return RegressionMissing;
    if (observation >= 0 && static_cast<std::size_t>(observation) < s.excluded.size() &&
        s.excluded[static_cast<std::size_t>(observation)] != 0)
        return s.nonResponseAsZero ? 0.0 : RegressionMissing;
    const SurveyDocument& doc = EngineSurvey();
    double value = s.model.variables[0].coefficient;
    // Only the terms of the equation are read, so a missing answer to a variable left out does not
    // matter here.
    for (int i : s.model.terms)
    {
        const double x = GetAnswerValue(doc, s.questions[static_cast<std::size_t>(i)], record);
        // An observation the pass did not read (outside the selection) may lack a value.
        if (x == RegressionMissing)
            return RegressionMissing;
        value += s.model.variables[static_cast<std::size_t>(i)].coefficient * x;
    }
    // Every kind other than the residual gets the value of the equation.
    if (kind != RegressionResidualKind)
        return value;
    const double y = GetAnswerValue(doc, s.questions[0], record);
    return y == RegressionMissing ? RegressionMissing : y - value;
}

} // namespace quorin
