#include "analysis/analyses/regression/RegressionState.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"

namespace quorin
{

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
