/*
 * Turns a stored analysis record back into the current result table and sends that result's pieces
 * to the report. PrepareStoredAnalysis closes the former result, restores the record's display
 * settings and rebuilds the table from the questions the record names. ReportPlanElement works on
 * whatever result is current, so one must have been built before it is called. The set-up states
 * of the multiple tables and the characteristics are shared, and a rebuild overwrites them.
 */
#include "analysis/tabulation/plans/PlanAnalyses.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/plans/PlanOutputs.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"

#include <algorithm>
#include <vector>

namespace quorin
{

namespace
{

std::vector<int> List(const std::array<int, MaxAnalysisVariables>& from, int count)
{
    // The count comes from the record, so it is held to the array's size; a negative count gives
    // an empty list.
    const int n = std::clamp(count, 0, MaxAnalysisVariables);
    return std::vector<int>(from.begin(), from.begin() + n);
}

// Questions that are still in the survey.
std::vector<int> Questions(const std::vector<int>& list)
{
    std::vector<int> kept;
    for (const int q : list)
        if (IsValidQuestionIndex(EngineSurvey(), q))
            kept.push_back(q);
    return kept;
}

// A record keeps its display settings only when it was made with them.
void RestoreSettings(const AnalysisRecord& a)
{
    // All zeros mean that no settings were kept. The kind is checked too, because it indexes the
    // profile tables below.
    if (std::all_of(a.Attributs.begin(), a.Attributs.end(), [](int v) { return v == 0; }) || a.Type < 0 ||
        a.Type >= ProfileKindCount)
        return;
    ProfileTables& profiles = DisplayProfileTables();
    for (int s = 0; s < AnalysisAttributeCount; ++s)
        profiles[static_cast<std::size_t>(s)][static_cast<std::size_t>(a.Type)] = a.Attributs[static_cast<std::size_t>(s)];
}

bool PrepareMultiple(const AnalysisRecord& a)
{
    MultipleTablesState& s = MultipleTables();
    const std::vector<int> first = Questions(List(a.Variables1, a.NbVariables1));
    s.kind = a.Type;
    if (a.Type == MultipleTexts || a.Type == MultipleNumeric || a.Type == MultipleUnequal)
    {
        s.rowVariables = first;
        return SetUpNumericJuxtaposedTable();
    }
    if (a.Type == MultipleJoined)
        s.rowVariables = first;
    else
    {
        // The other kinds cross a single row question with their columns, so only the first one
        // still in the survey is used.
        if (first.empty())
            return false;
        s.rowVariable = first.front();
        // Juxtaposed columns are question indexes and lose those no longer valid; the other kind's
        // column definitions are copied unfiltered.
        if (a.Type == MultipleJuxtaposed)
            s.columnVariables = Questions(List(a.Variables2, a.NbVariables2));
        else
            s.columnDefinitions = List(a.Variables2, a.NbVariables2);
    }
    return SetUpJuxtaposedTable();
}

bool PrepareCharacteristics(const AnalysisRecord& a)
{
    const std::vector<int> first = Questions(List(a.Variables1, a.NbVariables1));
    const std::vector<int> criteria = Questions(List(a.Variables2, a.NbVariables2));
    if (first.empty() || criteria.empty())
        return false;
    CharacteristicsSetup& setup = Characteristics();
    setup.RowQuestion = first.front();
    setup.Criteria = criteria;
    // A pass that does not return 1 has its buffers freed here, because the caller closes only the
    // result table.
    if (RunCharacteristicsPass() == 1)
        return true;
    FreeCharacteristicsBuffers();
    return false;
}

} // namespace

bool IsAnalysisAboveTables(int kind)
{
    switch (kind)
    {
    case 1: case 2: case 4: case 5: case 6: case 7: case 12: case 13: case 14: case 19: case 20: case 21:
        return false;
    default: return kind >= 0;
    }
}

bool PrepareStoredAnalysis(const AnalysisRecord& analysis)
{
    CloseResultTable();
    RestoreSettings(analysis);
    bool built = false;
    switch (analysis.Type)
    {
    case MultipleJoined:
    case MultipleJuxtaposed:
    case MultipleBrokenDown:
    case MultipleTexts:
    case MultipleNumeric:
    case MultipleUnequal: built = PrepareMultiple(analysis); break;
    case 7: built = PrepareCharacteristics(analysis); break;
    default: break;
    }
    // Both tests count: a set-up may succeed and still leave no current result. Closing again
    // drops anything half built.
    if (!built || CurrentResult() == nullptr)
    {
        CloseResultTable();
        return false;
    }
    return true;
}

void ReportPlanElement(const PlanRecord& plan, int item, int kind)
{
    const SubPlanRecord& wanted = plan.subPlans[static_cast<std::size_t>(item)];
    switch (kind)
    {
    case 4: case 5: case 6: case 13: case 19:
        PlanTitlePieces(plan, PieceSecondText);
        if (wanted.Choix1)
        {
            PlanTable();
            PlanLegend(plan);
        }
        if (wanted.Choix2)
            PlanChart(plan, item);
        break;
    case 7:
        PlanTitlePieces(plan, PieceSecondText);
        PlanTable();
        PlanLegend(plan);
        break;
    // Leaves before the end piece, as nothing was pasted for these kinds.
    default: return;
    }
    EndPlanElement();
}

} // namespace quorin
