#include "analysis/analyses/ca/CorrespondenceDialogs.h"
#include "analysis/analyses/ca/CorrespondenceMap.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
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
