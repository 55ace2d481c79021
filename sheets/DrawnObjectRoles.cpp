/*
 * Answers what the sheet needs to know about objects it holds only as Object, by casting each one
 * to its concrete class at run time. An object of another kind gets a neutral answer: null, false,
 * an empty list, its own rectangle, or no painting. The sheet reaches these methods through
 * Service<SheetObjectRoles>, so InstallSheetObjectRoles has to run before a sheet asks for a role,
 * for instance when it removes a card while relations exist.
 */
#include "sheets/DrawnObjectRoles.h"

#include "core/Service.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Title.h"
#include "objects/labels/Label.h"
#include "script/samples/SampleConditions.h"
#include "survey/Survey.h"

Object* DrawnObjectRoles::GetRelationEnd(const Object& relation, int end) const
{
    const auto* drawn = dynamic_cast<const RelationObject*>(&relation);
    if (!drawn)
        return nullptr;
    // Ends are numbered from 1, so 0 gives null just as 3 does.
    return end == 1 ? drawn->end1 : end == 2 ? drawn->end2 : nullptr;
}

bool DrawnObjectRoles::RelationLabelIntersects(const Object& relation, const platform::Rect& clip) const
{
    const auto* drawn = dynamic_cast<const RelationObject*>(&relation);
    const Label* label = drawn ? drawn->GetLabel() : nullptr;
    return label && !platform::IntersectRects(label->rect, clip).IsEmpty();
}

void DrawnObjectRoles::PaintRelationLabel(Object& relation, DC& dc) const
{
    if (auto* drawn = dynamic_cast<RelationObject*>(&relation))
        drawn->PaintLabel(dc, false);
}

std::vector<Object*> DrawnObjectRoles::GetChildNodes(const Object& node) const
{
    const auto* tree = dynamic_cast<const NodeObject*>(&node);
    if (!tree)
        return {};
    // The result is a list of its own, so the sheet can remove the children while it walks it.
    return {tree->GetChildNodes().begin(), tree->GetChildNodes().end()};
}

platform::Rect DrawnObjectRoles::GetNodeExtent(const Object& node) const
{
    const auto* tree = dynamic_cast<const NodeObject*>(&node);
    return tree ? tree->GetSubtreeRect() : node.rect;
}

void DrawnObjectRoles::PaintNodeLinks(Object& node, DC& dc) const
{
    if (auto* tree = dynamic_cast<NodeObject*>(&node))
        tree->DrawLinks(dc, false);
}

namespace
{

// The question that orders a card, a group or an input in questionnaire
// order; null for the other kinds and for those without question.
const Question* FindOrderingQuestionOfContent(const Object& object)
{
    if (const auto* card = dynamic_cast<const VariableObject*>(&object))
        return card->question ? card->question : card->FindQuestion();
    if (const auto* group = dynamic_cast<const GroupObject*>(&object))
    {
        if (!group->survey)
            return nullptr;
        for (const String& list : group->variables)
        {
            // The lists are tried in order and the first one that yields a question decides: if
            // the first yields none and the second yields Q3 then Q1, the answer is Q3.
            Questions questions;
            ParseQuestionList(list, *group->survey, questions);
            if (questions.GetCount() > 0)
                return questions[0];
        }
        return nullptr;
    }
    if (const auto* input = dynamic_cast<const SheetInput*>(&object))
        return input->GetShownQuestions().empty() ? nullptr : input->GetShownQuestions().front();
    return nullptr;
}

} // namespace

const Question* DrawnObjectRoles::GetOrderQuestion(const Object& object, int& titleIndex) const
{
    // The caller can tell titles apart by this value: it stays -1 for other objects and is 0 or
    // more for a title, even when the returned question is null.
    titleIndex = -1;
    const auto* title = dynamic_cast<const TitleObject*>(&object);
    if (!title)
        return FindOrderingQuestionOfContent(object);
    // A negative index becomes 0, so that a title is not mistaken for another kind of object.
    titleIndex = title->index < 0 ? 0 : title->index;
    const titrerec* part = title->GetPart();
    const Survey* survey = title->survey;
    // Premiere serves as a question position below, so it must lie between 0 and the question
    // count less one.
    if (!part || !survey || part->Premiere < 0 || part->Premiere >= survey->GetQuestionCount())
        return nullptr;
    return survey->GetQuestion(part->Premiere);
}

bool DrawnObjectRoles::StartsNewPage(const Object& title) const
{
    const auto* drawn = dynamic_cast<const TitleObject*>(&title);
    return drawn && drawn->StartsNewPage();
}

// Question objects (forms/) derive from both Object and SheetInput.
SheetInput* DrawnObjectRoles::AsInput(Object& object) const { return dynamic_cast<SheetInput*>(&object); }

void InstallSheetObjectRoles()
{
    // Being static, the object outlives the call, and the installed address stays good until the
    // program ends.
    static DrawnObjectRoles roles;
    Service<SheetObjectRoles>::Install(&roles);
}
