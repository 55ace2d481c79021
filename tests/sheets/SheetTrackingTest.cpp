/*
 * Checks mouse input and hit-testing on a sheet: which band line, object or handle lies at a
 * point, and what a press, move and release do. Each gesture test drives a SheetMouseTracker over
 * the fixture's studySheet, checks the state that Press picks, and then reads the result from the
 * sheet or its objects. Objects come from Add and are watched through the returned pointers. In
 * these tests Release answers true when it moved a line or objects, and false for a rubber band or
 * a plain click.
 */
#include "tests/sheets/SheetEditingTestSupport.h"

#include "sheets/tracking/SheetMouseTracker.h"

namespace sheettest
{
namespace
{

class SheetTrackingTest : public EditingTest
{
};

TEST_F(SheetTrackingTest, HeaderLineIsGrabbedOnlyNearItsEnds)
{
    studySheet.headerHeight = 200;
    studySheet.trailerHeight = 200;
    const platform::Rect header = studySheet.GetHeaderRect(0);
    const platform::Rect trailer = studySheet.GetTrailerRect(0);
    struct Case
    {
        int x;
        int y;
        int line;
    };
    const Case cases[] = {
        {header.left + 9, header.bottom + 4, 1},  {header.left + 10, header.bottom + 4, 0},
        {header.right - 9, header.bottom - 4, 1}, {header.left + 9, header.bottom + 5, 0},
        {trailer.left + 3, trailer.top, 2},       {(trailer.left + trailer.right) / 2, trailer.top, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(studySheet.BandLineAt(c.x, c.y), c.line) << c.x << "," << c.y;
}

TEST_F(SheetTrackingTest, HeaderLineStopsAtAThirdOfTheContent)
{
    const platform::Rect content = studySheet.GetContentRect(0);
    const int third = content.Height() / 3;
    SheetMouseTracker tracker(studySheet);
    tracker.Press(content.left + 2, content.top, false);
    ASSERT_EQ(tracker.GetState(), SheetMouseTracker::State::BandLine);
    // The pointer ends far below the limit, so the line must stop at a third of the content
    // instead of following it.
    tracker.Move(content.left + 2, content.bottom - 5);
    EXPECT_EQ(tracker.GetLine().top, content.top + third);
    EXPECT_TRUE(tracker.Release(content.left + 2, content.bottom - 5));
    EXPECT_NEAR(studySheet.GetHeaderRect(0).Height(), third, 1);
}

TEST_F(SheetTrackingTest, RubberBandSelectsTheSameEitherWay)
{
    PageObject* inside = Add(KindShape, {120, 120, 160, 160});
    // Only x 150 to 200 and y 100 to 110 of this shape lie in the band, and that overlap is enough
    // to select it.
    PageObject* across = Add(KindShape, {150, 60, 230, 110});
    PageObject* outside = Add(KindShape, {400, 400, 450, 450});
    std::vector<std::vector<bool>> results;
    for (bool reversed : {false, true})
    {
        studySheet.DeselectAll();
        SheetMouseTracker tracker(studySheet);
        const platform::Point from = reversed ? platform::Point{200, 200} : platform::Point{100, 100};
        const platform::Point to = reversed ? platform::Point{100, 100} : platform::Point{200, 200};
        tracker.Press(from.x, from.y, false);
        ASSERT_EQ(tracker.GetState(), SheetMouseTracker::State::RubberBand);
        tracker.Move(150, 150);
        EXPECT_FALSE(tracker.Release(to.x, to.y));
        results.push_back({inside->selected != 0, across->selected != 0, outside->selected != 0});
    }
    EXPECT_EQ(results[0], (std::vector<bool>{true, true, false}));
    EXPECT_EQ(results[1], results[0]);
}

TEST_F(SheetTrackingTest, InvertingBandUnselectsSelectedObjects)
{
    PageObject* chosen = Add(KindShape, {120, 120, 160, 160});
    PageObject* other = Add(KindShape, {170, 120, 190, 160});
    chosen->selected = 1;
    platform::Rect band{200, 200, 200, 200};
    const platform::Point end{100, 100};
    // The band is passed by reference and carries state between the calls: the first gets the
    // moving corner, the closing one gets null. After both, its edges are sorted although it was
    // drawn up and to the left, and each object inside has had its selection flipped once.
    studySheet.SelectInRectangle(band, &end, false);
    studySheet.SelectInRectangle(band, nullptr, false);
    EXPECT_EQ(band, (platform::Rect{100, 100, 200, 200}));
    EXPECT_EQ(chosen->selected, 0);
    EXPECT_EQ(other->selected, 1);
}

TEST_F(SheetTrackingTest, TextBoxOverARelationIsFoundFirst)
{
    PageObject* box = Add(KindTextBox, {100, 100, 200, 150});
    PageObject* line = Add(KindRelation, {90, 90, 210, 160});
    EXPECT_EQ(studySheet.ObjectAt(150, 120, 0), box);
    // Starts at a value other than the expected 0, so the check proves that HandleAt wrote its
    // result.
    int handle = -2;
    EXPECT_EQ(studySheet.HandleAt(150, 120, handle), box);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(studySheet.ObjectAt(95, 95, 0), line);
    EXPECT_EQ(studySheet.ObjectAt(95, 95, KindTextBox), nullptr);
    EXPECT_EQ(studySheet.ObjectAt(600, 600, 0), nullptr);
}

TEST_F(SheetTrackingTest, DraggingMovesTheSelectionAndAClickDoesNot)
{
    PageObject* dragged = Add(KindShape, {100, 100, 160, 140});
    PageObject* follower = Add(KindShape, {300, 100, 340, 140});
    PageObject* still = Add(KindShape, {500, 100, 540, 140});
    follower->selected = 1;
    SheetMouseTracker tracker(studySheet);
    tracker.Press(120, 120, true);
    ASSERT_EQ(tracker.GetState(), SheetMouseTracker::State::Tracking);
    EXPECT_EQ(tracker.GetHandle(), 0);
    // The offset runs from press to release, here 30 and 20. This move on the way must not be
    // added to it: left 100 becomes 130, not 150.
    tracker.Move(140, 130);
    EXPECT_EQ(dragged->rect, (platform::Rect{100, 100, 160, 140})) << "only ghosts while dragging";
    EXPECT_TRUE(tracker.Release(150, 140));
    EXPECT_EQ(dragged->rect, (platform::Rect{130, 120, 190, 160}));
    EXPECT_EQ(follower->rect, (platform::Rect{330, 120, 370, 160}));
    EXPECT_EQ(still->rect, (platform::Rect{500, 100, 540, 140}));

    // The point lies inside the moved rectangle, so the press hits the object, but the offset is
    // zero.
    tracker.Press(140, 130, false);
    EXPECT_FALSE(tracker.Release(140, 130));
    EXPECT_EQ(dragged->rect, (platform::Rect{130, 120, 190, 160}));
}

TEST_F(SheetTrackingTest, TrackingLimitsReachBelowThePages)
{
    const platform::Rect limits = studySheet.GetTrackingLimits();
    EXPECT_EQ(limits.left, studySheet.GetContentRect(0).left);
    EXPECT_EQ(limits.bottom, 1000000000);
}

} // namespace
} // namespace sheettest
