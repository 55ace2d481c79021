// Organisation of relation graphs: a circle, a tree grown from a pivot, a
// star around a pivot, or a few structuring cards with their neighbours.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/relations/RelationStatistics.h"
#include "sheets/relations/SheetTree.h"
#include "stats/StatisticXX.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace
{

// Scales the distance from the pivot in OrganiseStar, as a share of half the placement area.
constexpr double OrganiseStarScale = 0.45;

platform::Point OrganiseCentre(const platform::Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void OrganiseMoveCentreTo(Object& object, int x, int y)
{
    const platform::Point centre = OrganiseCentre(object.rect);
    object.MoveBy(x - centre.x, y - centre.y, true);
}

} // namespace

// Gives the significance class of the pair's statistic, or 1 when either object is no variable
// card or the pair has no statistic.
int Sheet::GetLinkWeight(const Object& first, const Object& second) const
{
    if (first.GetKind() != KindVariableCard || second.GetKind() != KindVariableCard)
        return 1;
    const StatisticXX* statistic = Service<RelationStatistics>::Get().GetRelationStatistic(first, second, 0);
    return statistic ? statistic->SignificanceClass() : 1;
}

void Sheet::OrganiseObjects(int y, Object* pivot, bool selectedOnly)
{
    // Modes 1 to 3 need a pivot. Without one the sheet's mode itself is set to 0, the circle, and
    // stays so after the call.
    if (!pivot && organiseMode >= 1 && organiseMode <= 3)
        organiseMode = 0;
    // The sizes organisation gives are not a card growing over its neighbours.
    const bool wasReplacing = std::exchange(replacing, true);
    switch (organiseMode)
    {
    case 0: PlaceInCircle(1, y, selectedOnly); break;
    case 1: OrganiseRelationTree(y, pivot, 0); break;
    case 2: OrganiseRelationTree(y, pivot, 1); break;
    case 3: OrganiseStar(y, pivot); break;
    case 4: OrganiseIsolate(y, organiseStructuring, selectedOnly); break;
    default: break;
    }
    replacing = wasReplacing;
}

void Sheet::OrganiseRelationTree(int y, Object* pivot, int direction)
{
    if (!pivot)
        return;
    const platform::Rect area = GetPlacementArea(1, 1, y, false, true);
    // The tree starts at the area's top left corner, except at the right edge for direction 2 and
    // the bottom edge for direction 3.
    platform::Point start{direction == 2 ? area.right : area.left, direction == 3 ? area.bottom : area.top};
    // The measures and the final move below act on selected objects only, so the earlier selection
    // must not take part.
    DeselectAll();
    SheetTree root(pivot, 0);
    root.BuildFromRelations(*this, root);
    const platform::Rect before = GetObjectsRect(CardKinds, true, false);
    int itemWidth = 0;
    int itemHeight = 0;
    GetLargestSize(CardKinds, true, false, itemWidth, itemHeight);
    int sx = 0;
    int sy = 0;
    GetSpacing(organiseSpacing[0], organiseSpacing[1], sx, sy);
    root.Layout(direction, start, itemWidth, itemHeight, sx, sy);
    const platform::Rect after = GetObjectsRect(CardKinds, true, false);
    // Brings the cards' top left corner back to where it was before the layout: with a left edge
    // of 40 before and 100 after, they move by -60.
    MoveObjects(before.left - after.left, before.top - after.top, true);
}

void Sheet::OrganiseStar(int y, Object* pivot)
{
    if (!pivot)
        return;
    const platform::Rect area = GetPlacementArea(1, 1, y, false, false);
    const platform::Point centre = OrganiseCentre(area);
    const double rx = area.Width() / 2;
    const double ry = area.Height() / 2;
    ObjectList cards;
    CollectObjectsInOrder(CardKinds, false, false, cards);
    ObjectList related;
    // Only cards directly related to the pivot are arranged; the others stay where they are.
    for (Object* card : cards)
        if (card != pivot && FindRelationBetween(card, pivot))
            related.push_back(card);
    const RelationStatistics& pairs = Service<RelationStatistics>::Get();
    const int n = static_cast<int>(related.size());
    for (int k = 0; k < n; ++k)
    {
        Object& card = *related[static_cast<std::size_t>(k)];
        double f = 1;
        // A higher significance class brings the card closer: class 1 gives sqrt(4) * 0.45 = 0.9
        // of the half size, class 4 gives sqrt(1) * 0.45 = 0.45. Without a statistic the factor
        // stays 1.
        if (card.GetKind() == KindVariableCard)
            if (const StatisticXX* statistic = pairs.GetRelationStatistic(*pivot, card, 0))
                f = std::sqrt(5.0 - statistic->SignificanceClass()) * OrganiseStarScale;
        // Spreads the cards evenly, starting at the right. The sine is subtracted because y grows
        // downwards, so with four cards the second (k = 1) stands above the pivot. With no related
        // card the loop does not run and nothing is divided by n.
        const double angle = 2 * std::numbers::pi * k / n;
        OrganiseMoveCentreTo(card, centre.x + static_cast<int>(std::cos(angle) * rx * f),
                             centre.y - static_cast<int>(std::sin(angle) * ry * f));
    }
    OrganiseMoveCentreTo(*pivot, centre.x, centre.y);
}

// Arranges three columns: the most connected cards on the left, their neighbours beside them, and
// cards related to none of them on the right.
void Sheet::OrganiseIsolate(int y, int count, bool selectedOnly)
{
    const platform::Rect before = GetObjectsRect(CardKinds, selectedOnly, false);
    ObjectList cards;
    CollectObjects(CardKinds, selectedOnly, false, cards);
    // The most connected cards, in descending count of relations.
    std::vector<std::pair<int, Object*>> ranked;
    for (Object* card : cards)
    {
        ObjectList relations;
        GetRelationsOf(card, relations);
        const int relationCount = static_cast<int>(relations.size());
        // Keeps ranked in descending order; of two cards with equal counts the later one goes
        // first.
        auto at = std::find_if(ranked.begin(), ranked.end(),
                               [&](const auto& entry) { return entry.first <= relationCount; });
        ranked.insert(at, {relationCount, card});
        // Drops the least connected card once there are too many. With count 2, cards having 1, 3
        // and 2 relations leave 3 and 2. A negative count keeps them all.
        if (count >= 0 && static_cast<int>(ranked.size()) > count)
            ranked.erase(ranked.begin() + count);
    }
    // The cards get one size and the sheet is recalculated before the largest size is read, as the
    // column positions depend on it.
    ResizeObjectsToLargest(CardKinds, selectedOnly, false);
    (void)Recalculate(false);
    int itemWidth = 0;
    int itemHeight = 0;
    GetLargestSize(CardKinds, selectedOnly, false, itemWidth, itemHeight);
    int sx = 0;
    int sy = 0;
    GetSpacing(organiseSpacing[0], organiseSpacing[1], sx, sy);
    const platform::Rect area = GetPlacementArea(1, 1, y, false, true);

    std::set<const Object*> structuring;
    for (const auto& entry : ranked)
        structuring.insert(entry.second);
    // Starts with the structuring cards, so that none of them is also set out as a neighbour of
    // another.
    std::set<const Object*> placed(structuring);
    ObjectList drawing;
    CollectObjectsInOrder(CardKinds, selectedOnly, false, drawing);
    int cy = area.top;
    const int secondColumn = area.left + sx + itemWidth;
    for (const auto& entry : ranked)
    {
        Object& pivot = *entry.second;
        ObjectList own;
        ObjectList shared;
        for (Object* card : drawing)
        {
            if (placed.count(card) || !FindRelationBetween(card, &pivot))
                continue;
            // A card goes to the first structuring card it is related to, which is the one ranked
            // highest, and is not considered for the later ones.
            placed.insert(card);
            // Cards also related to another structuring card are kept apart, and are set below the
            // pivot's own neighbours.
            const bool others = std::any_of(ranked.begin(), ranked.end(), [&](const auto& other) {
                return other.second != &pivot && FindRelationBetween(card, other.second);
            });
            ObjectList& group = others ? shared : own;
            const int weight = GetLinkWeight(*card, pivot);
            // Within a group the strongest links to the pivot come first.
            auto at = std::find_if(group.begin(), group.end(),
                                   [&](const Object* other) { return GetLinkWeight(*other, pivot) <= weight; });
            group.insert(at, card);
        }
        int w = cy;
        for (ObjectList* group : {&own, &shared})
        {
            if (group == &shared && !shared.empty())
                w += 2 * sy;
            for (std::size_t i = 0; i < group->size(); ++i)
            {
                if (i > 0)
                    w += sy;
                (*group)[i]->MoveTo(secondColumn, w);
                w += (*group)[i]->rect.Height();
            }
        }
        const int height = pivot.rect.Height();
        // Centres the pivot beside its neighbours: with cy 100, w 300 and height 60, t is 170.
        // Without neighbours w equals cy, t would be 70, and the test below raises it to 100.
        int t = (cy + w - height) / 2;
        if (t < cy)
            t = cy;
        pivot.MoveTo(area.left, t);
        // The next pivot starts below whichever reaches lower, the neighbours or the pivot itself.
        cy = std::max(w, t + height) + 2 * sy;
    }
    int third = area.top;
    for (Object* card : drawing)
    {
        if (placed.count(card))
            continue;
        card->MoveTo(area.left + 2 * itemWidth + 2 * sx, third);
        third += card->rect.Height() + sy;
    }
    const platform::Rect after = GetObjectsRect(CardKinds, selectedOnly, false);
    // Both terms subtract the new edge, so the result starts at the greater of the area's edge and
    // the cards' former edge. With area 10, before 50 and after 10, the cards move by 40.
    MoveObjects(std::max(area.left - after.left, before.left - after.left),
                std::max(area.top - after.top, before.top - after.top), selectedOnly);
}
