/*
 * Covers what the image view needs from zones: finding the one under a point, keeping a dragged
 * one in the frame, choosing the marks to draw and wording the tooltip. The fake engine's binding
 * maps rectangles unchanged, so expected positions can be read straight from the zones. Where
 * detection matters, a test swaps single adjust functions in its own copy of the binding.
 */
#include "FakeScanEngine.h"
#include "FormsTestSupport.h"

#include "forms/scanner/ScannerZones.h"
#include "sheets/ScannerItem.h"
#include "survey/Question.h"

#include <memory>
#include <vector>

using namespace formstest;

namespace
{

class ScannerZonesTest : public FormsTest
{
};

TEST_F(ScannerZonesTest, ZoneUnderAPointOfItsPage)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    ScannerItems items;
    // Comes first and also covers the point 15, 15, so the search has to pass over it and go on to
    // the next zone.
    items.Add(std::make_unique<ScannerItem>(0, nullptr, 0, platform::Rect{0, 0, 50, 50}, ScannerBox, false));
    ScannerItem* first = items.Add(std::make_unique<ScannerItem>(0, q, 0, platform::Rect{10, 10, 30, 30}, ScannerBox, false));
    ScannerItem* other = items.Add(std::make_unique<ScannerItem>(1, q, 1, platform::Rect{10, 10, 30, 30}, ScannerBox, false));
    const ScannerBinding engine = FakeScanEngine::Get().Binding(); // maps rectangles as they are
    EXPECT_EQ(FindScannerItemAt(items, 0, 15, 15, engine), first);
    EXPECT_EQ(FindScannerItemAt(items, 1, 15, 15, engine), other);
    // The right edge is excluded: a zone from 10 to 30 no longer contains 30.
    EXPECT_EQ(FindScannerItemAt(items, 0, 30, 15, engine), nullptr);
    EXPECT_EQ(FindScannerItemAt(items, 0, 5, 5, engine), nullptr); // a zone without question is never found
}

TEST_F(ScannerZonesTest, DraggedZoneStaysInsideTheCorners)
{
    const ScanPoint topLeft{100, 100}, bottomRight{1500, 2200};
    // A zone is moved, not cut. The second one ends 30 beyond the corner both ways, so its left
    // goes from 1490 to 1460 and its size stays 40 by 40. One of width 1550 cannot fit in 1400:
    // its left edge is held at 100 and its right edge runs out to 1650.
    const struct
    {
        const char* name;
        ScanRect zone;
        ScanRect kept;
    } cases[] = {
        {"inside", {200, 300, 240, 340}, {200, 300, 240, 340}},
        {"past the bottom-right corner", {1490, 2190, 1530, 2230}, {1460, 2160, 1500, 2200}},
        {"past the top-left corner", {80, 90, 120, 130}, {100, 100, 140, 140}},
        {"wider than the frame", {50, 200, 1600, 240}, {100, 200, 1650, 240}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ScanRect kept = KeepZoneInFrame(c.zone, topLeft, bottomRight);
        EXPECT_EQ(kept.left, c.kept.left);
        EXPECT_EQ(kept.top, c.kept.top);
        EXPECT_EQ(kept.right, c.kept.right);
        EXPECT_EQ(kept.bottom, c.kept.bottom);
    }
    // One scroll step is a tenth of the length given.
    EXPECT_EQ(ScannerScrollLine(640), 64);
}

// Returns 0 for "no box found" and leaves the rectangle alone, which must cost the mark its
// outline but not its place in the list.
int32_t ZoneMarksAdjustNone(ScanRect*, int32_t) { return 0; }
// Shifts the rectangle by 2 so that the test can tell an adjusted zone from an expected one: 200
// becomes 202.
int32_t ZoneMarksOvalFound(ScanRect* zone)
{
    zone->left += 2; // the engine moves the box onto the one it found
    return 1;
}

TEST_F(ScannerZonesTest, TheImageViewDrawsEachZoneByItsShapeAndView)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    ScannerItems items;
    const auto add = [&](int page, Question* question, int shape, int left, int darkness) {
        ScannerItem* item = items.Add(
            std::make_unique<ScannerItem>(page, question, 0, platform::Rect{left, 10, left + 20, 30}, shape, false));
        item->darkness = darkness;
        return item;
    };
    add(0, q, ScannerBox, 100, 40);
    add(0, q, ScannerOval, 200, 75);
    add(0, q, ScannerLine, 300, 50);       // a scale line: never drawn
    add(0, q, ScannerBox, 400, -1);        // not measured
    add(0, nullptr, ScannerBox, 500, 20);  // no question
    add(1, q, ScannerBox, 600, 30);        // another page
    add(0, q, ScannerBox, 5000, 30);       // outside the visible part
    // Visible and measured, yet missing from every expected list, because the zone being dragged
    // is passed separately and left out.
    ScannerItem* dragged = add(0, q, ScannerOval, 700, 10);
    const ScanRect visible{0, 0, 1000, 1000};
    struct Case
    {
        const char* name;
        bool detected;
        bool boxFound;
        std::vector<int> lefts;
        std::vector<bool> ovals, outlined;
        std::vector<int> darkness;
    };
    // The expected view keeps the unmeasured zone at 400, outlines every mark and gives -1 for
    // each darkness. The detected view drops that zone, gives the measured values, uses the
    // adjusted rectangles and outlines a mark only if its adjust function returned 1.
    const Case cases[] = {
        {"expected boxes", false, true, {100, 200, 400}, {false, true, false}, {true, true, true}, {-1, -1, -1}},
        {"detected boxes", true, true, {100, 202}, {false, true}, {true, true}, {40, 75}},
        {"detected, the rectangle not found", true, false, {100, 202}, {false, true}, {false, true}, {40, 75}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so a function replaced for one case does not carry over to
        // another.
        ScannerBinding engine = FakeScanEngine::Get().Binding();
        engine.ScanAdjustOval = ZoneMarksOvalFound;
        if (!c.boxFound)
            engine.ScanAdjustRect = ZoneMarksAdjustNone;
        const std::vector<ScannerZoneMark> marks = CollectScannerZoneMarks(items, 0, visible, c.detected, dragged, engine);
        ASSERT_EQ(marks.size(), c.lefts.size());
        for (std::size_t i = 0; i < marks.size(); ++i)
        {
            EXPECT_EQ(marks[i].zone.left, c.lefts[i]) << i;
            EXPECT_EQ(marks[i].oval, c.ovals[i]) << i;
            EXPECT_EQ(marks[i].outlined, c.outlined[i]) << i;
            EXPECT_EQ(marks[i].darkness, c.darkness[i]) << i;
        }
    }
}

TEST_F(ScannerZonesTest, TooltipsNameTheQuestionCategoryAndDarkness)
{
    Question* q = AddClosed(TypeClosed, "Satisfaction", 3);
    ScannerItem zone(0, q, 1, {0, 0, 10, 10}, ScannerBox, false);
    const std::string category = Str(*q->GetModalities()[1]);
    // A new zone has not been measured, which the tooltip shows as question marks instead of a
    // percentage.
    EXPECT_EQ(Str(ScannerZoneTooltip(zone)), Str(q->GetName(true)) + " - " + category + " - ???");
    zone.darkness = 42;
    EXPECT_EQ(Str(ScannerZoneTooltip(zone)), Str(q->GetName(true)) + " - " + category + " - 42%");
    // Item 7 is beyond the 3 categories: the tooltip of a line must leave the category out and not
    // look it up.
    ScannerItem line(0, q, 7, {0, 0, 10, 10}, ScannerLine, false);
    // 0 is a real measure, so it shows as "0%"; only an unmeasured zone gets the question marks.
    line.darkness = 0;
    EXPECT_EQ(Str(ScannerZoneTooltip(line)), Str(q->GetName(true)) + " - 0%");
}

} // namespace
