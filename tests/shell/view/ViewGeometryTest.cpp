#include "shell/view/ViewGeometry.h"
#include "shell/view/undo/PastePlacement.h"
#include "ui/draw/GDIHandleFactory.h"

#include <gtest/gtest.h>

TEST(ViewZoomRules, PercentByMode)
{
    const struct
    {
        int mode;
        int stored;
        platform::Size client;
        int percent;
        int storedAfter;
    } cases[] = {
        {-1, 50, {500, 500}, 100, 50},     // real size whatever the stored percent
        {0, 75, {500, 500}, 100, 75},
        {2, 5, {500, 500}, 10, 10},        // shown and stored as 10
        {2, 150, {500, 500}, 150, 150},
        {1, 50, {4000, 9000}, 100, 50},    // fit on a large window stays 100
        {1, 50, {397, 9000}, 50, 50},      // half the width
        {1, 50, {1, 1}, 1, 50},            // never below 1
    };
    for (const auto& c : cases)
    {
        int stored = c.stored;
        EXPECT_EQ(ComputeZoomPercent(c.mode, stored, c.client, {794, 2246}), c.percent) << c.mode << " " << c.stored;
        EXPECT_EQ(stored, c.storedAfter);
    }
}

TEST(ViewZoomRules, ToggleStepTypedAndWheel)
{
    EXPECT_EQ(ToggleZoom(1), (ZoomChoice{-1, 0}));
    EXPECT_EQ(ToggleZoom(-1), (ZoomChoice{1, 0}));
    EXPECT_EQ(ToggleZoom(2), (ZoomChoice{-1, 0}));
    // From real size -5 gives custom 95, then +5 comes back to real size.
    EXPECT_EQ(StepZoom(-1, 50, -5), (ZoomChoice{2, 95}));
    EXPECT_EQ(StepZoom(2, 95, 5), (ZoomChoice{-1, 0}));
    EXPECT_EQ(StepZoom(-1, 95, WheelZoomStep(120)), (ZoomChoice{2, 110}));
    EXPECT_EQ(WheelZoomStep(60), 5);
    EXPECT_EQ(WheelZoomStep(-130), -10);
    EXPECT_EQ(TypedZoom(100), (ZoomChoice{-1, 0}));
    EXPECT_EQ(TypedZoom(40), (ZoomChoice{2, 40}));
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
}

TEST(ViewMappingRules, CentringAndRoundTrip)
{
    EXPECT_EQ(CentringOffset(1000, 600), 200);
    EXPECT_EQ(CentringOffset(1000, 1200), 0);
    for (int percent : {75, 150})
    {
        ViewMapping mapping;
        mapping.percent = percent;
        mapping.scroll = {30, 400};
        mapping.centring = 12;
        mapping.top = 40;
        for (platform::Point point : {platform::Point{0, 0}, platform::Point{120, 880}, platform::Point{793, 3368}})
        {
            const platform::Point device = mapping.ToDevice(point);
            EXPECT_EQ(device.x, MulDiv(point.x, percent, 100) - 30 + 12);
            EXPECT_EQ(device.y, MulDiv(point.y, percent, 100) - 400 + 40);
            const platform::Point back = mapping.ToLogical(device);
            // Back within the rounding of one device pixel.
            EXPECT_LE(std::abs(back.x - point.x), 100 / percent + 1) << percent;
            EXPECT_LE(std::abs(back.y - point.y), 100 / percent + 1) << percent;
            if (percent == 150 || point.x % 4 == 0)
            {
                EXPECT_EQ(mapping.ToDevice(back), device);
            }
        }
    }
}

TEST(ViewAutoScroll, StepsNearTheEdges)
{
    const platform::Rect visible{0, 100, 800, 700};
    EXPECT_EQ(AutoScrollStep(visible, {400, 697}), (platform::Point{0, 35})); // 3 inside the bottom edge
    EXPECT_EQ(AutoScrollStep(visible, {2, 400}), (platform::Point{-40, 0}));
    EXPECT_EQ(AutoScrollStep(visible, {400, 400}), (platform::Point{0, 0}));
    EXPECT_EQ(AutoScrollStep(visible, {400, 50}), (platform::Point{0, 0})); // outside: none
    EXPECT_EQ(ClampScroll({-5, 900}, {1000, 1200}, {800, 600}), (platform::Point{0, 600}));
}

TEST(PastePlacementRules, CascadeAnchorAndNextPage)
{
    PastePlacementInput input;
    input.block = {100, 100, 150, 130};
    input.offset = {10, 10};
    input.freeArea = {20, 20, 770, 600};
    input.pageContentHeight = 1000;
    input.nextPageContent = {20, 1143, 774, 2143};
    PastePlacementResult placed = PlacePastedBlock(input);
    EXPECT_EQ(placed.move, (platform::Point{10, 10}));
    EXPECT_EQ(placed.offset, (platform::Point{20, 20}));

    // The anchor takes the block's top-left; the offset adds to it.
    input.anchor = {400, 300};
    input.offset = {0, 0};
    placed = PlacePastedBlock(input);
    EXPECT_EQ(placed.move, (platform::Point{300, 200}));
    EXPECT_EQ(placed.offset, (platform::Point{10, 10}));

    // Taller than the free area: the top of the next page's content.
    input.anchor = {0, 0};
    input.block = {100, 100, 150, 800};
    placed = PlacePastedBlock(input);
    EXPECT_EQ(placed.move, (platform::Point{0, 1143 - 100}));
    EXPECT_EQ(placed.offset, (platform::Point{10, 1143 - 100 + 10}));

    // With an anchor the free area is not applied, even when the block sticks out.
    input.anchor = {5, 5};
    placed = PlacePastedBlock(input);
    EXPECT_EQ(placed.move, (platform::Point{-95, -95}));
}
