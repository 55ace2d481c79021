#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/listings/AcpListing.h"
#include "analysis/analyses/factor/listings/ResultsViewer.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/analyses/factor/FactorTestSupport.h"
#include "tests/analysis/analyses/means/MeansFixture.h"

#include <memory>

using namespace quorin;

namespace
{

// The line of the listing that starts with the text, without its CR LF.
std::string LineStarting(const std::string& listing, const std::string& start)
{
    const std::size_t at = listing.find("\r\n" + start);
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = listing.find("\r\n", at + 2);
    return listing.substr(at + 2, end - at - 2);
}

} // namespace

// A table of means of G (4 categories) by V1, V2 and V3, every observation
// answering: its rows' means are
//   c1 (5, 11, 2), c2 (8.5, 13, 3), c3 (2.5, 8.5, 7), c4 (6, 8, 3).
class MeansAcpListingTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // The figures below with a decimal point.
        comma = Display().decimalComma;
        Display().decimalComma = false;
        g = AddQuestion({.type = 1, .name = "G", .categories = "c1;c2;c3;c4", .categoryCount = 4});
        v1 = AddQuestion({.type = 4, .name = "V1", .categoryCount = 1});
        v2 = AddQuestion({.type = 4, .name = "V2", .categoryCount = 1});
        v3 = AddQuestion({.type = 4, .name = "V3", .categoryCount = 1});
        Open();
        const double rows[][4] = {{1, 4, 10, 1}, {1, 6, 12, 3}, {2, 8, 15, 2}, {2, 9, 11, 4},
                                  {3, 3, 9, 6},  {3, 2, 8, 8},  {4, 7, 7, 5},  {4, 5, 9, 1}};
        for (const auto& r : rows)
            Append({{static_cast<unsigned char>(r[0])}, Number(r[1]), Number(r[2]), Number(r[3])});
        ChosenQuestions().MeansRowQuestion = g;
        ChosenQuestions().CriteriaList = {v1, v2, v3};
        ChosenQuestions().CriteriaCount = 3;
        ASSERT_EQ(BuildCategoryMeansTable(), 1);
        t = CurrentResult();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->Kind, CategoryMeansKind);
        ASSERT_EQ(t->ColumnCount, 3);
    }
    void TearDown() override
    {
        Display().decimalComma = comma;
        MeansFixture::TearDown();
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    int g = -1, v1 = -1, v2 = -1, v3 = -1;
    bool comma = true;
    ResultTable* t = nullptr;
};

// "Axes" on the map of the table: the components of its 3 criteria (2
// offered, as for the principal components), "Calculer" shows the
// principal components listing of the table, headed by the evaluated
// question. Its figures are R's for the table of the rows' means:
//   X <- rbind(c(5,11,2), c(8.5,13,3), c(2.5,8.5,7), c(6,8,3))
//   cor(X)[2,1] = 0.6934345736, [3,1] = -0.6961710606, [3,2] = -0.4772831736
//   eigen(cor(X))$values = 2.2498059607 0.5227238355 0.2274702038
//   100 * values / 3 = 74.993532 17.424128 7.582340
//   e$vectors %*% diag(sqrt(e$values)), row V1 = 0.92704845 -0.002618877 0.37493241 (up to sign)
TEST_F(MeansAcpListingTest, AxesThenCalculerListsTheComponentsOfTheTable)
{
    t->DisplayForm = 3;
    std::string caption, shown;
    bool thirdOffered = true;
    Headless().QueueStep(
        [&]
        {
            const platform::HWND dialog = platform::GetActiveWindow();
            char text[128] = {};
            (void)platform::GetWindowText(dialog, text, sizeof text);
            caption = text;
            thirdOffered = platform::IsWindowVisible(platform::GetDlgItem(dialog, 103)) != 0;
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, 22, 0);
        });
    Headless().QueueStep(
        [&]
        {
            const platform::HWND viewer = platform::GetActiveWindow();
            (void)GetDlgItemString(viewer, ViewerText, &shown, 100000);
            (void)platform::PostMessage(viewer, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
    EXPECT_TRUE(MeansWindowCommand(CategoryMeansKind, ButtonPermute));
    EXPECT_EQ(Headless().PendingSteps(), 0u);
    EXPECT_EQ(caption, "Choix des composantes sur les axes");
    EXPECT_FALSE(thirdOffered);
    EXPECT_TRUE(t->StateWord & MeansPcaComputedBit);
    EXPECT_NE(shown.find("Analyse en composantes principales"), std::string::npos) << shown.substr(0, 200);

    const std::string listing = ReadTestFile(ViewerFile());
    EXPECT_EQ(listing.rfind("\r\nAnalyse en composantes principales\r\nG, V1, V2, V3\r\n\r\n", 0), 0u)
        << listing.substr(0, 200);
    EXPECT_EQ(LineStarting(listing, "   \t"), "   \tC1\tC2\tC3\t");
    EXPECT_EQ(LineStarting(listing, "C2 : V2"), "C2 : V2\t 0.693\t 1.000\t");
    EXPECT_EQ(LineStarting(listing, "C3 : V3"), "C3 : V3\t-0.696\t-0.477\t 1.000\t");
    EXPECT_NE(listing.find("\r\nVariance expliqu\xe9" "e par les facteurs\r\n"), std::string::npos);
    EXPECT_EQ(LineStarting(listing, "Valeur propre"), "Valeur propre\t 2.250\t 0.523\t 0.227\t");
    EXPECT_EQ(LineStarting(listing, "% expliqu"), "% expliqu\xe9\t 74.994%\t 17.424%\t  7.582%\t");
    EXPECT_EQ(LineStarting(listing, "% cumul"), "% cumul\xe9\t 74.994%\t 92.418%\t100.000%\t");
    const std::string v1Line = LineStarting(listing, " V1\t");
    ASSERT_FALSE(v1Line.empty()) << listing;
    for (const char* coordinate : {"0.927\t", "0.003\t", "0.375\t"})
        EXPECT_NE(v1Line.find(coordinate), std::string::npos) << v1Line;
    // Only the variables' sections: no observation of the file is listed.
    EXPECT_EQ(listing.find("Observations"), std::string::npos);
}

// In the table form "Axes" is not the map's: the table's own swap of two
// elements keeps the button; and a table with an empty cell gives no map,
// so no dialog opens.
TEST_F(MeansAcpListingTest, AxesBelongToTheMapOfAFullTableOnly)
{
    t->DisplayForm = 2;
    EXPECT_FALSE(MeansWindowCommand(CategoryMeansKind, ButtonPermute));
    t->DisplayForm = 3;
    CurrentCategoryMeans()->counts.stats[EmptyCellMarker] = -1.0;
    t->StateWord &= ~MeansPcaComputedBit;
    platform::ClearMessageBoxLog();
    EXPECT_FALSE(MeansWindowCommand(CategoryMeansKind, ButtonPermute));
    EXPECT_EQ(Headless().PendingSteps(), 0u);
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u) << "only the refusal, no axes dialog";
    EXPECT_NE(boxes.back().text.find("cases vides"), std::string::npos) << boxes.back().text;
}

// The listing's input is the table's: its columns' titles (as edited) and
// the correlations of the map's analysis.
TEST_F(MeansAcpListingTest, TheInputFollowsTheTableColumns)
{
    t->ColumnHeaders[2] = "Renamed";
    std::string path = std::string(SUITE_OUTPUT_DIR) + "/means_acp_listing.txt";
    ASSERT_EQ(CreateEmptyFile(path), 0);
    WriteMeansAcpListing(path);
    const std::string listing = ReadTestFile(path);
    EXPECT_EQ(listing.rfind("\r\nAnalyse en composantes principales\r\nG, V1, Renamed, V3\r\n", 0), 0u)
        << listing.substr(0, 200);
    EXPECT_EQ(LineStarting(listing, "C2 : Renamed"), "C2 : Renamed\t 0.693\t 1.000\t");
}
