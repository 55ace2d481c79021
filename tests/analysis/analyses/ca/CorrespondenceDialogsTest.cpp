#include "analysis/analyses/ca/CorrespondenceAnalysis.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/analyses/ca/CorrespondenceDialogs.h"
#include "analysis/analyses/ca/CorrespondenceMap.h"
#include "analysis/analyses/factor/FactorDialogs.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/analyses/ca/CaTestTables.h"
#include "tests/analysis/analyses/factor/FactorTestSupport.h"

using namespace quorin;

class CorrespondenceDialogsTest : public FactorFixture
{
protected:
    static void Command(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
};

// OK stores every box; opening again shows what was stored; Cancel changes nothing.
TEST_F(CorrespondenceDialogsTest, OptionsKeepTheirValuesAcrossAnOpening)
{
    ResultTable t;
    t.Kind = 2;
    t.Profile[20] = 0x80 | CaHideRows;
    CaOptionsState state{&t};
    platform::HWND dialog =
        CreateModelessDialog("IDD_161_OPTAFC", CaOptionsProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgItemChecked(dialog, 12), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 13), 1);
    (void)CheckDlgItem(dialog, 12, 0);
    (void)CheckDlgItem(dialog, 13, 0);
    (void)CheckDlgItem(dialog, 11, 1);
    (void)CheckDlgItem(dialog, 16, 1);
    (void)CheckDlgItem(dialog, 21, 1);
    Command(dialog, platform::IDOK);
    // The chart bits the map does not own are kept.
    EXPECT_EQ(t.Profile[20], 0x80 | CaFixedSquares | CaSeparateLegend | CaPercentOnAxes);
    EXPECT_TRUE(ColouredMapNamesSwitch());
    dialog = CreateModelessDialog("IDD_161_OPTAFC", CaOptionsProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgItemChecked(dialog, 12), 0);
    EXPECT_EQ(IsDlgItemChecked(dialog, 11), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 16), 1);
    EXPECT_EQ(IsDlgItemChecked(dialog, 21), 1);
    (void)CheckDlgItem(dialog, 14, 1);
    Command(dialog, platform::IDCANCEL);
    EXPECT_EQ(t.Profile[20], 0x80 | CaFixedSquares | CaSeparateLegend | CaPercentOnAxes);
    ColouredMapNamesSwitch() = false;
}

// The dimensions: non-negative integers, negative ones read as 0.
TEST_F(CorrespondenceDialogsTest, DimensionsKeepTheirValues)
{
    MapBlock block;
    block.pointScale = 100;
    block.squareSize = 90;
    CaDimensionsState state{&block};
    platform::HWND dialog =
        CreateModelessDialog("IDD_161_DIMAFC", CaDimensionsProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    bool ok = false;
    EXPECT_EQ(platform::GetDlgItemInt(dialog, 7, &ok, true), 100);
    EXPECT_EQ(platform::GetDlgItemInt(dialog, 9, &ok, true), 90);
    (void)platform::SetDlgItemInt(dialog, 7, 150, true);
    (void)platform::SetDlgItemInt(dialog, 9, -4, true);
    Command(dialog, platform::IDOK);
    EXPECT_EQ(block.pointScale, 150);
    EXPECT_EQ(block.squareSize, 0);
    dialog = CreateModelessDialog("IDD_161_DIMAFC", CaDimensionsProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(platform::GetDlgItemInt(dialog, 7, &ok, true), 150);
    Command(dialog, platform::IDCANCEL);
}

// The axes dialog of a map asks for a third factor: it is computed then (the
// moved labels going back to their places), and "Calculer" computes every
// axis the table has. The 4 x 5 table's eigenvalues, from R:
//   m <- matrix(c(10,4,3,2,6, 3,8,5,4,2, 2,3,9,6,4, 5,2,4,3,10), 4, byrow=TRUE)
//   P <- m/sum(m); r <- rowSums(P); cc <- colSums(P)
//   l <- svd(diag(1/sqrt(r)) %*% (P - r %o% cc) %*% diag(1/sqrt(cc)))$d^2
//   = 0.1578692, 0.08540717, 0.01951088 (total inertia 0.2627872);
//   l * 10000 / sum(l) = 6007.49, 3250.05, 742.459
TEST_F(CorrespondenceDialogsTest, AxesComputeTheFactorsTheyNeed)
{
    // The program's French number form, whatever a test before left.
    struct DecimalComma
    {
        bool saved = Display().decimalComma;
        DecimalComma() { Display().decimalComma = true; }
        ~DecimalComma() { Display().decimalComma = saved; }
    } comma;
    ResultTable& t = NewResultTable(2);
    catest::FillCrossTable(t, {10, 4, 3, 2, 6, 3, 8, 5, 4, 2, 2, 3, 9, 6, 4, 5, 2, 4, 3, 10}, 4, 5);
    t.DisplayForm = 3;
    MapBlock& b = NewMapBlock(2, 0);
    b.factorCount = 2;
    ASSERT_EQ(ComputeCorrespondenceAnalysis(t, b), CaNoError);
    EXPECT_EQ(b.Factor(0, FactorShareEntry), 6007);
    EXPECT_EQ(b.Factor(2, FactorShareEntry), 0);
    b.rowLabels[1].dx = 7;
    int computed = 0;
    const auto recompute = [&](int) { computed++, (void)ComputeCorrespondenceAnalysis(t, b); };
    const auto open = [&](AxesDialogState& state)
    {
        state.factorsVariant = true;
        state.available = std::min(ResultTableDataRows(t), ResultTableDataColumns(t)) - 1;
        state.recompute = recompute;
        return CreateModelessDialog("IDD_161_AXESAF", ComponentAxesProc, reinterpret_cast<platform::LPARAM>(&state));
    };
    AxesDialogState state;
    platform::HWND dialog = open(state);
    ASSERT_NE(dialog, nullptr);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    // Three axes, the third not computed yet; "Calculer" offered.
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, 103)));
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, 104)));
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, 22)));
    std::string share;
    (void)GetDlgItemString(dialog, 303, &share, 32);
    EXPECT_EQ(share, "???");
    Command(dialog, 103);
    Command(dialog, platform::IDOK);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(b.horizontalAxis, 2);
    EXPECT_EQ(b.factorCount, 3);
    EXPECT_EQ(b.Factor(2, FactorShareEntry), 742);
    EXPECT_EQ(b.rowLabels[1].dx, 0);

    // Every axis is computed already: "Calculer" computes nothing more.
    AxesDialogState again;
    dialog = open(again);
    ASSERT_NE(dialog, nullptr);
    (void)GetDlgItemString(dialog, 303, &share, 32);
    EXPECT_EQ(share, "7,42") << "the program's decimal comma";
    Command(dialog, CaComputeAndList);
    EXPECT_EQ(computed, 1);
    EXPECT_TRUE(platform::IsDialogEnded(dialog));
    FreeMapBlock();
    FreeResultTable();
}
