#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/analyses/charts/DistributionGraph.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/tabulation/windows/DistributionCharts.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/listing/ListingChart.h"
#include "analysis/text/listing/ListingCounts.h"
#include "core/Service.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <functional>

using namespace quorin;

namespace
{

class PictureSession : public ClipboardSession
{
public:
    bool Open() override { return true; }
    bool Empty() override
    {
        puts.push_back("empty");
        return true;
    }
    bool PutText(const std::string& text) override
    {
        puts.push_back("text:" + text);
        return true;
    }
    bool PutHtml(const std::string&) override { return true; }
    bool PutPicture(const platform::Bitmap& picture) override
    {
        puts.push_back("picture:" + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()));
        return true;
    }
    void Close() override {}
    std::vector<std::string> puts;
};

class ListingChartTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        TheBriefListingSettings() = BriefListingSettings{};
        keptFormats = Prefs().copieimage;
        keptGraph = DistributionGraph();
        InitSignificanceThresholds();
    }
    void TearDown() override
    {
        Prefs().copieimage = keptFormats;
        DistributionGraph() = keptGraph;
        TheBriefListingSettings() = BriefListingSettings{};
        TheBriefListingCriterion() = BriefListingCriterion{};
        ListingGroup() = ListingGroupData{};
        CharacterisedQuestion() = -1;
        LexicalFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Six answers, four holding "chat" (Oui), and the group of the
    // observations 1, 3, 4 and 6: three Oui and one Non.
    int MakeGroup()
    {
        EXPECT_EQ(1, Make("chat noir\r\n\r\nchien\r\n\r\nchat\r\n\r\nsouris gris\r\n\r\nchat gris\r\n\r\nchien chat"));
        BuildLexiconOf(0);
        MarkWord("chat");
        const int yesNo = CreateRecodedVariable(doc, 0, 1);
        TheBriefListingCriterion() = BriefListingCriterion{};
        TheBriefListingCriterion().kind = GroupMarks;
        TheBriefListingCriterion().rowCategories = {1};
        ListingGroup().marks = {1, 0, 1, 1, 0, 1};
        return yesNo;
    }
    static void Press(platform::HWND dialog, int id, int notification = 0)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(id, notification), 0);
    }
    int keptFormats = 0;
    DistributionGraphState keptGraph;
};

struct ChartLine
{
    std::string label;
    double local, global;
    std::string indicator;
};

std::vector<ChartLine> Lines(const std::string& text)
{
    std::vector<ChartLine> lines;
    for (std::size_t start = 0; start < text.size();)
    {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        std::vector<std::string> fields;
        for (std::size_t at = 0;;)
        {
            const std::size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        if (fields.size() >= 3)
            lines.push_back({fields[0], std::stod(fields[1]), std::stod(fields[2]), fields.size() > 3 ? fields[3] : ""});
        start = end + 2;
    }
    return lines;
}

std::uint32_t Pixel(platform::ColorRef c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

// The longest run of pixels of the colour on one row, and the rows holding it.
struct BarRun
{
    int length = 0;
    int row = -1;
};
std::vector<BarRun> RunsOf(const platform::Bitmap& image, platform::ColorRef colour)
{
    std::vector<BarRun> runs;
    const std::uint32_t wanted = Pixel(colour);
    for (int y = 0; y < image.Height(); y++)
    {
        int best = 0;
        for (int x = 0, now = 0; x < image.Width(); x++)
        {
            now = (image.GetPixel(x, y) & 0xFFFFFF) == wanted ? now + 1 : 0;
            best = std::max(best, now);
        }
        // A bar is a band of rows of one length: keep its first row.
        if (best > 0 && (runs.empty() || runs.back().length != best || runs.back().row + 1 < y))
            runs.push_back({best, y});
        else if (best > 0)
            runs.back().row = y;
    }
    return runs;
}

} // namespace

// The group holds 3 Oui and 1 Non of its 4 answers, the selection 4 Oui and
// 2 Non of 6: 75 % and 25 % against 66.67 % and 33.33 %. The frequency ratios
// are 1.125 and 0.75, which ranks as 1.333: Non comes first.
TEST_F(ListingChartTest, TheGraphsLinesHoldTheGroupsAndTheWholesPercentagesWithTheIndicator)
{
    const int yesNo = MakeGroup();
    ASSERT_GE(yesNo, 0);
    BriefListingSettings s;
    s.display = 32;
    const ListingCounts c = CountListing(doc, yesNo, s);
    ASSERT_TRUE(HasListingChart(doc, yesNo));
    EXPECT_FALSE(HasListingChart(doc, 0)) << "a text question keeps its text";

    std::vector<ChartLine> lines = Lines(MakeListingChartLines(doc, c, s));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Non", lines[0].label);
    EXPECT_NEAR(25.0, lines[0].local, 1e-4);
    EXPECT_NEAR(100.0 / 3, lines[0].global, 1e-4);
    EXPECT_EQ("0.75", lines[0].indicator);
    EXPECT_EQ("Oui", lines[1].label);
    EXPECT_NEAR(75.0, lines[1].local, 1e-4);
    EXPECT_NEAR(200.0 / 3, lines[1].global, 1e-4);
    EXPECT_NEAR(1.125, std::stod(lines[1].indicator), 0.0051) << lines[1].indicator;

    // The comparison of frequencies is signed by the side of the difference:
    // Oui exceeds, Non falls short (ranking alike, they keep the categories' order).
    s.specificityKind = 2;
    lines = Lines(MakeListingChartLines(doc, CountListing(doc, yesNo, s), s));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Oui", lines[0].label);
    EXPECT_GT(std::stod(lines[0].indicator), 0.0);
    EXPECT_LT(std::stod(lines[1].indicator), 0.0);
    EXPECT_DOUBLE_EQ(std::stod(lines[0].indicator), -std::stod(lines[1].indicator));

    // Observations as the base and no sorting: Oui then Non, by the group's size.
    s.specificityKind = 0;
    s.percentOfObservations = true;
    s.sortCategories = false;
    lines = Lines(MakeListingChartLines(doc, CountListing(doc, yesNo, s), s));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Oui", lines[0].label);
    EXPECT_NEAR(75.0, lines[0].local, 1e-4);
}

// "Graphique différentiel" puts the distribution graph in place of the
// text: its bars are the group's and the whole's percentages (trunc(p x 250
// / 100) units long); "Barres des écarts" draws their difference around the
// axis, scaled as if the largest were 10 points; "Copier" puts its picture
// on the clipboard; another display brings the text back.
TEST_F(ListingChartTest, TheGraphModeDrawsTheDistributionsBarsAndCopiesItsPicture)
{
    const int yesNo = MakeGroup();
    ASSERT_GE(yesNo, 0);
    CharacterisedQuestion() = yesNo;
    InstallDistributionWindow();
    PictureSession session;
    ScopedService<ClipboardSession> installedClipboard(&session);
    Prefs().copieimage = 4; // the bitmap only
    struct Seen
    {
        bool chartShown = false, textShown = false, styleShown = false;
        std::string transfer;
    };
    std::vector<Seen> seen;
    std::vector<BarRun> localBars, globalBars, overBars, underBars;
    std::vector<DistributionLine> drawn;
    bool differences = false;
    Display().QueueStep([&] {
        const platform::HWND dialog = platform::GetActiveWindow();
        const auto look = [&] {
            Seen now;
            const platform::HWND chart = ListingChartWindow();
            now.chartShown = chart != nullptr && platform::GetParent(chart) == dialog && platform::IsWindowVisible(chart);
            now.textShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, ListingText));
            now.styleShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, ListingChartStyle));
            char text[64] = {};
            (void)platform::GetDlgItemText(dialog, ListingTransfer, text, sizeof text);
            now.transfer = text;
            seen.push_back(now);
            return chart;
        };
        (void)look();
        Press(dialog, ListingChart);
        const platform::HWND chart = look();
        drawn = DistributionLines();
        if (chart != nullptr)
            if (auto image = platform::RenderWindowImage(chart))
            {
                localBars = RunsOf(*image, GetPaletteColor(-7));
                globalBars = RunsOf(*image, GetPaletteColor(-2));
            }
        SetComboSelection(dialog, ListingChartStyle, 1);
        Press(dialog, ListingChartStyle, platform::CBN_SELCHANGE);
        differences = DistributionGraph().differenceMode;
        if (chart != nullptr)
            if (auto image = platform::RenderWindowImage(chart))
            {
                overBars = RunsOf(*image, GetPaletteColor(-1));
                underBars = RunsOf(*image, GetPaletteColor(-5));
            }
        Press(dialog, ListingTransfer);
        Press(dialog, ListingDistribution);
        (void)look();
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowBriefListing(doc, "Groupe", 0));
    Service<DistributionCharts>::Install(nullptr);
    ASSERT_EQ(3u, seen.size());
    EXPECT_FALSE(seen[0].chartShown);
    EXPECT_TRUE(seen[0].textShown);
    EXPECT_FALSE(seen[0].styleShown);
    EXPECT_EQ("Transf\xE9rer...", seen[0].transfer);
    EXPECT_TRUE(seen[1].chartShown);
    EXPECT_FALSE(seen[1].textShown);
    EXPECT_TRUE(seen[1].styleShown);
    EXPECT_EQ("Copier", seen[1].transfer);
    EXPECT_FALSE(seen[2].chartShown);
    EXPECT_TRUE(seen[2].textShown);
    EXPECT_EQ("Transf\xE9rer...", seen[2].transfer);
    EXPECT_EQ(nullptr, ListingChartWindow()) << "the graph ends with its dialog";

    // The graph read the listing's counts: Non 25 % against 33.33 %, Oui 75 % against 66.67 %.
    ASSERT_EQ(2u, drawn.size());
    EXPECT_EQ("Non\xA4" "0.75", drawn[0].label);
    EXPECT_DOUBLE_EQ(25.0, drawn[0].local);
    EXPECT_NEAR(100.0 / 3, drawn[0].global, 1e-4);
    EXPECT_DOUBLE_EQ(75.0, drawn[1].local);
    // The bars, in the window, top to bottom: the local ones 62 and 187
    // units long, the global ones 83 and 166, their colour inside an
    // outline of one unit on each side (the legend's squares are shorter).
    constexpr int Outline = 2;
    ASSERT_GE(localBars.size(), 2u);
    EXPECT_EQ(62, localBars[0].length + Outline);
    EXPECT_EQ(187, localBars[1].length + Outline);
    ASSERT_GE(globalBars.size(), 2u);
    EXPECT_EQ(83, globalBars[0].length + Outline);
    EXPECT_EQ(166, globalBars[1].length + Outline);
    EXPECT_LT(localBars[0].row, globalBars[0].row);
    EXPECT_LT(globalBars[0].row, localBars[1].row);
    // The differences, 8.33 points each way: 8.33 / 10 x 125 = 104 units,
    // Non's to the left in the under-represented colour, Oui's to the right.
    EXPECT_TRUE(differences);
    EXPECT_EQ(DifferenceBars, TheBriefListingSettings().chartKind);
    ASSERT_FALSE(underBars.empty());
    ASSERT_FALSE(overBars.empty());
    const auto longest = [](const std::vector<BarRun>& runs) {
        int best = 0;
        for (const BarRun& r : runs)
            best = std::max(best, r.length);
        return best;
    };
    EXPECT_EQ(104, longest(underBars) + Outline);
    EXPECT_EQ(104, longest(overBars) + Outline);
    // The picture copied: the graph's size, one pixel more each way.
    const platform::Rect chart = DistributionGraph().chartRect;
    EXPECT_EQ((std::vector<std::string>{"empty", "picture:" + std::to_string(chart.Width() + 1) + "x" +
                                                     std::to_string(chart.Height() + 1)}),
              session.puts);
}
