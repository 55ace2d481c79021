#include "analysis/analyses/output/PrintResult.h"

#include "analysis/analyses/output/PrintProgress.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "core/Service.h"
#include "tests/analysis/analyses/means/MeansFixture.h"
#include "tests/analysis/analyses/output/OutputTools.h"
#include "tests/analysis/document/PdfPrintSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

using namespace quorin;

namespace
{

class PrintResultTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        q = AddQuestion({.type = 1, .name = "AVIS", .categories = "Satisfait;Mecontent;Indifferent", .categoryCount = 3});
        Open();
        for (int i = 0; i < 12; ++i)
            Append({{static_cast<unsigned char>(i % 3 + 1)}});
        doc.selection.countsValid = false;
        output = testsupport::PerTestOutput("print");
        std::filesystem::remove_all(output);
        std::filesystem::create_directories(output);
        ThePrintSetup() = PrintSetup{};
    }
    void TearDown() override
    {
        FreeResultTable();
        MeansFixture::TearDown();
    }

    int q = -1;
    std::filesystem::path output;
    PdfPrintDialog dialog;
    ScopedService<PrintDialog> dialogInstalled{&dialog};
};

} // namespace

TEST_F(PrintResultTest, TheCurrentTableIsPrintedOnOnePageWithItsTitleAndCells)
{
    if (!outputtools::HasTool("pdftotext") || !outputtools::HasTool("pdfinfo"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    const ResultTable* t = CurrentResult();
    ASSERT_NE(nullptr, t);
    dialog.output = (output / "tableau.pdf").string();
    ASSERT_EQ(1, PrintCurrentResult());
    const std::string info = outputtools::RunAndRead("pdfinfo '" + dialog.output + "'", output / "info.txt");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    EXPECT_EQ(1, std::atoi(info.c_str() + pages + 6)) << info;
    const std::string text = outputtools::RunAndRead("pdftotext -layout '" + dialog.output + "' -", output / "page.txt");
    EXPECT_NE(std::string::npos, text.find("Le Quorin")) << text;
    std::size_t at = 0;
    for (const char* cell : {"Satisfait", "Mecontent", "Indifferent"})
    {
        const std::size_t found = text.find(cell, at);
        ASSERT_NE(std::string::npos, found) << cell << " in\n" << text;
        at = found;
    }
    EXPECT_NE(std::string::npos, text.find(Utf8(t->Title.substr(0, t->Title.find('\r'))))) << text;
}

// With "Commentaires" the page holds the result's title lines above the
// table (whose corner shows them as well) and, at the bottom, the
// commentary the window shows under the table.
TEST_F(PrintResultTest, WithTheCommentsThePageHoldsTheTitleLinesAndTheCommentary)
{
    if (!outputtools::HasTool("pdftotext"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    doc.Question(q).Libelle.Set("Votre avis sur le service");
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    ResultTable* t = CurrentResult();
    ASSERT_NE(nullptr, t);
    ASSERT_NE(std::string::npos, t->Title.find("Votre avis sur le service")) << Utf8(t->Title);
    // The commentary as the legend dialog leaves it ("Ne plus modifier").
    t->Notes = "Les avis se partagent en trois tiers.\r\n";
    t->TextsFrozen = true;
    const std::string words = "Les avis se partagent en trois tiers.";
    for (const bool comments : {true, false})
    {
        SCOPED_TRACE(comments);
        // The table alone: the chart's title band would show the label too.
        ThePrintSetup().options = PrintTable | (comments ? PrintComments : 0u);
        dialog.output = (output / (comments ? "commentaires.pdf" : "sans.pdf")).string();
        ASSERT_EQ(1, PrintCurrentResult());
        const std::string text = outputtools::RunAndRead("pdftotext '" + dialog.output + "' -", output / "page.txt");
        // The table's corner shows its title too.
        std::size_t labels = 0;
        for (std::size_t at = text.find("Votre avis"); at != std::string::npos; at = text.find("Votre avis", at + 1))
            ++labels;
        EXPECT_EQ(comments ? 2u : 1u, labels) << text;
        EXPECT_EQ(comments, text.find(words) != std::string::npos) << words << " in\n" << text;
        ASSERT_TRUE(text.find("Satisfait") != std::string::npos) << text;
    }
}

TEST_F(PrintResultTest, WithoutAResultOrWhenCancelledNothingIsPrinted)
{
    dialog.output = (output / "rien.pdf").string();
    EXPECT_EQ(0, PrintCurrentResult());
    EXPECT_FALSE(std::filesystem::exists(dialog.output));
}

TEST_F(PrintResultTest, AFailedJobSaysSoAndLeavesNoFile)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    dialog.output = (output / "absent" / "tableau.pdf").string();
    EXPECT_EQ(-1, PrintCurrentResult());
    EXPECT_FALSE(std::filesystem::exists(dialog.output));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("L'impression a échoué.", Utf8(messages.shown[0]));
}

TEST_F(PrintResultTest, TheRetroSizePutsTheTableInTheSquareAtTheTop)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    auto bitmap = platform::Bitmap::Create(4000, 6000);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    const platform::Rect area = ComputePrintArea({0, 0, 4000, 6000}, PrintTable);
    const ContentBoxes boxes = LayOutPrintPage(*dc, area, PrintTable, 3.0, 100);
    EXPECT_EQ(4000, boxes.table.right);
    EXPECT_LE(boxes.table.bottom, 4000);
}

namespace
{

// A chart drawer that keeps, for each drawing it is asked for, how the
// colours were switched and where its drawing landed on the device.
class RecordingCharts : public ResultCharts
{
public:
    struct Drawing
    {
        bool hatched = false, plain = false;
        platform::Rect device;
    };
    void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point) override
    {
        // Drawers keep the chart's extent in the table, as the real ones do.
        CurrentResult()->graphRect = {20, 10, 220, 110};
        (void)table;
        drawings.push_back({ColorTable().hatchMode, ColorTable().plainDisplay, dc.LogicalToDevice(platform::Rect{0, 0, 220, 110})});
    }
    bool LabelRect(const ResultTable&, ChartLabelKind, int, platform::Rect*) override { return false; }
    void MoveLabel(ResultTable&, ChartLabelKind, int, platform::Point) override {}
    std::vector<Drawing> drawings;
};

} // namespace

// The chart is drawn by its own drawer at the printer's resolution (three
// times the screen's here), not as a picture of its screen size; without
// "Couleurs" it draws hatched and in the one fixed colour, and the colours
// are as they were once the page is done.
TEST_F(PrintResultTest, TheChartIsDrawnAtThePrintersResolutionAndInBlackAndWhiteWithoutColours)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    RecordingCharts charts;
    ScopedService<ResultCharts> chartsInstalled{&charts};
    for (const bool off : {false, true})
    {
        SCOPED_TRACE(off ? "without colours" : "in colours");
        ThePrintSetup().coloursOff = off;
        charts.drawings.clear();
        auto bitmap = platform::Bitmap::Create(4000, 6000);
        auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
        const unsigned options = PrintChart | PrintFullPage;
        (void)LayOutPrintPage(*dc, ComputePrintArea({0, 0, 4000, 6000}, options), options, 3.0, 100);
        ASSERT_EQ(charts.drawings.size(), 2u); // measured, then drawn in place
        const RecordingCharts::Drawing& drawn = charts.drawings.back();
        EXPECT_EQ(drawn.hatched, off);
        EXPECT_EQ(drawn.plain, off);
        EXPECT_NEAR(drawn.device.Width(), 660, 2);
        EXPECT_NEAR(drawn.device.Height(), 330, 2);
        EXPECT_FALSE(ColorTable().hatchMode);
        EXPECT_FALSE(ColorTable().plainDisplay);
    }
}

namespace
{

// A window that runs the probe when the job, polling its progress dialog,
// hands it the message posted before the job began: what a user does while
// the page prints.
constexpr const char* ProbeClass = "PrintStopProbe";
constexpr platform::UINT ProbeMessage = platform::WM_APP + 7;
std::function<void()>& Probe()
{
    static std::function<void()> probe;
    return probe;
}
platform::LRESULT ProbeProc(platform::HWND w, platform::UINT m, platform::WPARAM wp, platform::LPARAM lp)
{
    if (m == ProbeMessage && Probe())
        Probe()();
    return platform::DefWindowProc(w, m, wp, lp);
}

class PrintProgressTest : public PrintResultTest
{
protected:
    void SetUp() override
    {
        PrintResultTest::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::WNDCLASS probeClass;
        probeClass.lpszClassName = ProbeClass;
        probeClass.lpfnWndProc = ProbeProc;
        platform::WNDCLASS existing;
        if (platform::GetClassInfo(ProbeClass, &existing))
            platform::UnregisterClass(ProbeClass);
        ASSERT_NE(platform::RegisterClass(probeClass), 0);
        view = platform::CreateWindow(ProbeClass, "vue", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 0, 0, 300,
                                      200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(view, nullptr);
        savedSurvey = Handlers().survey;
        Handlers().survey.getActiveView = [this] { return view; };
    }
    void TearDown() override
    {
        Probe() = nullptr;
        Handlers().survey = savedSurvey;
        platform::DestroyWindow(view);
        PrintResultTest::TearDown();
    }
    platform::HWND view = nullptr;
    SurveyOperations savedSurvey;
};

} // namespace

// While the page prints the view takes no input and the progress dialog
// says so; "Stop" (or Escape, a command of the dialog) drops the page: no
// file, no failure message, the view usable again.
TEST_F(PrintProgressTest, StopWhileThePagePrintsDropsItAndGivesTheViewBack)
{
    ASSERT_EQ(1, PrepareAnalysisTable(q, 1));
    struct Case
    {
        int command;
        const char* file;
    } cases[] = {{PrintProgressStopButton, "stop.pdf"}, {platform::IDCANCEL, "echap.pdf"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        bool viewEnabled = true;
        std::string shown;
        Probe() = [&, command = c.command] {
            viewEnabled = platform::IsWindowEnabled(view);
            const platform::HWND progress = PrintProgressWindow();
            ASSERT_NE(progress, nullptr);
            (void)GetDlgItemString(progress, PrintProgressTextControl, &shown, 256);
            (void)platform::SendMessage(progress, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        };
        (void)platform::PostMessage(view, ProbeMessage, 0, 0);
        dialog.output = (output / c.file).string();
        EXPECT_EQ(0, PrintCurrentResult()) << "stopped, not failed";
        EXPECT_FALSE(viewEnabled) << "the view is disabled while it prints";
        EXPECT_EQ(shown, "Impression en cours");
        EXPECT_TRUE(platform::IsWindowEnabled(view));
        EXPECT_EQ(PrintProgressWindow(), nullptr) << "the dialog is gone";
        EXPECT_FALSE(std::filesystem::exists(dialog.output));
        EXPECT_TRUE(messages.shown.empty());
    }
    // Left alone, the page prints and the view comes back.
    Probe() = nullptr;
    dialog.output = (output / "imprime.pdf").string();
    EXPECT_EQ(1, PrintCurrentResult());
    EXPECT_TRUE(std::filesystem::exists(dialog.output));
    EXPECT_TRUE(platform::IsWindowEnabled(view));
}
