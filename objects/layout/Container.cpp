/*
 * Lays out child components on a grid whose column widths come from what the children can take.
 * The caller sets left, top and right of the rectangle; Layout starts the columns at their
 * minimum, grows them into that width, lays out the children, measures the real sizes and then
 * places everything, overwriting right and bottom with the outcome. Column widths and row heights
 * include the children's margins throughout. The width queries use the same column computation, so
 * a container can itself be a child of another.
 */
#include "objects/layout/Container.h"

#include <algorithm>

namespace
{
// The last of the rows or columns a span covers; 0 covers up to the end of the table.
int LastCovered(int first, int span, const std::vector<int>& table)
{
    // A first index past the table's end still covers itself, so the result is never before first.
    if (span == 0)
        return std::max(first, static_cast<int>(table.size()) - 1);
    return first + std::max(span, 1) - 1;
}

// Grows the table with zeros and never shrinks it; negative indexes are ignored, so a child placed
// there gets no column or row.
void Cover(std::vector<int>& table, int index)
{
    if (index >= 0 && static_cast<int>(table.size()) <= index)
        table.resize(static_cast<std::size_t>(index) + 1, 0);
}

// Both ends are clamped to the table, so a last of -1, as for the cells before column 0, gives 0.
int Sum(const std::vector<int>& table, int first, int last)
{
    int sum = 0;
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(table.size()); ++i)
        sum += table[static_cast<std::size_t>(i)];
    return sum;
}

// The width a laid-out child takes in its column: its cell, or more when its
// layout made it wider than the cell (a chart that needs room for its labels).
int OccupiedWidth(const Component& child)
{
    return std::max(child.cell.Width(), child.rect.Width() + child.margins.left + child.margins.right);
}

int& At(std::vector<int>& table, int index)
{
    return table[static_cast<std::size_t>(index)];
}

int ChildWidth(Component& child, DC& dc, WidthMode mode)
{
    int width = 0;
    switch (mode)
    {
    case WidthMode::Minimum: width = child.GetMinimumWidth(dc); break;
    case WidthMode::Preferred: width = child.GetPreferredWidth(dc); break;
    case WidthMode::Maximum: width = child.GetMaximumWidth(dc); break;
    }
    return width + child.margins.left + child.margins.right;
}

// Spreads the width evenly over first..last, the remainder going to the later columns.
void Spread(std::vector<int>& table, int first, int last, int width)
{
    // A width of 10 over three columns gives 3, 3 and 4.
    int remaining = width;
    for (int i = first; i <= last; ++i)
    {
        const int share = remaining / (last - i + 1);
        At(table, i) = share;
        remaining -= share;
    }
}

// Adds one unit at a time, from `from` towards `to`, until the sum reaches the target.
void GrowTo(std::vector<int>& table, int first, int last, int target, bool fromLast)
{
    // With no column to grow, the loop below would never reach its target.
    if (last < first)
        return;
    // From {5, 5} to a target of 13 starting at the last column, the result is {6, 7}. A sum
    // already at the target changes nothing.
    int sum = Sum(table, first, last);
    while (sum < target)
        for (int k = 0; k <= last - first && sum < target; ++k)
        {
            ++At(table, fromLast ? last - k : first + k);
            ++sum;
        }
}

// One phase of the growth: passes over the columns, each below its goal taking one pixel.
void GrowTowards(std::vector<int>& widths, const std::vector<int>& goal, int& sum, int available)
{
    // Stops when a whole pass grows nothing, which means that the columns are at their goals.
    // Widths {10, 10} with goals {11, 20} and 25 available end as {11, 14}.
    bool grew = true;
    while (grew && sum < available)
    {
        grew = false;
        for (std::size_t i = 0; i < widths.size() && sum < available; ++i)
            if (i < goal.size() && widths[i] < goal[i])
            {
                ++widths[i];
                ++sum;
                grew = true;
            }
    }
}
} // namespace

Container::~Container()
{
    RemoveAll();
}

Component* Container::Add(std::unique_ptr<Component> child)
{
    children.push_back(std::move(child));
    // The address stays valid when the list grows, since the vector moves the owning pointers and
    // not the children.
    return children.back().get();
}

void Container::AddIndex(int column)
{
    if (std::find(equalColumns.begin(), equalColumns.end(), column) == equalColumns.end())
        equalColumns.push_back(column);
}

Component* Container::FindChildAt(int x, int y) const
{
    for (const auto& child : children)
        if (child->rect.Contains({x, y}))
            return child.get();
    return nullptr;
}

void Container::RemoveAll()
{
    children.clear();
    equalColumns.clear();
}

int Container::ComputeColumnWidths(DC& dc, WidthMode mode, std::vector<int>& widths)
{
    // Children of one column go first, so that the spanning ones below meet the widths already
    // needed and a span of 0 sees the columns found so far.
    for (const auto& child : children)
    {
        Cover(widths, child->column);
        if (child->columnSpan == 1 && child->column >= 0)
            At(widths, child->column) = std::max(At(widths, child->column), ChildWidth(*child, dc, mode));
    }
    for (const auto& child : children)
    {
        if (child->columnSpan == 1 || child->column < 0)
            continue;
        const int first = child->column;
        const int last = LastCovered(first, child->columnSpan, widths);
        Cover(widths, last);
        const int width = ChildWidth(*child, dc, mode);
        // In Minimum mode a span tops up what is there: columns of 30 and 40 under a child needing
        // 100 become 45 and 55. In Maximum mode its even shares replace the columns it covers, so
        // the order of the children matters. In Preferred mode it counts where the covered columns
        // are all still 0.
        if (mode == WidthMode::Minimum)
            GrowTo(widths, first, last, width, false);
        else if (mode == WidthMode::Maximum || Sum(widths, first, last) == 0)
        {
            bool anySet = false;
            for (int i = first; i <= last; ++i)
                anySet = anySet || At(widths, i) != 0;
            if (mode == WidthMode::Maximum || !anySet)
                Spread(widths, first, last, width);
        }
    }
    // Done last, so that widths raised by spans count too. With columns 0 and 2 listed, {20, 50,
    // 30} becomes {30, 50, 30}; listed columns outside the table are skipped.
    int widest = 0;
    for (int column : equalColumns)
        if (column >= 0 && column < static_cast<int>(widths.size()))
            widest = std::max(widest, At(widths, column));
    for (int column : equalColumns)
        if (column >= 0 && column < static_cast<int>(widths.size()))
            At(widths, column) = widest;
    return Sum(widths, 0, static_cast<int>(widths.size()) - 1);
}

int Container::GetMinimumWidth(DC& dc)
{
    std::vector<int> widths;
    return ComputeColumnWidths(dc, WidthMode::Minimum, widths);
}

int Container::GetPreferredWidth(DC& dc)
{
    std::vector<int> widths;
    return ComputeColumnWidths(dc, WidthMode::Preferred, widths);
}

int Container::GetMaximumWidth(DC& dc)
{
    std::vector<int> widths;
    return ComputeColumnWidths(dc, WidthMode::Maximum, widths);
}

void Container::Offset(int dx, int dy)
{
    rect.Offset(dx, dy);
    for (const auto& child : children)
    {
        child->Offset(dx, dy);
        // Component::Offset moves the rectangle alone, so the cell has to be moved here to stay in
        // step.
        child->cell.Offset(dx, dy);
    }
}

void Container::Paint(DC& dc)
{
    for (const auto& child : children)
        child->Paint(dc);
}

void Container::GrowColumns(DC& dc, std::vector<int>& widths, int available)
{
    int sum = Sum(widths, 0, static_cast<int>(widths.size()) - 1);
    // Columns are not squeezed below their minimum; the grid then comes out wider than the space
    // given.
    if (sum >= available)
        return;
    std::vector<int> maximum;
    ComputeColumnWidths(dc, WidthMode::Maximum, maximum);
    // A lone column needs no sharing out, so it goes straight towards its maximum: 50 with a
    // maximum of 200 and 120 available becomes 120.
    if (widths.size() == 1)
    {
        if (!maximum.empty() && widths[0] < maximum[0])
            widths[0] += std::min(maximum[0] - widths[0], available - sum);
        return;
    }
    std::vector<int> preferred;
    ComputeColumnWidths(dc, WidthMode::Preferred, preferred);
    // The sum is carried from one phase to the next, so the maximum phase spends just what the
    // preferred one left. Space beyond all the maximums stays unused.
    GrowTowards(widths, preferred, sum, available);
    GrowTowards(widths, maximum, sum, available);
}

void Container::MeasureGrid(std::vector<int>& columns, std::vector<int>& rows) const
{
    // The tables must reach their full size before spans are resolved, as a span of 0 runs to the
    // last row or column in use.
    for (const auto& child : children)
    {
        Cover(columns, child->column);
        Cover(rows, child->row);
    }
    for (const auto& child : children)
    {
        const int height = child->rect.Height() + child->margins.top + child->margins.bottom;
        if (child->rowSpan == 1 && child->row >= 0)
            At(rows, child->row) = std::max(At(rows, child->row), height);
        if (child->columnSpan == 1 && child->column >= 0)
            At(columns, child->column) = std::max(At(columns, child->column), OccupiedWidth(*child));
    }
    for (const auto& child : children)
    {
        // A child that spans in one direction passes through both steps; in the other direction
        // its single row or column already has its size, so nothing grows there.
        if (child->rowSpan == 1 && child->columnSpan == 1)
            continue;
        if (child->column >= 0)
        {
            const int last = LastCovered(child->column, child->columnSpan, columns);
            Cover(columns, last);
            GrowTo(columns, child->column, last, OccupiedWidth(*child), true);
        }
        if (child->row >= 0)
        {
            const int last = LastCovered(child->row, child->rowSpan, rows);
            Cover(rows, last);
            GrowTo(rows, child->row, last,
                   child->rect.Height() + child->margins.top + child->margins.bottom, true);
        }
    }
}

// Takes the cell from the sums of the tables and moves the child into it. A cell 100 wide with
// margins of 5 and 5 around a child of 60 leaves 30 free: the child shifts by 0 when left, 30 when
// right and 15 when centred.
void Container::PlaceChild(Component& child, const std::vector<int>& columns, const std::vector<int>& rows)
{
    const int lastColumn = LastCovered(child.column, child.columnSpan, columns);
    const int lastRow = LastCovered(child.row, child.rowSpan, rows);
    child.cell.left = rect.left + Sum(columns, 0, child.column - 1);
    child.cell.top = rect.top + Sum(rows, 0, child.row - 1);
    child.cell.right = child.cell.left + Sum(columns, child.column, lastColumn);
    child.cell.bottom = child.cell.top + Sum(rows, child.row, lastRow);
    const platform::Rect& m = child.margins;
    // A child larger than its cell has no free space and starts at the left or top margin whatever
    // its alignment.
    const int fx = std::max(0, child.cell.Width() - m.left - m.right - child.rect.Width());
    const int fy = std::max(0, child.cell.Height() - m.top - m.bottom - child.rect.Height());
    const int horizontal = (child.align & AlignLeft) ? 0 : (child.align & AlignRight) ? fx : fx / 2;
    const int vertical = (child.align & AlignTop) ? 0 : (child.align & AlignBottom) ? fy : fy / 2;
    // Offset is virtual, so a nested container takes its own children and their cells along.
    child.Offset(child.cell.left + m.left + horizontal - child.rect.left,
                 child.cell.top + m.top + vertical - child.rect.top);
}

void Container::Layout(DC& dc)
{
    std::vector<int> widths;
    ComputeColumnWidths(dc, WidthMode::Minimum, widths);
    GrowColumns(dc, widths, rect.Width());
    for (const auto& child : children)
    {
        const int last = LastCovered(child->column, child->columnSpan, widths);
        // A provisional cell at the origin that carries just the width. Its height is 0, so a
        // child whose layout leaves the bottom alone later measures 0 high with its margins.
        child->cell = {0, 0, Sum(widths, child->column, last), 0};
        const platform::Rect& m = child->margins;
        child->rect = {child->cell.left + m.left, child->cell.top + m.top, child->cell.right - m.right,
                       child->cell.bottom - m.bottom};
        child->Layout(dc);
    }
    // Measured afresh from the laid-out children, because heights are known only now and a child
    // may have widened itself.
    std::vector<int> columns;
    std::vector<int> rows;
    MeasureGrid(columns, rows);
    for (const auto& child : children)
        PlaceChild(*child, columns, rows);
    rect.right = rect.left + Sum(columns, 0, static_cast<int>(columns.size()) - 1);
    rect.bottom = rect.top + Sum(rows, 0, static_cast<int>(rows.size()) - 1);
}
