/*
 * Drives the dialog procedures of the factor analyses without a user: dialogs are created modeless
 * from their templates, sent button commands, then checked through control texts, enabled states,
 * rendered pixels and the settings left behind. A test first builds the small survey, and computes
 * the analysis where the dialog works on the current map block. It then hands a state object by
 * address to the dialog as its creation parameter, so that object has to outlive the window.
 * Pressing OK is expected to carry the edits to the map block or the criteria list.
 */
#include "tests/analysis/analyses/factor/FactorTestSupport.h"
#include "tests/support/StaticColour.h"
#include "analysis/shell/util/Regional.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDialogs.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

class FactorDialogsTest : public FactorFixture
{
protected:
    // Must run before CurrentMapBlock() is dereferenced. An ASSERT that fails in here leaves this
    // helper only, not the test that called it.
    void Computed()
    {
        SmallSurvey();
        ASSERT_EQ(PrepareAcp(), 1);
        ASSERT_EQ(ComputeAcp(), 1);
    }
    // The id alone in the WPARAM leaves a notification code of 0, which is BN_CLICKED. SendMessage
    // returns after the procedure has handled the command, so the result can be checked on the
    // next line.
    static void Click(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // A client rectangle of the dialog where it lies on the picture of the
    // whole window, below its caption.
    static platform::Rect OnWindowPicture(platform::HWND dialog, platform::Rect r)
    {
        platform::Rect window;
        (void)platform::GetWindowRect(dialog, &window);
        platform::Point client{0, 0};
        (void)platform::ClientToScreen(dialog, &client);
        // The shift is the client origin on the screen less the window's corner: a window at (100,
        // 50) whose client area starts at (103, 75) moves the rectangle by (3, 25).
        r.Offset(client.x - window.left, client.y - window.top);
        return r;
    }
    static std::string Text(platform::HWND dialog, int id)
    {
        // Accented texts come back in the program's single-byte encoding, so tests that expect
        // accents pass the result through Utf8.
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 256);
        return text;
    }
};

TEST_F(FactorDialogsTest, OptionsKeepThresholdsDecreasingAndSomethingShown)
{
    Computed();
    MapBlock& b = *CurrentMapBlock();
    // The first two thresholds lie only 3 apart, so a step of 5 on the second gives 87, beyond 85,
    // and has to be refused.
    b.linkThresholds = {85, 82, 50};
    b.displayFlags = ShowObservations | ShowCriteria;
    OptionsDialogState state{b};
    const platform::HWND dialog =
        CreateModelessDialog("IDD_180_OPTACP", AcpOptionsProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    EXPECT_EQ(Text(dialog, 24), "82");
    // "+" on the second threshold would reach the first: unchanged; "-" on
    // the third goes down by 5.
    Click(dialog, 27);
    EXPECT_EQ(Text(dialog, 24), "82");
    Click(dialog, 35);
    EXPECT_EQ(Text(dialog, 25), "45");
    // Cancel-free edit: nothing is stored before OK.
    EXPECT_EQ(b.linkThresholds[2], 50);
    // The sample lines under the thresholds: 9, 6 and 3 pixels thick.
    const auto picture = platform::RenderWindowImage(dialog);
    ASSERT_TRUE(picture);
    const int expected[3] = {9, 6, 3};
    for (int k = 0; k < 3; k++)
    {
        const platform::Rect r = OnWindowPicture(dialog, OptionsSampleRect(dialog, k));
        // Counts black pixels down a column through the middle of the sample. The 6 extra pixels
        // above and below would reveal a line thicker than its rectangle, and the mask drops the
        // top byte so that only the colour is compared.
        const int x = (r.left + r.right) / 2;
        int dark = 0;
        for (int y = r.top - 6; y < r.bottom + 6; y++)
            dark += (picture->GetPixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
        EXPECT_EQ(dark, expected[k]) << k;
    }
    // Both "Critères" and the points unticked: the points stay shown.
    (void)CheckDlgItem(dialog, 19, 0);
    (void)CheckDlgItem(dialog, 21, 0);
    Click(dialog, platform::IDOK);
    EXPECT_EQ(b.displayFlags & (ShowObservations | ShowCriteria), ShowObservations);
    // Only the accepted step is stored: 50 became 45, while the refused one left 82 alone.
    EXPECT_EQ(b.linkThresholds, (std::array<std::int32_t, 3>{85, 82, 45}));
    (void)platform::DestroyWindow(dialog);
}

TEST_F(FactorDialogsTest, OptionsOfATableAnalysisShowTheCategories)
{
    Computed();
    MapBlock& b = *CurrentMapBlock();
    b.displayFlags = ShowCategories;
    // The second member switches the dialog to a table analysis, where box 21 stands for the
    // categories instead of the observations.
    OptionsDialogState state{b, true};
    const platform::HWND dialog =
        CreateModelessDialog("IDD_180_OPTACP", AcpOptionsProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Utf8(Text(dialog, 21)), "Modalités");
    EXPECT_TRUE(IsDlgItemChecked(dialog, 21));
    (void)CheckDlgItem(dialog, 19, 1);
    (void)CheckDlgItem(dialog, 21, 0);
    Click(dialog, platform::IDOK);
    // The whole value is compared, so this also proves that ShowCategories was cleared.
    EXPECT_EQ(b.displayFlags, ShowCriteria);
    (void)platform::DestroyWindow(dialog);
}

TEST_F(FactorDialogsTest, AxesOfThreeCriteriaOfferTwoComponents)
{
    // The program's French number form, whatever a test before left.
    struct DecimalComma
    {
        // The member initialiser runs before the constructor's body, so this holds the setting as
        // it was. The destructor puts it back even when an ASSERT leaves the test early.
        bool saved = Display().decimalComma;
        DecimalComma() { Display().decimalComma = true; }
        ~DecimalComma() { Display().decimalComma = saved; }
    } comma;
    Computed();
    AxesDialogState state;
    const platform::HWND dialog =
        CreateModelessDialog("IDD_161_AXESAF", ComponentAxesProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    EXPECT_EQ(state.available, 2);
    for (int k = 0; k < 5; k++)
    {
        // The buttons form two rows of five, from 101 for the horizontal axis and from 201 for the
        // vertical one. With two components, only the first two of each row may be visible.
        EXPECT_EQ(platform::IsWindowVisible(platform::GetDlgItem(dialog, 101 + k)), k < 2) << k;
        EXPECT_EQ(platform::IsWindowVisible(platform::GetDlgItem(dialog, 201 + k)), k < 2) << k;
    }
    EXPECT_EQ(Text(dialog, 301), "65,60");
    // Both pending axes on component 1: OK is disabled.
    Click(dialog, 201);
    EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, platform::IDOK)));
    // Moves the horizontal axis to the second component, so the two axes differ again and OK comes
    // back.
    Click(dialog, 102);
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, platform::IDOK)));
    Click(dialog, platform::IDOK);
    // Axes are stored from 0: button 102 gives 1 and button 201 gives 0.
    EXPECT_EQ(CurrentMapBlock()->horizontalAxis, 1);
    EXPECT_EQ(CurrentMapBlock()->verticalAxis, 0);
    (void)platform::DestroyWindow(dialog);
}

TEST_F(FactorDialogsTest, CriteriaRefuseFewerThanThree)
{
    SmallSurvey();
    // SmallSurvey has already chosen all three questions. Without this, the later check that a
    // refused OK stores nothing could not hold.
    AcpCriteria().clear();
    CriteriaDialogState state;
    const platform::HWND dialog =
        CreateModelessDialog("IDD_210_CRITACPM", AcpCriteriaProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(GetListCount(dialog, 4), 3);
    (void)SelectListItems(dialog, 4, 0, true);
    (void)SelectListItems(dialog, 4, 2, true);
    // With two of three items selected, OK must keep the dialog open, explain itself in control 11
    // and leave the criteria list untouched.
    Click(dialog, platform::IDOK);
    EXPECT_FALSE(platform::IsDialogEnded(dialog));
    EXPECT_EQ(Utf8(Text(dialog, 11)), "Sélectionner au moins trois critères.");
    EXPECT_TRUE(AcpCriteria().empty());
    // Selects the whole list, which satisfies the minimum of three.
    Click(dialog, 13);
    EXPECT_EQ(Utf8(Text(dialog, 6)), "3 éléments sélectionnés");
    (void)CheckDlgItem(dialog, 8, 0);
    (void)CheckDlgItem(dialog, 9, 1);
    Click(dialog, platform::IDOK);
    EXPECT_TRUE(platform::IsDialogEnded(dialog));
    EXPECT_EQ(AcpCriteria(), questions);
    EXPECT_EQ(Acp().nonResponseRule, 0);
    (void)platform::DestroyWindow(dialog);
}

TEST_F(FactorDialogsTest, PresentationStartsWithOnePointEachWhenNothingIsSet)
{
    Computed();
    MapBlock& b = *CurrentMapBlock();
    b.observationDisplay = 0;
    b.pointSize = 10;
    PresentationDialogState state{b, {}, {}};
    if (b.observationDisplay == 0)
        state.edited.observationDisplay = OnePointEach | PrintCellCount;
    const platform::HWND dialog = CreateModelessDialog("IDD_300_REPIND", ObservationPresentationProc,
                                                       reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsDlgItemChecked(dialog, 3));
    EXPECT_TRUE(IsDlgItemChecked(dialog, 5));
    // The grid options only with the grid.
    EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, 6)));
    Click(dialog, 14); // the point size stays at 10
    // The size shows as a disc of diameter 20 in its place, the explanation in the highlight colour.
    EXPECT_EQ(Text(dialog, 16), "");
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    Click(dialog, 21); // 9: a disc of diameter 18
    const auto picture = platform::RenderWindowImage(dialog);
    ASSERT_TRUE(picture);
    const platform::Rect disc = OnWindowPicture(dialog, PresentationPointRect(dialog, 9));
    int dark = 0;
    const int y = (disc.top + disc.bottom) / 2;
    // Counts black pixels along the row through the disc's centre, which is its diameter: size 9
    // gives 18, with one pixel allowed for rounding at the rim.
    for (int x = disc.left - 6; x < disc.right + 6; x++)
        dark += (picture->GetPixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    EXPECT_NEAR(dark, 18, 1);
    EXPECT_EQ(StaticTextColour(dialog, platform::GetDlgItem(dialog, 20)), GetPaletteColor(-1));
    Click(dialog, 14);
    Click(dialog, 23); // grid 30 -> 20
    EXPECT_EQ(Text(dialog, 19), "20");
    Click(dialog, platform::IDOK);
    EXPECT_EQ(b.gridSize, 20);
    // Masked because PrintCellCount may be set beside it.
    EXPECT_EQ(b.observationDisplay & OnePointEach, OnePointEach);
    (void)platform::DestroyWindow(dialog);
}
