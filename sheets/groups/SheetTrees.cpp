// Segmentation trees on tree sheets, and the text boxes, nodes and
// pictures that the insertion commands add.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/drawn/TextBox.h"
#include "script/runtime/Basic.h"
#include "sheets/editing/SheetEditingServices.h"
#include "sheets/groups/GroupCardServices.h"
#include "sheets/relations/SheetTree.h"
#include "ui/texts/StringID.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{

constexpr int TreeKeywordOr = 272;
constexpr int TreeTextProperty = 12;
constexpr int TreeLinkStyle = 11;
// Shapes, text boxes and media: the kinds that carry a page's navigation buttons.
constexpr unsigned TreeButtonKinds = 2051;

String TreeJoin(const String& first, const String& second)
{
    if (first.IsEmpty())
        return second;
    // Used as a running join: parts A, B and C become A, keyword, B, keyword, C.
    return first + " " + Basic::GetKeywordName(TreeKeywordOr) + " " + second;
}

bool TreeIsNavigation(int action)
{
    return action == ActionFinish || action == ActionPreviousPage || action == ActionNextPage ||
           action == ActionPageNumber;
}

} // namespace

Object* Sheet::AddTextBox(const String& text, bool inMask)
{
    DeselectAll();
    auto box = std::make_unique<LegendObject>(this, KindTextBox);
    Object* added = AttachNew(std::move(box), true);
    added->SetProperty(TreeTextProperty, Variant(text));
    if (inMask)
        added->mask = 1;
    PlaceOneBestFit(-1, 0, added, nullptr);
    return added;
}

Object* Sheet::AddRootNode()
{
    std::unique_ptr<Object> made = Service<GroupCardServices>::Get().MakeNode(*this, nullptr);
    if (!made)
        return nullptr; // a program without segmentation trees
    // The recalculation comes before node->rect is read, because the centring below depends on the
    // node's size.
    Object* node = AttachNew(std::move(made), true);
    (void)Recalculate(true);
    const platform::Rect area = GetPlacementArea(1, 1, 0, false, false);
    const platform::Rect r = node->rect;
    // Directions 1 and 3 centre the root across the width at the top of the area; the others
    // centre it down the height at the left edge. In an area 1000 wide starting at 0, a node 200
    // wide goes to 400.
    if (treeDirection == 1 || treeDirection == 3)
        node->MoveTo(area.left + (area.Width() - r.Width()) / 2, area.top);
    else
        node->MoveTo(area.left, area.top + (area.Height() - r.Height()) / 2);
    return node;
}

void Sheet::OrganiseTree(Object& node, int direction)
{
    // -1 keeps the sheet's current direction; another value is stored and also applies to later
    // layouts.
    if (direction != -1)
        treeDirection = direction;
    // The size measurement and the final move work on the selection, so nothing outside this tree
    // may remain selected.
    DeselectAll();
    SheetTree root(&node, 0);
    root.BuildFromNodes();
    const int x0 = node.rect.left;
    const int y0 = node.rect.top;
    int itemWidth = 0;
    int itemHeight = 0;
    GetLargestSize(KindTreeNode, true, false, itemWidth, itemHeight);
    int sx = 0;
    int sy = 0;
    Service<SheetEditingShell>::Get().GetEditingStep(sx, sy);
    platform::Point position{x0, y0};
    root.Layout(treeDirection, position, itemWidth, itemHeight, sx, sy);
    const platform::Rect area = GetPlacementArea(1, 1, 0, false, false);
    int dx = 0;
    int dy = 0;
    // Layout starts at the old corner but may put the node itself further on. The shift brings the
    // node back, yet never carries the start of the layout past the area's edge. With x0 = 100 and
    // area.left = 20, a node laid out at 150 gives max(-50, -80) = -50; one laid out at 260 gives
    // max(-160, -80) = -80.
    if (treeDirection == 1 || treeDirection == 3)
        dx = std::max(x0 - node.rect.left, area.left - x0);
    else
        dy = std::max(area.top - y0, y0 - node.rect.top);
    MoveObjects(dx, dy, true);
    // Where the shift was limited the node is not back yet, so it is put on its original corner
    // explicitly.
    node.MoveTo(x0, y0);
}

// Merges the selected siblings of a node into it: their names and expressions are joined to its
// own, then they are removed. A root has no siblings and is refused.
bool Sheet::MergeNodes(Object& node, bool query)
{
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    Object* parent = Service<GroupCardServices>::Get().GetParentNode(node);
    if (!parent)
        return false;
    // Gathered in a separate list, so that removing siblings does not disturb the walk over the
    // parent's children.
    ObjectList siblings;
    for (Object* child : roles.GetChildNodes(*parent))
        if (child != &node && child->selected)
            siblings.push_back(child);
    if (query || siblings.empty())
        return !siblings.empty();
    String name = node.GetProperty(15).ToString();
    String expression = node.GetProperty(16).ToString();
    for (Object* sibling : siblings)
    {
        // Both texts are read before the sibling is removed. The node's own text comes first, then
        // the siblings in child order.
        name = TreeJoin(name, sibling->GetProperty(15).ToString());
        expression = TreeJoin(expression, sibling->GetProperty(16).ToString());
        RemoveObject(sibling);
    }
    node.SetProperty(14, Variant(1));
    node.SetProperty(15, Variant(name));
    node.SetProperty(16, Variant(expression));
    return true;
}

bool Sheet::CutTree(Object& node, bool query)
{
    // This is a copy of the child list, so it still tells after the removals whether there was
    // something to cut.
    const std::vector<Object*> children = Service<SheetObjectRoles>::Get().GetChildNodes(node);
    if (query)
        return !children.empty();
    for (Object* child : children)
        RemoveObject(child);
    return !children.empty();
}

void Sheet::SelectTree(Object& node)
{
    DeselectAll();
    const GroupCardServices& nodes = Service<GroupCardServices>::Get();
    Object* root = &node;
    // Bounded by the node count, so that a damaged parent chain cannot loop.
    for (std::size_t steps = 0; steps < objects.size(); ++steps)
    {
        Object* parent = nodes.GetParentNode(*root);
        if (!parent)
            break;
        root = parent;
    }
    // The selection comes from building the tree, which is why the climb to the root must be
    // finished first: starting lower would leave out the other branches.
    SheetTree tree(root, 0);
    tree.BuildFromNodes();
}

void Sheet::FitInsertedObject(Object& object, int percent)
{
    const platform::Rect body = GetBodyRect(0);
    int w = std::max(percent * body.Width() / 100, 1);
    // Only shrinks: an object already at or below the wanted width is neither resized nor centred.
    if (w >= object.rect.Width())
        return;
    for (;;)
    {
        // The height is read only after the recalculation, and w drops by one pixel per pass until
        // the object fits the body. An object that does not take the requested width ends the
        // loop, which otherwise could run on without effect.
        object.Resize(w, 0);
        (void)Recalculate(true);
        // Too tall for the page: a narrower width, never below one pixel.
        if (object.rect.Height() > body.Height() && object.rect.Width() == w && w > 1)
        {
            --w;
            continue;
        }
        break;
    }
    object.MoveTo(body.left + (body.Width() - object.rect.Width()) / 2, object.rect.top);
}

void Sheet::EnsureLoginObjects()
{
    const String login = StringID("identifiant").ToLowerNoAccents();
    const String password = StringID("mot de passe").ToLowerNoAccents();
    ObjectList boxes;
    CollectObjects(KindTextBox, false, true, boxes);
    // One box with either text is enough; case and accents are ignored on both sides of the
    // comparison.
    const bool hasLogin = std::any_of(boxes.begin(), boxes.end(), [&](const Object* box) {
        const String plain = box->GetProperty(TreeTextProperty).ToString().ToLowerNoAccents();
        return plain.Compare(login, true) == 0 || plain.Compare(password, true) == 0;
    });
    if (!hasLogin)
    {
        Object* box = AddTextBox(StringID("identifiant"), false);
        box->border.Copy({0, 1, 1});
    }
    ObjectList buttons;
    CollectObjects(TreeButtonKinds, false, true, buttons);
    const bool hasButton = std::any_of(buttons.begin(), buttons.end(),
                                       [](const Object* button) { return TreeIsNavigation(button->action); });
    if (!hasButton)
    {
        Object* box = AddTextBox(StringID("Valider"), false);
        // ActionFinish is one of the actions TreeIsNavigation accepts, so a later call finds this
        // box and adds no other.
        box->action = ActionFinish;
        box->SetProperty(TreeLinkStyle, Variant(0));
    }
}
