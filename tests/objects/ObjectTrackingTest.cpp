/*
 * Checks how a sheet object answers the pointer: which handle a point hits, how a drag reshapes or
 * moves the rectangle, and when a click triggers its action. A drag runs BeginTracking, then
 * Track, then EndTracking. Track changes trackRect only, and EndTracking copies it into rect if
 * the drop is accepted. The tests read both rectangles to tell a pending drag from a finished one.
 */
#include "objects/Object.h"

#include "tests/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TestObject* PlacedObject(FakeSheet& sheet, int left, int top, int width, int height)
{
    // The caller owns the object and wraps the raw pointer in a unique_ptr at once. The sheet must
    // outlive it, so each test declares the sheet first.
    auto* object = new TestObject(&sheet, KindShape);
    object->rect = {left, top, left + width, top + height};
    return object;
}
} // namespace

TEST(ObjectTracking, HandlesAroundTheRectangle)
{
    FakeSheet sheet;
    std::unique_ptr<TestObject> object(PlacedObject(sheet, 100, 100, 100, 50));
    struct Case
    {
        int x;
        int y;
        int handle;
    };
    // Handles 1 to 4 are the middles of the left, top, right and bottom edges, and 5 to 8 the
    // corners from top left to bottom right. 0 is the inside and -1 is outside.
    const Case cases[] = {
        {98, 125, 1},  {150, 98, 2},  {201, 125, 3}, {150, 151, 4}, {98, 98, 5},
        {201, 99, 6},  {99, 150, 7},  {202, 152, 8}, {150, 125, 0}, {500, 500, -1},
        {96, 125, -1}, {104, 125, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x * 1000 + c.y);
        EXPECT_EQ(object->HitHandle(c.x, c.y), c.handle);
    }
    // The right side is exclusive: x from 97 to 103 hits handle 1, which is why 96 gives -1 and
    // 104 already gives 0 above.
    EXPECT_EQ(object->GetHandleRect(1), (platform::Rect{97, 121, 104, 128}));
    EXPECT_EQ(object->GetCursor(0), MoveCursorId);
}

TEST(ObjectTracking, DraggingAnEdgePastTheOtherStopsOnIt)
{
    FakeSheet sheet;
    std::unique_ptr<TestObject> object(PlacedObject(sheet, 100, 100, 100, 50));
    object->BeginTracking(100, 125, false);
    // The left edge is pulled to 250, beyond the right edge at 200, so it stops there and leaves a
    // rectangle of zero width, which EndTracking still accepts.
    object->Track({0, 0, 800, 1000}, 250, 125, 1, nullptr);
    EXPECT_EQ(object->trackRect, (platform::Rect{200, 100, 200, 150}));
    EXPECT_TRUE(object->EndTracking(true));
    EXPECT_EQ(object->rect.Width(), 0);
    EXPECT_EQ(object->rect.left, 200);
}

TEST(ObjectTracking, OutsideTheBoundsNothingIsDropped)
{
    FakeSheet sheet;
    std::unique_ptr<TestObject> object(PlacedObject(sheet, 100, 100, 100, 50));
    object->BeginTracking(150, 125, false);
    // x = 900 lies outside the 800 wide bounds, which empties trackRect. EndTracking then returns
    // false and rect keeps its old place.
    object->Track({0, 0, 800, 1000}, 900, 125, 0, nullptr);
    EXPECT_EQ(object->trackRect, platform::Rect{});
    EXPECT_FALSE(object->EndTracking(true));
    EXPECT_EQ(object->rect, (platform::Rect{100, 100, 200, 150}));
}

TEST(ObjectTracking, MovingKeepsTheObjectInsideTheBounds)
{
    FakeSheet sheet;
    std::unique_ptr<TestObject> object(PlacedObject(sheet, 100, 100, 100, 50));
    object->BeginTracking(150, 125, false);
    // The pointer moved by 640 and 5, which would give 740 to 840 across. The object is pushed
    // back to end at 800 and keeps its width of 100.
    object->Track({0, 0, 800, 1000}, 790, 130, 0, nullptr);
    EXPECT_EQ(object->trackRect, (platform::Rect{700, 105, 800, 155}));
    // Each call measures from the starting point, not from the last trackRect: 160 - 150 adds 10
    // to the original right edge of 200.
    object->Track({0, 0, 800, 1000}, 160, 125, 8, nullptr);
    EXPECT_EQ(object->trackRect, (platform::Rect{100, 100, 210, 150}));
}

TEST(ObjectTracking, AReferenceObjectGivesTheStartingSize)
{
    FakeSheet sheet;
    std::unique_ptr<TestObject> object(PlacedObject(sheet, 100, 100, 100, 50));
    std::unique_ptr<TestObject> reference(PlacedObject(sheet, 0, 0, 30, 20));
    object->BeginTracking(200, 150, false);
    // The reference's 30 by 20 replaces the object's own size, then the drag adds 10 each way,
    // giving 40 by 30 from the corner at 100, 100.
    object->Track({0, 0, 800, 1000}, 210, 160, 8, reference.get());
    EXPECT_EQ(object->trackRect, (platform::Rect{100, 100, 140, 130}));
}

TEST(ObjectTracking, BeginWithMovePlacesTheCorner)
{
    FakeSheet sheet;
    std::unique_ptr<TestObject> object(PlacedObject(sheet, 100, 100, 100, 50));
    // With the last argument true the top left corner jumps to the point before any drag, and the
    // size of 100 by 50 is kept.
    object->BeginTracking(5, 7, true);
    EXPECT_EQ(object->rect, (platform::Rect{5, 7, 105, 57}));
    EXPECT_EQ(object->anchor, (platform::Point{5, 7}));
}

TEST(ObjectTracking, HitActionNeedsAnActionOtherThanAQuery)
{
    FakeSheet sheet;
    std::unique_ptr<TestObject> object(PlacedObject(sheet, 100, 100, 100, 50));
    EXPECT_FALSE(object->HitAction(150, 120, -1, -1));
    object->action = ActionPrint;
    EXPECT_TRUE(object->HitAction(150, 120, -1, -1));
    // The same point that just hit is refused when the last argument is 1 instead of -1.
    EXPECT_FALSE(object->HitAction(150, 120, -1, 1));
    EXPECT_FALSE(object->HitAction(50, 120, -1, -1));
    object->action = ActionQuery;
    EXPECT_FALSE(object->HitAction(150, 120, -1, -1));
}
