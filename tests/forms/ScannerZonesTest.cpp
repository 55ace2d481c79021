#include "FakeScanEngine.h"
#include "FormsTestSupport.h"

#include "forms/scanner/ScannerZones.h"
#include "sheets/ScannerItem.h"
#include "survey/Question.h"

#include <memory>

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
    items.Add(std::make_unique<ScannerItem>(0, nullptr, 0, platform::Rect{0, 0, 50, 50}, ScannerBox, false));
    ScannerItem* first = items.Add(std::make_unique<ScannerItem>(0, q, 0, platform::Rect{10, 10, 30, 30}, ScannerBox, false));
    ScannerItem* other = items.Add(std::make_unique<ScannerItem>(1, q, 1, platform::Rect{10, 10, 30, 30}, ScannerBox, false));
    const ScannerBinding engine = FakeScanEngine::Get().Binding(); // maps rectangles as they are
    EXPECT_EQ(FindScannerItemAt(items, 0, 15, 15, engine), first);
    EXPECT_EQ(FindScannerItemAt(items, 1, 15, 15, engine), other);
    EXPECT_EQ(FindScannerItemAt(items, 0, 30, 15, engine), nullptr);
    EXPECT_EQ(FindScannerItemAt(items, 0, 5, 5, engine), nullptr); // a zone without question is never found
}

TEST_F(ScannerZonesTest, DraggedZoneStaysInsideTheCorners)
{
    const ScanPoint topLeft{100, 100}, bottomRight{1500, 2200};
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
    EXPECT_EQ(ScannerScrollLine(640), 64);
}

TEST_F(ScannerZonesTest, TooltipsNameTheQuestionCategoryAndDarkness)
{
    Question* q = AddClosed(TypeClosed, "Satisfaction", 3);
    ScannerItem zone(0, q, 1, {0, 0, 10, 10}, ScannerBox, false);
    const std::string category = Str(*q->GetModalities()[1]);
    EXPECT_EQ(Str(ScannerZoneTooltip(zone)), Str(q->GetName(true)) + " - " + category + " - ???");
    zone.darkness = 42;
    EXPECT_EQ(Str(ScannerZoneTooltip(zone)), Str(q->GetName(true)) + " - " + category + " - 42%");
    ScannerItem line(0, q, 7, {0, 0, 10, 10}, ScannerLine, false);
    line.darkness = 0;
    EXPECT_EQ(Str(ScannerZoneTooltip(line)), Str(q->GetName(true)) + " - 0%");
}

} // namespace
