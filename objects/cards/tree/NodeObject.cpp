/*
 * Links cards into a tree and keeps that tree consistent while nodes are created, loaded, dragged,
 * changed and deleted. Each link is held twice, as the child's parent pointer and as an entry in
 * the parent's list, and SetParentNode changes both together and refuses loops, so the walks up
 * and down the tree come to an end. Loaded nodes start as roots and get their parent in
 * RestoreLinks. Changes and drags pass from a node to its descendants, while record filters are
 * gathered upwards from its ancestors.
 */
#include "objects/cards/tree/NodeObject.h"

#include "objects/ObjectFactory.h"
#include "objects/ObjectServices.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"

#include <algorithm>

namespace
{

std::unique_ptr<Object> MakeTreeNode(ObjectSheet* sheet)
{
    return std::make_unique<NodeObject>(sheet, nullptr);
}

// The node behind an object of kind 16; null for any other.
NodeObject* AsTreeNode(Object* object)
{
    return object && object->GetKind() == KindTreeNode ? dynamic_cast<NodeObject*>(object) : nullptr;
}

// The high bit tells whether the key is down now; the mask drops the low bit, which does not say
// that.
bool NodeControlKeyDown()
{
    return (platform::GetAsyncKeyState(static_cast<int>(platform::VK_CONTROL)) & 0x8000) != 0;
}

} // namespace

void RegisterTreeNodeKinds()
{
    RegisterObjectKind(KindTreeNode, &MakeTreeNode);
}

NodeObject::NodeObject(ObjectSheet* sheet, NodeObject* parent) : VariableObject(sheet, String(), KindTreeNode)
{
    parts[TitlePart] = 0;
    groups[DescriptionGroup].background = 0x00FF00;
    // The result can be ignored: a node under construction has no descendants, so the link cannot
    // form a loop.
    if (parent)
        (void)SetParentNode(parent);
}

NodeObject::~NodeObject()
{
    DetachFromParent();
    // Only the children's pointers are cleared here. Calling DetachFromParent on them would erase
    // entries from the list this loop is walking.
    for (NodeObject* child : childNodes)
        child->parentNode = nullptr;
    childNodes.clear();
}

void NodeObject::DetachFromParent()
{
    if (!parentNode)
        return;
    auto& siblings = parentNode->childNodes;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentNode = nullptr;
}

// Walks up from the other node's parent, so a node does not count as its own ancestor;
// SetParentNode tests that case separately.
bool NodeObject::IsAncestorOf(const NodeObject& other) const
{
    for (const NodeObject* up = other.parentNode; up; up = up->parentNode)
        if (up == this)
            return true;
    return false;
}

bool NodeObject::SetParentNode(NodeObject* parent)
{
    // Tested before the old link is cut, so a refused call leaves the node where it was.
    if (parent == this || (parent && IsAncestorOf(*parent)))
        return false;
    // Detaching first keeps the node from being listed twice. Setting the same parent again
    // therefore moves the node to the end of its list.
    DetachFromParent();
    parentNode = parent;
    if (parent)
        parent->childNodes.push_back(this);
    return true;
}

NodeObject* NodeObject::GetRoot()
{
    NodeObject* root = this;
    while (root->parentNode)
        root = root->parentNode;
    return root;
}

platform::Rect NodeObject::GetSubtreeRect() const
{
    platform::Rect united = rect;
    for (const NodeObject* child : childNodes)
        united = platform::UnionRects(united, child->rect);
    return united;
}

void NodeObject::SelectSubtree()
{
    SetSelected(true);
    for (NodeObject* child : childNodes)
        child->SelectSubtree();
}

// A node's profiles include those of its ancestors (see CollectProfiles), so a change here also
// affects the whole subtree.
void NodeObject::MarkModified()
{
    VariableObject::MarkModified();
    for (NodeObject* child : childNodes)
        child->MarkModified();
}

Variant NodeObject::GetProperty(int number) const
{
    switch (number)
    {
    case IllustrateProperty: return Variant(illustrate);
    case IllustratingNameProperty: return Variant(illustratingName);
    case ShowCountProperty: return Variant(showCount);
    case ShowTotalPercentProperty: return Variant(showTotalPercent);
    case ShowParentPercentProperty: return Variant(showParentPercent);
    case DescribeItemProperty: return Variant(describeItem);
    case DescribedNameProperty: return Variant(describedName);
    case DescribedIndexProperty: return Variant(describedIndex);
    default: return VariableObject::GetProperty(number);
    }
}

void NodeObject::SetProperty(int number, const Variant& value)
{
    // An empty value leaves the property as it is instead of setting it to 0 or to an empty text.
    if (value.IsEmpty())
        return;
    switch (number)
    {
    case IllustrateProperty: illustrate = value.ToInt(); break;
    case IllustratingNameProperty: illustratingName = value.ToString(); break;
    case ShowCountProperty: showCount = value.ToInt(); break;
    case ShowTotalPercentProperty: showTotalPercent = value.ToInt(); break;
    case ShowParentPercentProperty: showParentPercent = value.ToInt(); break;
    case DescribeItemProperty: describeItem = value.ToInt(); break;
    case DescribedNameProperty: describedName = value.ToString(); break;
    case DescribedIndexProperty: describedIndex = value.ToInt(); break;
    default: VariableObject::SetProperty(number, value); return;
    }
    // Setting any of the properties 254 to 257 turns the values part on, even when the new value
    // is 0. Numbers handled by the base class have already returned.
    if (number >= ShowCountProperty && number <= DescribeItemProperty)
        parts[ValuesPart] = 1;
}

// The names are compared with the question's current name, so this must run before the question
// itself takes the new one.
void NodeObject::RenameQuestion(Question& renamed, const String& newName)
{
    if (illustratingName == renamed.GetName())
        illustratingName = newName;
    if (describedName == renamed.GetName())
        describedName = newName;
    VariableObject::RenameQuestion(renamed, newName);
}

void NodeObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindTreeNode) : nullptr; standard && standard != this)
        CopyStyle(*standard);
}

int NodeObject::HitPart(int x, int y)
{
    Component* child = FindChildAt(x, y);
    // The null test matters: without it, a point over no component would match a caption label
    // that is null too.
    if (child && child == captionLabel)
        return CaptionPart;
    return VariableObject::HitPart(x, y);
}

// Parts that do not exist add no line, and a blank line closes the text: a title and a table alone
// give the title, the table and an empty line.
void NodeObject::GetPlainText(int, String& text) const
{
    text.Clear();
    auto add = [&text](const Label* part) {
        if (part)
            text += part->GetText() + "\r\n";
    };
    add(descriptionLabel);
    add(captionLabel);
    add(titleLabelComponent);
    add(label);
    add(summaryLabel);
    if (table)
        text += table->GetText() + "\r\n";
    text += "\r\n";
}

void NodeObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(record))
        return;
    // The frame is drawn before the base class paints, so that it does not cover what is painted
    // there.
    if (captionLabel)
        DrawFrame(dc, rect, captionLabel->cell, groups[ValuesGroup].background, true, -1);
    VariableObject::PaintFor(dc, record);
}

void NodeObject::RestoreLinks()
{
    VariableObject::RestoreLinks();
    if (parentNode || !sheet)
        return;
    Object* found = nullptr;
    // The index takes precedence: when it is set but yields no tree node, the identifier is not
    // tried.
    if (parentIndex >= 0)
        found = sheet->GetSavedObject(parentIndex);
    else if (!parentIdentifier.IsEmpty())
        found = sheet->FindObject(parentIdentifier);
    // A parent that is the node or one of its descendants would make a loop:
    // the node stays a root.
    if (NodeObject* parent = AsTreeNode(found))
        (void)SetParentNode(parent);
}

void NodeObject::CollectProfiles(std::vector<const Profile*>& profiles) const
{
    VariableObject::CollectProfiles(profiles);
    // Goes from the nearest ancestor to the root. The list receives pointers into those nodes, so
    // it must not outlive them.
    for (const NodeObject* up = parentNode; up; up = up->parentNode)
        if (up->profile.active)
            profiles.push_back(&up->profile);
}

void NodeObject::Track(const platform::Rect& bounds, int x, int y, int handle, const Object* reference)
{
    VariableObject::Track(bounds, x, y, handle, reference);
    // The subtree follows only for handle 0, with a track present and Ctrl up. Otherwise the
    // children's tracks are cleared, so pressing Ctrl during a drag drops them again.
    const bool carries = handle == 0 && !(trackRect == platform::Rect{}) && !NodeControlKeyDown();
    for (NodeObject* child : childNodes)
        if (carries)
            child->MoveSubtreeTracks(trackRect.left - rect.left, trackRect.top - rect.top);
        else
            child->MoveSubtreeTracks(0, 0);
}

void NodeObject::MoveSubtreeTracks(int dx, int dy)
{
    trackRect = {};
    if (dx != 0 || dy != 0)
    {
        // Starts from the real rectangle and not from the last track, so repeated calls during a
        // drag do not add up.
        trackRect = rect;
        trackRect.Offset(dx, dy);
    }
    for (NodeObject* child : childNodes)
        child->MoveSubtreeTracks(dx, dy);
}

bool NodeObject::EndTracking(bool apply)
{
    const bool tracked = VariableObject::EndTracking(apply);
    if (tracked)
        for (NodeObject* child : childNodes)
            child->ApplySubtreeTracks(apply);
    return tracked;
}

void NodeObject::ApplySubtreeTracks(bool apply)
{
    // An empty track means the node was not carried along and stays in place. The track is cleared
    // in either case.
    if (apply && !(trackRect == platform::Rect{}))
        MoveTo(trackRect.left, trackRect.top);
    trackRect = {};
    for (NodeObject* child : childNodes)
        child->ApplySubtreeTracks(apply);
}
