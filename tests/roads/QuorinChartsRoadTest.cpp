#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"

#include <chrono>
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

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinChartsRoad, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
