// The relation, group and tree commands of the view's table. Each
// operation that can be asked in query mode serves the command (apply) and
// its update rule (whether it would change something).
#include "shell/view/commands/ViewCommandHandlers.h"
#include "shell/view/commands/ViewRelationOperations.h"

#include "core/text/Variant.h"
#include "objects/Object.h"
#include "objects/cards/group/GroupObject.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "ui/sys/MessageBoxes.h"

namespace
{

constexpr const char* RelationCommandNotCube = "Ce groupe ne forme pas un cube.";

// The kinds are a bit mask, so one shared bit is enough. Null stands both for no context object
// and for one of another kind.
Object* RelationContextOfKind(View& view, unsigned kinds)
{
    Object* object = view.GetContextObject();
    return object && (object->GetKind() & kinds) != 0 ? object : nullptr;
}

// Whether more than one variable or group card is selected: the flag of the
// commands that take the context object.
bool RelationSeveralCards(const Sheet& sheet) { return sheet.CountObjects(CardKinds, true, false) > 1; }

// Any code other than CutTree is taken as a merge, so the caller must pass only these two.
bool RelationTreeOperation(View& view, RelationOperation code, bool query)
{
    Object* node = RelationContextOfKind(view, KindTreeNode);
    if (!node)
        return false;
    Sheet& sheet = *view.GetSheet();
    return code == RelationOperation::CutTree ? sheet.CutTree(*node, query) : sheet.MergeNodes(*node, query);
}

// A null card means starting from the selection, a given card means starting from that card alone.
bool RelationSelectClose(View& view, Object* from, bool query)
{
    Sheet& sheet = *view.GetSheet();
    // The query looks only for a starting point, the given card or a selected one. It does not
    // check that close variables exist, and the real run likewise answers true whatever it finds.
    if (query)
        return from != nullptr || sheet.HasSelectedObjects(CardKinds, false);
    sheet.SelectCloseVariables(from);
    return true;
}

} // namespace

// Passes query down to each operation, so a command and its update rule take the same route. The
// context cases test the card first: without a variable or group card under the context they
// answer false and call nothing.
bool RunRelationOperation(View& view, RelationOperation code, bool query)
{
    Sheet& sheet = *view.GetSheet();
    Object* card = RelationContextOfKind(view, CardKinds);
    switch (code)
    {
    case RelationOperation::ExtendClose: return RelationSelectClose(view, nullptr, query);
    case RelationOperation::ExtendNeighbours: return sheet.SelectNeighbourRelations(nullptr, query);
    case RelationOperation::ContextClose: return card && RelationSelectClose(view, card, query);
    case RelationOperation::ContextNeighbours: return card && sheet.SelectNeighbourRelations(card, query);
    case RelationOperation::ContextRelations: return card && sheet.SelectRelationsOf(card, query);
    case RelationOperation::Isolated: return sheet.SelectUnrelatedVariables(query);
    case RelationOperation::RelationsBetween: return sheet.SelectRelations(true, query);
    case RelationOperation::Group: return sheet.GroupSelected(query);
    case RelationOperation::DrawAll: return sheet.LinkCards(nullptr, true, query);
    // The flag depends on the selection, not on the context card: one selected card gives 1 > 1,
    // false, and two give 2 > 1, true.
    case RelationOperation::DrawContext: return card && sheet.LinkCards(card, RelationSeveralCards(sheet), query);
    case RelationOperation::DeleteBetween: return sheet.DeleteRelations(nullptr, true, query);
    case RelationOperation::DeleteContext:
        return card && sheet.DeleteRelations(card, RelationSeveralCards(sheet), query);
    case RelationOperation::CutTree:
    case RelationOperation::Merge: return RelationTreeOperation(view, code, query);
    case RelationOperation::ToFront: return sheet.BringToFront(query);
    case RelationOperation::ToBack: return sheet.SendToBack(query);
    case RelationOperation::Forward: return sheet.BringForward(query);
    case RelationOperation::Backward: return sheet.SendBackward(query);
    }
    // Reached when the code, cast from a plain int by RelationQuery, matches no enumerator; the
    // false answer also spares the recalculation.
    return false;
}

namespace viewcmd
{

void RelationQuery(View& view, int code)
{
    if (RunRelationOperation(view, static_cast<RelationOperation>(code), false))
    {
        (void)view.GetSheet()->Recalculate(true);
        view.Redraw();
    }
}

// Redraws without a recalculation, and does so whatever the orientation call answers.
void Direction(View& view, int code)
{
    (void)view.GetSheet()->SetRelationOrientation(code, false);
    view.Redraw();
}

// Narrows the selection and never adds to it. The kinds are a mask: 40 (8 + 32) keeps selected
// objects of kinds 8 and 32 and deselects one of kind 16.
void KeepKinds(View& view, int kinds)
{
    // The selection is copied into a list first, so that deselecting does not alter what the loop
    // walks over.
    ObjectList selected;
    view.GetSheet()->CollectObjects(0, true, true, selected);
    for (Object* object : selected)
        if ((object->GetKind() & static_cast<unsigned>(kinds)) == 0)
            object->SetSelected(false);
    view.Redraw();
}

void AnalyseRelations(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    // This first call serves as the test. When it answers false, an edit in progress stays open
    // and nothing is redrawn.
    if (!sheet.AnalyseRelation(true))
        return;
    // The edit is ended before the analysis itself runs, and only once it is known that it will.
    view.EndEdit(true);
    (void)sheet.AnalyseRelation(false);
    view.Redraw();
}

void SelectContextTree(View& view, int)
{
    if (Object* node = RelationContextOfKind(view, KindTreeNode))
        view.GetSheet()->SelectTree(*node);
    view.Redraw();
}

void PermuteCube(View& view, int)
{
    // A dynamic_cast of null gives null, so the one test below covers a missing context object,
    // another kind and another class.
    auto* group = dynamic_cast<GroupObject*>(RelationContextOfKind(view, KindGroupCard));
    if (!group)
        return;
    // A refusal is told to the user and leaves before the recalculation and redraw.
    if (!group->PermuteCube())
    {
        (void)ShowError(String(RelationCommandNotCube));
        return;
    }
    (void)view.GetSheet()->Recalculate(true);
    view.Redraw();
}

void PermuteVariables(View& view, int)
{
    auto* group = dynamic_cast<GroupObject*>(RelationContextOfKind(view, KindGroupCard));
    if (!group)
        return;
    group->PermuteVariables();
    (void)view.GetSheet()->Recalculate(true);
    view.Redraw();
}

void StepProfile(View& view, int step)
{
    // The result of the step is not looked at, so the sheet is recalculated each time.
    view.GetSheet()->StepProfiles(step, true);
    (void)view.GetSheet()->Recalculate(true);
    view.Redraw();
}

void TreeOrientation(View& view, int direction)
{
    // Without a tree node in context, only the redraw takes place.
    if (Object* node = RelationContextOfKind(view, KindTreeNode))
        view.GetSheet()->OrganiseTree(*node, direction);
    view.Redraw();
}

} // namespace viewcmd
