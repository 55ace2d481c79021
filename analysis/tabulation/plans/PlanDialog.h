#pragma once

#include "platform/win/WinTypes.h"

#include <string>

struct SubPlanRecord;

// The analysis plan dialog ("IDD_140_PLAN", "Plans de dépouillement"): the
// plans of the open survey are edited in place; OK keeps them (the survey is
// saved), "&Exécuter" keeps them and runs the plan shown into the report,
// "Annuler" leaves the changes in memory without saving.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* PlanDialogTemplate = "IDD_140_PLAN";
inline constexpr int PlanDialogCommand = 85;

enum PlanDialogControl : int
{
    PlanExecute = 1,
    PlanOk = 4,
    PlanCombo = 10,
    PlanNew = 11,
    PlanDelete = 12,
    PlanRename = 13,
    PlanOnStratum = 20,
    PlanEachStratum = 21,
    PlanEachCategory = 22,
    PlanStratumCombo = 23,
    PlanQuestionCombo = 24,
    PlanTitleBox = 25,
    PlanSubtitleBox = 26,
    PlanLegendBox = 27,
    PlanItemList = 30,
    PlanElementList = 31,
    PlanSelectNone = 32,
    PlanSelectAll = 33,
    PlanElementCountLabel = 34,
    PlanSwitchItem = 35,
    PlanAddElements = 36,
    PlanTableBox = 40,
    PlanChartBox = 41,
    PlanMainChartBox = 42,
    PlanOtherChartsBox = 43,
    PlanChartTypeCombo = 44,
    PlanSummaryLabel = 45,
    PlanTestsButton = 46,
    PlanValuesButton = 47,
    PlanChartOptionsButton = 48,
};

// The plan the dialog shows when it opens again.
int& CurrentPlanIndex();

// The label of an element in the lists: the question's list label, "A x B"
// for a cross table, the group's name, the stored analysis's variables.
std::string PlanElementLabel(const SurveyDocument& doc, int item, int element);

// The result kind of an item's tables (flat 1, cross 2, multiple 4, crossed
// means 3), 0 for the items with no chart type to choose.
int PlanItemResultKind(int item);
// The chart code of the item's chart type (an index in its kind's chart
// types), -1 when it has none.
int PlanItemChartCode(int item, const SubPlanRecord& it);

platform::INT_PTR PlanDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam);

// Command 85: the dialog on the engine's survey; after "&Exécuter" the plan
// runs. 1 when it ended with OK or "&Exécuter", 0 when cancelled.
int EditAnalysisPlans();

} // namespace quorin
