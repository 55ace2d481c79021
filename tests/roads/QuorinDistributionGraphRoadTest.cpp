#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadScreenshot.h"

#include <algorithm>
#include <vector>

namespace roads
{
namespace
{

// The brief listing's template is 420 x 300 units: its radio "Graphique
// différentiel" and its button "Transférer..." ("Copier" in the graph mode).
constexpr int ListingUnitsWide = 420, ListingUnitsHigh = 300;
constexpr int GraphRadioX = 240, GraphRadioY = 47, CopyButtonX = 297, CopyButtonY = 287;
// The frames the program draws itself (no window manager): caption and border.
constexpr int FrameCaption = 21, FrameBorder = 2;
// The graph's local and global bars (interface colours 7 and 2), as the screen shows them.
constexpr unsigned long LocalColour = 0xFFFF00, GlobalColour = 0xFF0000;

// The horizontal bars of one colour in the picture, top to bottom: each a
// band of rows whose longest run of the colour has one length.
std::vector<int> BarLengths(const ScreenImage& image, unsigned long colour)
{
    std::vector<int> lengths;
    int previous = 0;
    for (int y = 0; y < image.height; y++)
    {
        int best = 0;
        for (int x = 0, run = 0; x < image.width; x++)
        {
            run = PixelAt(image, x, y) == colour ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best > 0 && best != previous)
            lengths.push_back(best);
        previous = best;
    }
    return lengths;
}

class QuorinDistributionGraphRoad : public QuorinRoad
{
protected:
    // Whether pixels of the colour show in the window within a wait.
    bool ShowsColour(unsigned long window, unsigned long colour)
    {
        return WaitUntil([&] { return WindowPixels(window, colour) > 0; }, "pixels of the bars' colour", 5000);
    }
    // A point of the listing given in its template's units.
    [[nodiscard]] bool ClickInListing(unsigned long listing, int x, int y)
    {
        WindowBox box;
        return session->GetWindowBox(listing, box) &&
               ClickInFrame(listing, x * (box.width - 2 * FrameBorder) / ListingUnitsWide,
                            y * (box.height - FrameCaption - FrameBorder) / ListingUnitsHigh);
    }
};

} // namespace

// F3 on the flat table of the sample's first question lists every
// observation of the selection ("Aperçu sur les résultats"); "Graphique
// différentiel" shows the distribution graph in place of the text, and
// "Copier" puts it on the clipboard. The group being the whole selection,
// each category's local bar is as long as its global one, and the bars, 250
// units for 100 %, add up to 250 less at most a unit per category.
TEST_P(QuorinDistributionGraphRoad, TheListingsGraphShowsAndCopiesTheLocalAndGlobalBars)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const unsigned long table = ShowFirstFlatTable(main);
    ASSERT_NE(table, 0u);
    ASSERT_TRUE(session->Activate(table));
    // F3 is read from the keyboard's state when its press arrives: it is
    // held until the program has answered it with the listing.
    std::string ignored;
    ASSERT_TRUE(session->XdoTool({"keydown", "F3"}, ignored));
    const bool answered = session->FindWindow("^Aper.*sur les r.*sultats$") != 0;
    ASSERT_TRUE(session->XdoTool({"keyup", "F3"}, ignored));
    ASSERT_TRUE(answered) << "no listing after F3";
    const unsigned long listing = ActivateWhenShown("^Aper.*sur les r.*sultats$");
    ASSERT_NE(listing, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("listing");
    EXPECT_EQ(WindowPixels(listing, LocalColour), 0) << "the text shows first";

    ASSERT_TRUE(ClickInListing(listing, GraphRadioX, GraphRadioY));
    EXPECT_TRUE(ShowsColour(listing, LocalColour)) << "no local bar on the screen";
    Shoot("graph");
    EXPECT_GT(WindowPixels(listing, GlobalColour), 0) << "no global bar on the screen";

    ASSERT_TRUE(ClickInListing(listing, CopyButtonX, CopyButtonY));
    ScreenImage copied;
    const std::string png = ReadClipboardTarget(session->GetDisplayName(), "image/png");
    ASSERT_TRUE(ReadPng(png, copied)) << "no picture on the clipboard";
    EXPECT_TRUE(WritePng(session->GetOutputFolder() + "/" + CurrentTestName() + ".clipboard.png", copied.width,
                         copied.height, copied.rgb));
    std::vector<int> local = BarLengths(copied, LocalColour), global = BarLengths(copied, GlobalColour);
    // The last of each is the legend's square.
    ASSERT_GE(local.size(), 2u);
    ASSERT_GE(global.size(), 2u);
    local.pop_back();
    global.pop_back();
    EXPECT_EQ(local, global);
    // Each bar's colour lies inside its outline, a pixel on each side.
    int sum = 0;
    for (int length : local)
        sum += length + 2;
    EXPECT_LE(sum, 250);
    EXPECT_GE(sum, 250 - static_cast<int>(local.size()));

    ASSERT_TRUE(session->Activate(listing));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^Aper.*sur les r.*sultats$"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinDistributionGraphRoad, ::testing::Bool(), RoadName);

} // namespace roads
