/*
 * Checks the map's calculations on plain values, with no window or survey: which axis comes next,
 * how large the square is, where labels lie, what the point information says, and how thresholds
 * and display flags change. The tests are mainly tables of inputs and expected results. Several
 * functions change their argument in place, so those loops work on a fresh block or a copy for
 * each case.
 */
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <gtest/gtest.h>

using namespace quorin;

TEST(FactorMapModelTest, NextAxisSkipsTheOtherAndWraps)
{
    struct Case
    {
        int axis, other, factors, next;
    };
    // From axis 0 of three with 1 taken, the step skips 1 and gives 2. With only two factors the
    // same step wraps round to 0, so the axis stays where it is.
    const Case cases[] = {
        {0, 1, 3, 2}, {2, 1, 3, 0}, {0, 1, 2, 0}, {1, 0, 2, 1}, {1, 0, 3, 2}, {2, 0, 3, 1}, {3, 4, 5, 0}, {4, 0, 5, 1},
    };
    for (const Case& k : cases)
    {
        const int next = NextAxis(k.axis, k.other, k.factors);
        EXPECT_EQ(next, k.next) << k.axis << " " << k.other << " " << k.factors;
        EXPECT_NE(next, k.other);
    }
    // Stepping through every axis from any pair never meets the other axis.
    for (int factors = 2; factors <= 5; factors++)
        for (int other = 0; other < factors; other++)
        {
            // The starting axis has to differ from the other one, or the pair would be invalid
            // before the first step.
            int axis = other == 0 ? 1 : 0;
            // Five factors leave four possible axes, so twelve steps go round at least three times
            // and cover the wrap.
            for (int step = 0; step < 12; step++)
            {
                axis = NextAxis(axis, other, factors);
                ASSERT_NE(axis, other);
                ASSERT_LT(axis, factors);
            }
        }
}

TEST(FactorMapModelTest, MapFitsTheWindowOnTheGrid)
{
    struct Case
    {
        int pointScale, width, height, grid, criteriaScale, widest;
        int fitted, side;
    };
    // A point scale of 0 means fit to the window: half the shorter side, 200, rounds up to 210 on
    // a grid of 30, and the side is twice that. A scale already set is kept and only rounded, 100
    // to 120. Criteria can widen the side without changing the fitted point scale.
    const Case cases[] = {
        {0, 500, 400, 30, 200, 0, 210, 420},
        // Criteria that need more room than the points widen the square.
        {0, 500, 400, 30, 200, 60, 210, 480},
        {100, 500, 400, 30, 50, 10, 120, 240},
        {0, 300, 300, 10, 100, 0, 150, 300},
    };
    for (const Case& k : cases)
    {
        MapBlock b;
        b.pointScale = k.pointScale;
        b.gridSize = k.grid;
        b.criteriaScale = k.criteriaScale;
        // This call also writes the fitted scale into the block, so it has to come before the
        // check of pointScale.
        EXPECT_EQ(FitMapSquare(b, k.width, k.height, k.widest), k.side);
        EXPECT_EQ(b.pointScale, k.fitted);
    }
}

TEST(FactorMapModelTest, LabelDragsAndDoubleClicks)
{
    const platform::Rect map{10, 10, 430, 430};
    LabelBox box{0, 0, 100, 80, 40};
    const platform::Rect own = LabelRect(box, 16);
    // The label is centred on x = 100 with a width of 40, hence 80 to 120, and its bottom sits at
    // y = 80.
    EXPECT_EQ(own, (platform::Rect{80, 68, 120, 80}));
    // Released where it started: the offset stays.
    box.dx = 7;
    box.dy = -3;
    const platform::Rect moved = LabelRect(box, 16);
    EndLabelDrag(box, moved, moved);
    EXPECT_EQ(box.dx, 7);
    EXPECT_EQ(box.dy, -3);
    // Dragged by (15, 25).
    platform::Rect focus = moved;
    focus.Offset(15, 25);
    EndLabelDrag(box, moved, focus);
    // The drag adds to the offset already there: 7 + 15 = 22 and -3 + 25 = 22.
    EXPECT_EQ(box.dx, 22);
    EXPECT_EQ(box.dy, 22);
    // A double click puts it back; a second one parks it on the bottom edge;
    // a third puts it back again.
    ToggleLabelAtEdge(box, map);
    EXPECT_EQ(box.dx, 0);
    EXPECT_EQ(box.dy, 0);
    platform::Rect r;
    // The result is 1 for a label in its place and 0 for one parked on the edge; the rectangle is
    // filled in both cases.
    EXPECT_EQ(GetLabelBox(r, box, 16, map), 1);
    ToggleLabelAtEdge(box, map);
    EXPECT_EQ(GetLabelBox(r, box, 16, map), 0);
    EXPECT_EQ(r.bottom, map.bottom);
    ToggleLabelAtEdge(box, map);
    EXPECT_EQ(LabelRect(box, 16), own);
}

TEST(FactorMapModelTest, PointInformationLines)
{
    RegisterQuorinBundle();
    // Observations are numbered from 1, with first coordinates 0.5, 1.5 and so on, a constant
    // second one and no category.
    auto picked = [](int count) {
        std::vector<PickedObservation> list;
        for (int i = 0; i < count; i++)
            list.push_back({i + 1, "", 0.5 + i, -0.25});
        return list;
    };
    const std::string first = FrenchText("N° 1  Axe 1 : 0,50, Axe 2 : -0,25");
    const std::string second = FrenchText("N° 2  Axe 1 : 1,50, Axe 2 : -0,25");
    EXPECT_EQ(PointInfoText(picked(1), 0, 1, 2), first);
    EXPECT_EQ(PointInfoText(picked(2), 0, 1, 2), first + "\r\n" + second);
    // Two points are written out in full; from the third on, only their count and numbers follow.
    EXPECT_EQ(PointInfoText(picked(3), 0, 1, 2), first + "\r\n" + second + "\r\nEt 1 autres observations : 3");
    EXPECT_EQ(PointInfoText(picked(4), 0, 1, 2), first + "\r\n" + second + "\r\nEt 2 autres observations : 3, 4");
    // A coloured point names its category; the axes are those shown.
    const std::vector<PickedObservation> coloured = {{12, "oui", 1.0, 2.0}};
    // Axes are passed from 0 and shown from 1, so 2 and 0 read as 3 and 1. The last argument is
    // the number of decimals.
    EXPECT_EQ(PointInfoText(coloured, 2, 0, 1), FrenchText("N° 12 (oui) Axe 3 : 1,0, Axe 1 : 2,0"));
    // A long list stops near 100 characters with "...".
    const std::string many = PointInfoText(picked(60), 0, 1, 2);
    EXPECT_NE(many.find("Et 58 autres observations : 3, 4, "), std::string::npos);
    EXPECT_EQ(many.substr(many.size() - 5), ", ...");
    EXPECT_LT(many.size(), first.size() * 2 + 160);
}

TEST(FactorMapModelTest, ThresholdsStayStrictlyDecreasing)
{
    struct Case
    {
        std::array<std::int32_t, 3> start;
        bool raise;
        int k;
        int step;
        std::array<std::int32_t, 3> after;
    };
    // A step that would make two thresholds equal is refused whole, not shortened: 70 - 5 = 65
    // meets the third and changes nothing, while 70 - 1 = 69 is accepted.
    const Case cases[] = {
        {{85, 70, 50}, true, 1, 5, {85, 75, 50}},
        {{85, 80, 50}, true, 1, 5, {85, 80, 50}}, // would reach the first
        {{85, 84, 50}, true, 1, 1, {85, 84, 50}},
        {{96, 70, 50}, true, 0, 5, {96, 70, 50}}, // would reach 100
        {{85, 70, 50}, false, 2, 5, {85, 70, 45}},
        {{85, 70, 5}, false, 2, 5, {85, 70, 5}}, // would reach 0
        {{85, 70, 65}, false, 1, 5, {85, 70, 65}},
        {{85, 70, 65}, false, 1, 1, {85, 69, 65}},
    };
    for (const Case& k : cases)
    {
        std::array<std::int32_t, 3> t = k.start;
        (void)(k.raise ? RaiseThreshold(t, k.k, k.step) : LowerThreshold(t, k.k, k.step));
        EXPECT_EQ(t, k.after);
    }
}

TEST(FactorMapModelTest, SomethingStaysShown)
{
    struct Case
    {
        std::int32_t flags;
        bool criteria, points;
        std::int32_t after;
    };
    // Bit 4 is the points and bit 8 the criteria. Other bits, such as 1 in the last case, pass
    // through unchanged.
    const Case cases[] = {
        {4 | 8, false, false, 4},  // both unticked: the points stay
        {4 | 8, true, false, 8},
        {8, false, true, 4},
        {0, true, true, 12},
        {1 | 4, false, false, 1 | 4},
    };
    for (const Case& k : cases)
    {
        std::int32_t flags = k.flags;
        ApplyShownBoxes(flags, k.criteria, k.points, ShowObservations);
        EXPECT_EQ(flags, k.after) << k.flags << " " << k.criteria << " " << k.points;
    }
}
