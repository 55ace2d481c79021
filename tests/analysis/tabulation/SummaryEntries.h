#pragma once

#include "analysis/tabulation/summary/SummaryTables.h"
#include "core/que/QuestionnaireRecords.h"

#include <vector>

// A summary-table entry or question group of the given type code on the
// questions, and the question-type lists a test installs.
inline grouperec SummaryEntry(int type, const char* name, const std::vector<int>& questions, int presentation = 1,
                              const char* label = "")
{
    grouperec g;
    g.Type = type;
    g.Nom.Set(name);
    g.Libelle.Set(label);
    g.Plan = presentation;
    g.Criteres.fill(-1);
    for (std::size_t k = 0; k < questions.size(); k++)
        g.Criteres[k] = questions[k];
    g.NbCriteres = static_cast<int>(questions.size());
    return g;
}

class FixedTypeLists : public quorin::SummaryTypeLists
{
public:
    std::vector<grouperec> TypeLists(const quorin::SurveyDocument&) override { return lists; }
    std::vector<grouperec> lists;
};
