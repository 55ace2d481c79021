#pragma once

#include "analysis/tabulation/plans/PlanOutputs.h"
#include "core/que/QuestionnaireRecords.h"

#include <functional>
#include <string>

// The run of an analysis plan into the report: for each pass of observations
// (one stratum, each stratum in turn, or each category of a question) every
// element of the enabled items is built and its title, table, chart and
// legend go to the report piece by piece through the clipboard. Afterwards
// no filter is active and the whole sample is current, whatever was before.
namespace quorin
{

struct SurveyDocument;

struct PlanRunState
{
    bool running = false;
    int elements = 0; // elements done
    int total = 0;
    bool abort = false;
    // Asked after each element: true stops the run; unset, Escape does.
    std::function<bool()> stopRequested;
};
PlanRunState& PlanRun();

// The questionnaire part that starts at a question (its index in the
// questionnaire's parts, -1 when none), whose title and subtitle the run
// pastes before that question: installed at start-up by the questionnaire's
// parts; without one no part heading is pasted.
class PlanParts
{
public:
    virtual ~PlanParts() = default;
    virtual int PartStartingAt(const SurveyDocument& doc, int question) = 0;
};

// The heading's text of a plan run: the survey, the program, the plan and
// the date and time.
std::string PlanReportHeading(const SurveyDocument& doc, const PlanRecord& plan);

// Runs the plan on the open survey; 0 when the report could not be started
// (or its file was not given), else 1.
int RunAnalysisPlan(SurveyDocument& doc, const PlanRecord& plan);

// The temporary plan of the automatic analysis: the families (1 recap, 2
// flat, 4 cross, 8 group tables) as its items, each wanting its table only,
// on the current stratum, with every text unless the titles are omitted;
// every question and group table (and cross table for family 4) gets the
// plan's bit 32768, which stays set.
PlanRecord AutomaticPlanRecord(SurveyDocument& doc, int families, bool omitTitles);
// Runs that plan into the report; as RunAnalysisPlan.
int RunAutomaticPlan(SurveyDocument& doc, int families, bool omitTitles);
// Installs that run as the automatic analysis's report (on the engine's survey).
void InstallAutomaticPlanReport();

} // namespace quorin
