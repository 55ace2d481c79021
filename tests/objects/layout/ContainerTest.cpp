/*
 * Checks how a container shares its width among columns, stacks its rows and places children in
 * their cells. The tests fill it with leaves of known widths and heights, and LayOut gives it a
 * corner and an available width. Layout then sets each child's cell and rect and shrinks or grows
 * the container's own rect to the result. Some tests call ComputeColumnWidths directly to see the
 * widths of one mode before any space is shared out.
 */
#include "objects/layout/Container.h"

#include "tests/objects/MeasuringDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A leaf with fixed widths and a fixed height.
class Box : public Component
{
public:
    Box(int minimum, int preferred, int maximum, int height = 10)
        : minimum(minimum), preferred(preferred), maximum(maximum), height(height)
    {
    }
    int GetMinimumWidth(DC&) override { return minimum; }
    int GetPreferredWidth(DC&) override { return preferred; }
    int GetMaximumWidth(DC&) override { return maximum; }
    // Only the bottom is set, so the left and right edges stay as the container chose them.
    void Layout(DC&) override { rect.bottom = rect.top + height; }

    int minimum, preferred, maximum, height;
};

// A leaf that lays itself out at its own width, whatever its cell.
class NarrowBox : public Box
{
public:
    // Minimum, preferred and maximum are all the same width, and Layout pulls the right edge in to
    // it. The alignment test needs this, as a plain Box keeps the width it is given.
    NarrowBox(int width, int height) : Box(width, width, width, height) {}
    void Layout(DC&) override
    {
        rect.right = rect.left + preferred;
        rect.bottom = rect.top + height;
    }
};

// The container takes ownership, so the returned pointer is good only as long as the container
// lives. The downcast is sound because Add hands back the Box just passed in.
Box* AddBox(Container& container, int row, int column, int minimum, int preferred, int maximum, int height = 10)
{
    auto box = std::make_unique<Box>(minimum, preferred, maximum, height);
    box->row = row;
    box->column = column;
    return static_cast<Box*>(container.Add(std::move(box)));
}

// The height starts at zero and comes out of Layout.
void LayOut(Container& container, DC& dc, int left, int top, int width)
{
    container.rect = {left, top, left + width, top};
    container.Layout(dc);
}
} // namespace

class ContainerTest : public ObjectsDrawingTest
{
protected:
    MeasuringDC dc;
};

TEST_F(ContainerTest, EmptyContainerIsNothingAtItsCorner)
{
    Container container;
    LayOut(container, dc, 7, 9, 100);
    // The 100 pixels offered are given up: with no children the rectangle shrinks to its top left
    // corner.
    EXPECT_EQ(container.rect, (platform::Rect{7, 9, 7, 9}));
}

TEST_F(ContainerTest, ColumnsGrowTowardsTheirPreferredWidthsInTurn)
{
    Container container;
    Box* a = AddBox(container, 0, 0, 10, 40, 100);
    Box* b = AddBox(container, 0, 1, 10, 10, 100);
    Box* c = AddBox(container, 0, 2, 10, 40, 100);
    LayOut(container, dc, 0, 0, 60);
    // The minimums use 30 of the 60 pixels. The middle column already has its preferred 10, so the
    // other two share the remaining 30 and reach 10 + 15 = 25.
    EXPECT_EQ(a->cell.Width(), 25);
    EXPECT_EQ(b->cell.Width(), 10);
    EXPECT_EQ(c->cell.Width(), 25);
    EXPECT_EQ(b->cell.left, 25);
    EXPECT_EQ(container.rect.Width(), 60);
}

TEST_F(ContainerTest, SecondPhaseGrowsTowardsTheMaximum)
{
    Container container;
    Box* a = AddBox(container, 0, 0, 10, 10, 20);
    Box* b = AddBox(container, 0, 1, 10, 10, 100);
    LayOut(container, dc, 0, 0, 60);
    // Both columns start at their preferred 10, which leaves 40 pixels. The first stops at its
    // maximum after 10 more, and the second takes the other 30.
    EXPECT_EQ(a->cell.Width(), 20);
    EXPECT_EQ(b->cell.Width(), 40);
}

TEST_F(ContainerTest, SpreadsOfSpanningChildrenByMode)
{
    struct Case
    {
        WidthMode mode;
        int columns;
        int width;
        int margin;
        std::vector<int> expected;
    };
    // The pixels left over by the division go to the last column in the maximum and preferred
    // modes, but to the first in the minimum mode: 10 over 3 columns is 3, 3, 4 or 4, 3, 3.
    // Margins are added before dividing.
    const Case cases[] = {
        {WidthMode::Maximum, 2, ComponentMaximumWidth, 3, {16386, 16387}},
        {WidthMode::Preferred, 3, 10, 0, {3, 3, 4}},
        {WidthMode::Minimum, 3, 10, 0, {4, 3, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.columns);
        Container container;
        for (int i = 1; i < c.columns; ++i)
            AddBox(container, 1, i, 0, 0, 0); // columns that exist, empty
        Box* spanning = AddBox(container, 0, 0, c.width, c.width, c.width);
        spanning->columnSpan = c.columns;
        spanning->margins = {c.margin, 0, c.margin, 0};
        std::vector<int> widths;
        const int sum = container.ComputeColumnWidths(dc, c.mode, widths);
        EXPECT_EQ(widths, c.expected);
        EXPECT_EQ(sum, c.width + 2 * c.margin);
    }
}

TEST_F(ContainerTest, PreferredSpreadSkipsColumnsAlreadySized)
{
    Container container;
    AddBox(container, 1, 0, 5, 5, 5);
    AddBox(container, 1, 1, 0, 0, 0);
    Box* spanning = AddBox(container, 0, 0, 50, 50, 50);
    spanning->columnSpan = 2;
    std::vector<int> widths;
    // The first column already has a width, so the spanning child's 50 is not spread and the sum
    // stays 5. A preferred sum can thus be smaller than what a spanning child asks for.
    EXPECT_EQ(container.ComputeColumnWidths(dc, WidthMode::Preferred, widths), 5);
}

TEST_F(ContainerTest, SpanZeroCoversUpToTheLastColumn)
{
    Container container;
    AddBox(container, 1, 0, 0, 0, 0);
    AddBox(container, 1, 1, 0, 0, 0);
    AddBox(container, 1, 2, 0, 0, 0);
    Box* spanning = AddBox(container, 0, 1, 20, 20, 20);
    // Span 0 runs from the child's own column to the last one, so its 20 pixels go to columns 1
    // and 2 as 10 each.
    spanning->columnSpan = 0;
    std::vector<int> widths;
    container.ComputeColumnWidths(dc, WidthMode::Maximum, widths);
    EXPECT_EQ(widths, (std::vector<int>{0, 10, 10}));
}

TEST_F(ContainerTest, EqualColumnsTakeTheWidestInEveryMode)
{
    Container container;
    AddBox(container, 0, 0, 10, 20, 30);
    AddBox(container, 0, 1, 5, 50, 60);
    container.AddIndex(0);
    container.AddIndex(1);
    // Naming a column twice must do no harm.
    container.AddIndex(1);
    for (WidthMode mode : {WidthMode::Minimum, WidthMode::Preferred, WidthMode::Maximum})
    {
        std::vector<int> widths;
        container.ComputeColumnWidths(dc, mode, widths);
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_EQ(widths[0], widths[1]);
    }
}

TEST_F(ContainerTest, AlignmentPlacesAChildInItsCell)
{
    struct Case
    {
        int align;
        int left;
        int top;
    };
    // Cell 100 x 50 at (0, 0); the child is 20 x 10.
    const Case cases[] = {
        {AlignLeft | AlignBottom, 0, 40},
        {AlignRight | AlignTop, 80, 0},
        {0, 40, 20},
        {AlignLeft | AlignRight | AlignTop | AlignBottom, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.align);
        Container container;
        // This box shares the cell with the child and serves only to make it 100 x 50.
        AddBox(container, 0, 0, 100, 100, 100, 50);
        auto* child = static_cast<NarrowBox*>(container.Add(std::make_unique<NarrowBox>(20, 10)));
        child->align = c.align;
        LayOut(container, dc, 0, 0, 100);
        EXPECT_EQ(child->rect.left, c.left);
        EXPECT_EQ(child->rect.top, c.top);
        EXPECT_EQ(child->rect.Width(), 20);
    }
}

TEST_F(ContainerTest, CentredChildKeepsTheOddFreePixelBelow)
{
    Container container;
    AddBox(container, 0, 0, 21, 21, 21, 11);
    // A child of no height leaves all 11 pixels free, and halving them rounds down to 5.
    Box* child = AddBox(container, 0, 0, 0, 0, 0, 0);
    LayOut(container, dc, 0, 0, 21);
    EXPECT_EQ(child->cell.Height(), 11);
    EXPECT_EQ(child->rect.top, 5); // 5 above, 6 below
}

TEST_F(ContainerTest, PlainComponentFillsTheAvailableWidth)
{
    Container container;
    container.Add(std::make_unique<Component>());
    LayOut(container, dc, 10, 0, 300);
    EXPECT_EQ(container.rect.Width(), 300);
    EXPECT_EQ(container.GetChild(0)->rect.left, 10);
}

TEST_F(ContainerTest, MinimumsWiderThanAvailableWin)
{
    Container container;
    AddBox(container, 0, 0, 80, 80, 80);
    AddBox(container, 0, 1, 70, 70, 70);
    LayOut(container, dc, 0, 0, 100);
    // Columns are not squeezed below their minimums, so 80 + 70 = 150 overruns the 100 offered.
    EXPECT_EQ(container.rect.Width(), 150);
}

TEST_F(ContainerTest, MarginsAndRowsSetTheHeight)
{
    Container container;
    Box* a = AddBox(container, 0, 0, 10, 10, 10, 20);
    a->margins = {3, 3, 3, 3};
    Box* b = AddBox(container, 1, 0, 10, 10, 10, 5);
    LayOut(container, dc, 0, 100, 16);
    // The first row is 3 + 20 + 3 = 26 high, so the second starts at 100 + 26. Margins lie inside
    // the cell: rect leaves them out.
    EXPECT_EQ(container.rect.Height(), 26 + 5);
    EXPECT_EQ(a->rect.top, 103);
    EXPECT_EQ(a->rect.left, 3);
    EXPECT_EQ(b->cell.top, 126);
}

TEST_F(ContainerTest, OffsetMovesChildrenAndCells)
{
    Container container;
    Box* a = AddBox(container, 0, 0, 10, 10, 10);
    LayOut(container, dc, 0, 0, 10);
    // The move must reach the container, its children and their cells alike, without a new layout.
    container.Offset(5, 7);
    EXPECT_EQ(container.rect.left, 5);
    EXPECT_EQ(a->rect.left, 5);
    EXPECT_EQ(a->cell.top, 7);
}

TEST_F(ContainerTest, FindChildAtGivesTheEarlierOfOverlappingChildren)
{
    Container container;
    Box* first = AddBox(container, 0, 0, 0, 0, 0);
    Box* second = AddBox(container, 0, 0, 0, 0, 0);
    // The rectangles are set by hand, with no layout, because the search looks at rect. The point
    // (6, 6) lies in both, and the child added first wins.
    first->rect = {0, 0, 10, 10};
    second->rect = {5, 5, 20, 20};
    EXPECT_EQ(container.FindChildAt(6, 6), first);
    EXPECT_EQ(container.FindChildAt(10, 10), second); // right and bottom edges are outside
    EXPECT_EQ(container.FindChildAt(30, 30), nullptr);
}
