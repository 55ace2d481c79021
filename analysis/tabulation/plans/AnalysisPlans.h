#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <array>
#include <string>
#include <vector>

// The analysis plans of the open survey ("Plans de dépouillement"): named
// selections of its tables and analyses, kept with the questionnaire. An
// element (question, cross table, group table, stored analysis) belongs to a
// plan when its item is enabled and its plan word holds the plan's bit.
namespace quorin
{

struct SurveyDocument;

enum PlanItemKind : int
{
    PlanFlatTables = 0,
    PlanCrossTables = 1,
    PlanGroupTables = 2,
    PlanRecapTables = 3,
    PlanMultipleTables = 4,
    PlanCrossedMeans = 5,
    PlanCharacteristics = 6,
    PlanMultivariate = 7,
    PlanStructuredLists = 8,
};
inline constexpr int PlanItemKinds = 9;
// The temporary plan of the automatic analysis.
inline constexpr unsigned AutomaticPlanBit = 32768;
inline constexpr int MostPlanElements = 2000;

// The fields of a plan's item as its record keeps them.
inline int& ItemEnabled(SubPlanRecord& item) { return item.Dedans; }
inline int& ItemTable(SubPlanRecord& item) { return item.Choix1; }
inline int& ItemChart(SubPlanRecord& item) { return item.Choix2; }
inline int& ItemChartType(SubPlanRecord& item) { return item.fourth; }
inline int& ItemMainChart(SubPlanRecord& item) { return item.Choix3; }
inline int& ItemOtherCharts(SubPlanRecord& item) { return item.Choix4; }

struct PlanCounts
{
    std::array<int, PlanItemKinds> items{};
    int total = 0;
};

// The first of 1, 2, 4 ... 256 no plan uses; 512 when all nine are taken.
unsigned AllocatePlanBit(const std::vector<PlanRecord>& plans);
// Observations 0, Verbose 0, every item with its table wanted; flags enable
// items: 1 the recap tables, 2 the flat tables, 8 the group tables, 4 the
// cross tables (only when some exist).
PlanRecord InitPlanRecord(int flags, bool hasCrossTables);
// A new plan at the end, named "Plan n° #" unless a name is given; its
// index, or -1 after "Le nombre maximum de plans est atteint".
int NewAnalysisPlan(SurveyDocument& doc, const std::string& name = std::string());
// Removes a plan (only while more than one exists), its bit cleared from
// every element's plan word.
bool DeleteAnalysisPlan(SurveyDocument& doc, int index);

// Not an open text, code or date question.
bool IsPlanEligibleQuestion(const SurveyDocument& doc, int question);
// The number of elements an item lists.
int PlanElementCount(const SurveyDocument& doc, int item);
// Item 3 looks at no element: 0.
bool IsInPlan(const SurveyDocument& doc, const PlanRecord& plan, int item, int element);
void SetPlanMembership(SurveyDocument& doc, const PlanRecord& plan, int item, int element, bool on);
// The enabled items' elements, the total multiplied by the passes.
PlanCounts CountPlanElements(const SurveyDocument& doc, const PlanRecord& plan);
// The passes of a plan: strata + 1 for -1, the categories of its question for -2, else 1.
int PlanPassCount(const SurveyDocument& doc, const PlanRecord& plan);
// "Ce plan comporte # analyse(s)." and a line break.
std::string PlanSummaryText(int total);
// False, after "Le plan comporte trop d'analyses. Procéder par étapes.", from 2,001 elements.
bool AcceptPlanSize(int total);
// The stored analysis kinds an item lists and counts (items 4 to 8): the
// multivariate analyses' item lists kinds 8 to 11 only; the crossed means
// (20) and tables of numbers (21) are not listed, a run gives nothing for them.
bool IsItemListedKind(int item, int kind);
// The stored analysis kinds an item runs: the listed ones, and for the
// multivariate analyses' item every kind the other items do not run as
// their own (an element in the plan through another item runs there too).
bool IsItemAnalysisKind(int item, int kind);

} // namespace quorin
