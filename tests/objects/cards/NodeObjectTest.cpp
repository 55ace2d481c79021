/*
 * Checks how a tree node behaves in its sheet: parent and child links, dragging, captions, colours
 * computed from record counts, and the lines drawn to its children. Nodes come from a fixture that
 * registers them with a test sheet in creation order, which is the position used by saved links.
 * Count-based tests set the answers first, then create nodes with conditions, and call Recompute
 * where a caption needs statistics. Drawing tests assign rectangles directly and read back the
 * segments captured by a recording device context.
 */
#include "objects/cards/tree/NodeObject.h"
#include "objects/labels/Label.h"
#include "tests/objects/cards/NodeTestSupport.h"

#include "objects/ObjectFactory.h"
#include "objects/cards/ResultCardKinds.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/Pen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cardstest::Text;
using nodetest::NodeFixture;

namespace
{

// Records the lines and filled rectangles drawn.
class LinkRecordingDC : public DC
{
public:
    struct Line
    {
        platform::Point from;
        platform::Point to;
        int colour;
        int width;
    };

    LinkRecordingDC() : DC(4, 4) {}

    // Records the segment from the current point and then moves there. Without the move, every
    // segment of a chain would seem to start at the first point.
    void LineTo(int x, int y, Pen& pen) override
    {
        lines.push_back({GetCurrentPoint(), {x, y}, pen.color, pen.width});
        MoveTo(x, y);
    }
    // The rectangle and its fill colour go to the same index of two vectors; the pen is not kept.
    void FillDrawRectangle(const platform::Rect& rect, int colour, Pen&) override
    {
        squares.push_back(rect);
        fills.push_back(colour);
    }

    std::vector<Line> lines;
    std::vector<platform::Rect> squares;
    std::vector<int> fills;
};

} // namespace

TEST(NodeObject, RegisteredWithTheResultCards)
{
    // Called here so that the test does not rely on another one having registered the kinds before
    // it.
    RegisterResultCardKinds();
    NodeFixture f(0);
    auto made = MakeObject(KindTreeNode, &f.sheet);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<NodeObject*>(made.get()), nullptr);
    EXPECT_EQ(made->GetKind(), KindTreeNode);
}

TEST(NodeObject, DefaultsAndLinks)
{
    NodeFixture f(0);
    NodeObject* root = f.Node(nullptr);
    NodeObject* child = f.Node(root);
    NodeObject* grandchild = f.Node(child);
    EXPECT_EQ(root->parts[ResultsObject::TitlePart], 0);
    EXPECT_EQ(root->GetNodeColour(), 0x00FF00);
    // Only direct children are listed; the grandchild is reached through the child.
    EXPECT_EQ(root->GetChildNodes(), std::vector<NodeObject*>{child});
    EXPECT_EQ(grandchild->GetRoot(), root);
    EXPECT_EQ(root->GetRoot(), root);
    // A parent that is the node itself or a descendant would close a loop.
    EXPECT_FALSE(root->SetParentNode(root));
    EXPECT_FALSE(root->SetParentNode(grandchild));
    // A refused parent leaves the existing link as it was, here none.
    EXPECT_EQ(root->GetParentNode(), nullptr);
}

TEST(NodeObject, ChildOfADeletedNodeIsARoot)
{
    NodeFixture f(0);
    NodeObject* root = f.Node(nullptr);
    // Owned by the test and not by the fixture, so that it can be destroyed while its parent and
    // its child are still alive.
    auto middle = std::make_unique<NodeObject>(&f.sheet, root);
    NodeObject* child = f.Node(middle.get());
    middle.reset();
    // The destructor has to clear the link held by the child, which would otherwise point to freed
    // memory. The child becomes a root and is not passed on to the grandparent.
    EXPECT_EQ(child->GetParentNode(), nullptr);
    EXPECT_EQ(child->GetRoot(), child);
    EXPECT_TRUE(root->GetChildNodes().empty());
}

TEST(NodeObject, RestoreLinksAfterLoading)
{
    struct Case
    {
        const char* name;
        int index;
        const char* identifier;
        int expectedParent; // position in the sheet, -1 none
    };
    // In the sheet, first is at 0, node at 1 and below at 2. Index 1 therefore names the node
    // itself and index 2 its own child: both would close a loop, so the node stays without a
    // parent.
    const Case cases[] = {
        {"no parent", -1, "", -1},
        {"by position", 0, "", 0},
        {"by identifier", -1, "P", 0},
        {"itself", 1, "", -1},
        {"its own descendant", 2, "", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NodeFixture f(0);
        NodeObject* first = f.Node(nullptr);
        first->id = "P";
        NodeObject* node = f.Node(nullptr);
        NodeObject* below = f.Node(node);
        node->parentIndex = c.index;
        node->parentIdentifier = c.identifier;
        node->RestoreLinks();
        // Nothing saved was set on this node, so restoring must keep the parent it already has.
        below->RestoreLinks();
        EXPECT_EQ(node->GetParentNode(), c.expectedParent < 0 ? nullptr : f.nodes[c.expectedParent].get());
        EXPECT_EQ(below->GetParentNode(), node);
    }
}

TEST(NodeObject, MovingAParentMovesItsSubtreeUnlessCtrl)
{
    // The pointer goes from (110, 110) to (140, 130), a move of 30 and 20. The dragged root shifts
    // by that amount in both cases, while the two levels below follow only when Ctrl is up.
    for (const bool ctrl : {false, true})
    {
        SCOPED_TRACE(ctrl);
        NodeFixture f(0);
        NodeObject* root = f.Node(nullptr);
        NodeObject* child = f.Node(root);
        NodeObject* grandchild = f.Node(child);
        root->rect = {100, 100, 200, 150};
        child->rect = {50, 250, 150, 300};
        grandchild->rect = {50, 400, 150, 450};
        platform::SetKeyDown(static_cast<int>(platform::VK_CONTROL), ctrl);
        root->BeginTracking(110, 110, false);
        root->Track({0, 0, 1000, 1000}, 140, 130, 0, nullptr);
        EXPECT_TRUE(root->EndTracking(true));
        // The key state is not part of the fixture and would carry over into later tests if it
        // stayed down.
        platform::SetKeyDown(static_cast<int>(platform::VK_CONTROL), false);
        EXPECT_EQ(root->rect, (platform::Rect{130, 120, 230, 170}));
        const int dx = ctrl ? 0 : 30;
        const int dy = ctrl ? 0 : 20;
        EXPECT_EQ(child->rect, (platform::Rect{50 + dx, 250 + dy, 150 + dx, 300 + dy}));
        EXPECT_EQ(grandchild->rect, (platform::Rect{50 + dx, 400 + dy, 150 + dx, 450 + dy}));
    }
}

TEST(NodeObject, CaptionPropertiesSwitchTheValuesOn)
{
    for (int number = 254; number <= 257; ++number)
    {
        SCOPED_TRACE(number);
        NodeFixture f(0);
        NodeObject* node = f.Node(nullptr);
        node->parts[ResultsObject::ValuesPart] = 0;
        // An empty value means no change, so it must not switch the values part on as the 1 below
        // does.
        node->SetProperty(number, Variant());
        EXPECT_EQ(node->parts[ResultsObject::ValuesPart], 0);
        node->SetProperty(number, Variant(1));
        EXPECT_EQ(node->GetProperty(number).ToInt(), 1);
        EXPECT_EQ(node->parts[ResultsObject::ValuesPart], 1);
    }
    NodeFixture f(0);
    NodeObject* node = f.Node(nullptr);
    node->SetProperty(253, Variant(String("Age")));
    node->SetProperty(258, Variant(String("Sexe")));
    node->SetProperty(259, Variant(2));
    EXPECT_EQ(node->illustratingName, "Age");
    EXPECT_EQ(node->describedName, "Sexe");
    EXPECT_EQ(node->describedIndex, 2);
    // Naming the questions and choosing the category only store their values; unlike 254 to 257,
    // they leave the values part off.
    EXPECT_EQ(node->parts[ResultsObject::ValuesPart], 0);
}

TEST(NodeObject, RenamingFollowsTheDescribedAndIllustratingQuestions)
{
    NodeFixture f(1);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q5", "a;b");
    NodeObject* node = f.Node(nullptr);
    node->describedName = "Q5";
    node->illustratingName = "Q5";
    // The question still bears its old name during the call, with the new one passed beside it, so
    // the node can match its stored names against "Q5".
    node->RenameQuestion(*q, "Q6");
    EXPECT_EQ(node->describedName, "Q6");
    EXPECT_EQ(node->illustratingName, "Q6");
}

TEST(NodeObject, FilterCaption)
{
    NodeFixture f(4);
    Question* q = studytest::AddQuestion(f.survey, 1, "Sexe", "Homme;Femme");
    studytest::SetCodes(*q, {1, 2, 1, 0});
    NodeObject* root = f.Node(nullptr);
    NodeObject* child = f.Node(root);
    EXPECT_EQ(root->DescribeProfile(), "Population totale");
    EXPECT_EQ(child->DescribeProfile(), "Population totale");
    // The child has no condition of its own, so with a current profile in the study its caption
    // changes from the whole population to that profile.
    f.study.currentProfile = true;
    EXPECT_EQ(Text(child->DescribeProfile()), "\"Sexe\" = Homme");
    // An empty condition, unlike a null one, makes the fixture activate the profile; the
    // expression is then filled in by SetCodesCondition.
    NodeObject* both = f.Node(root, "");
    Array<int> codes;
    codes.Add(0);
    codes.Add(2);
    both->profile.SetCodesCondition(*q, codes);
    // Under colouring 3 the caption gives the categories alone, without the name of the question.
    // Code 0 reads as no answer and code 2 as the second label.
    f.sheet.nodeColouring = 3;
    EXPECT_EQ(Text(both->DescribeProfile()), Text(Literal("Non réponse ; Femme")));
}

TEST(NodeObject, FillColourFadesWithTheShare)
{
    NodeFixture f(100);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    std::vector<int> codes(100, 2);
    for (int i = 0; i < 25; ++i)
        codes[i] = 1;
    studytest::SetCodes(*q, codes);
    NodeObject* root = f.Node(nullptr);
    NodeObject* quarter = f.Node(root, "Q = 1");
    const int count = quarter->CountNodeRecords();
    EXPECT_EQ(count, 25);
    f.sheet.nodeColouring = 1;
    // The node holds 25 of 100 records, so its green is mixed with three quarters of white: 255 x
    // 0.75 gives 191, or BF, in the other two channels. The parent holds all the records, so the
    // share of the parent and the share of the total are both 25% and modes 1 and 2 agree.
    EXPECT_EQ(quarter->ComputeFillColour(count), 0xBFFFBF);
    f.sheet.nodeColouring = 2;
    EXPECT_EQ(quarter->ComputeFillColour(count), 0xBFFFBF);
    EXPECT_EQ(root->ComputeFillColour(100), 0x00FF00);
    f.sheet.nodeColouring = 3;
    // Under colouring 3 the root, which has no condition, is grey, while a node with a condition
    // gets another colour.
    EXPECT_EQ(root->ComputeFillColour(100), 0xC0C0C0);
    EXPECT_NE(quarter->ComputeFillColour(count), 0xC0C0C0);
    f.sheet.nodeColouring = 0;
    // Colouring 0 ignores the count and returns the node's plain colour.
    EXPECT_EQ(quarter->ComputeFillColour(count), 0x00FF00);
}

TEST(NodeObject, JunctionColour)
{
    struct Case
    {
        const char* name;
        std::vector<int> codes;
        std::vector<int> second;
        int expected;
    };
    // The first child takes code 1 and the second the listed codes, out of 4 records. The children
    // hold 2 + 2 = 4 in the first case, 1 + 2 = 3 in the second, where code 3 belongs to neither,
    // and 2 + 4 = 6 in the third, where code 1 is counted twice. Each outcome has its own colour.
    const Case cases[] = {
        {"every record split", {1, 2, 1, 2}, {2}, 0x00FF00},
        {"a record left over", {1, 2, 3, 2}, {2}, 0x0000FF},
        {"an overlap", {1, 2, 1, 2}, {1, 2}, 0xFF00FF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NodeFixture f(4);
        Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b;c");
        studytest::SetCodes(*q, c.codes);
        NodeObject* root = f.Node(nullptr);
        f.Node(root, "Q = 1");
        Array<int> codes;
        for (int code : c.second)
            codes.Add(code);
        f.Node(root, "")->profile.SetCodesCondition(*q, codes);
        // The result is -1 as long as the sheet shows no junction markers, whatever the children
        // hold.
        EXPECT_EQ(root->ComputeJunctionColour(), -1);
        f.sheet.junctions = true;
        EXPECT_EQ(root->ComputeJunctionColour(), c.expected);
    }
}

TEST(NodeObject, CaptionText)
{
    NodeFixture f(8);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    studytest::SetCodes(*q, {1, 1, 1, 2, 2, 2, 2, 2});
    NodeObject* root = f.Node(nullptr);
    NodeObject* node = f.Node(root, "Q = 1");
    // The arguments are the node's count and its parent's. The survey has 8 records, so 2 is 25.0%
    // of the total and, in the next caption, 50.0% of the parent's 4.
    EXPECT_EQ(Text(node->MakeCaptionText(2, 4)), "<B>2</B> observations (<B>25.0%</B>)\r\n");
    node->showCount = 0;
    node->showParentPercent = 1;
    EXPECT_EQ(Text(node->MakeCaptionText(2, 4)), Text(Literal("<B>25.0%</B>\r\n<B>50.0%</B> du noeud précédent\r\n")));
    node->showTotalPercent = 0;
    node->showParentPercent = 0;
    node->describeItem = 1;
    node->describedName = "Q";
    node->describedIndex = 0;
    // The caption of a described item reads itemStatistic, which Recompute creates. The node keeps
    // only records with code 1, so category a holds all 3 of them, 100.0%.
    node->Recompute();
    ASSERT_NE(node->itemStatistic, nullptr);
    EXPECT_EQ(Text(node->MakeCaptionText(3, 8)), "Q - a = <B>3</B> (<B>100.0%</B>)\r\n");
    // The question has two categories, so index 5 names none and only the line break remains.
    node->describedIndex = 5;
    EXPECT_EQ(Text(node->MakeCaptionText(3, 8)), "\r\n");
}

TEST(NodeObject, BuildPlacesTheCaptionBelowTheFilter)
{
    NodeFixture f(4);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q", "a;b");
    studytest::SetCodes(*q, {1, 1, 2, 2});
    NodeObject* root = f.Node(nullptr);
    NodeObject* node = f.Node(root, "Q = 1");
    node->parts[ResultsObject::ValuesPart] = 1;
    // The counts have to be computed before the labels are built, since the caption text is made
    // from them.
    node->Recompute();
    node->BuildChildren();
    ASSERT_NE(node->descriptionLabel, nullptr);
    ASSERT_NE(node->captionLabel, nullptr);
    EXPECT_EQ(node->descriptionLabel->row, 0);
    EXPECT_EQ(node->descriptionLabel->columnSpan, 0);
    EXPECT_EQ(node->captionLabel->row, 1);
    // The label drops the final line break that MakeCaptionText adds. Two of the 4 records have
    // code 1, hence 50.0%.
    EXPECT_EQ(Text(node->captionLabel->GetText()), "<B>2</B> observations (<B>50.0%</B>)");
    String plain;
    node->GetPlainText(0, plain);
    EXPECT_NE(Text(plain).find("observations"), std::string::npos) << Text(plain);
}

TEST(NodeObject, LinksToChildrenBelow)
{
    NodeFixture f(0);
    f.sheet.junctions = true;
    NodeObject* root = f.Node(nullptr);
    NodeObject* left = f.Node(root);
    NodeObject* right = f.Node(root);
    root->rect = {100, 100, 200, 150};
    left->rect = {50, 250, 150, 300};
    right->rect = {200, 250, 300, 300};
    // Set by hand because this test never calls Recompute.
    root->junctionColour = 0x00FF00;
    LinkRecordingDC dc;
    root->DrawLinks(dc, false);
    using P = platform::Point;
    // The links leave the bottom centre (150, 150) and turn at mid-height, y = 200, between the
    // bottom at 150 and the children's tops at 250. Each child gets three segments, so the first
    // one down to the junction is drawn twice.
    const std::vector<std::pair<P, P>> expected = {
        {{150, 150}, {150, 200}}, {{150, 200}, {100, 200}}, {{100, 200}, {100, 250}},
        {{150, 150}, {150, 200}}, {{150, 200}, {250, 200}}, {{250, 200}, {250, 250}},
    };
    ASSERT_EQ(dc.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(dc.lines[i].from, expected[i].first);
        EXPECT_EQ(dc.lines[i].to, expected[i].second);
        EXPECT_EQ(dc.lines[i].colour, 0x00FF00);
        EXPECT_EQ(dc.lines[i].width, 2);
    }
    ASSERT_EQ(dc.squares.size(), 1u);
    // The marker extends 4 pixels on each side of the junction point (150, 200).
    EXPECT_EQ(dc.squares[0], (platform::Rect{146, 196, 154, 204}));
    EXPECT_EQ(dc.fills[0], 0x00FF00);

    LinkRecordingDC selected;
    right->selected = 1;
    // With the second argument set, only the link to the selected child is drawn: 3 segments
    // instead of 6.
    root->DrawLinks(selected, true);
    EXPECT_EQ(selected.lines.size(), 3u);
}

TEST(NodeObject, JunctionOfChildrenBesideTheNode)
{
    NodeFixture f(0);
    NodeObject* root = f.Node(nullptr);
    NodeObject* child = f.Node(root);
    root->rect = {100, 100, 200, 150};
    child->rect = {300, 200, 400, 250};
    // The child lies to the right, so the junction is halfway between the facing sides, (200 +
    // 300) / 2 = 250, at the parent's mid-height of 125. The line then goes down to the child's
    // mid-height, 225, and enters by its left side.
    EXPECT_EQ(root->GetJunctionPoint({child}), (platform::Point{250, 125}));
    EXPECT_EQ(root->GetExitPoint({250, 125}), (platform::Point{200, 125}));
    LinkRecordingDC dc;
    root->DrawLinks(dc, false);
    ASSERT_EQ(dc.lines.size(), 3u);
    EXPECT_EQ(dc.lines[1].to, (platform::Point{250, 225}));
    EXPECT_EQ(dc.lines[2].to, (platform::Point{300, 225}));
    // The sheet's junction markers are off by default in the fixture, so only lines are drawn.
    EXPECT_TRUE(dc.squares.empty());
}
