#include "analysis/analyses/ca/AfcListing.h"
#include "analysis/analyses/ca/CorrespondenceAnalysis.h"
#include "analysis/analyses/ca/CorrespondenceMap.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/shell/draw/Shapes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "tests/analysis/analyses/ca/CaTestTables.h"
#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quorin;

class CorrespondenceMapDrawTest : public FactorFixture
{
protected:
    void TearDown() override
    {
        FreeMapBlock();
        FreeResultTable();
        FactorFixture::TearDown();
    }
    // The 4 x 3 table of the R cases as the current cross table on its map.
    ResultTable& MapTable()
    {
        ResultTable& t = NewResultTable(2);
        const catest::CaCase& c = catest::CaCases()[2];
        catest::FillCrossTable(t, c.cells, c.rows, c.columns);
        t.DisplayForm = 3;
        return t;
    }
    // Pixels that are neither white nor on the axes or the frame of the last map.
    static int MarksOutsideAxes(const platform::Bitmap& bitmap)
    {
        const CaMapLayout& l = LastCorrespondenceMap();
        int count = 0;
        for (int y = 0; y < bitmap.Height(); y++)
            for (int x = 0; x < bitmap.Width(); x++)
            {
                const bool line = x == l.centre.x || y == l.centre.y || x == l.mapRect.left || x == l.mapRect.right ||
                                  y == l.mapRect.top || y == l.mapRect.bottom;
                if (!line && (bitmap.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    count++;
            }
        return count;
    }
};

// The road of a cross table's map: drawn from the table (PNG in the test
// output), its listing written with R's first eigenvalue; both "Cacher"
// boxes leave only the axes and the frame.
TEST_F(CorrespondenceMapDrawTest, MapDrawnAndListed)
{
    ResultTable& t = MapTable();
    CorrespondenceCharts charts;
    auto bitmap = platform::Bitmap::Create(900, 700);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    dc->FillRect(platform::Rect{0, 0, 900, 700}, 0x00FFFFFF);
    charts.Draw(*dc, t, {0, 0});
    EXPECT_TRUE(t.StateWord & CaComputedBit);
    ASSERT_NE(CurrentMapBlock(), nullptr);
    EXPECT_GT(MarksOutsideAxes(*bitmap), 100);
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    const std::string out = SUITE_OUTPUT_DIR;
    EXPECT_EQ(platform::SavePng(*bitmap, out + "/correspondence-map.png"), platform::ImageError::None);

    t.Profile[20] = CaHideRows | CaHideColumns;
    dc->FillRect(platform::Rect{0, 0, 900, 700}, 0x00FFFFFF);
    charts.Draw(*dc, t, {0, 0});
    EXPECT_EQ(MarksOutsideAxes(*bitmap), 0);

    const std::string path = out + "/correspondence-listing.txt";
    ASSERT_EQ(CreateEmptyFile(path), 0);
    WriteAfcListing(path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // R: 0.158310367936032, written with three decimals in the program's punctuation.
    const std::string first = ListingNumber("% .3f\t", 0.158310367936032);
    EXPECT_NE(text.str().find("\t" + first), std::string::npos) << text.str();
}

// The map's place is the result's drawing rectangle: the pane scrolls over
// it, the listing strip goes under it and the printout takes it.
TEST_F(CorrespondenceMapDrawTest, MapPlaceIsTheResultsDrawing)
{
    ResultTable& t = MapTable();
    t.graphRect = {};
    CorrespondenceCharts charts;
    auto bitmap = platform::Bitmap::Create(900, 700);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    charts.Draw(*dc, t, {0, 0});
    const platform::Rect& map = LastCorrespondenceMap().mapRect;
    EXPECT_FALSE(map.IsEmpty());
    EXPECT_EQ(t.graphRect.left, map.left);
    EXPECT_EQ(t.graphRect.top, map.top);
    EXPECT_EQ(t.graphRect.right, map.right);
    EXPECT_EQ(t.graphRect.bottom, map.bottom);
}

// A title dragged away from its mark is joined to it by a leader line (the
// difference to the same drawing without leaders is at least the line's
// length); in its own place, just above the mark, it has none.
TEST_F(CorrespondenceMapDrawTest, MovedTitlesGetALeaderLine)
{
    ResultTable& t = MapTable();
    CorrespondenceCharts charts;
    auto bitmap = platform::Bitmap::Create(900, 700);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    // The leader lines' margin as the preferences ("ecartnom") hand it to them.
    Connectors().margin = Prefs().ecartnom;
    const auto inked = [&](bool leaders)
    {
        // "nojoinrect" as the preferences hand it to the leader lines.
        Connectors().hidden = !leaders;
        dc->FillRect(platform::Rect{0, 0, 900, 700}, 0x00FFFFFF);
        charts.Draw(*dc, t, {0, 0});
        return MarksOutsideAxes(*bitmap);
    };
    EXPECT_EQ(inked(true), inked(false)) << "no leader for a title in its place";
    MapBlock& b = *CurrentMapBlock();
    b.rowLabels[1].dx = 120;
    b.rowLabels[1].dy = 90;
    const int with = inked(true);
    const int without = inked(false);
    EXPECT_GE(with - without, 100) << "a line of about 150 pixels and the underline";
    Connectors() = ConnectorSettings{};
}

// A row's title dragged onto the first axis's title runs under it: the axis
// title's band reads the same as on a map with no titles at all.
TEST_F(CorrespondenceMapDrawTest, NoTitleRunsOverTheAxesTitles)
{
    ResultTable& t = MapTable();
    CorrespondenceCharts charts;
    auto bitmap = platform::Bitmap::Create(900, 700);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    const auto draw = [&](int flags) {
        t.Profile[20] = flags;
        dc->FillRect(platform::Rect{0, 0, 900, 700}, 0x00FFFFFF);
        charts.Draw(*dc, t, {0, 0});
        dc->Flush();
    };
    draw(CaPercentOnAxes | CaHideRows | CaHideColumns);
    const CaMapLayout l = LastCorrespondenceMap();
    // Inside the first axis's title, above the axis at the map's left.
    const platform::Rect band{l.mapRect.left + 6, l.centre.y - 10, l.mapRect.left + 40, l.centre.y - 4};
    const auto pixels = [&] {
        std::vector<std::uint32_t> seen;
        for (int y = band.top; y < band.bottom; y++)
            for (int x = band.left; x < band.right; x++)
                seen.push_back(bitmap->GetPixel(x, y) & 0xFFFFFF);
        return seen;
    };
    const std::vector<std::uint32_t> alone = pixels();
    ASSERT_NE(std::count(alone.begin(), alone.end(), 0xFFFFFFu), static_cast<long>(alone.size())) << "the title is drawn";
    draw(CaPercentOnAxes);
    LabelBox& label = CurrentMapBlock()->rowLabels[1];
    label.dx = (band.left + band.right) / 2 - label.x;
    label.dy = band.bottom + 4 - label.y;
    draw(CaPercentOnAxes);
    EXPECT_EQ(pixels(), alone);
}
