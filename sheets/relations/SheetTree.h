#pragma once

#include "platform/gdi/Geometry.h"

#include <memory>
#include <vector>

class Object;
class Sheet;

// One node of a tree of page objects, built for one layout: from the child
// nodes of a segmentation-tree node, or from the relations of a graph (a
// spanning tree, stronger links first). Deleting a node deletes its subtree.
class SheetTree
{
public:
    SheetTree(Object* item, int weight) : item(item), weight(weight) {}
    SheetTree(const SheetTree&) = delete;
    SheetTree& operator=(const SheetTree&) = delete;

    // The parent's next child after this node; null for the last child or the root.
    SheetTree* NextSibling() const;
    // Depth first over this node, its following siblings and their subtrees.
    SheetTree* Find(const Object* object);
    // 0 for this node or a following sibling, 1 + its depth under the first
    // child of one of them, -1 when absent.
    int DepthOf(const SheetTree* node) const;
    // Selects the node's item and adds its child nodes, recursively.
    void BuildFromNodes();
    // Selects the item and hangs the cards related to it below, recursively;
    // this node already belongs to the tree of root.
    void BuildFromRelations(Sheet& sheet, SheetTree& root);
    // Places this node's item, its following siblings and their subtrees one
    // level apart along direction (0 right, 1 down, 2 left, 3 up); position
    // moves on as the items take room.
    void Layout(int direction, platform::Point& position, int itemWidth, int itemHeight, int sx, int sy);

    // Inserts a child before the first one whose weight is not greater.
    SheetTree& InsertByWeight(std::unique_ptr<SheetTree> child);
    // Takes a child out of this node and deletes it with its subtree.
    void RemoveChild(SheetTree* child);

    Object* item;
    int weight;
    SheetTree* parent = nullptr;
    std::vector<std::unique_ptr<SheetTree>> children;
};
