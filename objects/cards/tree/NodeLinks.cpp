// The links a tree node draws to its children: a trunk from the node's edge
// to a junction, then a branch to each child, and the junction's marker.
#include "objects/cards/tree/NodeObject.h"

#include "objects/ObjectServices.h"

#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include <cstdlib>

namespace
{

constexpr int NodeLinkWidth = 2;
constexpr int NodeJunctionHalfSide = 4;

platform::Point NodeCentre(const platform::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

// The list must not be empty, as front() starts the union. The junction keeps one coordinate of
// the node's centre, which makes the trunk straight. The sides are tried in the order right,
// below, left, above, and the first with a gap wins, so children both right of and below the node
// get a horizontal trunk.
platform::Point NodeObject::GetJunctionPoint(const std::vector<const NodeObject*>& children) const
{
    platform::Rect united = children.front()->rect;
    for (const NodeObject* child : children)
        united = platform::UnionRects(united, child->rect);
    const platform::Point c = NodeCentre(rect);
    // Midway across the gap: a node ending at x = 100 and children starting at 140 give x = 120.
    if (rect.right < united.left)
        return {(rect.right + united.left) / 2, c.y};
    if (rect.bottom < united.top)
        return {c.x, (rect.bottom + united.top) / 2};
    if (united.right < rect.left)
        return {(rect.left + united.right) / 2, c.y};
    if (united.bottom < rect.top)
        return {c.x, (united.bottom + rect.top) / 2};
    // No side has a gap, so the centres decide: the junction goes halfway along the axis with the
    // larger distance, and a tie goes to the vertical.
    const platform::Point d = NodeCentre(united);
    if (std::abs(d.y - c.y) < std::abs(d.x - c.x))
        return {(c.x + d.x) / 2, c.y};
    return {c.x, (c.y + d.y) / 2};
}

platform::Point NodeObject::GetExitPoint(platform::Point junction) const
{
    // Integer line steps from the centre until the point leaves (or enters) the rectangle.
    platform::Point p = NodeCentre(rect);
    const bool inside = rect.Contains(p);
    const int dx = std::abs(junction.x - p.x);
    const int dy = -std::abs(junction.y - p.y);
    const int sx = p.x < junction.x ? 1 : -1;
    const int sy = p.y < junction.y ? 1 : -1;
    int error = dx + dy;
    while (!(p.x == junction.x && p.y == junction.y))
    {
        // Both tests use the error from before this step, so one step can move x and y together:
        // (0, 0) to (4, 2) passes (1, 1), (2, 1) and (3, 2).
        const int twice = 2 * error;
        if (twice >= dy)
        {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx)
        {
            error += dx;
            p.y += sy;
        }
        if (rect.Contains(p) != inside)
            return p;
    }
    return junction;
}

void NodeObject::DrawLinks(DC& dc, bool selectedOnly)
{
    if (childNodes.empty())
        return;
    // The junction is taken from all the children even when only the selected ones are drawn, so
    // that their links fall on the same lines either way.
    const std::vector<const NodeObject*> all(childNodes.begin(), childNodes.end());
    const platform::Point j = GetJunctionPoint(all);
    const platform::Point e = GetExitPoint(j);
    Pen pen(GetNodeColour(), 0, NodeLinkWidth);
    for (const NodeObject* child : childNodes)
    {
        if (selectedOnly && !child->selected)
            continue;
        const platform::Rect& r = child->rect;
        const platform::Point k = NodeCentre(r);
        dc.MoveTo(e.x, e.y);
        dc.LineTo(j.x, j.y, pen);
        // For a vertical trunk the branch runs level to the child's centre column, then to its
        // near edge: from a junction at (50, 80) to a child centred on x = 130 with its top at
        // 100, it turns at (130, 80) and ends at (130, 100).
        if (j.x == e.x)
        {
            if (j.y != e.y)
            {
                dc.LineTo(k.x, j.y, pen);
                dc.LineTo(k.x, j.y < r.top ? r.top : r.bottom, pen);
            }
            else
                dc.LineTo(k.x, k.y, pen);
        }
        else
        {
            dc.LineTo(j.x, k.y, pen);
            dc.LineTo(j.x < r.left ? r.left : r.right, k.y, pen);
        }
    }
    if (sheet && sheet->ShowsJunctionMarkers())
    {
        Pen outline(0);
        dc.FillDrawRectangle({j.x - NodeJunctionHalfSide, j.y - NodeJunctionHalfSide, j.x + NodeJunctionHalfSide,
                              j.y + NodeJunctionHalfSide},
                             junctionColour, outline);
    }
}
