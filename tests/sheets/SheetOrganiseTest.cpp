/*
 * Checks the automatic arrangements of a sheet's cards: circle, tree, star and three columns. Each
 * test places cards, links them with Join, optionally gives a pair a strength through pairs, runs
 * one arrangement on studySheet and then checks the rectangles. Expected positions are computed
 * from the sheet's own spacing and placement area, so the checks do not depend on their actual
 * values.
 */
#include "tests/sheets/SheetEditingTestSupport.h"

#include "sheets/relations/SheetTree.h"

namespace sheettest
{
namespace
{

class SheetOrganiseTest : public EditingTest
{
protected:
    // Integer halves, so a centre can be up to a pixel off; some checks below allow for that.
    platform::Point Centre(const Object* object) const
    {
        return {(object->rect.left + object->rect.right) / 2, (object->rect.top + object->rect.bottom) / 2};
    }
};

// Compares two routes: one sheet is organised as a tree without a pivot, its twin is placed in a
// circle directly. Both need the same margins and the same starting rectangles, or the results
// could not match.
TEST_F(SheetOrganiseTest, TreeWithoutPivotBecomesACircle)
{
    sheet.kind = 2;
    sheet.margins = studySheet.margins;
    std::vector<std::pair<PageObject*, PageObject*>> twins;
    for (int i = 0; i < 4; ++i)
    {
        const platform::Rect r{100 + 40 * i, 100, 130 + 40 * i, 120};
        PageObject* organised = Card("Q", r);
        // Add follows target, so it is switched for the twin card only and then set back to
        // studySheet.
        target = &sheet;
        PageObject* placed = Add(KindVariableCard, r);
        target = &studySheet;
        twins.emplace_back(organised, placed);
    }
    studySheet.organiseMode = 1;
    studySheet.OrganiseObjects(0, nullptr, false);
    sheet.PlaceInCircle(1, 0, false);
    // The fallback also resets the mode on the sheet, it does not just draw a circle once.
    EXPECT_EQ(studySheet.organiseMode, 0);
    for (const auto& [organised, placed] : twins)
        EXPECT_EQ(organised->rect, placed->rect);
}

// B and C are linked to each other too, but both are one step from the pivot. The tree must
// therefore take all neighbours of A before going deeper; otherwise C would end up at depth 2
// under B.
TEST_F(SheetOrganiseTest, TriangleHangsBothOthersUnderThePivot)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* b = Card("B", {200, 100, 250, 130});
    PageObject* c = Card("C", {300, 100, 350, 130});
    Join(a, b);
    Join(b, c);
    Join(a, c);
    SheetTree root(a, 0);
    root.BuildFromRelations(studySheet, root);
    EXPECT_EQ(root.DepthOf(root.Find(a)), 0);
    EXPECT_EQ(root.DepthOf(root.Find(b)), 1);
    EXPECT_EQ(root.DepthOf(root.Find(c)), 1);
    EXPECT_EQ(root.children.size(), 2u);
    // Building the tree leaves the cards it has taken in selected.
    EXPECT_TRUE(a->selected && b->selected && c->selected);
}

// The weak link is joined first, so creation order would put it first. The weights 4 and 1 reverse
// that.
TEST_F(SheetOrganiseTest, StrongerLinksComeFirst)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* weak = Card("W", {200, 100, 250, 130});
    PageObject* strong = Card("S", {300, 100, 350, 130});
    Join(a, weak);
    Join(a, strong);
    pairs.Set(a, weak, KindFF, 1, 12);
    pairs.Set(a, strong, KindFF, 4, 0.1);
    SheetTree root(a, 0);
    root.BuildFromRelations(studySheet, root);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0]->item, strong);
    EXPECT_EQ(root.children[0]->weight, 4);
    EXPECT_EQ(root.children[1]->item, weak);
}

TEST_F(SheetOrganiseTest, VerticalTreeCentresParentsAndKeepsItsCorner)
{
    PageObject* pivot = Card("P", {400, 300, 500, 350});
    PageObject* left = Card("L", {150, 500, 250, 550});
    PageObject* right = Card("R", {600, 200, 700, 250});
    Join(pivot, left);
    Join(pivot, right);
    // The cards together span {150, 200, 700, 550}. The arrangement may move everything inside,
    // but the corner (150, 200) has to stay put.
    const platform::Rect before = studySheet.GetObjectsRect(CardKinds, false, false);
    studySheet.OrganiseRelationTree(0, pivot, 1);
    int sx = 0;
    int sy = 0;
    // Turns the stored spacing into the distances used on the sheet, so the expected gaps follow
    // the sheet's settings.
    studySheet.GetSpacing(studySheet.organiseSpacing[0], studySheet.organiseSpacing[1], sx, sy);
    const platform::Rect after = studySheet.GetObjectsRect(CardKinds, false, false);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(left->rect.top, right->rect.top);
    EXPECT_EQ(left->rect.top, pivot->rect.bottom + sy);
    EXPECT_EQ(right->rect.left - left->rect.right, sx);
    // The parent sits midway between the outer edges of its children, give or take the pixel lost
    // in halving.
    EXPECT_NEAR(Centre(pivot).x, (left->rect.left + right->rect.right) / 2, 1);
}

// Strength shortens the distance to the centre: weight 4 puts the card at 0.45 of the radius,
// while the group, which was given no strength, stays on the rim. With two items they land on
// opposite sides. For a radius of 400 the offsets are 180 to the right and 400 to the left.
TEST_F(SheetOrganiseTest, StarPutsStrongLinksNearTheCentre)
{
    PageObject* pivot = Card("P", {100, 100, 160, 140});
    PageObject* strong = Card("S", {200, 100, 260, 140});
    FakeGroup* group = Group({300, 100, 400, 160});
    Join(pivot, strong);
    Join(pivot, group);
    pairs.Set(pivot, strong, KindFF, 4, 0.01);
    studySheet.OrganiseStar(0, pivot);
    const platform::Rect area = studySheet.GetPlacementArea(1, 1, 0, false, false);
    const platform::Point c{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    const double rx = area.Width() / 2;
    EXPECT_EQ(Centre(pivot).x, c.x);
    EXPECT_EQ(Centre(pivot).y, c.y);
    // The cast drops the fraction before the centre is added, as the expected position requires.
    EXPECT_EQ(Centre(strong).x, c.x + static_cast<int>(rx * 0.45));
    EXPECT_EQ(Centre(strong).y, c.y);
    EXPECT_EQ(Centre(group).x, c.x - static_cast<int>(rx));
}

// The first column holds the hub, with three links, and second, with two. N2 and N3 also have two
// links each but stay in the middle column as neighbours. The card without links goes to the
// third.
TEST_F(SheetOrganiseTest, IsolateMakesThreeColumns)
{
    PageObject* hub = Card("H", {60, 60, 100, 80});
    PageObject* second = Card("S", {120, 60, 160, 80});
    PageObject* n1 = Card("N1", {180, 60, 220, 80});
    PageObject* n2 = Card("N2", {240, 60, 280, 80});
    PageObject* n3 = Card("N3", {300, 60, 340, 80});
    PageObject* lonely = Card("U", {360, 60, 400, 80});
    Join(hub, n1);
    Join(hub, n2);
    Join(hub, n3);
    Join(second, n3);
    Join(second, n2);
    studySheet.OrganiseIsolate(0, 2, false);
    int sx = 0;
    int sy = 0;
    studySheet.GetSpacing(studySheet.organiseSpacing[0], studySheet.organiseSpacing[1], sx, sy);
    // All the cards are 40 wide, so each column starts one width and one gap after the last.
    const int w = 40;
    EXPECT_EQ(second->rect.left, hub->rect.left);
    for (PageObject* neighbour : {n1, n2, n3})
        EXPECT_EQ(neighbour->rect.left, hub->rect.left + sx + w);
    EXPECT_EQ(lonely->rect.left, hub->rect.left + 2 * w + 2 * sx);
    // The hub is centred against its neighbours' span.
    const int spanTop = std::min({n1->rect.top, n2->rect.top, n3->rect.top});
    const int spanBottom = std::max({n1->rect.bottom, n2->rect.bottom, n3->rect.bottom});
    EXPECT_NEAR(hub->rect.top, (spanTop + spanBottom - hub->rect.Height()) / 2, 1);
    EXPECT_GT(second->rect.top, hub->rect.bottom);
}

// Width and height can come from different cards: 100 from A and 80 from B, though no card
// measures 100 by 80.
TEST_F(SheetOrganiseTest, LargestSizeTakesEachDimensionApart)
{
    Card("A", {0, 0, 100, 20});
    Card("B", {0, 0, 30, 80});
    // Starting at -1 shows that both outputs are written, and set to 0, when no object matches.
    int w = -1;
    int h = -1;
    studySheet.GetLargestSize(CardKinds, false, false, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    studySheet.GetLargestSize(KindMedia, false, false, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

} // namespace
} // namespace sheettest
