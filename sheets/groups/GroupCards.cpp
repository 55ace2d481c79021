/*
 * Implements the sheet's group-card services on top of the concrete group, variable and tree-node
 * objects, so that sheet code can work with plain Object references. The methods that take an
 * existing card or node narrow it by kind and by dynamic type first; an unsuitable object is
 * ignored or answered with an empty, false or null result. The single instance holds no state:
 * whatever changes lives in the objects passed in. InstallGroupCardServices registers it and has
 * to run before a grouping or tree operation asks for the service.
 */
#include "sheets/groups/GroupCards.h"

#include "core/Service.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "sheets/groups/GroupCardServices.h"

namespace
{

GroupObject* AsGroupCard(Object& object)
{
    // Both tests must pass: the kind as the object reports it, and the real type. Callers get null
    // otherwise and have to check for it.
    return object.GetKind() == KindGroupCard ? dynamic_cast<GroupObject*>(&object) : nullptr;
}

const GroupObject* AsGroupCard(const Object& object)
{
    return object.GetKind() == KindGroupCard ? dynamic_cast<const GroupObject*>(&object) : nullptr;
}

class SheetGroupCards : public GroupCardServices
{
public:
    // An oriented analysis (flag 0) keeps the order of its questions; a
    // grouping puts them in order at its first computation.
    std::unique_ptr<Object> MakeGroupCard(ObjectSheet& sheet, int flag) override
    {
        // Any nonzero flag becomes true. The caller owns the card until it attaches it.
        auto group = std::make_unique<GroupObject>(&sheet, flag != 0);
        group->ApplyDefaultStyle();
        return group;
    }
    void AddCardQuestions(Object& group, const Object& card, bool rebuild) override
    {
        GroupObject* target = AsGroupCard(group);
        if (!target)
            return;
        target->AddVariablesFrom(card, true);
        // Without rebuild the new questions wait for a later recalculation, so a caller adding
        // several cards pays for it once.
        if (rebuild)
            target->Recompute();
    }
    void AddQuestion(Object& group, const String& name, const StatisticRules& rules) override
    {
        if (GroupObject* target = AsGroupCard(group))
            target->AddVariable(name, rules);
    }
    Strings GetQuestionNames(const Object& card) const override
    {
        Strings names;
        // The else pairs with this outer if, so a group card without variables returns an empty
        // list and is never tried as a variable card.
        if (const GroupObject* group = AsGroupCard(card))
            for (const String& name : group->variables)
                names.Add(name.GetText());
        else if (const auto* variable = dynamic_cast<const VariableObject*>(&card);
                 variable && card.GetKind() == KindVariableCard)
            names.Add(variable->variableName.GetText());
        return names;
    }
    String GetTitle(const Object& group) const override
    {
        const GroupObject* card = AsGroupCard(group);
        return card ? card->GetName() : String();
    }
    bool GetHighlighting(const Object& group) const override
    {
        const GroupObject* card = AsGroupCard(group);
        return card && card->HasSignificanceColouring();
    }
    void SetHighlighting(Object& group, bool on) override
    {
        if (GroupObject* card = AsGroupCard(group))
            card->SetSignificanceColouring(on);
    }
    std::unique_ptr<Object> MakeNode(ObjectSheet& sheet, Object* parent) override
    {
        // A null parent, or one that is not a tree node, gives a root instead of a failure.
        NodeObject* above = parent && parent->GetKind() == KindTreeNode ? dynamic_cast<NodeObject*>(parent) : nullptr;
        auto node = std::make_unique<NodeObject>(&sheet, above);
        node->ApplyDefaultStyle();
        return node;
    }
    Object* GetParentNode(const Object& node) const override
    {
        const auto* tree = node.GetKind() == KindTreeNode ? dynamic_cast<const NodeObject*>(&node) : nullptr;
        return tree ? tree->GetParentNode() : nullptr;
    }
};

} // namespace

void InstallGroupCardServices()
{
    // A local static lives until the program ends, so the installed pointer stays valid; a second
    // call installs the same object again.
    static SheetGroupCards groupCards;
    Service<GroupCardServices>::Install(&groupCards);
}
