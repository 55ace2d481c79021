/*
 * Works out the figures shown for a relation between two variable cards, and the caption of each
 * end. Both objects are first narrowed to VariableObject; then their questions, samples and rules
 * go to the study's Statistics, and the resulting pair is copied into RelationFigures. An empty
 * optional means that there is nothing to compute.
 */
#include "objects/cards/variable/VariableRelationEnds.h"

#include "objects/ObjectServices.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/labels/Label.h"

#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/Statistics.h"

namespace
{

const VariableObject* VariableEnd(const Object& object)
{
    // Casting the pointer gives null for another kind of object, where casting the reference would
    // throw. Classes derived from VariableObject are accepted.
    return dynamic_cast<const VariableObject*>(&object);
}

} // namespace

std::optional<RelationFigures> VariableRelationEnds::ComputeFigures(const Object& first, const Object& second) const
{
    const VariableObject* a = VariableEnd(first);
    const VariableObject* b = VariableEnd(second);
    if (!a || !b || !a->study)
        return std::nullopt;
    // Looked up by name, so neither card needs its question bound beforehand. Two cards on the
    // same question give no figures.
    const Question* qa = a->FindQuestion();
    const Question* qb = b->FindQuestion();
    Statistics* statistics = a->study->GetStatistics();
    if (!qa || !qb || qa == qb || !statistics)
        return std::nullopt;
    Samples samples;
    a->CollectSamples(samples, true);
    b->CollectSamples(samples, false);
    // The order of questions and rules must agree: the first card's rules go with qa, the second's
    // with qb.
    StatisticXX* pair = statistics->GetStatisticXX(samples, *qa, *qb, a->rules, b->rules);
    if (!pair)
        return std::nullopt;
    RelationFigures figures;
    // Any kind other than KindFN and KindNN is reported as closed with closed.
    figures.kind = pair->GetKind() == KindFN ? RelationClosedNumeric
                   : pair->GetKind() == KindNN ? RelationNumericNumeric
                                               : RelationClosedClosed;
    figures.level = pair->SignificanceClass();
    figures.probability = pair->TestValue();
    pair->SignText(figures.ownText);
    figures.verdict = GetSignificanceText(figures.level);
    // The object's class decides which figures are filled; a pair of neither class leaves both
    // groups at their initial values.
    if (const auto* cross = dynamic_cast<const StatisticFF*>(pair))
    {
        figures.chiSquare = cross->ChiSquare();
        figures.degreesOfFreedom = cross->GetDegreesOfFreedom();
    }
    else if (const auto* regression = dynamic_cast<const StatisticNN*>(pair))
    {
        figures.correlation = regression->GetCorrelation();
        figures.slope = regression->GetSlope();
        figures.intercept = regression->GetIntercept();
    }
    figures.missingPairs = pair->GetNoAnswerWeight();
    return figures;
}

String VariableRelationEnds::GetCaption(const Object& card) const
{
    if (const VariableObject* variable = VariableEnd(card))
        return variable->titleLabelComponent ? variable->titleLabelComponent->GetText() : variable->MakeTitleText();
    return String();
}

VariableRelationEnds& GetVariableRelationEnds()
{
    // Built on the first call and kept until the program ends, so callers must not delete it.
    static VariableRelationEnds ends;
    return ends;
}
