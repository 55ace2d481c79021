#include "analysis/analyses/regression/TwoVariableCorrelation.h"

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

#include <new>

namespace quorin
{

namespace
{

// The longest label text of an observation.
constexpr int TwoVariableLabelLength = 1027;

// Pass kind 3: each observation's category of the colouring question and
// answer text of the labelling question; a question that cannot serve is dropped.
void CodeTwoVariablePoints()
{
    RegressionDisplay& d = RegressionDisplaySettings();
    SurveyDocument& doc = EngineSurvey();
    const bool colour = (d.observationDisplay & ScatterColourByQuestion) != 0;
    const bool label = (d.observationDisplay & ScatterLabelByQuestion) != 0;
    if (colour && IsClosedQuestion(doc, d.colourQuestion) == 0)
        d.colourQuestion = -1;
    if (label && IsValidQuestionIndex(doc, d.labelQuestion) == 0)
        d.labelQuestion = -1;
    if ((!colour || d.colourQuestion < 0) && (!label || d.labelQuestion < 0))
        return;
    TwoVariablePoints& p = TwoVariableData();
    (void)ScanObservations(doc, 3, [&](unsigned char* record, int observation) {
        if (!IsObservationSelected(doc, observation) || static_cast<std::size_t>(observation) >= p.x.size())
            return;
        if (colour && d.colourQuestion >= 0)
            p.categories[static_cast<std::size_t>(observation)] = GetRecordCategory(doc, d.colourQuestion, record);
        if (label && d.labelQuestion >= 0)
            p.labels[static_cast<std::size_t>(observation)] =
                FormatAnswer(doc, d.labelQuestion, observation, record, TwoVariableLabelLength);
    });
}

bool AllocTwoVariableArrays(int count)
{
    TwoVariablePoints& p = TwoVariableData();
    try
    {
        const std::size_t n = static_cast<std::size_t>(count);
        // The arrays keep their room from one pass to the next, as the
        // per-observation arrays of the factor maps do.
        p.nonNegative = true;
        p.y.assign(n, 0.0);
        p.x.assign(n, 0.0);
        p.selected.assign(n, 0);
        p.markers.clear();
        p.categories.clear();
        p.labels.clear();
        // The colour and label codes only when the display asks for them.
        const int shown = RegressionDisplaySettings().observationDisplay;
        if ((shown & ScatterColourByQuestion) != 0)
            p.categories.assign(n, 0);
        if ((shown & ScatterLabelByQuestion) != 0)
            p.labels.assign(n, std::string());
        Regression().excluded.assign(n, 0);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

} // namespace

TwoVariablePoints& TwoVariableData()
{
    static TwoVariablePoints points;
    return points;
}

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
    ResultTable& table = NewResultTable(CorrelationResultKind);
    table.RowCount = table.ColumnCount = 2;
    for (int i = 1; i <= 2; i++)
        table.RowLabels[static_cast<std::size_t>(i)] = table.ColumnHeaders[static_cast<std::size_t>(i)] =
            GetQuestionName(doc, s.questions[static_cast<std::size_t>(i - 1)]);
    table.DisplayForm = 1;
    s.nonResponseAsZero = RegressionNonResponseSetting() == 0;
    ResetRegressionModel(s.model, 2);
    s.allocated = true;
    CodeTwoVariablePoints();
    CorrelationWindowActive() = true;
    s.selectedCount = s.excludedCount = s.missingCount = 0;
    return 1;
}

void FreeTwoVariableWork()
{
    RegressionState& s = Regression();
    const bool hadTable = s.allocated;
    FreeCorrelationWork(s.work);
    s.model = RegressionModel{};
    s.questions.clear();
    s.excluded.clear();
    s.allocated = false;
    TwoVariablePoints& p = TwoVariableData();
    for (auto* values : {&p.x, &p.y})
        values->clear();
    p.selected.clear();
    p.markers.clear();
    p.categories.clear();
    p.labels.clear();
    CorrelationWindowActive() = false;
    if (hadTable && CurrentResult() != nullptr && CurrentResult()->Kind == CorrelationResultKind)
        FreeResultTable();
}

void AccumulateTwoVariableRecord(int observation, const unsigned char* record)
{
    RegressionState& s = Regression();
    TwoVariablePoints& p = TwoVariableData();
    const SurveyDocument& doc = EngineSurvey();
    if (!IsObservationSelected(doc, observation) || static_cast<std::size_t>(observation) >= p.x.size())
        return;
    const std::size_t at = static_cast<std::size_t>(observation);
    s.selectedCount++;
    s.excluded[at] = 0;
    p.selected[at] = 1;
    double values[2] = {GetAnswerValue(doc, s.questions[0], record), GetAnswerValue(doc, s.questions[1], record)};
    if (values[0] == RegressionMissing || values[1] == RegressionMissing)
    {
        s.excluded[at] = 1;
        if (!s.nonResponseAsZero)
        {
            s.excludedCount++;
            return;
        }
        for (double& v : values)
            v = v == RegressionMissing ? 0.0 : v;
        s.missingCount++;
    }
    p.y[at] = values[0];
    p.x[at] = values[1];
    AddToCorrelationSums(s.work, values);
    if (p.nonNegative && (values[0] < 0.0 || values[1] < 0.0))
        p.nonNegative = false;
}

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
    s.model.stepwise = false;
    if (ComputeRegressionModel(s.work, s.model, s.Count()) != ModelComputed)
    {
        ShowRegressionTooFewObservations();
        return false;
    }
    UpdateRegressionTitles();
    return true;
}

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
