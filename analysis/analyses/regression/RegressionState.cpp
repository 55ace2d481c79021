/*
 * Holds the regression's shared state and settings as function-local statics, each created on
 * first use and handed out by reference, so callers read and write the same object. It also
 * decides where the map options live: in the current regression table while there is one,
 * otherwise in a standing block that carries them to the next table.
 */
#include "analysis/analyses/regression/RegressionState.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultTable.h"

namespace quorin
{

namespace
{

// The options between two regression tables: what the last one left (read
// again once a table was seen), or what was set before the next run.
struct StandingRegressionMap
{
    MapBlock block;
    bool ready = false;
    bool tableSeen = false;
};

StandingRegressionMap& Standing()
{
    static StandingRegressionMap standing;
    return standing;
}

} // namespace

RegressionState& Regression()
{
    static RegressionState state;
    return state;
}

RegressionDisplay& RegressionDisplaySettings()
{
    static RegressionDisplay display;
    return display;
}

// Null when there is no current result or when it is of another kind, so callers must test it.
ResultTable* RegressionTable()
{
    ResultTable* t = CurrentResult();
    return t != nullptr && t->Kind == RegressionResultKind ? t : nullptr;
}

// The reference may point into the current table, so ask for it again after that table changes.
MapBlock& RegressionMap()
{
    StandingRegressionMap& s = Standing();
    if (ResultTable* t = RegressionTable(); t != nullptr && t->mapBlock)
    {
        // Marks the standing block as out of date: once the table is gone, the next call reloads
        // the options. Until another table is seen, later calls keep what was set in the standing
        // block.
        s.tableSeen = true;
        return *t->mapBlock;
    }
    if (!s.ready || s.tableSeen)
    {
        // Defaults first, then the saved options over them; the other order would lose the saved
        // ones.
        ApplyKindDefaults(s.block, RegressionResultKind, 0);
        RestoreMapKindOptions(s.block, RegressionResultKind);
        s.ready = true;
        s.tableSeen = false;
    }
    return s.block;
}

ResultTable& NewRegressionTable()
{
    // Must come before the new table is made, while RegressionMap() still gives the old table's
    // options or the standing ones.
    SaveMapKindOptions(RegressionMap(), RegressionResultKind);
    // Its pass reads the answers itself: no counting pass first.
    ResultTable& table = NewResultTable(RegressionResultKind, false);
    Standing().tableSeen = true;
    return table;
}

int& RegressionNonResponseSetting()
{
    static int setting = 1;
    return setting;
}

int& RegressionOrderCriterion()
{
    static int criterion = RegOrderOfQuestionnaire;
    return criterion;
}

bool& RegressionWindowActive()
{
    static bool active = false;
    return active;
}

bool& CorrelationWindowActive()
{
    static bool active = false;
    return active;
}

bool& RegressionLineShown()
{
    static bool shown = true;
    return shown;
}

std::vector<RegressionLabelOffset>& RegressionLabelOffsets()
{
    static std::vector<RegressionLabelOffset> offsets;
    return offsets;
}

std::vector<RegressionLabelPlace>& RegressionLabelPlaces()
{
    static std::vector<RegressionLabelPlace> places;
    return places;
}

std::vector<int>& RegressionQuestionList()
{
    // This is the chosen questions' own criteria list, not a copy, so changes made through it are
    // seen there as well.
    return ChosenQuestions().CriteriaList;
}

std::string RegressionVariableName(int entry)
{
    const std::vector<int>& questions = Regression().questions;
    if (entry < 0 || entry >= static_cast<int>(questions.size()))
        return "???";
    return GetQuestionName(EngineSurvey(), questions[static_cast<std::size_t>(entry)]);
}

} // namespace quorin
