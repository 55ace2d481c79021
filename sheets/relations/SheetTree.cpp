/*
 * Builds a tree of page objects and places them level by level. A caller makes the root, fills it
 * from child nodes or from relations, both of which also select the items met, and then lays it
 * out. Parents own their children, and each child points back to its parent, which is how siblings
 * are found. The searches and the layout walk a node and its following siblings, then descend
 * through the first child, so they cover the whole tree only when started at the root.
 */
#include "sheets/relations/SheetTree.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"

#include <algorithm>

SheetTree* SheetTree::NextSibling() const
{
    if (!parent)
        return nullptr;
    auto& siblings = parent->children;
    // Stopping one short of the end makes the last child fall through to null.
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return siblings[i + 1].get();
    return nullptr;
}

SheetTree* SheetTree::Find(const Object* object)
{
    for (SheetTree* node = this; node; node = node->NextSibling())
    {
        if (node->item == object)
            return node;
        if (!node->children.empty())
            if (SheetTree* found = node->children.front()->Find(object))
                return found;
    }
    return nullptr;
}

int SheetTree::DepthOf(const SheetTree* node) const
{
    for (const SheetTree* sibling = this; sibling; sibling = sibling->NextSibling())
    {
        if (sibling == node)
            return 0;
        if (!sibling->children.empty())
        {
            const int depth = sibling->children.front()->DepthOf(node);
            // A miss has to be tested before adding 1, or -1 would come back as depth 0. For root,
            // child a and grandchild b, the calls return 0, 1 and then 2 for b.
            if (depth >= 0)
                return depth + 1;
        }
    }
    return -1;
}

SheetTree& SheetTree::InsertByWeight(std::unique_ptr<SheetTree> child)
{
    child->parent = this;
    // Keeps the weights in descending order. A new 3 among 5, 3, 1 goes right after the 5, ahead
    // of the equal 3.
    auto at = std::find_if(children.begin(), children.end(),
                           [&](const auto& other) { return other->weight <= child->weight; });
    return **children.insert(at, std::move(child));
}

void SheetTree::RemoveChild(SheetTree* child)
{
    auto found = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (found != children.end())
        children.erase(found);
}

void SheetTree::BuildFromNodes()
{
    item->SetSelected(true);
    for (Object* child : Service<SheetObjectRoles>::Get().GetChildNodes(*item))
    {
        auto node = std::make_unique<SheetTree>(child, 0);
        node->parent = this;
        // Appended without InsertByWeight, so the children keep the order in which GetChildNodes
        // gives them.
        children.push_back(std::move(node));
        children.back()->BuildFromNodes();
    }
}

void SheetTree::BuildFromRelations(Sheet& sheet, SheetTree& root)
{
    item->SetSelected(true);
    const int depth = root.DepthOf(this);
    ObjectList cards;
    sheet.CollectObjects(CardKinds, false, false, cards);
    for (Object* card : cards)
    {
        if (card == item || !sheet.FindRelationBetween(card, item))
            continue;
        if (SheetTree* found = root.Find(card))
        {
            // A card already as near the root as it would be here stays put. This also covers the
            // root, at depth 0, so the parent used below is not null. With this node at depth 1, a
            // card at depth 3 moves to depth 2. Its old subtree is deleted and grown again by the
            // recursion.
            if (root.DepthOf(found) <= depth + 1)
                continue;
            // Hung deeper elsewhere: it moves up under this node.
            found->parent->RemoveChild(found);
        }
        const int weight = sheet.GetLinkWeight(*card, *item);
        InsertByWeight(std::make_unique<SheetTree>(card, weight)).BuildFromRelations(sheet, root);
    }
}

void SheetTree::Layout(int direction, platform::Point& position, int itemWidth, int itemHeight, int sx, int sy)
{
    for (SheetTree* node = this; node; node = node->NextSibling())
    {
        int bx = position.x;
        int by = position.y;
        // The step to the next level uses the common item size, so a level stays aligned even when
        // its items differ in size.
        switch (direction)
        {
        case 0: position.x += itemWidth + sx; break;
        case 1: position.y += itemHeight + sy; break;
        case 2: position.x -= itemWidth + sx; break;
        default: position.y -= itemHeight + sy; break;
        }
        if (!node->children.empty())
            node->children.front()->Layout(direction, position, itemWidth, itemHeight, sx, sy);
        const int width = node->item->rect.Width();
        const int height = node->item->rect.Height();
        if (direction == 1 || direction == 3)
        {
            // Back to this node's own level, so that the next sibling lines up with it.
            position.y = by;
            // Centred over the span its children took.
            if (bx < position.x)
                bx = (position.x + bx - sx - width) / 2;
            node->item->MoveTo(bx, by);
            bx += width + sx;
            position.x = std::max(position.x, bx);
        }
        else
        {
            position.x = bx;
            // Two children 20 high with a gap of 10, starting at 0, move position.y to 60. The
            // parent, also 20 high, goes to (60 + 0 - 10 - 20) / 2 = 15, midway along their span
            // of 0 to 50. A leaf has not moved position.y and keeps its place.
            if (by < position.y)
                by = (position.y + by - sy - height) / 2;
            node->item->MoveTo(bx, by);
            by += height + sy;
            // The next sibling starts beyond both the item and its subtree, whichever reaches
            // further.
            position.y = std::max(position.y, by);
        }
    }
}
