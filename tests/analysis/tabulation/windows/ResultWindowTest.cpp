/*
 * Drives the result window, its pane and its dialogs on a headless display and checks the shared
 * result table they all work on. The fixture registers the window classes and Survey() writes the
 * answers; a test then opens a result, sends it keys, mouse messages or commands, and reads
 * CurrentResult() and LastResultDrawing() back. Modal dialogs are answered by steps queued on the
 * display beforehand, because the call that opens a dialog returns only once it is closed. The
 * strata tests also rely on the document's selection, whose countsValid flag shows whether a
 * recount was asked for.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/RecordingBriefListing.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "analysis/tabulation/windows/ResultKeys.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/ResultTableText.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

using namespace quorin;

namespace
{

// The list is a function static because a window procedure has no test object to write to. It
// outlives each test, so SetUp() has to empty it.
std::vector<int>& ResultWindowTestCommands()
{
    static std::vector<int> commands;
    return commands;
}

// Stands in for the window that owns the pane. It keeps only the low word of wParam, the command
// number, so a notification code in the high word does not show in the list.
platform::LRESULT ResultWindowTestParentProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam)
{
    if (message == platform::WM_COMMAND)
        ResultWindowTestCommands().push_back(platform::LOWORD(wParam));
    return platform::DefWindowProc(window, message, wParam, lParam);
}

} // namespace

class ResultWindowTest : public TabulationFixture
{
protected:
    // The display has to be in place before any class is registered or window created. The message
    // box echo is turned off here and put back by TearDown(), since it is a setting of the
    // platform and not of the fixture.
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Register(TableViewClass, TableViewProc);
        // The results view gets the pane procedure here, which is what the double-click test
        // exercises.
        Register(ResultsViewClass, ResultPaneProc);
        Register("RESULT WINDOW TEST", ResultWindowTestParentProc);
        ResultWindowTestCommands().clear();
    }
    void TearDown() override
    {
        // The window goes before the table it draws, so that no window is left showing a freed
        // result, and both go before the base fixture takes the survey down.
        CloseAnalysisWindow();
        FreeResultTable();
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    // Registers a class under the given name, replacing one an earlier test may have left, so that
    // windows get this test's procedure. The assertion leaves only this helper on failure; SetUp()
    // would carry on.
    void Register(const char* name, platform::WNDPROC proc)
    {
        platform::WNDCLASS windowClass;
        windowClass.lpszClassName = name;
        windowClass.lpfnWndProc = proc;
        windowClass.style = platform::CS_DBLCLKS;
        // By the Windows convention a system colour used as a class brush is passed as its index
        // plus one, because 0 means no brush.
        windowClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        platform::WNDCLASS existing;
        if (platform::GetClassInfo(name, &existing))
            platform::UnregisterClass(name);
        ASSERT_NE(platform::RegisterClass(windowClass), 0);
    }
    // A with 4 categories (5 rows with the total) by B with 4.
    void Survey()
    {
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3;a4", .categoryCount = 4});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3;b4", .categoryCount = 4});
        c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2;c3", .categoryCount = 3});
        Open();
        // Each of the 4 diagonal cells gets 20 observations and each of the 12 others 2, so 80 +
        // 24 = 104 in all. C restarts at c1 in each cell: a cell of 20 gives 7, 7 and 6, a cell of
        // 2 gives 1, 1 and 0, which makes 40 c1, 40 c2 and 24 c3.
        for (int i = 1; i <= 4; i++)
            for (int j = 1; j <= 4; j++)
                for (int n = 0; n < (i == j ? 20 : 2); n++)
                    Append({{static_cast<unsigned char>(i)}, {static_cast<unsigned char>(j)},
                            {static_cast<unsigned char>(n % 3 + 1)}});
        // The order of the two calls matters: the tests open these pairs by number, A by B as 0
        // and C by B as 1.
        ASSERT_EQ(ProgramCrossPair(a, b), 0);
        ASSERT_EQ(ProgramCrossPair(c, b), 1);
    }
    int a = -1, b = -1, c = -1;
};

TEST_F(ResultWindowTest, TheScrollRangesReachTheCommentsRightEdge)
{
    ResultTable& t = NewResultTable(2);
    t.tableRect = {0, 0, 1000, 800};
    t.commentRect = {30, 700, 1300, 790};
    const platform::Rect extent = ResultDrawingExtent(t);
    EXPECT_EQ(extent, (platform::Rect{0, 0, 1300, 800}));
    // With a page of 600 by 500 and steps of 10, the width gives 700 / 10 + 2 = 72 and the height
    // 300 / 10 + 2 = 32.
    const ScrollRanges ranges = ResultScrollRanges(extent, {600, 500}, {10, 10});
    EXPECT_EQ(ranges.horizontal, (1300 - 600) / 10 + 2);
    EXPECT_EQ(ranges.vertical, 32);
    // The view is now larger than the drawing by 100 each way. The quotient is -10, and adding 2
    // to it would still leave -8, so the range has to be cut off at 0.
    const ScrollRanges fits = ResultScrollRanges(extent, {1400, 900}, {10, 10});
    EXPECT_EQ(fits.horizontal, 0) << "a negative quotient gives 0";
    EXPECT_EQ(fits.vertical, 0);
    // A chart's extent is its own rectangle.
    t.DisplayForm = 1;
    t.graphRect = {0, 0, 700, 900};
    // The bottom moves to 900 with graphRect, while the right edge stays at 1300: the chart is
    // only 700 wide and the comment still counts.
    EXPECT_EQ(ResultDrawingExtent(t), (platform::Rect{0, 0, 1300, 900}));
}

TEST_F(ResultWindowTest, RefreshKeepsOrRebuildsTheTextsAndTheSelectionByItsFlags)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(a, 1), nullptr);
    ResultTable& t = *CurrentResult();
    ASSERT_EQ(t.RowCount, 5);
    ASSERT_EQ(ResultPane(), AnalysisView());
    // Taken before the loop overwrites the title, as the reference for what a rebuild has to give
    // back.
    const std::string builtTitle = t.Title;
    struct Case
    {
        int flags;
        bool textsKept;
        bool selectionKept;
    };
    // Bit 8 decides about the selection: 15, 8 and 13 have it, 7 and 0 do not. The texts survive
    // only with 15; 13 has bit 8 but lacks bit 2, and 7 has bit 2 but lacks bit 8, so neither bit
    // is enough alone.
    for (const Case& k : {Case{15, true, true}, Case{8, false, true}, Case{13, false, true}, Case{7, false, false},
                          Case{0, false, false}})
    {
        SCOPED_TRACE(k.flags);
        t.Title = "Mon titre";
        t.Notes = "Mon commentaire";
        t.SelectionAxis = SelectionRows;
        t.SelectionMarks[2] = 1;
        // All eight low bits are set, so a bit outside the flags that survives the refresh shows
        // up. With 13, for example, bit 2 has to be gone.
        t.StateWord = 0xFF;
        PainterRowHeights().fill(9);
        // Emptied so that a width above 0 can only come from a drawing made by the refresh below.
        LastResultDrawing() = ResultTableDrawing{};
        RefreshResultWindow(k.flags);
        EXPECT_EQ(t.Title == "Mon titre", k.textsKept);
        EXPECT_EQ(t.Notes == "Mon commentaire", k.textsKept);
        if (!k.textsKept)
        {
            EXPECT_EQ(t.Title, builtTitle);
        }
        EXPECT_EQ(t.SelectionMarks[2] == 1 && t.SelectionAxis == SelectionRows, k.selectionKept);
        EXPECT_EQ(t.StateWord & ~static_cast<unsigned>(k.flags), 0u) << "only the flags' bits are kept";
        EXPECT_GT(LastResultDrawing().tableRect.Width(), 0) << "the drawing is measured again";
        // The value 9 is a marker put in before the call. Flags 0 resets the heights to 250; any
        // other case of the table leaves the marker alone.
        EXPECT_EQ(PainterRowHeights()[0], k.flags == 0 ? 250 : 9);
        if (k.flags == 0)
        {
            EXPECT_EQ(PainterRowHeights()[3], 250);
        }
    }
}

TEST_F(ResultWindowTest, TheKeysOfTheAnalysisWindowRedrawItsTable)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr);
    ResultTable& t = *CurrentResult();
    const int width = t.ColumnWidth;
    const int label = t.LabelColumnWidth;
    // The keys change the width by one from its present value, so the table must have been
    // measured by a first drawing before the comparison means anything.
    ASSERT_GT(width, 0) << "the window's drawing measured the table";
    EXPECT_TRUE(OnResultKey(KeyWiden, true));
    EXPECT_EQ(t.ColumnWidth, width + 1);
    EXPECT_EQ(t.LabelColumnWidth, label + 1);
    EXPECT_GE(t.HeadingLines(), 1) << "laid out again by the refresh";
    // The drawing is compared as well as the table's field, which proves that the key led to a
    // redraw and not just to a changed number.
    EXPECT_EQ(LastResultDrawing().columnWidth, width + 1);
    const int content = t.CellContentMode();
    EXPECT_TRUE(OnResultKey(KeyCycleContent, false));
    EXPECT_NE(t.CellContentMode(), content);
    // F11 in the window moves a selected row to the next one.
    t.SelectionAxis = SelectionRows;
    t.SelectionMarks[1] = 1;
    // The mark has to move, not spread: row 1 is cleared and row 2 set by the same key.
    EXPECT_TRUE(OnResultKey(KeyNextAxis, false));
    EXPECT_EQ(t.SelectionMarks[1], 0);
    EXPECT_EQ(t.SelectionMarks[2], 1);
}

TEST_F(ResultWindowTest, TheAutomaticAnalysisPaneSwallowsPressesAndAnalysesOnADoubleClick)
{
    Survey();
    ResultTable& t = OpenCross(a, b);
    platform::HWND parent = platform::CreateWindow("RESULT WINDOW TEST", "", platform::WS_POPUP | platform::WS_VISIBLE,
                                                   0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    platform::HWND pane = platform::CreateWindow(ResultsViewClass, "", platform::WS_CHILD | platform::WS_VISIBLE, 0, 0,
                                                 800, 600, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(pane, nullptr);
    (void)platform::UpdateWindow(pane);
    const platform::Rect label = ResultCellRect(1, 0);
    // Five pixels in from the corner puts the point inside the label cell of row 1 rather than on
    // its border.
    const platform::LPARAM at = platform::MAKELPARAM(label.left + 5, label.top + 5);
    (void)platform::SendMessage(pane, platform::WM_LBUTTONDOWN, 0, at);
    (void)platform::SendMessage(pane, platform::WM_LBUTTONUP, 0, at);
    EXPECT_EQ(t.SelectionAxis, 0) << "a press selects nothing here";
    EXPECT_TRUE(ResultWindowTestCommands().empty());
    for (platform::UINT message : {platform::WM_LBUTTONDBLCLK, platform::WM_RBUTTONDBLCLK, platform::WM_MBUTTONDBLCLK})
        (void)platform::SendMessage(pane, message, 0, at);
    // The double-click messages are sent directly, so no timing is involved. Comparing the whole
    // list shows that each of the three buttons sends the parent command 4 once and nothing else.
    EXPECT_EQ(ResultWindowTestCommands(), (std::vector<int>{4, 4, 4}));
    (void)platform::DestroyWindow(parent);
}

TEST_F(ResultWindowTest, TheLegendFreezesTheTypedTitle)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(a, 1), nullptr);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    const std::string builtTitle = CurrentResult()->Title;
    bool frozenAtOpening = false;
    std::string shownTitle;
    // Queued before the command below, whose SendMessage() returns only after the dialog has
    // closed; that is also why the step may capture locals by reference. OK is posted, not sent,
    // so the step finishes before the dialog handles it.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        // The box is read before anything is typed: the dialog proposes freezing from the start,
        // although the title it shows is still the built one.
        frozenAtOpening = platform::IsDlgButtonChecked(dialog, LegendFrozenCheck) != 0;
        char text[200] = {};
        (void)platform::GetDlgItemText(dialog, LegendTitleEdit, text, sizeof text);
        shownTitle = text;
        (void)platform::SetDlgItemText(dialog, LegendTitleEdit, "Titre choisi");
        (void)platform::SetDlgItemText(dialog, LegendCommentEdit, "Commentaire choisi");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonLegend, 0);
    EXPECT_TRUE(frozenAtOpening);
    EXPECT_EQ(shownTitle, builtTitle);
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Title, "Titre choisi");
    EXPECT_EQ(t.Notes, "Commentaire choisi");
    EXPECT_TRUE(t.TextsFrozen);
    ComputeResultTable();
    // Flags 0 is the refresh that rebuilds the title of an unfrozen table, so the typed title can
    // survive here only through TextsFrozen.
    RefreshResultWindow(0);
    EXPECT_EQ(t.Title, "Titre choisi") << "kept when the result is computed again";
    // Unticked: the texts follow the result again.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::CheckDlgButton(dialog, LegendFrozenCheck, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // The dialog is opened directly this time. The step changes nothing but the check box, so the
    // new title after the refresh comes from the texts being unfrozen.
    EXPECT_EQ(EditResultLegend(), 1);
    RefreshResultWindow(0);
    EXPECT_NE(t.Title, "Titre choisi");
}

TEST_F(ResultWindowTest, TheCorrespondenceMapIsOfferedFromFourRowsAndFourColumns)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(1, 2), nullptr); // C by B: 3 data rows
    ResultTable& small = *CurrentResult();
    // The counts are set by hand so that only the rows fall short: 3 rows against 10 columns. The
    // refusal must leave the display form at 2.
    small.RowCount = 3;
    small.ColumnCount = 10;
    EXPECT_EQ(OfferCorrespondenceMap(), 0);
    EXPECT_EQ(CurrentResult()->DisplayForm, 2);
    // Opens another result, so the counts below are read through CurrentResult() again and not
    // through the earlier reference.
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr); // A by B: 4 x 4 and totals
    ASSERT_GE(CurrentResult()->RowCount, 4);
    ASSERT_GE(CurrentResult()->ColumnCount, 4);
    EXPECT_EQ(OfferCorrespondenceMap(), 1);
    EXPECT_EQ(CurrentResult()->DisplayForm, 3) << "the window's Afc button made the map";
}

TEST_F(ResultWindowTest, ApplyingTheCurrentStratumRecomputesNothing)
{
    Survey();
    auto stratum = std::make_unique<FilterRecord>();
    stratum->Nom.Set("c1");
    FilterCondition condition;
    ResetCondition(condition);
    condition.Variable = c;
    condition.Compris = 1;
    // The marks are indexed by category number, counted from 1, so this stratum holds the
    // observations that answered c1.
    condition.Modalites[1] = 1;
    stratum->conditions.push_back(condition);
    doc.selection.strata.push_back(std::move(stratum));
    (void)ComputeStratumMembership(doc);
    doc.selection.countsValid = true;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    struct Case
    {
        int entry;
        int button;
        bool recomputed;
        int current;
    };
    // The cases run in sequence and each starts from the stratum the one before left. Starting at
    // 0, applying 0 changes nothing, closing on 1 is ignored, applying 1 moves there, applying 1
    // again changes nothing, and applying 0 goes back.
    for (const Case& k : {Case{0, StrataApply, false, 0}, Case{1, StrataClose, false, 0}, Case{1, StrataApply, true, 1},
                          Case{1, StrataApply, false, 1}, Case{0, StrataApply, true, 0}})
    {
        SCOPED_TRACE(testing::Message() << "entry " << k.entry << " button " << k.button);
        // Set again for each case, because the flag is the detector: it is still true afterwards
        // unless the dialog called for a recount.
        doc.selection.countsValid = true;
        const int before = doc.selection.currentStratum;
        std::vector<std::string> entries;
        // Setting a list's selection by message does not notify the dialog, so the step sends
        // LBN_SELCHANGE itself. The entries are read first, while the star still marks the stratum
        // current at opening; entry 0 stands for no stratum.
        display.QueueStep([&] {
            platform::HWND dialog = platform::GetActiveWindow();
            for (int n = 0; n < 2; n++)
            {
                char text[100] = {};
                (void)platform::SendDlgItemMessage(dialog, StrataList, platform::LB_GETTEXT, static_cast<platform::WPARAM>(n),
                                                   reinterpret_cast<platform::LPARAM>(text));
                entries.push_back(text);
            }
            (void)platform::SendDlgItemMessage(dialog, StrataList, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(k.entry), 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(StrataList, platform::LBN_SELCHANGE), 0);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(k.button), 0);
        });
        EXPECT_EQ(ChooseStratum(), k.button);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[static_cast<std::size_t>(before)].substr(0, 1), "*") << "the current stratum is starred";
        EXPECT_EQ(doc.selection.currentStratum, k.current);
        EXPECT_EQ(!doc.selection.countsValid, k.recomputed);
    }
}

TEST_F(ResultWindowTest, CharacterisingAStratumListsItsObservationsAndWalksTheStrata)
{
    Survey();
    for (int category = 1; category <= 3; category++)
    {
        auto stratum = std::make_unique<FilterRecord>();
        stratum->Nom.Set(("c" + std::to_string(category)).c_str());
        FilterCondition condition;
        ResetCondition(condition);
        condition.Variable = c;
        condition.Compris = 1;
        condition.Modalites[static_cast<std::size_t>(category)] = 1;
        stratum->conditions.push_back(condition);
        doc.selection.strata.push_back(std::move(stratum));
    }
    // A stratum other than the ones first listed in two of the cases is made current, so that a
    // walk which forgot to restore it would be noticed.
    doc.selection.currentStratum = 3;
    (void)ComputeStratumMembership(doc);
    // Four slots so that the category number is the index; slot 0 stays unused. The loops below
    // give 40, 40 and 24.
    std::vector<int> expected(4, 0);
    // C's categories as Survey() writes them.
    for (int i = 1; i <= 4; i++)
        for (int j = 1; j <= 4; j++)
            for (int n = 0; n < (i == j ? 20 : 2); n++)
                expected[static_cast<std::size_t>(n % 3 + 1)]++;
    struct Case
    {
        int entry;
        std::vector<int> answers;
        std::vector<int> strata; // the strata listed in turn
    };
    // "--&>" past the last stratum and "&<--" before the first end the walk.
    for (const Case& k : {Case{1, {1, 1, 1}, {1, 2, 3}}, Case{2, {-1, -1}, {2, 1}}, Case{3, {-1, 1, 0}, {3, 2, 3}}})
    {
        SCOPED_TRACE(testing::Message() << "entry " << k.entry);
        RecordingBriefListing listing;
        listing.answers = k.answers;
        ScopedService<BriefListing> installed(&listing);
        bool enabled = false;
        auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        // The characterise command is sent, so the whole walk through the strata runs inside that
        // call; only then is the closing command posted. The selection comes first because the
        // button's state is read for the chosen entry.
        display.QueueStep([&] {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)platform::SendDlgItemMessage(dialog, StrataList, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(k.entry), 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(StrataList, platform::LBN_SELCHANGE), 0);
            enabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, StrataCharacterise)) != 0;
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, StrataCharacterise, 0);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, StrataClose, 0);
        });
        EXPECT_EQ(ChooseStratum(), StrataClose);
        EXPECT_TRUE(enabled);
        ASSERT_EQ(listing.titles.size(), k.strata.size());
        for (std::size_t t = 0; t < k.strata.size(); t++)
        {
            const int s = k.strata[t];
            EXPECT_EQ(listing.titles[t], FrenchText("Observations de la strate 'c") + std::to_string(s) + "'");
            // The count has to follow the listed stratum and not the current one: 40 for c1 and
            // c2, 24 for c3.
            EXPECT_EQ(listing.counts[t], expected[static_cast<std::size_t>(s)]);
            EXPECT_EQ(listing.modes[t], BriefListingSteps);
        }
        EXPECT_EQ(doc.selection.currentStratum, 3) << "the stratum current before is put back";
        // Restoring the number alone would not be enough; the selected observations must be those
        // of stratum 3 again, 24 of them.
        EXPECT_EQ(doc.selection.selectedCount, expected[3]);
    }
}
