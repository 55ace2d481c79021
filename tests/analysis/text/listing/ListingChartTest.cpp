#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/document/listing/BriefListing.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultCharts.h"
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

#include <functional>

using namespace quorin;

namespace
{

// Charts that keep what they were asked to draw and paint a red block
// where the chart goes.
class RecordingCharts : public ResultCharts
{
public:
    void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin) override
    {
        draws++;
        kind = table.Kind;
        chartType = table.Profile[23];
        form = table.DisplayForm;
        const platform::Rect chart{ResultDrawingMarginX - origin.x, ResultDrawingMarginX - origin.y,
                                   ResultDrawingMarginX - origin.x + 120, ResultDrawingMarginX - origin.y + 80};
        dc.FillRect(chart, platform::MakeColorRef(255, 0, 0));
        const_cast<ResultTable&>(table).graphRect = chart;
    }
    bool LabelRect(const ResultTable&, ChartLabelKind, int, platform::Rect*) override { return false; }
    void MoveLabel(ResultTable&, ChartLabelKind, int, platform::Point) override {}
    static constexpr int ResultDrawingMarginX = 30;
    int draws = 0, kind = 0, chartType = -1, form = 0;
};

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
    }
    void TearDown() override
    {
        Prefs().copieimage = keptFormats;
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
};

struct ChartRow
{
    std::string label;
    double first, second;
};

std::vector<ChartRow> Rows(const ResultTable& t)
{
    std::vector<ChartRow> rows;
    for (int r = 1; r < t.RowCount; r++)
        rows.push_back({t.RowLabels[static_cast<std::size_t>(r)], t.Cells[r][1], t.Cells[r][2]});
    return rows;
}

} // namespace

// The group holds 3 Oui and 1 Non of its 4 answers, the selection 4 Oui and
// 2 Non of 6: 75 % and 25 % against 66.67 % and 33.33 %. The frequency ratios
// are 1.125 and 0.75, which ranks as 1.333: Non comes first.
TEST_F(ListingChartTest, TheChartsTableHoldsTheGroupsAndTheWholesPercentagesOrTheirDifferences)
{
    const int yesNo = MakeGroup();
    ASSERT_GE(yesNo, 0);
    BriefListingSettings s;
    s.display = 32;
    const ListingCounts c = CountListing(doc, yesNo, s);
    ASSERT_TRUE(HasListingChart(doc, yesNo));
    EXPECT_FALSE(HasListingChart(doc, 0)) << "a text question keeps its text";

    ResultTable adjacent;
    FillListingChartTable(doc, c, s, adjacent);
    EXPECT_EQ(2, adjacent.Kind);
    EXPECT_EQ(1, adjacent.DisplayForm);
    EXPECT_EQ(0, adjacent.Profile[23]) << "grouped bars";
    ASSERT_EQ(3, adjacent.RowCount);
    ASSERT_EQ(3, adjacent.ColumnCount);
    const std::vector<ChartRow> rows = Rows(adjacent);
    EXPECT_EQ("Non", rows[0].label);
    EXPECT_DOUBLE_EQ(25.0, rows[0].first);
    EXPECT_DOUBLE_EQ(100.0 / 3, rows[0].second);
    EXPECT_EQ("Oui", rows[1].label);
    EXPECT_DOUBLE_EQ(75.0, rows[1].first);
    EXPECT_DOUBLE_EQ(200.0 / 3, rows[1].second);
    EXPECT_EQ("Local", adjacent.ColumnHeaders[1]);
    EXPECT_EQ("Global", adjacent.ColumnHeaders[2]);
    // Each series sums to 100 % in the total row.
    EXPECT_DOUBLE_EQ(100.0, adjacent.Cells[3][1]);
    EXPECT_DOUBLE_EQ(100.0, adjacent.Cells[3][2]);
    EXPECT_EQ(quorin::FlagTotal, adjacent.RowFlags[3]);
    EXPECT_EQ("TEXTE_R", adjacent.subtitle);

    // The differences: Non falls short by 8.33 points, Oui exceeds by as much.
    s.chartKind = DifferenceBars;
    ResultTable differences;
    FillListingChartTable(doc, c, s, differences);
    const std::vector<ChartRow> gaps = Rows(differences);
    ASSERT_EQ(2u, gaps.size());
    EXPECT_DOUBLE_EQ(0.0, gaps[0].first);
    EXPECT_NEAR(25.0 / 3, gaps[0].second, 1e-12);
    EXPECT_NEAR(25.0 / 3, gaps[1].first, 1e-12);
    EXPECT_DOUBLE_EQ(0.0, gaps[1].second);
    EXPECT_EQ("Sur-repr\xE9sentation", differences.ColumnHeaders[1]);
    EXPECT_EQ("Sous-repr\xE9sentation", differences.ColumnHeaders[2]);

    // Observations as the base and no sorting: Oui then Non, by the group's size.
    s.chartKind = AdjacentBars;
    s.percentOfObservations = true;
    s.sortCategories = false;
    ResultTable unsorted;
    FillListingChartTable(doc, CountListing(doc, yesNo, s), s, unsorted);
    EXPECT_EQ("Oui", Rows(unsorted)[0].label);
    EXPECT_DOUBLE_EQ(75.0, Rows(unsorted)[0].first);
}

// "Graphique différentiel" puts the chart in place of the text, drawn by the
// installed charts; the style combo redraws it as differences; "Copier"
// puts its picture on the clipboard; another display brings the text back.
TEST_F(ListingChartTest, TheGraphModeShowsTheChartAndCopiesItsPicture)
{
    const int yesNo = MakeGroup();
    ASSERT_GE(yesNo, 0);
    CharacterisedQuestion() = yesNo;
    RecordingCharts charts;
    ScopedService<ResultCharts> installedCharts(&charts);
    PictureSession session;
    ScopedService<ClipboardSession> installedClipboard(&session);
    Prefs().copieimage = 4; // the bitmap only
    struct Seen
    {
        bool chartShown = false, textShown = false, styleShown = false;
        std::string transfer;
    };
    std::vector<Seen> seen;
    std::uint32_t painted = 0;
    std::vector<ChartRow> adjacent, differences;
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
        adjacent = Rows(ListingChartTable());
        if (chart != nullptr)
            if (auto image = platform::RenderWindowImage(chart))
                painted = image->GetPixel(40, 40) & 0xFFFFFF;
        SetComboSelection(dialog, ListingChartStyle, 1);
        Press(dialog, ListingChartStyle, platform::CBN_SELCHANGE);
        differences = Rows(ListingChartTable());
        Press(dialog, ListingTransfer);
        Press(dialog, ListingDistribution);
        (void)look();
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowBriefListing(doc, "Groupe", 0));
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
    // The window painted what the charts drew, a cross table's grouped bars.
    EXPECT_EQ(0xFF0000u, painted);
    EXPECT_GE(charts.draws, 1);
    EXPECT_EQ(2, charts.kind);
    EXPECT_EQ(0, charts.chartType);
    EXPECT_EQ(1, charts.form);
    ASSERT_EQ(2u, adjacent.size());
    EXPECT_DOUBLE_EQ(25.0, adjacent[0].first);
    ASSERT_EQ(2u, differences.size());
    EXPECT_NEAR(25.0 / 3, differences[0].second, 1e-12);
    EXPECT_EQ(DifferenceBars, TheBriefListingSettings().chartKind);
    // The picture: the chart's extent (30 + 120 by 30 + 80) with the margin.
    EXPECT_EQ((std::vector<std::string>{"empty", "picture:180x140"}), session.puts);
}
