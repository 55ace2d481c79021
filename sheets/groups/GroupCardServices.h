#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <memory>

class Object;
class ObjectSheet;
class StatisticRules;

// What the sheet's grouping and tree operations need of the group cards
// (kind 32) and the segmentation-tree nodes (kind 16) of the group analysis.
// That layer installs it as Service<GroupCardServices> (required by these
// operations only). The child nodes come through SheetObjectRoles.
class GroupCardServices
{
public:
    virtual ~GroupCardServices() = default;

    // A new group card for the sheet, not attached: construction flag 1 for
    // groups made by grouping, 0 for an oriented analysis.
    virtual std::unique_ptr<Object> MakeGroupCard(ObjectSheet& sheet, int flag) = 0;
    // Adds the question of a variable card, or the questions of a group card,
    // to the group; rebuild also rebuilds the group (a card moved into it).
    virtual void AddCardQuestions(Object& group, const Object& card, bool rebuild) = 0;
    // Adds one question by name with its statistic rules.
    virtual void AddQuestion(Object& group, const String& name, const StatisticRules& rules) = 0;
    // The question names of a variable card (one) or a group card (its list, in order).
    virtual Strings GetQuestionNames(const Object& card) const = 0;
    // The title text of a group card.
    virtual String GetTitle(const Object& group) const = 0;
    // The over/under-representation highlighting switch of a group card.
    virtual bool GetHighlighting(const Object& group) const = 0;
    virtual void SetHighlighting(Object& group, bool on) = 0;

    // A new segmentation node for the sheet under parent (null: a root), not attached.
    virtual std::unique_ptr<Object> MakeNode(ObjectSheet& sheet, Object* parent) = 0;
    // The parent of a node; null for a root.
    virtual Object* GetParentNode(const Object& node) const = 0;
};
