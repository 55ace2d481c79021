#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadScreenshot.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace roads
{
namespace
{

// In the analysis window: the button "Graphique" and the chart-type list under the buttons.
constexpr int ChartButtonX = 95, ChartButtonY = 58;
constexpr int ChartTypeListX = 116, ChartTypeListY = 80;
// In its open list, the lines "Histogrammes" and "Secteurs".
constexpr int ListItemX = 50, HistogramItemY = 98, PieItemY = 111;
// In the list of a cross table, its seventh line "Histogrammes accolés".
constexpr int GroupedBarsItemY = 98 + 6 * 13;
// In the main window: the "Edition" menu and its item "Copier" (command 13).
constexpr int EditMenuX = 82, EditMenuY = 31, CopyItemX = 120, CopyItemY = 187;
// The first two colours of the chart palette, as the screen shows them.
constexpr unsigned long FirstColour = 0x8080FF, SecondColour = 0x802060;

class QuorinChartsRoad : public QuorinRoad
{
protected:
    int Pixels(unsigned long window, unsigned long rgb) const
    {
        WindowBox box;
        if (!session->GetWindowBox(window, box))
            return -1;
        return CountScreenPixels(session->GetDisplayName(), box.x, box.y, box.width, box.height, rgb);
    }
    // The chart-type list opened, then its line at that height clicked.
    [[nodiscard]] bool ChooseChartType(unsigned long window, int itemY) const
    {
        if (!session->ClickInWindow(window, ChartTypeListX, ChartTypeListY))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return session->ClickInWindow(window, ListItemX, itemY);
    }
    // At least 200 pixels of the colour within 5 s.
    bool WaitForPixels(unsigned long window, unsigned long rgb) const
    {
        for (int tries = 0; tries < 50; tries++)
        {
            if (Pixels(window, rgb) >= 200)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

} // namespace

// The sample survey's first question from the chooser, its flat table shown
// as a chart ("Graphique": its horizontal bars, one colour an item), then as
// vertical bars (all in the first colour), then as a pie (a sector in each
// colour); the program ends cleanly with the survey unchanged.
TEST_P(QuorinChartsRoad, TheFlatTableOfTheSampleShowsItsBarsThenItsPie)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(ShowAnalysisTab()) << "no home panel";
    Shoot("analysis-stage");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+k"));
    const unsigned long chooser = session->FindWindow("^Analyser une variable$");
    ASSERT_NE(chooser, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Activate(chooser));
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long table = session->FindWindow("^TABLEAU A PLAT");
    ASSERT_NE(table, 0u) << "no flat table";
    ASSERT_TRUE(session->Activate(table));
    Shoot("table");
    EXPECT_EQ(Pixels(table, SecondColour), 0);

    // "Graphique": the flat table's bars ("Barres", one colour an item).
    ASSERT_TRUE(session->ClickInWindow(table, ChartButtonX, ChartButtonY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no bar in the second colour";
    Shoot("profile-bars");
    // "Histogrammes": vertical bars, all in the first colour.
    ASSERT_TRUE(ChooseChartType(table, HistogramItemY));
    for (int tries = 0; tries < 50 && Pixels(table, SecondColour) != 0; tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Shoot("histogram");
    EXPECT_EQ(Pixels(table, SecondColour), 0) << "the bars of a flat table are all in the first colour";
    EXPECT_GE(Pixels(table, FirstColour), 200) << "no bars";
    // "Secteurs": a sector in each colour.
    ASSERT_TRUE(ChooseChartType(table, PieItemY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no second sector";
    Shoot("pie");
    EXPECT_GE(Pixels(table, FirstColour), 200) << "no first sector";

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEnd();
}

// The sample's region crossed with its note as grouped bars ("Graphique",
// then "Histogrammes accolés": a bar in each column's colour), and
// "Edition" > "Copier" puts the chart on the clipboard as a picture, which
// another client reads as rich text holding a metafile of the chart's size.
TEST_P(QuorinChartsRoad, TheCrossTableShowsGroupedBarsAndCopiesThePicture)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no home panel";
    const unsigned long table = OpenRegionByNoteTable(main);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(Pixels(table, SecondColour), 0);

    ASSERT_TRUE(session->ClickInWindow(table, ChartButtonX, ChartButtonY));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Shoot("cross-chart");
    ASSERT_TRUE(ChooseChartType(table, GroupedBarsItemY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no bar of the second column";
    Shoot("grouped-bars");
    EXPECT_GE(Pixels(table, FirstColour), 200) << "no bar of the first column";

    ASSERT_TRUE(session->ClickInWindow(main, EditMenuX, EditMenuY));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shoot("edit-menu");
    ASSERT_TRUE(session->ClickInWindow(main, CopyItemX, CopyItemY));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Other programs get the picture as rich text: a metafile of the chart's size.
    const std::string rtf = ReadClipboardTarget(session->GetDisplayName(), "text/rtf");
    const std::size_t picture = rtf.find("{\\pict\\wmetafile8\\picw");
    ASSERT_NE(picture, std::string::npos) << "no picture on the clipboard: " << rtf.substr(0, 200);
    const auto number = [&](const std::string& word)
    {
        const std::size_t at = rtf.find(word, picture);
        return at == std::string::npos ? 0L : std::atol(rtf.c_str() + at + word.size());
    };
    EXPECT_GT(number("\\picw"), 100);
    EXPECT_GT(number("\\pich"), 100);
    // The metafile's records, written in hexadecimal after the picture's head.
    EXPECT_GT(rtf.size() - picture, 2000u);

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinChartsRoad, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
