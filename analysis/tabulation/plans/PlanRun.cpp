/*
 * Runs an analysis plan into the report as three nested loops: passes of observations, enabled
 * items, then the elements of each item. Each element is prepared as the current result, sent out
 * by the PlanOutputs functions and counted by ElementDone. A stop is recorded in the shared
 * PlanRun() state and travels up as false from the element loops through RunItems to
 * RunAnalysisPlan, which then does the same closing steps as after a full run. Passes work by
 * changing the survey's own selection, so it is reset to the whole sample at the end. The
 * automatic analysis uses the same path with a plan built on the fly.
 */
#include "analysis/tabulation/plans/PlanRun.h"

#include "analysis/tabulation/plans/PlanDialog.h"
#include "analysis/tabulation/plans/PlanProgress.h"
#include "analysis/tabulation/windows/ChartTypes.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/SurveyDescription.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "analysis/tabulation/plans/PlanAnalyses.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "core/Service.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"

namespace quorin
{

namespace
{

// Title pieces (second text code 0), the table and legend when the item
// wants the table, the chart when it wants the chart; for a cross table its
// factor map when the main chart is wanted.
void OutputElement(const PlanRecord& plan, int item)
{
    const SubPlanRecord& wanted = plan.subPlans[static_cast<std::size_t>(item)];
    ShowPlanElementName();
    PlanTitlePieces(plan, PiecePlain);
    if (wanted.Choix1)
    {
        // The legend goes with the table, so an item that wants only its chart gets no legend.
        PlanTable();
        PlanLegend(plan);
    }
    if (wanted.Choix2)
        PlanChart(plan, item);
    if (item == PlanCrossTables)
        PlanFactorMap(plan, item);
    // Pasted whatever the item wants, so a title alone still makes a complete element.
    EndPlanElement();
}

// The title (bit 1) and subtitle (bit 2) of the part that starts at q.
void PartPieces(const SurveyDocument& doc, const PlanRecord& plan, int q)
{
    PlanParts* parts = Service<PlanParts>::Find();
    const int p = parts != nullptr ? parts->PartStartingAt(doc, q) : -1;
    // Covers both a missing service or part (-1) and an index beyond the parts of the
    // questionnaire.
    if (p < 0 || p >= static_cast<int>(doc.questionnaire.parts.size()))
        return;
    const titrerec& part = doc.questionnaire.parts[static_cast<std::size_t>(p)];
    if (plan.Verbose & 1)
        PlanPaste(part.Libelle.Get(), PieceHeading);
    if (plan.Verbose & 2)
        PlanPaste(part.Consigne.Get(), PiecePlain);
}

// Counts one element; true when the run must stop.
bool ElementDone()
{
    // Called for elements that could not be prepared too, so the progress count advances past
    // them. ShowPlanProgress may itself set abort through the cancel button, which is why the flag
    // is returned and not just the result of the tests below.
    PlanRunState& run = PlanRun();
    ++run.elements;
    ShowPlanProgress(run.elements, run.total);
    // A stopRequested callback replaces the Escape test; the two are not combined.
    if (run.stopRequested ? run.stopRequested() : CheckEscapePressed() != 0)
        run.abort = true;
    if (ReportTargetFailed() != 0)
        run.abort = true;
    return run.abort;
}

// A group table (series 0) or a recap table (series 1) as the current
// result; false when the entry shows nothing here.
bool PrepareSummaryElement(int entry, int series)
{
    if (SetUpSummaryTable(entry, series))
        return true;
    // Frees the table after a failed set-up so that nothing of it stays as the current result.
    FreeResultTable();
    return false;
}

// Title pieces, then the table and its legend when the item wants the table.
void SimpleOutput(const PlanRecord& plan, int item)
{
    ShowPlanElementName();
    PlanTitlePieces(plan, PieceSecondText);
    if (plan.subPlans[static_cast<std::size_t>(item)].Choix1)
    {
        PlanTable();
        PlanLegend(plan);
    }
    EndPlanElement();
}

bool RunFlatTables(SurveyDocument& doc, const PlanRecord& plan)
{
    for (int q = 0; q < doc.QuestionCount(); ++q)
    {
        if (!IsInPlan(doc, plan, PlanFlatTables, q))
            continue;
        // Comes before the eligibility test, so a part keeps its heading even when its first
        // question has no table. That question must be in the plan, though, or the loop has
        // already moved on.
        PartPieces(doc, plan, q);
        // An ineligible question is skipped without being counted as an element.
        if (!IsPlanEligibleQuestion(doc, q))
            continue;
        if (PrepareAnalysisTable(q, 1))
            OutputElement(plan, PlanFlatTables);
        if (ElementDone())
            return false;
    }
    return true;
}

bool RunCrossTables(SurveyDocument& doc, const PlanRecord& plan)
{
    // Done before the loop because i then serves both as the index for the plan test and as the
    // one for the table.
    SyncProgrammedPairs(doc);
    for (int i = 0; i < static_cast<int>(doc.questionnaire.crossTables.size()); ++i)
        if (IsInPlan(doc, plan, PlanCrossTables, i))
        {
            if (PrepareAnalysisTable(i, 2))
                OutputElement(plan, PlanCrossTables);
            if (ElementDone())
                return false;
        }
    return true;
}

// The group tables in the plan, or every recap table (they have no plan word).
bool RunSummaryTables(SurveyDocument& doc, const PlanRecord& plan, int item)
{
    const int series = item == PlanRecapTables ? TypeListSeries : GroupSeries;
    for (int e = 0; e < PlanElementCount(doc, item); ++e)
    {
        if (item != PlanRecapTables && !IsInPlan(doc, plan, item, e))
            continue;
        // An entry that shows nothing pastes nothing but is still counted: 5 entries of which 2
        // are empty advance the progress by 5.
        if (PrepareSummaryElement(e, series))
            SimpleOutput(plan, item);
        if (ElementDone())
            return false;
    }
    return true;
}

// An analysis above the tables, through the installed analyses.
void RunAnalysisAboveTables(const PlanRecord& plan, int item, const AnalysisRecord& a)
{
    PlanAnalysesAboveTables* analyses = Service<PlanAnalysesAboveTables>::Find();
    // When Prepare fails nothing is pasted and Finish is not called; Finish only closes a
    // successful Prepare.
    if (analyses == nullptr || !analyses->Prepare(a))
        return;
    ShowPlanElementName();
    analyses->Report(plan, item, a.Type);
    EndPlanElement();
    analyses->Finish();
}

// The stored analyses in the plan whose kind the item runs.
bool RunStoredAnalyses(SurveyDocument& doc, const PlanRecord& plan, int item)
{
    // Works on a copy, so the reference a stays valid even if the survey's list changes while an
    // analysis is prepared or reported.
    const std::vector<AnalysisRecord> analyses = doc.questionnaire.analyses;
    for (int e = 0; e < static_cast<int>(analyses.size()); ++e)
    {
        const AnalysisRecord& a = analyses[static_cast<std::size_t>(e)];
        // Several items share this one list. The index e is the position in the whole list, not
        // among the analyses of the item's kind, and entries of other kinds are passed over
        // uncounted.
        if (!IsInPlan(doc, plan, item, e) || !IsItemAnalysisKind(item, a.Type))
            continue;
        if (IsAnalysisAboveTables(a.Type))
            RunAnalysisAboveTables(plan, item, a);
        else if (PrepareStoredAnalysis(a))
        {
            ShowPlanElementName();
            ReportPlanElement(plan, item, a.Type);
            CloseResultTable();
        }
        if (ElementDone())
            return false;
    }
    return true;
}

bool RunItems(SurveyDocument& doc, const PlanRecord& plan)
{
    // In the run's order, each with its name in the progress window.
    struct Step
    {
        int item;
        int nameId;
        bool (*run)(SurveyDocument&, const PlanRecord&, int);
    };
    // The order of the rows is the order in the report. The two lambdas drop the item argument to
    // fit the common signature; the other functions serve several items and need it.
    static constexpr Step steps[] = {
        {PlanFlatTables, 10402, [](SurveyDocument& d, const PlanRecord& p, int) { return RunFlatTables(d, p); }},
        {PlanCrossTables, 10403, [](SurveyDocument& d, const PlanRecord& p, int) { return RunCrossTables(d, p); }},
        {PlanGroupTables, 10401, RunSummaryTables},
        {PlanRecapTables, 10409, RunSummaryTables},
        {PlanCrossedMeans, 10405, RunStoredAnalyses},
        {PlanCharacteristics, 10406, RunStoredAnalyses},
        {PlanMultipleTables, 10404, RunStoredAnalyses},
        {PlanMultivariate, 10407, RunStoredAnalyses},
        {PlanStructuredLists, 10408, RunStoredAnalyses},
    };
    const PlanCounts counts = CountPlanElements(doc, plan);
    for (const Step& step : steps)
    {
        // An item that is switched off or has no element in the plan is skipped before its name
        // reaches the progress window.
        if (!plan.subPlans[static_cast<std::size_t>(step.item)].Dedans ||
            counts.items[static_cast<std::size_t>(step.item)] == 0)
            continue;
        SetPlanProgressLine(PlanItemLine, LoadScreenString(step.nameId));
        if (!step.run(doc, plan, step.item))
            return false;
    }
    return true;
}

// Needed after each change of selection, since counts made for the previous observations no longer
// apply.
void InvalidateCounts(SurveyDocument& doc) { doc.selection.countsValid = false; }

// Selects the observations of pass p; its name (empty: no heading), or false
// when the pass selects nobody.
bool SelectPass(SurveyDocument& doc, const PlanRecord& plan, int p, std::string& name)
{
    SelectionState& s = doc.selection;
    name.clear();
    if (plan.Observations == -1 || plan.Observations == 0)
    {
        // With Observations at -1 the pass number is the stratum number, pass 0 being the whole
        // sample; at 0 the plan names its one stratum.
        const int stratum = plan.Observations == -1 ? p : plan.Strate;
        // Strata are numbered from 1, so the size itself is a valid number: with 3 strata, 0 to 3
        // are kept and 4 falls back to the whole sample.
        s.currentStratum = stratum >= 0 && stratum <= static_cast<int>(s.strata.size()) ? stratum : 0;
        (void)ComputeStratumMembership(doc);
        if (s.currentStratum > 0)
            name = StratumName(doc, s.currentStratum);
        else if (plan.Observations == -1)
            name = TranslateScreenText(FrenchText("Echantillon total"));
    }
    else
    {
        auto filter = std::make_unique<FilterRecord>();
        FilterCondition condition;
        ResetCondition(condition);
        condition.Operateur = -1;
        condition.Variable = plan.Variable;
        condition.Compris = 1;
        // Passes start at 0 but their categories at 1, so pass 0 marks entry 1 and pass 2 marks
        // entry 3. A pass beyond the array marks nothing.
        if (static_cast<std::size_t>(p + 1) < condition.Modalites.size())
            condition.Modalites[static_cast<std::size_t>(p + 1)] = 1;
        filter->conditions.push_back(condition);
        (void)DescribeCondition(doc, filter->conditions[0], &name);
        // The selection takes ownership of the filter and drops the one before. The name has to be
        // made before this line, as filter is null afterwards.
        s.activeFilter = std::move(filter);
        s.filterActive = true;
        (void)ComputeFilterMembership(doc);
        // Computed after the filter membership, in the same order as RestoreWholeSample; 0 makes
        // the caller skip the pass.
        if (ComputeStratumMembership(doc) == 0)
            return false;
    }
    InvalidateCounts(doc);
    return true;
}

void PasteReportHeading(SurveyDocument& doc, const PlanRecord& plan)
{
    // Tests the whole mask: any single text bit is enough for the report heading.
    if (plan.Verbose == 0)
        return;
    PlanPaste(PlanReportHeading(doc, plan), PieceSecondText);
    PlanPaste(PlanSummaryText(CountPlanElements(doc, plan).total), PiecePlain);
    EndPlanElement();
}

void RestoreWholeSample(SurveyDocument& doc)
{
    SelectionState& s = doc.selection;
    // The filter is switched off, not deleted: activeFilter keeps the last one set.
    s.filterActive = false;
    s.currentStratum = 0;
    (void)ComputeFilterMembership(doc);
    (void)ComputeStratumMembership(doc);
    InvalidateCounts(doc);
}

} // namespace

PlanRunState& PlanRun()
{
    // One state for the whole program, since the progress window's procedure has no other way to
    // reach the run.
    static PlanRunState state;
    return state;
}

std::string PlanReportHeading(const SurveyDocument& doc, const PlanRecord& plan)
{
    std::string text = SurveyDescriptionTitle(doc) + "\r\n\r\n";
    std::string when = FrenchText("Plan '#' du # à #");
    ClearMessageArguments();
    // The arguments are a shared list, cleared first and filled in the order of the three # marks:
    // plan name, date, time.
    MessageArguments()[0] = plan.NomPlan.Get();
    MessageArguments()[1] = FormatTodayDate();
    MessageArguments()[2] = FormatNowTime(false);
    FillPlaceholders(when);
    return text + when + "\r\n\r\n";
}

int RunAnalysisPlan(SurveyDocument& doc, const PlanRecord& plan)
{
    PlanRunState& run = PlanRun();
    if (!BeginReportOutput())
        return 0;
    if (!CreateReportDocument())
    {
        // The output was already begun, so it has to be ended on this way out as well.
        EndReportOutput();
        return 0;
    }
    run.running = true;
    // The state outlives a run: without this reset, a run cancelled earlier would stop the next
    // one before its first pass. stopRequested is left as the caller set it.
    run.abort = false;
    run.elements = 0;
    run.total = CountPlanElements(doc, plan).total;
    OpenPlanProgress(run.total);
    ShowWaitCursor();
    PasteReportHeading(doc, plan);
    const int passes = PlanPassCount(doc, plan);
    for (int p = 0; p < passes && !run.abort; ++p)
    {
        std::string name;
        // A pass that selects nobody does not end the run; the next one is tried.
        if (!SelectPass(doc, plan, p, name))
            continue;
        SetPlanProgressLine(PlanPassLine, name);
        if (!name.empty())
        {
            PlanPaste(name, PieceHeading);
        }
        if (!RunItems(doc, plan))
            break;
    }
    // Reached after a complete run and after a stop alike, so 1 does not mean that every element
    // was made.
    CloseResultTable();
    EndReportOutput();
    ClosePlanProgress();
    RestoreCursor();
    run.running = false;
    RestoreWholeSample(doc);
    return 1;
}

PlanRecord AutomaticPlanRecord(SurveyDocument& doc, int families, bool omitTitles)
{
    QuestionnaireDescription& d = doc.questionnaire;
    const bool cross = (families & 4) != 0 && !d.crossTables.empty();
    // The cross family is left out of the mask and set apart below, because it also depends on the
    // survey having cross tables. Families 7 gives 7 & 11 = 3 here, and the cross item is on only
    // if the list is not empty.
    PlanRecord plan = InitPlanRecord(families & (1 | 2 | 8), false);
    ItemEnabled(plan.subPlans[PlanCrossTables]) = cross ? 1 : 0;
    // 31 sets the five lowest text bits, among them title (1), rest of the title (2) and legend
    // (16).
    plan.Verbose = omitTitles ? 0 : 31;
    plan.Observations = 0;
    plan.Strate = doc.selection.currentStratum;
    plan.NumPlan = static_cast<int>(AutomaticPlanBit);
    for (int q = 0; q < doc.QuestionCount(); ++q)
        doc.Question(q).Plan |= plan.NumPlan;
    for (grouperec& g : d.groups)
        g.Plan |= plan.NumPlan;
    if (cross)
        for (CrossTableRecord& c : d.crossTables)
            c.Plan |= plan.NumPlan;
    return plan;
}

int RunAutomaticPlan(SurveyDocument& doc, int families, bool omitTitles)
{
    return RunAnalysisPlan(doc, AutomaticPlanRecord(doc, families, omitTitles));
}

namespace
{

// Lets the automatic analysis start a plan run through its reporter interface, without calling
// this code directly.
class AutomaticPlanReport : public AutomaticReporter
{
public:
    int Report(int families, bool omitTitles) override
    {
        return RunAutomaticPlan(EngineSurvey(), families, omitTitles);
    }
};

} // namespace

void InstallAutomaticPlanReport()
{
    // Static because only its address is handed over, and it must stay valid after this function
    // returns.
    static AutomaticPlanReport report;
    Service<AutomaticReporter>::Install(&report);
}

} // namespace quorin
