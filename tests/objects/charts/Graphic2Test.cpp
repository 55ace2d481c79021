/*
 * Checks the charts that an outside chart library draws. A chart turns its series and points into
 * a tagged text description, and layout asks the bound library entry for a picture or for a Flash
 * movie with its data. Tests bind the entries they need through SetChartLibrary, fill a chart,
 * call WriteDescription where the content matters, and read the results after layout. The entries
 * outlive a single chart, so the fixture unbinds them after each of its tests. The bitmap decoder,
 * the movie name check and the player window are also called directly.
 */
#include "tests/objects/charts/ChartTestSupport.h"

#include "objects/charts/ChartLibrary.h"
#include "objects/charts/Graphic2.h"

#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include "core/io/OutputStream.h"
#include "html/HTMLOutputStream.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// The search resumes one character after each hit, so overlapping matches count as well.
int CountOf(const String& text, const char* part)
{
    int count = 0;
    for (int at = text.FindText(part); at >= 0; at = text.FindText(part, at + 1))
        ++count;
    return count;
}

class ChartLibraryTest : public ObjectsDrawingTest
{
protected:
    void TearDown() override
    {
        // Entries left bound would reach the next test; UnboundEntriesRenderNothing binds none
        // itself and needs them empty.
        SetChartLibrary({});
        ObjectsDrawingTest::TearDown();
    }
};

// The description swaps the two levels: each category becomes a series, and each former series a
// point in it. The 2 x 3 input must give 3 series and still 6 points.
TEST_F(ChartLibraryTest, TwoSeriesOfThreeCategoriesBecomeThreeSeriesOfTwoPoints)
{
    GraphicDundas chart;
    chart.AddSeries("men", "Share");
    chart.AddSeries("women", "Share");
    // The value tells the series apart: men get 10 * 0 + 1 = 1 and women 10 * 1 + 1 = 11, which is
    // the number looked for under "women" below.
    for (int s = 0; s < 2; ++s)
        for (const char* name : {"yes", "no", "maybe"})
            chart.AddPoint(name, 10 * s + 1, 0x0000FF, -1);
    chart.WriteDescription();
    const String& d = chart.description;
    EXPECT_EQ(CountOf(d, "<series name="), 3);
    EXPECT_EQ(CountOf(d, "<point "), 6);
    EXPECT_GE(d.FindText("<series name=\"maybe\" format=\"Share\">"), 0);
    // Colours hold red in the low byte, so 0x0000FF is written as 255,0,0.
    EXPECT_GE(d.FindText("<point name=\"women\" values=\"11\" color=\"255,0,0\"/>"), 0) << d.GetText();
    // Writing the description uses up the input: the values and point names are gone afterwards,
    // so the points must be complete before the call.
    EXPECT_TRUE(chart.values.empty());
    EXPECT_EQ(chart.pointNames.GetCount(), 0);
}

// The palette and the limits appear in the description just when they were set. The size is filled
// in later, by DescriptionForSize.
TEST_F(ChartLibraryTest, OptionalElements)
{
    struct Case
    {
        bool palette, limits;
    };
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        GraphicDundas chart;
        chart.AddSeries("q", "");
        // The percent sign tests the filling in of the size: it must come through as plain text,
        // while no %s may remain in the sized description.
        chart.AddPoint("50% yes", 3, 0, -1);
        if (c.palette)
            chart.paletteColours = {0x0000FF, 0x00FF00};
        if (c.limits)
        {
            chart.limitMin = 0;
            chart.limitMax = 10;
        }
        chart.WriteDescription();
        EXPECT_EQ(chart.description.FindText("<colors") >= 0, c.palette);
        EXPECT_EQ(chart.description.FindText("<limits") >= 0, c.limits);
        if (c.palette)
        {
            EXPECT_GE(chart.description.FindText("colors=\"255,0,0 0,255,0\""), 0);
        }
        const String sized = chart.DescriptionForSize(400, 300);
        EXPECT_GE(sized.FindText("width=\"400\" height=\"300\""), 0);
        EXPECT_GE(sized.FindText("name=\"50% yes\""), 0);
        EXPECT_LT(sized.FindText("%s"), 0);
    }
}

TEST_F(ChartLibraryTest, TheStandInDrawsAPictureOfTheAskedSize)
{
    SetChartLibrary({StandInChartImage, nullptr, nullptr, nullptr});
    for (const char* model : {"bars1", "pie2"})
    {
        SCOPED_TRACE(model);
        GraphicDundas chart;
        chart.modelName = model;
        chart.AddSeries("q", "");
        chart.AddPoint("yes", 3, 0x0000FF, -1);
        chart.AddPoint("no", 1, 0x00FF00, -1);
        chart.WriteDescription();
        // The fixed size wins over the width given to the layout: 120 x 90 is expected although
        // the chart is laid out at 300.
        chart.fixedWidth = 120;
        chart.fixedHeight = 90;
        ChartRecordingDC dc;
        LayOutChart(chart, dc, 300);
        ASSERT_TRUE(chart.picture);
        EXPECT_EQ(chart.picture->Width(), 120);
        EXPECT_EQ(chart.picture->Height(), 90);
        EXPECT_EQ(chart.rect.Width(), 120);
        EXPECT_EQ(chart.rect.Height(), 90);
    }
}

// Builds a BMP with a 54-byte header and four bytes per pixel whatever depth the header states, so
// a 24-bit case differs in its header alone. A 4 x 3 image takes 54 + 48 = 102 bytes.
std::vector<unsigned char> MakeBmp(int width, int height, int bits)
{
    std::vector<unsigned char> bmp(54 + static_cast<std::size_t>(width) * height * 4, 0);
    // BMP header numbers are little-endian: the lowest byte goes first.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(14, 40);
    put(18, static_cast<std::uint32_t>(width));
    put(22, static_cast<std::uint32_t>(height));
    bmp[26] = 1;
    bmp[28] = static_cast<unsigned char>(bits);
    // The blue byte of the first stored pixel; every other pixel byte stays zero, alpha included.
    bmp[54] = 0x40;
    return bmp;
}

TEST(ChartBmpTest, OnlyA32BitImageOfTheAskedSizeGivesAPicture)
{
    struct Case
    {
        int width, height, bits;
        bool picture;
    };
    const Case cases[] = {{4, 3, 32, true}, {5, 3, 32, false}, {4, 2, 32, false}, {4, 3, 24, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        const auto bmp = MakeBmp(c.width, c.height, c.bits);
        // The buffer has the size of a 4 x 3 image in every case, so the header decides and not
        // the length. The 5 x 3 image is cut from 114 to 102 bytes, and the 4 x 2 one is padded
        // with zeros.
        std::vector<unsigned char> buffer(54 + 4 * 3 * 4, 0);
        std::memcpy(buffer.data(), bmp.data(), std::min(buffer.size(), bmp.size()));
        EXPECT_EQ(DecodeChartBmp(buffer.data(), buffer.size(), 4, 3) != nullptr, c.picture);
    }
    const auto bmp = MakeBmp(4, 3, 32);
    // With a matching header, a buffer one byte short must still be refused.
    EXPECT_EQ(DecodeChartBmp(bmp.data(), bmp.size() - 1, 4, 3), nullptr);
    const auto picture = DecodeChartBmp(bmp.data(), bmp.size(), 4, 3);
    ASSERT_TRUE(picture);
    // A positive height stores the bottom row first, so the first stored pixel is read back at row
    // 2 of 3. Its alpha was stored as 0 and comes back as FF.
    EXPECT_EQ(picture->GetPixel(0, 2), 0xFF000040u);
}

int imageCalls = 0;
// Counts the requests and returns 0, so the chart is left without a picture.
int CountingImage(const char*, const char*, const char*, unsigned char*, std::size_t, const char*)
{
    ++imageCalls;
    return 0;
}

// The largest width still asked for is 8192; at 8193 the library must not be called at all.
TEST_F(ChartLibraryTest, AnOversizePictureIsNotAsked)
{
    SetChartLibrary({CountingImage, nullptr, nullptr, nullptr});
    imageCalls = 0;
    GraphicDundas chart;
    chart.fixedWidth = 8193;
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    EXPECT_EQ(imageCalls, 0);
    chart.fixedWidth = 8192;
    chart.fixedHeight = 1;
    chart.Layout(dc);
    EXPECT_EQ(imageCalls, 1);
    EXPECT_FALSE(chart.picture);
}

// A name with a path separator, a quote or a control character is refused, and so is an empty one;
// a dot inside a name is allowed, as in v1.2.
TEST(ChartMovieNameTest, UnsafeNamesGiveNoMovie)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    const Case cases[] = {{"column3d", true}, {"", false},       {"../x", false}, {"a/b", false},
                          {"a\\b", false},    {"x'y", false},    {"a\x01", false}, {"v1.2", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        char buffer[32] = {};
        // Copying at most 31 characters into the zeroed buffer keeps the terminator, so these
        // cases test the characters alone.
        std::strncpy(buffer, c.name, sizeof buffer - 1);
        EXPECT_EQ(IsSafeMovieName(buffer, sizeof buffer), c.safe);
    }
    // No terminator within the 32 bytes: the check has to stop at the given size and refuse the
    // name.
    char full[32];
    std::memset(full, 'a', sizeof full);
    EXPECT_FALSE(IsSafeMovieName(full, sizeof full));
}

// Plays the library's Flash entry: it fills both output buffers and reports success with 1. The
// name has no extension; the chart adds .swf.
int FlashDouble(const char*, const char*, const char*, char* data, std::size_t dataSize, char* name,
                std::size_t nameSize)
{
    std::strncpy(data, "<chart/>", dataSize);
    std::strncpy(name, "column", nameSize);
    return 1;
}

platform::HWND MakeTestWindow()
{
    platform::WNDCLASS existing;
    // The window class outlives the windows made from it, so it is registered only on the first
    // call. The caller destroys the returned window.
    if (!platform::GetClassInfo("ChartTestParent", &existing))
    {
        platform::WNDCLASS windowClass;
        windowClass.lpfnWndProc = platform::DefWindowProc;
        windowClass.lpszClassName = "ChartTestParent";
        (void)platform::RegisterClass(windowClass);
    }
    return platform::CreateWindowEx(0, "ChartTestParent", "", platform::WS_OVERLAPPED, 0, 0, 300, 300, nullptr,
                                    nullptr, nullptr, nullptr);
}

// There is no player: a Flash chart with its movie and data shows no window
// on any parent and plays nothing, however often it is shown.
TEST_F(ChartLibraryTest, AFlashChartShowsNoPlayerWindow)
{
    SetChartLibrary({nullptr, FlashDouble, nullptr, nullptr});
    GraphicFlash chart;
    chart.AddSeries("q", "");
    chart.AddPoint("yes", 3, 0, -1);
    chart.WriteDescription();
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 250);
    EXPECT_STREQ(chart.movieName.GetText(), "column.swf");
    EXPECT_STREQ(chart.chartData.GetText(), "<chart/>");
    const platform::HWND first = MakeTestWindow(), second = MakeTestWindow();
    ASSERT_TRUE(first && second);
    // The same parent twice, then another at a new position: repeating the call and changing the
    // parent must both leave no child window behind.
    chart.ShowInWindow(first, 0, 0);
    chart.ShowInWindow(first, 0, 0);
    chart.ShowInWindow(second, 10, 10);
    EXPECT_FALSE(chart.player.GetSafeHwnd());
    EXPECT_EQ(chart.player.GetPlayCount(), 0);
    EXPECT_FALSE(platform::GetWindow(first, platform::GW_CHILD));
    EXPECT_FALSE(platform::GetWindow(second, platform::GW_CHILD));
    chart.ReleaseRendering();
    platform::DestroyWindow(first);
    platform::DestroyWindow(second);
}

TEST_F(ChartLibraryTest, CreatingAFlashHostFailsAndLeavesNoWindow)
{
    const platform::HWND parent = MakeTestWindow();
    ASSERT_TRUE(parent);
    Flash host;
    EXPECT_FALSE(host.Create(platform::Rect{0, 0, 100, 80}, parent, 1234));
    EXPECT_FALSE(host.GetSafeHwnd());
    EXPECT_FALSE(platform::GetDlgItem(parent, 1234));
    // Playing without a window must be harmless and must not be counted.
    host.Play();
    EXPECT_EQ(host.GetPlayCount(), 0);
    platform::DestroyWindow(parent);
}

TEST_F(ChartLibraryTest, AFlashChartWritesItsDataOnceAndAPageScript)
{
    SetChartLibrary({nullptr, FlashDouble, nullptr, nullptr});
    GraphicFlash chart;
    chart.AddSeries("q", "");
    chart.AddPoint("yes", 3, 0, -1);
    chart.WriteDescription();
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 250);
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/flash-chart";
    // A chart.xml from an earlier run would be kept rather than written, so the folder is emptied
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // chart meets it.
    std::ofstream(folder + "/kept.xml") << "earlier";
    for (const char* name : {"chart", "kept"})
    {
        SCOPED_TRACE(name);
        String page;
        BufferOutputStream buffer(page);
        HTMLOutputStream html(buffer);
        const String base = String((folder + "/" + name).c_str());
        // No picture file is made, so the returned path is empty for both names.
        EXPECT_TRUE(chart.WriteImage(html, base, -1, true, 4, 0).IsEmpty());
        const String expected = String("<script type=\"text/javascript\">\r\nAC_RunContent('/charts/swf/column.swf', 250, "
                                       "250, true, '&dataURL=") + name + ".xml');\r\n</script>\r\n";
        EXPECT_STREQ(page.GetText(), expected.GetText());
    }
    std::string written, kept;
    std::getline(std::ifstream(folder + "/chart.xml"), written);
    std::getline(std::ifstream(folder + "/kept.xml"), kept);
    EXPECT_EQ(written, "<chart/>");
    EXPECT_EQ(kept, "earlier");
}

// With no library bound, layout and showing must do nothing: no movie name, no picture and no
// player window.
TEST_F(ChartLibraryTest, UnboundEntriesRenderNothing)
{
    GraphicFlash flash;
    GraphicDundas picture;
    ChartRecordingDC dc;
    LayOutChart(flash, dc, 250);
    LayOutChart(picture, dc, 250);
    EXPECT_TRUE(flash.movieName.IsEmpty());
    EXPECT_FALSE(picture.picture);
    const platform::HWND parent = MakeTestWindow();
    flash.ShowInWindow(parent, 0, 0);
    EXPECT_FALSE(flash.player.GetSafeHwnd());
    platform::DestroyWindow(parent);
}

} // namespace
