// Taking group cards apart: their questions back as variable cards on the
// same sheet, or on the study's page "Détail du groupe".
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/SheetList.h"
#include "sheets/groups/GroupCardServices.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "study/Study.h"
#include "survey/Survey.h"

namespace
{

platform::Point UngroupCentre(const platform::Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace

void Sheet::UngroupCard(const Object& group)
{
    UngroupQuestions(Service<GroupCardServices>::Get().GetQuestionNames(group));
}

void Sheet::UngroupQuestions(const Strings& names)
{
    std::vector<Question*> questions;
    for (int i = 0; survey && i < names.GetCount(); ++i)
        if (Question* question = survey->FindQuestion(names.GetAt(i)))
            questions.push_back(question);
    (void)AddObjects(questions, false);
    // The pairs' statistics only: no relation is drawn, removed or marked.
    if (statistics && ComputeRelationTests(nullptr, true))
    {
        TestRelations(RelationClosedClosed, statistics->thresholds[0], nullptr, true, false, false, false, 0, false,
                      nullptr);
        TestRelations(RelationClosedNumeric, statistics->thresholds[1], nullptr, true, false, false, false, 0, false,
                      nullptr);
        TestRelations(RelationNumericNumeric, statistics->thresholds[2], nullptr, true, false, false, false, 0,
                      false, nullptr);
    }
    (void)Recalculate(true);
    OrganiseObjects(0, nullptr, true);
}

void Sheet::Ungroup(Object* group)
{
    ObjectList groups;
    if (group)
        groups.push_back(group);
    else
        CollectObjectsInOrder(KindGroupCard, true, false, groups);
    for (Object* each : groups)
    {
        UngroupCard(*each);
        if (!HasSelection())
            continue;
        const platform::Point to = UngroupCentre(each->rect);
        const platform::Point from = UngroupCentre(GetObjectsRect(0, true, true));
        MoveObjects(to.x - from.x, to.y - from.y, true);
    }
}

void Sheet::StudyGroup(Object* group)
{
    if (!group)
        group = FindObject(KindGroupCard, true, false);
    auto* list = study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr;
    if (!group || !list)
        return;
    // Taken first: the page emptied below may be the one that holds the group.
    const Strings names = Service<GroupCardServices>::Get().GetQuestionNames(*group);
    (void)list->ShowGroupDetail(names);
}
