#pragma once

#include "objects/cards/variable/VariableObject.h"

#include <vector>

class StatisticF;

// One node of a segmentation tree: a variable card that stands for the
// records of its own profile and the active profiles of its ancestors. It
// shows its filter, a caption of counts and percentages, optionally the card
// of an illustrating question, and draws the links to its children.
//
// Links are plain pointers both ways (nothing owned: the sheet owns every
// node). Deleting a node unlinks it from its parent and makes its children
// roots, so that no pointer to a deleted node remains.
class NodeObject : public VariableObject
{
public:
    // The property numbers of the node's own members.
    enum : int
    {
        IllustrateProperty = 252,
        IllustratingNameProperty = 253,
        ShowCountProperty = 254,
        ShowTotalPercentProperty = 255,
        ShowParentPercentProperty = 256,
        DescribeItemProperty = 257,
        DescribedNameProperty = 258,
        DescribedIndexProperty = 259,
    };
    // The part under a point that is the caption label.
    static constexpr int CaptionPart = 7;

    NodeObject(ObjectSheet* sheet, NodeObject* parent);
    ~NodeObject() override;

    void RenameQuestion(Question& question, const String& newName) override;
    void Recompute() override;
    void ApplyDefaultStyle() override;
    int HitPart(int x, int y) override;
    void GetPlainText(int record, String& text) const override;
    Variant GetProperty(int number) const override;
    void MarkModified() override;
    void PaintFor(DC& dc, int record) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void SetProperty(int number, const Variant& value) override;
    void Track(const platform::Rect& bounds, int x, int y, int handle, const Object* reference) override;
    bool EndTracking(bool apply) override;
    void BuildChildren() override;
    void RestoreLinks() override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;
    String DescribeProfile() const override;
    void CollectProfiles(std::vector<const Profile*>& profiles) const override;

    // Draws the links to the children (only the selected ones when asked).
    void DrawLinks(DC& dc, bool selectedOnly);

    // Links.
    NodeObject* GetParentNode() const { return parentNode; }
    const std::vector<NodeObject*>& GetChildNodes() const { return childNodes; }
    NodeObject* GetRoot();
    // Links the node under a parent (null: makes it a root); refuses the node
    // itself and its own descendants, answering false.
    bool SetParentNode(NodeObject* parent);
    bool IsAncestorOf(const NodeObject& other) const;
    // The union of the node's rectangle and its direct children's.
    platform::Rect GetSubtreeRect() const;
    void SelectSubtree();

    // Computation (NodeCompute.cpp), with the record counts of the node and of its parent.
    int CountNodeRecords() const;
    int ComputeFillColour(int count) const;
    int ComputeJunctionColour() const;
    String MakeCaptionText(int count, int parentCount) const;
    // The node's colour: the name font's background, also the links' colour.
    int GetNodeColour() const { return groups[DescriptionGroup].background; }
    // The junction of the links and the point where they leave the node.
    platform::Point GetJunctionPoint(const std::vector<const NodeObject*>& children) const;
    platform::Point GetExitPoint(platform::Point junction) const;

    // As read from a file, until RestoreLinks.
    int parentIndex = -1;
    String parentIdentifier;
    int illustrate = 0;
    String illustratingName;
    int showCount = 1;
    int showTotalPercent = 1;
    int showParentPercent = 0;
    int describeItem = 0;
    String describedName;
    int describedIndex = 0;

    // Run-time: the statistics belong to the study's list; the caption label
    // to the layout grid.
    StatisticF* itemStatistic = nullptr;
    StatisticF* rootItemStatistic = nullptr;
    Label* captionLabel = nullptr;
    int junctionColour = -1;

private:
    void DetachFromParent();
    // The children follow a move of their parent; (0, 0) forgets their tracks.
    void MoveSubtreeTracks(int dx, int dy);
    void ApplySubtreeTracks(bool apply);
    void LayoutNodeComponents(int count, int parentCount);

    NodeObject* parentNode = nullptr;
    std::vector<NodeObject*> childNodes;
};

// Registers the maker of tree nodes (kind 16) with the object factory.
void RegisterTreeNodeKinds();
