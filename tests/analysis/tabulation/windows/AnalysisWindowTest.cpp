/*
 * Exercises the analysis window from opening to closing on a headless display: a test fills a
 * small survey, opens a table on it, drives the window with button messages, queued dialog steps
 * and direct calls, then reads back the current table, the button states and the message box log.
 * The fixture supplies the display, the table view class and a standard survey whose counts are
 * known in advance. Window, current table, table set-ups and analysis history are reached through
 * shared accessors, so a test that changes them has to put them back. Answers and dialog steps are
 * queued before the command that needs them, and posted messages are dispatched before the
 * replaced table is read.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/DialogSteps.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "analysis/tabulation/QuestionTableOpeners.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/tabulation/characteristics/CharacteristicsCommands.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/windows/ChartTypes.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/means/MeansVariablesDialog.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CalculatedSelectionDialog.h"
#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/tables/TableOptionDialogs.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;

namespace
{

constexpr platform::ColorRef AnalysisTestBlue = 0xFF0000; // 0x00BBGGRR

// Scans the part of the rectangle that lies inside the bitmap, row by row, and stops at the first
// pixel of the wanted colour. Right and bottom are exclusive, and a rectangle wholly outside the
// bitmap gives false because the loops never run.
bool AnalysisTestHasColour(const platform::Bitmap& bitmap, const platform::Rect& r, platform::ColorRef colour)
{
    // The colour has blue in its high byte while the bitmap's pixels have red there, so the outer
    // bytes change places: 0xFF0000 becomes 0x0000FF. The mask in the comparison below drops the
    // pixel's top byte, so alpha plays no part.
    const std::uint32_t pixel = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int y = std::max(0, r.top); y < std::min(r.bottom, bitmap.Height()); y++)
        for (int x = std::max(0, r.left); x < std::min(r.right, bitmap.Width()); x++)
            if ((bitmap.GetPixel(x, y) & 0xFFFFFF) == pixel)
                return true;
    return false;
}

// The program's view registry as far as the analysis window goes.
class AnalysisTestViews : public SurveyViews
{
public:
    // Open means that an analysis window exists at this moment. The other view kinds are reported
    // closed, which also makes SendToView ignore them.
    bool IsViewOpen(ViewKind kind) override { return kind == ViewKind::Analysis && AnalysisWindow() != nullptr; }
    void SendToView(ViewKind kind, unsigned message) override
    {
        // The check also guarantees a window that is not null, since IsViewOpen asks for both the
        // analysis kind and an existing window.
        if (IsViewOpen(kind))
            (void)platform::SendMessage(AnalysisWindow(), message, 0, 0);
    }
    // The kind is ignored: whichever view is asked to close, it is the analysis window that goes.
    void CloseView(ViewKind) override { CloseAnalysisWindow(); }
    // The qualified name is needed. Inside this class the plain name finds this very method first,
    // and the call would recurse without end instead of reaching the program's function.
    void RecomputeAnalysisResult() override { quorin::RecomputeAnalysisResult(); }
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return {}; }
};

} // namespace

// Fixture of the window tests. It adds a display, window classes, a known framing colour and a
// standard survey to the tabulation fixture. Tests that need other questions leave Survey out and
// fill their own, then call Open before appending observations.
class AnalysisWindowTest : public TabulationFixture
{
protected:
    // Builds the window environment on top of the base fixture. The display comes first, because
    // the class registrations and the windows opened later work on the display that is installed.
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // Message boxes are no longer echoed but still logged, and the log starts empty, so Boxes
        // shows what this test alone caused.
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = TableViewClass;
        viewClass.lpfnWndProc = TableViewProc;
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        // A class of this name may still be registered from an earlier test in the same process.
        // It is removed first, because registering a name twice fails and the assertion below
        // expects a non-zero result.
        platform::WNDCLASS existing;
        if (platform::GetClassInfo(TableViewClass, &existing))
            platform::UnregisterClass(TableViewClass);
        ASSERT_NE(platform::RegisterClass(viewClass), 0);
        // Entry -1 of the colour squares is the one the frames are looked for in. It is set to
        // pure blue so that a framed cell can be found by exact colour in a rendered image, and
        // the former value is kept for TearDown.
        savedBlue = ColourOfSquare(-1);
        SetColourOfSquare(-1, AnalysisTestBlue);
    }
    // Undoes SetUp from the window inwards: the window closes while the table it shows still
    // exists, then the table is freed, then the shared colour and the echo come back. The base
    // fixture goes last because the survey under the window belongs to it.
    void TearDown() override
    {
        CloseAnalysisWindow();
        FreeResultTable();
        SetColourOfSquare(-1, savedBlue);
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    // A (3 categories) by B (3) with a strong dependence, and A by C.
    void Survey()
    {
        // The observations appended below list their answers in the order in which the questions
        // are added here, so A, B and C must keep this order.
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3", .categoryCount = 3});
        c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2", .categoryCount = 2});
        Open();
        // Diagonal cells get 30 observations and the six others 3, which makes 3 * 30 + 6 * 3 =
        // 108 in all and 36 for each category of A and of B. C alternates with n, so c1 takes 15
        // of 30 or 2 of 3: 57 observations against 51 for c2. The expected counts in the tests
        // come from these figures.
        for (int i = 1; i <= 3; i++)
            for (int j = 1; j <= 3; j++)
                for (int n = 0; n < (i == j ? 30 : 3); n++)
                    Append({{static_cast<unsigned char>(i)}, {static_cast<unsigned char>(j)},
                            {static_cast<unsigned char>(n % 2 + 1)}});
        // The values returned are the places of the pairs in the survey's list. Tests rely on
        // them: OpenAnalysisDialog(0, 2) is A by B and OpenAnalysisDialog(1, 2) is A by C.
        ASSERT_EQ(ProgramCrossPair(a, b), 0);
        ASSERT_EQ(ProgramCrossPair(a, c), 1);
    }
    // The stratum of the observations whose C is c1: 15 of each 30, 2 of each 3.
    void SelectFirstCategoryOfC()
    {
        // Builds one stratum with a single condition on C in which only category 1 is ticked.
        // Survey must have run before, since c is -1 until then.
        auto stratum = std::make_unique<FilterRecord>();
        stratum->Nom.Set("c1");
        FilterCondition condition;
        ResetCondition(condition);
        condition.Variable = c;
        condition.Compris = 1;
        condition.Modalites[1] = 1;
        stratum->conditions.push_back(condition);
        doc.selection.strata.push_back(std::move(stratum));
        // Strata are counted from 1, so this picks the one just added provided the list was empty.
        // Tests go back to the whole sample with 0.
        doc.selection.currentStratum = 1;
        // Setting the number alone does not filter anything yet; this call puts the stratum into
        // force.
        ApplyCurrentStratum(doc);
    }
    // Copies the texts of the logged message boxes, oldest first, converted for comparison with
    // the literals here. Reading does not empty the log, so a test that looks at several cases
    // clears it between them.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& r : platform::GetMessageBoxLog())
            texts.push_back(Utf8(r.text));
        return texts;
    }

    // The messages the window posted to itself (a next view, a command).
    static void Pump()
    {
        // Takes messages for any window until the queue is empty, including those posted while
        // others are being dispatched. The window and the current table may have been replaced
        // afterwards, so callers fetch both again instead of using earlier handles or references.
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(&msg);
    }

    // Numbers of the survey's questions, -1 until they are added. Some tests use locals of the
    // same names, which hide these.
    int a = -1, b = -1, c = -1;
    platform::ColorRef savedBlue = 0;
};

// Walks the checks that come before a factorial analysis of a cross table. The statistics are
// written straight into the table, so the limits are met exactly without building a survey for
// each.
TEST_F(AnalysisWindowTest, FactorialAnalysisChecks)
{
    ResultTable& t = NewResultTable(2);
    struct Case
    {
        int kind;
        double chi2;
        int rows, columns; // totals included
        int queuedAnswer;  // 0 none
        // Result of the form that talks to the user. For a doubtful table it follows the queued
        // answer: 0 after No, 1 after Yes.
        int agrees;
        // Result of the form that shows nothing. It has nobody to ask, so it says 0 wherever the
        // other one would have put the question.
        int silent;
        const char* message;
    };
    // k = min(data rows, data columns) - 1; z = (chi2 - k) / sqrt(k).
    const Case cases[] = {
        {2, -1.0, 5, 5, 0, 0, 0, "Une modalité au moins n'a aucun effectif et doit être supprimée avant d'analyser le tableau."},
        {2, 50.0, 3, 5, 0, 0, 0, "L'analyse factorielle n'est possible que sur les tableaux de plus de deux lignes et deux colonnes."},
        {2, 6.0, 4, 4, platform::IDNO, 0, 0, "Cette analyse factorielle n'est pas significative.\r\nContinuer cependant ?"},
        {2, 6.0, 4, 4, platform::IDYES, 1, 0, "Cette analyse factorielle n'est pas significative.\r\nContinuer cependant ?"},
        {2, 6.25, 4, 4, 0, 1, 1, ""}, // z = 3 exactly agrees
        {20, 1.0, 4, 4, 0, 1, 0, ""},
    };
    // A 4 by 4 table has three data rows and columns, so k = 2. A chi-square of 6.0 gives (6 - 2)
    // / 1.414 = 2.83 and the question is asked, while 6.25 gives about 3.005 and passes without a
    // box. The second case, with 3 rows, has only two data rows and is refused whatever its
    // chi-square.
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.chi2);
        t.Kind = k.kind;
        t.OwnStatistics[0] = k.chi2;
        t.RowCount = k.rows;
        t.ColumnCount = k.columns;
        platform::ClearMessageBoxLog();
        // An answer is queued only where a box is expected to ask. One left unused would be
        // waiting for the question of a later case.
        if (k.queuedAnswer)
            platform::QueueMessageBoxAnswer(k.queuedAnswer);
        EXPECT_EQ(CheckFactorialAnalysis(t), k.agrees);
        std::vector<std::string> boxes = Boxes();
        EXPECT_EQ(boxes.empty() ? std::string() : boxes.back(), k.message);
        // The log is emptied between the two calls so that the final check concerns the silent
        // form alone.
        platform::ClearMessageBoxLog();
        EXPECT_EQ(IsFactorialAnalysisMeaningful(t), k.silent);
        EXPECT_TRUE(Boxes().empty()) << "the silent form shows nothing";
    }
}

// The same pair of checks for the kinds that do not go by the chi-square: a refusal by kind, a
// stored failure status, a data row without counts, a table that is too small, and a question
// asked on principle.
TEST_F(AnalysisWindowTest, FactorialAnalysisOfTheOtherKinds)
{
    ResultTable& t = NewResultTable(1);
    struct Case
    {
        int kind;
        int criteria;     // of crossed means
        double status;    // statistics element 5 (crossed means)
        int size;         // rows and columns, totals included
        bool emptyTotal;  // a data row without counts
        int queuedAnswer; // 0 none
        int agrees;
        int silent;
        const char* message;
    };
    const Case cases[] = {
        {1, 0, 0.0, 4, false, 0, 0, 0, "L'analyse factorielle n'est possible que sur les tableaux croisés ou les tableaux de moyennes."},
        {3, 3, -1.0, 4, false, 0, 0, 0,
         "Impossible de lancer l'analyse en composantes principales : une des cases a un effectif nul ou bien une des "
         "variables a un écart-type nul."},
        {3, 3, 0.0, 4, false, 0, 1, 1, ""},
        {3, 2, 0.0, 4, false, 0, 1, 0, ""}, // the silent form needs three criteria
        {15, 0, 0.0, 4, false, 0, 1, 0, ""},
        {15, 0, 0.0, 4, true, 0, 0, 0, ""},
        {15, 0, 0.0, 2, false, 0, 0, 0, "L'analyse factorielle n'est possible que sur les tableaux de plus de deux lignes et deux colonnes."},
        {21, 0, 0.0, 4, false, platform::IDNO, 0, 1,
         "L'AFC n'est valide sur ces tableaux que si les nombres représentent des effectifs et non des valeurs. Continuer ?"},
        {21, 0, 0.0, 4, false, platform::IDYES, 1, 1,
         "L'AFC n'est valide sur ces tableaux que si les nombres représentent des effectifs et non des valeurs. Continuer ?"},
    };
    // One table object serves all the cases, so each pass sets again every value the checks read,
    // among them the first statistic that the preceding test used for the chi-square.
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.kind) + " " + std::to_string(k.criteria) + " " + std::to_string(k.size));
        t.Kind = k.kind;
        t.OwnStatistics[0] = 0.0;
        t.OwnStatistics[5] = k.status;
        t.RowCount = k.size;
        t.ColumnCount = k.size;
        // Refilling with ones wipes the zero left by the case with an empty row.
        t.Cells.Fill(1.0);
        // The last column holds the row totals, so at size 4 this clears the total of data row 1
        // in column 4. The cells of the row itself stay at 1, which shows that the check reads the
        // total.
        if (k.emptyTotal)
            t.Cells[1][k.size] = 0.0;
        ChosenQuestions().CriteriaCount = k.criteria;
        platform::ClearMessageBoxLog();
        if (k.queuedAnswer)
            platform::QueueMessageBoxAnswer(k.queuedAnswer);
        EXPECT_EQ(CheckFactorialAnalysis(t), k.agrees);
        std::vector<std::string> boxes = Boxes();
        EXPECT_EQ(boxes.empty() ? std::string() : boxes.back(), k.message);
        platform::ClearMessageBoxLog();
        EXPECT_EQ(IsFactorialAnalysisMeaningful(t), k.silent);
        EXPECT_TRUE(Boxes().empty()) << "the silent form shows nothing";
    }
    // The criteria count lives in the shared question choice, so it goes back to its defaults
    // here.
    ChosenQuestions() = QuestionChoice{};
}

// Presses the factorial button on a table of crossed means. With two criteria a box proposes a
// chart instead: Yes leads to form 1 with chart type 15, No leaves form 2 as it was. With three
// criteria no box appears and the map, form 3, is shown.
TEST_F(AnalysisWindowTest, CrossedMeansOfTwoCriteriaOfferTheTwoCriteriaChartAndNeverAMap)
{
    struct Case
    {
        int criteria;
        int answer;
        int form;
        int chartType;
    };
    const Case cases[] = {{2, platform::IDYES, 1, 15}, {2, platform::IDNO, 2, 0}, {3, 0, 3, 0}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.criteria * 10 + k.answer);
        // The table is made anew for each case, because the window of the case before was closed
        // on its own table.
        ResultTable& t = NewResultTable(3);
        t.RowCount = 3;
        // One column for each criterion and one for the total.
        t.ColumnCount = k.criteria + 1;
        t.ChartType() = 0;
        t.DisplayForm = 2;
        ChosenQuestions().CriteriaCount = k.criteria;
        platform::HWND window = OpenAnalysisWindowOnResult();
        ASSERT_NE(window, nullptr);
        platform::ClearMessageBoxLog();
        if (k.answer)
            platform::QueueMessageBoxAnswer(k.answer);
        (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonFactorial, 0);
        EXPECT_EQ(CurrentResult()->DisplayForm, k.form);
        EXPECT_EQ(CurrentResult()->ChartType(), k.chartType);
        const std::vector<std::string> boxes = Boxes();
        EXPECT_EQ(boxes.empty() ? std::string() : boxes.back(),
                  k.criteria == 2 ? "L'ACP n'est possible que pour trois critères au minimum. Le graphique deux criteres "
                                    "est le plus approprié dans ce cas. D'accord ?"
                                  : "");
        CloseAnalysisWindow();
    }
    // The chart that Yes leads to must also be on offer in the list of chart types for this kind,
    // otherwise the user could not choose it again.
    const std::vector<ChartTypeItem> charts = FillChartTypes(3, 1);
    EXPECT_TRUE(std::any_of(charts.begin(), charts.end(), [](const ChartTypeItem& i) { return i.code == 15; }));
    ChosenQuestions() = QuestionChoice{};
}

// Follows one cross table through its whole life on screen: opening, recomputing with frames,
// painting, stepping to the next table and copying as text.
TEST_F(AnalysisWindowTest, CrossTableInItsWindowThroughTheTableView)
{
    Survey();
    platform::HWND window = OpenAnalysisDialog(0, 2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(AnalysisWindow(), window);
    ASSERT_NE(AnalysisView(), nullptr);
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Kind, 2);
    EXPECT_EQ(t.RowQuestion(), a);
    EXPECT_EQ(t.ColumnQuestion(), b);
    char caption[256] = "";
    platform::GetWindowText(window, caption, sizeof caption);
    std::string heading;
    // The heading is built afresh from the current table, so the caption is compared with what the
    // table says now and not with a fixed string.
    ASSERT_TRUE(BuildResultHeading(heading));
    EXPECT_EQ(std::string(caption), heading);

    // Framing asked after the opening: a selection change rebuilds the window.
    t.StatisticsFlags() = 16;
    // The flags only take effect once the table is computed. Notes and titles are then refreshed
    // from the new figures, and the message sent below makes the window rebuild itself on them.
    t.DisplayFlags() = 8;
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
    (void)platform::SendMessage(window, SelectionChangedMessage, 0, 0);
    // Rendering paints the window, the table view included. The cell and notes rectangles used
    // further down are read after it, so that they describe this drawing.
    auto image = platform::RenderWindowImage(window);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/analysis_window.png"), platform::ImageError::None);
    // The view's drawing rectangles are in its own client area: move them into the window's.
    platform::Rect viewRect;
    // Both window rectangles are in screen coordinates, so their difference is the view's place
    // inside the window. With a view at (120, 90) in a window at (100, 50), the cell would move by
    // (20, 40) before it is looked up in the window's image.
    platform::GetWindowRect(AnalysisView(), &viewRect);
    platform::Rect windowRect;
    platform::GetWindowRect(window, &windowRect);
    platform::Rect cell = ResultCellRect(1, 1);
    // The mark is asserted before the pixels are searched. A failure here points to the
    // computation, a failure in the colour test to the painting.
    ASSERT_EQ(t.CellMarks[1][1] & MarkFramed, MarkFramed);
    cell.Offset(viewRect.left - windowRect.left, viewRect.top - windowRect.top);
    EXPECT_TRUE(AnalysisTestHasColour(*image, cell, AnalysisTestBlue)) << "the framed diagonal cell";
    platform::Rect notes = LastResultDrawing().notesRect;
    // The notes start 10 pixels under the table, wherever the table ends.
    EXPECT_EQ(notes.top, LastResultDrawing().tableRect.bottom + 10);

    // "Suivant" goes to the second cross table; on the last one it is disabled.
    EXPECT_EQ(IsDlgItemEnabled(window, ButtonNext), 1);
    EXPECT_EQ(IsDlgItemEnabled(window, ButtonTranspose), 1) << "a cross table can be transposed";
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonNext, 0);
    // The step to the next table is posted, not done inside the button's own message. Until the
    // queue has been emptied the first table is still the current one.
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        platform::DispatchMessage(&msg);
    ASSERT_NE(AnalysisWindow(), nullptr);
    EXPECT_EQ(CurrentResult()->ColumnQuestion(), c);
    // Only two pairs are programmed, so A by C is the last and there is nothing to go on to.
    EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonNext), 0);

    // The copy of the table puts its transfer text on the clipboard.
    DesktopClipboardSession clipboard;
    // The session is installed for the rest of the scope. It is declared after the clipboard
    // object and therefore destroyed before it, so the installed pointer does not outlive its
    // object.
    ScopedService<ClipboardSession> installed(&clipboard);
    std::string expected = ResultTableAsText();
    // The clipboard receives the transfer text with its whitespace collapsed and one line end
    // added. The expectation goes through the same steps, then through the conversion, before the
    // comparison.
    CollapseWhitespace(expected, false);
    expected += "\r\n";
    CopyResultTableText();
    std::string copied;
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    EXPECT_EQ(copied, Utf8(expected));
}

// A by C has only two data columns, so deleting both is refused with a box and the table is left
// alone. Deleting one of the three rows is within the limit and goes through.
TEST_F(AnalysisWindowTest, DeletionBelowTheKindsMinimumChangesNothing)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(1, 2), nullptr); // A by C: two data columns
    ResultTable& t = *CurrentResult();
    const int columns = t.ColumnCount;
    t.SelectionAxis = SelectionColumns;
    t.SelectionMarks[1] = 1;
    t.SelectionMarks[2] = 1;
    EXPECT_EQ(DeleteSelection(), 0);
    EXPECT_EQ(t.ColumnCount, columns);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Le tableau ne peut pas être réduit de cette manière.");

    // The column marks of the refused deletion must go before an axis of rows is chosen, since the
    // marks are shared by both axes.
    ResetTableSelection(t);
    t.SelectionAxis = SelectionRows;
    t.SelectionMarks[1] = 1;
    EXPECT_EQ(DeleteSelection(), 1);
    // The rows below move up: a2 takes the place of a1, and the selection is empty afterwards.
    EXPECT_EQ(Utf8(t.RowLabels[1]), "a2");
    EXPECT_EQ(SelectedElementCount(t), 0);
}

// Merges two elements by rows, by columns and in a flat table, with the two refusals, then repeats
// a merge through the window's button.
TEST_F(AnalysisWindowTest, MergingAddsTheSelectedElementsWithinTheKindsMinimum)
{
    Survey();
    struct Case
    {
        int kind;
        int index; // the question of a flat table, the cross table's place
        int axis;
        std::vector<int> selected;
        int merged;
        // Zero columns means that the count is not expected to change; the loop then compares with
        // the number read before the merge.
        int rows, columns;      // left, totals included
        const char* label;      // of the merged element
        double firstCell;       // its first count
        const char* message;
    };
    // The table uses a and c, so it can only be built after Survey. The counts add up from the
    // survey: a1 and a2 under b1 give 30 + 3 = 33, and the flat rows a1 and a3 give 36 + 36 = 72.
    // C has two categories of 57 and 51, and merging them would leave one, so it is refused and
    // the first count stays 57.
    const Case cases[] = {
        {2, 0, SelectionRows, {1, 2}, 1, 3, 4, "a1 + a2", 33.0, ""},
        {2, 0, SelectionColumns, {1, 3}, 1, 4, 3, "b1 + b3", 33.0, ""},
        {1, a, SelectionRows, {1, 3}, 1, 3, 0, "a1 + a3", 72.0, ""},
        // A flat table keeps two categories and its total.
        {1, c, SelectionRows, {1, 2}, 0, 3, 0, "c1", 57.0, "Le tableau ne peut pas être réduit de cette manière."},
        {1, a, SelectionColumns, {1, 2}, 0, 4, 0, "a1", 36.0, "L'opération n'est pas permise ici."},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.kind) + " " + std::to_string(k.axis) + " " + k.label);
        ASSERT_NE(OpenAnalysisDialog(k.index, k.kind), nullptr);
        // The reference stays good over the merge, because the table is changed in place. The next
        // case opens another table and fetches it again.
        ResultTable& t = *CurrentResult();
        const int columns = t.ColumnCount;
        t.SelectionAxis = k.axis;
        for (int element : k.selected)
            t.SelectionMarks[static_cast<std::size_t>(element)] = 1;
        platform::ClearMessageBoxLog();
        EXPECT_EQ(MergeSelection(), k.merged);
        EXPECT_EQ(t.RowCount, k.rows);
        EXPECT_EQ(t.ColumnCount, k.columns ? k.columns : columns);
        // A flat table has no columns to merge, so its refused case is checked on the row label
        // although its axis is columns.
        const bool columnsMerged = k.axis == SelectionColumns && k.kind == 2;
        EXPECT_EQ(Utf8(columnsMerged ? t.ColumnHeaders[1] : t.RowLabels[1]), k.label);
        EXPECT_EQ(t.Cells[1][1], k.firstCell);
        EXPECT_EQ(Boxes().empty() ? std::string() : Boxes().back(), k.message);
        if (k.merged)
        {
            // The categories of the merged elements all go to it.
            const std::vector<int>& order = columnsMerged ? t.ColumnOrder : t.RowOrder;
            // The order list says for each original category which element it now belongs to. Both
            // merged categories must point to element 1, otherwise a later recomputation would
            // count them apart again.
            EXPECT_EQ(std::count(order.begin(), order.end(), 1), 2);
            EXPECT_EQ(SelectedElementCount(t), 0);
        }
    }
    // Through the window: two labels clicked, then "Regrouper".
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr);
    platform::HWND window = AnalysisWindow();
    EXPECT_EQ(IsDlgItemEnabled(window, ButtonMerge), 1) << "nothing selected: chosen by calculation";
    ResultTable& t = *CurrentResult();
    (void)ClickTableElement(t, SelectionRows, 2, false);
    // The click went straight to the table and not through the window, so the buttons have to be
    // brought up to date by hand. Merging is possible with no selection or with two elements, but
    // not with one.
    UpdateAnalysisButtons(window);
    EXPECT_EQ(IsDlgItemEnabled(window, ButtonMerge), 0) << "one element alone";
    (void)ClickTableElement(t, SelectionRows, 3, true);
    UpdateAnalysisButtons(window);
    EXPECT_EQ(IsDlgItemEnabled(window, ButtonMerge), 1);
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonMerge, 0);
    EXPECT_EQ(Utf8(CurrentResult()->RowLabels[2]), "a2 + a3");
    // Row 2 now holds a2 and a3, so under b2 it counts 30 + 3 = 33.
    EXPECT_EQ(CurrentResult()->Cells[2][2], 33.0);
}

// Opens a table of means and then a characteristics table in the same window, with a failed
// opening in between to see what becomes of the table that was showing.
TEST_F(AnalysisWindowTest, MeansAndCharacteristicsOpenTheirWindow)
{
    Survey();
    int v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
    (void)v;
    QuestionChoice& choice = ChosenQuestions();
    choice.MeansRowQuestion = a;
    choice.MeansColumnQuestion = b;
    choice.CriteriaList = {c};
    choice.CriteriaCount = 1;
    EXPECT_EQ(OpenMeansTable(), 1);
    ASSERT_NE(AnalysisWindow(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 20);
    EXPECT_NE(CurrentMeans(), nullptr);

    // A set-up without criteria: no table, no window, the means table closed.
    Characteristics().RowQuestion = a;
    Characteristics().Criteria.clear();
    // A refused opening does not leave the old table in place: the window closes and the current
    // result is gone with it.
    EXPECT_EQ(OpenCharacteristicsTable(), 0);
    EXPECT_EQ(AnalysisWindow(), nullptr);
    EXPECT_EQ(CurrentResult(), nullptr);

    Characteristics().Criteria = {b, c};
    EXPECT_EQ(OpenCharacteristicsTable(), 1);
    ASSERT_NE(AnalysisWindow(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 7);
    EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonChart), 0) << "kind 7 has no chart";
    CloseAnalysisWindow();
    // Closing the window also releases the characteristics data, so pointers to it must not be
    // kept over the close.
    EXPECT_EQ(CurrentCharacteristics(), nullptr);
    Characteristics() = CharacteristicsSetup{};
    ChosenQuestions() = QuestionChoice{};
}

// Presses the Values and Tests buttons of a characteristics table. Each must open a dialog of its
// own, and the box ticked there must reach the options and the cells.
TEST_F(AnalysisWindowTest, ValuesAndTestsOfACharacteristicsTableOpenItsDialogs)
{
    Survey();
    Characteristics().RowQuestion = a;
    Characteristics().Criteria = {b};
    // Starting from default options matters, since the test first checks that the cells carry no
    // percent sign and expects one after the dialogs.
    Characteristics().options = CharacteristicsOptions{};
    ASSERT_EQ(OpenCharacteristicsTable(), 1);
    ASSERT_NE(AnalysisWindow(), nullptr);
    for (int id : {ButtonValues, ButtonTests})
        EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), id), 1) << id;
    const std::string before = FormatCharacteristicsCell(2, 1);
    EXPECT_EQ(before.find('%'), std::string::npos) << before;
    struct Case
    {
        int button;
        int box; // ticked in the dialog before OK
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {ButtonValues, 14, [] { return Characteristics().options.closedDisplay == (1 | 2); }},
        {ButtonTests, 30, [] { return (CurrentCharacteristics()->options.optionWord & 128) != 0; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        bool opened = false;
        // The step runs while the button's message is still being handled, inside the dialog's
        // loop, so it must be queued beforehand. The box number is copied into it, while the flag
        // is taken by reference and read once the dialog has closed.
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&opened, box = c.box] {
            platform::HWND dialog = platform::GetActiveWindow();
            opened = dialog != nullptr && dialog != AnalysisWindow();
            (void)CheckDlgItem(dialog, box, 1);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
        (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, c.button, 0);
        EXPECT_TRUE(opened);
        ASSERT_NE(CurrentCharacteristics(), nullptr);
        // The two options live in different places: one in the set-up, the other in the data of
        // the open table. Each case therefore brings its own check.
        EXPECT_TRUE(c.changed());
    }
    // The percentages now follow the counts in the cells.
    EXPECT_NE(FormatCharacteristicsCell(2, 1).find('%'), std::string::npos) << FormatCharacteristicsCell(2, 1);
    CloseAnalysisWindow();
    Characteristics() = CharacteristicsSetup{};
}

// The order button is enabled for both kinds, but only the numeric table has an order to choose.
// The characteristics table answers with a message box instead of a dialog.
TEST_F(AnalysisWindowTest, OrderingOpensTheOrderDialogOrSaysTheKindKeepsItsOrder)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    const int x = AddQuestion({.type = 4, .name = "X", .categoryCount = 1, .numberKind = 4});
    const int y = AddQuestion({.type = 4, .name = "Y", .categoryCount = 1, .numberKind = 4});
    Open();
    for (int n = 0; n < 6; n++)
        Append({{static_cast<unsigned char>(n % 3 + 1)}, {static_cast<unsigned char>(n % 2 + 1)}, Number(n + 1.0),
                Number(10.0 - n)});
    MultipleTablesState& m = MultipleTables();
    // The shared state is changed through the reference m, so a copy is kept and written back at
    // the end.
    const MultipleTablesState kept = m;
    struct Case
    {
        int kind;
        bool dialog; // the order dialog opens, else message 47
    };
    for (const Case c : {Case{MultipleNumeric, true}, Case{7, false}})
    {
        SCOPED_TRACE(c.kind);
        platform::ClearMessageBoxLog();
        if (c.kind == 7)
        {
            Characteristics().RowQuestion = a;
            Characteristics().Criteria = {b};
            ASSERT_EQ(OpenCharacteristicsTable(), 1);
        }
        else
        {
            m.kind = c.kind;
            m.rowVariables = {x, y};
            ASSERT_EQ(OpenNumericJuxtaposedTable(), 1);
        }
        ASSERT_NE(AnalysisWindow(), nullptr);
        EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonOrder), 1);
        bool opened = false;
        // No step is queued for the kind that opens no dialog. It would stay in the queue and act
        // on the next dialog that appears. Cancel closes the order dialog without changing the
        // table.
        if (c.dialog)
            QueueDialogStep([&opened](platform::HWND d) { opened = d != nullptr; }, platform::IDCANCEL);
        (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonOrder, 0);
        EXPECT_EQ(opened, c.dialog);
        const std::vector<std::string> shown = Boxes();
        EXPECT_EQ(shown.size(), c.dialog ? 0u : 1u);
        if (!c.dialog && !shown.empty())
        {
            EXPECT_EQ(shown.front(), "L'opération n'est pas permise ici.");
        }
        CloseAnalysisWindow();
    }
    m = kept;
    Characteristics() = CharacteristicsSetup{};
}

// Checks the list of chart types by kind and form, then what happens when a chosen type does not
// suit the selected row.
TEST_F(AnalysisWindowTest, ChartTypesByKindAndTheirRefusals)
{
    ResultTable& t = NewResultTable(5);
    t.RowCount = 3;
    t.ColumnCount = 3;
    t.DisplayForm = 1;
    const std::vector<ChartTypeItem> juxtaposed = FillChartTypes(5, 1);
    ASSERT_FALSE(juxtaposed.empty());
    EXPECT_EQ(juxtaposed.front().code, 6);
    EXPECT_TRUE(std::none_of(juxtaposed.begin(), juxtaposed.end(), [](const ChartTypeItem& i) { return i.code == 5; }))
        << "no barometer for kinds 5 and 6";
    const auto items = FillChartTypes(4, 1);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().code, 5);
    EXPECT_EQ(FillChartTypes(2, 3).size(), 1u) << "a map offers the map alone";
    EXPECT_EQ(FillChartTypes(1, 2).size(), 8u);

    // Kinds 5 and 6 refuse codes 2 and 12 while a row is selected and fall back to code 6 with a
    // reason. Without a selection the same kind 5 keeps code 2, kind 2 keeps it even with a row
    // selected, and code 7 is accepted for kind 5 in both respects tested.
    struct Case
    {
        int kind;
        bool rowsSelected;
        int code;
        int kept;
        const char* refusal;
    };
    const Case cases[] = {
        {5, true, 2, 6, "Ce type de graphique n'existe pas pour cette ligne/colonne"},
        {6, true, 12, 6, "Ce type de graphique n'existe pas pour cette ligne/colonne"},
        {5, false, 2, 2, ""},
        {2, true, 2, 2, ""},
        {5, true, 7, 7, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind * 100 + c.code);
        t.Kind = c.kind;
        // Selection marks of the case before would change the outcome, so they are cleared before
        // a row is clicked or left unclicked.
        ResetTableSelection(t);
        if (c.rowsSelected)
            (void)ClickTableElement(t, SelectionRows, 1, false);
        std::string refusal;
        // An edited title is put in for each case, because choosing a chart must drop it even when
        // the choice is refused.
        t.subtitle = "edited chart title";
        EXPECT_EQ(ChooseChartType(t, c.code, &refusal), c.kept);
        EXPECT_EQ(t.ChartType(), c.kept);
        EXPECT_EQ(Utf8(refusal), c.refusal);
        EXPECT_TRUE(t.subtitle.empty()) << "the chart makes its default title again";
    }
}

// Runs the flat table command as the shell would, through the installed handlers, then the full
// screen command, then a cancelled choice.
TEST_F(AnalysisWindowTest, TheFlatTableCommandOpensTheChosenQuestionsTable)
{
    Survey();
    // Installing the commands writes into the shared handlers, so the former commands and survey
    // operations are copied first and restored at the end.
    const std::map<int, CommandHandler> before = Handlers().analysis.commands;
    const SurveyOperations savedSurvey = Handlers().survey;
    InstallAnalysisStageCommands();
    ASSERT_EQ(1u, Handlers().analysis.commands.count(FlatTableCommand));
    ASSERT_EQ(1u, Handlers().analysis.commands.count(CharacteristicsCommand));
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Both flags start at the opposite of what is expected. If the queued step never ran, the
    // checks after the command would fail instead of passing by accident.
    bool secondShown = true;
    bool firstEnabled = false;
    display.QueueStep([&] {
        // Setting the list's selection by message does not notify the dialog, so the change is
        // announced separately, with the control's number in the low word and the notification in
        // the high word. OK is posted, so the dialog closes only after this step has returned.
        platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETCURSEL, 1, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(3, platform::LBN_SELCHANGE), 0);
        secondShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 15));
        firstEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 14));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(1, Handlers().analysis.commands[FlatTableCommand](FlatTableCommand));
    EXPECT_FALSE(secondShown); // a closed question has one kind of table here
    EXPECT_TRUE(firstEnabled);
    ASSERT_NE(AnalysisWindow(), nullptr);
    // The open analysis window is the shell's active view.
    EXPECT_EQ(AnalysisWindow(), Handlers().survey.getActiveView());
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(1, CurrentResult()->Kind);
    // The list row chosen was 1, which is the second question, B.
    EXPECT_EQ(b, CurrentResult()->RowQuestion());
    // "Plein écran" shows the open table full screen until Escape, then gives it back.
    ASSERT_EQ(1u, Handlers().analysis.commands.count(FullScreenCommand));
    platform::HWND shownIn = nullptr;
    // The full screen display keeps the command waiting, so the step that ends it must be in the
    // queue first. It records the active window and cancels; that window has to be a different
    // one, and the analysis window has to survive it.
    display.QueueStep([&shownIn] {
        shownIn = platform::GetActiveWindow();
        (void)platform::PostMessage(shownIn, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(1, Handlers().analysis.commands[FullScreenCommand](FullScreenCommand));
    EXPECT_NE(shownIn, AnalysisWindow());
    EXPECT_TRUE(platform::IsWindow(AnalysisWindow()));
    // Cancelled: nothing opens.
    CloseAnalysisWindow();
    display.QueueStep([] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(0, OpenFlatTableCommand());
    EXPECT_EQ(nullptr, AnalysisWindow());
    // With the window gone the shell has no active view left either.
    EXPECT_EQ(nullptr, Handlers().survey.getActiveView());
    Handlers().analysis.commands = before;
    Handlers().survey = savedSurvey;
}

// "Analyser une variable" takes every type: a number's three options all
// lead somewhere (its classes through the numeric classes window), a text,
// a code and a date question their table of answers.
TEST_F(AnalysisWindowTest, TheFlatTableDialogOffersEveryTypeItsTables)
{
    // A is question 0, so N, T, K and D are the rows 1 to 4 of the dialog's list, which is the
    // range the steps run through.
    AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int n = AddQuestion({.type = 4, .name = "N", .numberKind = 2});
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 7, .name = "K"});
    AddQuestion({.type = 8, .name = "D"});
    Open();
    const auto savedClasses = GeneralisedNumericClasses();
    std::vector<int> classesOf;
    GeneralisedNumericClasses() = [&classesOf](int question) {
        classesOf.push_back(question);
        return 1;
    };
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Per question: options 14, 15 and 17 enabled, and OK.
    std::vector<std::vector<bool>> enabled;
    // Four steps are queued for one dialog. The first three only select and record; the fourth
    // also goes back to N, chooses option 17 and confirms. Without that the dialog would stay open
    // and the command would not return.
    for (int q = 1; q <= 4; q++)
        display.QueueStep([&enabled, q, last = q == 4, n] {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(q), 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(3, platform::LBN_SELCHANGE), 0);
            std::vector<bool> states;
            for (int id : {14, 15, 17, platform::IDOK})
                states.push_back(platform::IsWindowEnabled(platform::GetDlgItem(dialog, id)) != 0);
            enabled.push_back(states);
            if (last)
            {
                // Back on N, "Mise en classes".
                (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(n), 0);
                (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                            platform::MAKEWPARAM(3, platform::LBN_SELCHANGE), 0);
                platform::CheckRadioButton(dialog, 14, 17, 17);
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
            }
        });
    EXPECT_EQ(1, OpenFlatTableCommand());
    // Put back before the first assertion that can leave the test, because the replacement holds a
    // reference to a local list.
    GeneralisedNumericClasses() = savedClasses;
    ASSERT_EQ(4u, enabled.size());
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), enabled[0]) << "N";
    EXPECT_EQ((std::vector<bool>{true, true, false, true}), enabled[1]) << "T";
    EXPECT_TRUE(enabled[2][0] && enabled[2][3]) << "K";
    EXPECT_TRUE(enabled[3][0] && enabled[3][3]) << "D";
    // Called once and with N alone, so looking at the other questions did not start the classes.
    EXPECT_EQ(std::vector<int>{n}, classesOf);
}

// A closed question followed by its "Autre, précisez" text offers the extended
// table, which is the generalised table of both, the last category's own
// label left out; a closed question without that text offers none.
TEST_F(AnalysisWindowTest, TheFlatTableDialogOffersTheTableExtendedToTheOtherText)
{
    const int plain = AddQuestion({.type = 1, .name = "P", .categories = "p1;p2", .categoryCount = 2});
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;Autre", .categoryCount = 3});
    const int t = AddQuestion({.type = 6, .name = "T"});
    // The mark on A and the survey's setting both belong to the condition for an attached other
    // text, and they are set before the data file is opened. P has neither the mark nor a text
    // after it.
    doc.Question(a).Attributs |= 2;
    const int savedControls = doc.questionnaire.ControlesActifs;
    doc.questionnaire.ControlesActifs = 1;
    Open();
    // Category 3 is the other category and is given twice, a1 and a2 once each. A missing "Autre"
    // among the values is therefore due to the extended table and not to an unused category.
    for (unsigned char code : {1, 3, 2, 3})
        Append({{1}, {code}, {}});
    const GeneralisedSettings savedSettings = Generalised();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    struct Seen
    {
        bool shown = false, enabled = false;
        std::string text;
    };
    std::vector<Seen> seen;
    // P and A are selected in turn in the same dialog and the state of option 15 is copied for
    // each. Option 15 is ticked only after the loop, when A is the selected question.
    display.QueueStep([&seen, plain, a] {
        platform::HWND dialog = platform::GetActiveWindow();
        for (int q : {plain, a})
        {
            (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(q), 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(3, platform::LBN_SELCHANGE), 0);
            platform::HWND option = platform::GetDlgItem(dialog, 15);
            Seen s;
            s.shown = platform::IsWindowVisible(option) != 0;
            s.enabled = platform::IsWindowEnabled(option) != 0;
            (void)GetDlgItemString(dialog, 15, &s.text, 128);
            seen.push_back(s);
        }
        platform::CheckRadioButton(dialog, 14, 17, 15);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(1, OpenFlatTableCommand());
    ASSERT_EQ(2u, seen.size());
    EXPECT_FALSE(seen[0].shown || seen[0].enabled) << "no other text after P";
    EXPECT_TRUE(seen[1].shown && seen[1].enabled);
    EXPECT_EQ(Utf8(seen[1].text), "Tableau étendu à 'Autre, précisez'");
    // The extended table opens in the generalised window, not in the analysis window, and has A
    // and its text as its chosen questions.
    EXPECT_NE(GeneralisedWindow(), nullptr);
    EXPECT_EQ(nullptr, AnalysisWindow());
    EXPECT_EQ(Generalised().chosen, (std::vector<int>{a, t}));
    std::vector<std::string> values;
    const GeneralisedData& data = GeneralisedTableData();
    // The values are read up to valueCount, the number in use, and not to the end of the array.
    for (int v = 0; v < data.valueCount; v++)
        values.push_back(data.values[static_cast<std::size_t>(v)].text);
    EXPECT_NE(std::find(values.begin(), values.end(), "a1"), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), "a2"), values.end());
    EXPECT_EQ(std::find(values.begin(), values.end(), "Autre"), values.end()) << "detailed by the texts";
    CloseGeneralisedWindow();
    Generalised() = savedSettings;
    doc.questionnaire.ControlesActifs = savedControls;
}

// "Analyser une variable" on a text question: its third option "Etudier
// les textes" runs the text analysis of that question, and is greyed while
// no text analysis is installed.
TEST_F(AnalysisWindowTest, TheFlatTableDialogStudiesTheTextsOfATextQuestion)
{
    AddQuestion({.type = 1, .name = "P", .categories = "p1;p2", .categoryCount = 2});
    const int t = AddQuestion({.type = 6, .name = "T"});
    Open();
    Append({{1}, {}});
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    int studied = -1;
    // The first pass has no text study installed: the option is greyed and the dialog cancelled,
    // so the command gives 0. The second installs one and confirms, and the command gives 1 after
    // calling it with the question T.
    for (const bool installed : {false, true})
    {
        if (installed)
            QuestionTextStudy() = [&studied](int question) {
                studied = question;
                return 1;
            };
        // Starts as the opposite of the expected state, so a step that did not run is noticed.
        bool enabled = !installed;
        std::string text;
        display.QueueStep([&, t] {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(t), 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(3, platform::LBN_SELCHANGE), 0);
            enabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 17)) != 0;
            (void)GetDlgItemString(dialog, 17, &text, 128);
            platform::CheckRadioButton(dialog, 14, 17, 17);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, installed ? platform::IDOK : platform::IDCANCEL, 0);
        });
        EXPECT_EQ(installed ? 1 : 0, OpenFlatTableCommand());
        EXPECT_EQ(Utf8(text), "Etudier les textes");
        EXPECT_EQ(enabled, installed);
    }
    EXPECT_EQ(studied, t);
    EXPECT_EQ(nullptr, AnalysisWindow());
    // The installed function refers to a local of this test. It must be removed before the test
    // returns, or a later call would write to a variable that no longer exists.
    QuestionTextStudy() = nullptr;
}

// Follows the coding button over three tables: absent for an untouched closed question, shown but
// disabled after a row was deleted, labelled for classes on a numeric question and absent again on
// a cross table.
TEST_F(AnalysisWindowTest, TheCodingButtonOfAFlatTableFollowsItsQuestion)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    const int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 1});
    Open();
    // N is given as two bytes with the second at zero, which is enough for values from 0 to 11. A
    // and B cycle through their categories, so no category is empty.
    for (int i = 0; i < 12; i++)
        Append({{static_cast<unsigned char>(i % 3 + 1)}, {static_cast<unsigned char>(i % 2 + 1)},
                {static_cast<unsigned char>(i), 0}});
    ASSERT_EQ(0, ProgramCrossPair(a, b));
    // Folds visibility and label into one string, so a hidden button cannot pass by still carrying
    // the right text.
    const auto coding = [] {
        std::string label;
        (void)GetDlgItemString(AnalysisWindow(), ButtonCoding, &label, 64);
        const bool shown = platform::IsWindowVisible(platform::GetDlgItem(AnalysisWindow(), ButtonCoding)) != 0;
        return shown ? Utf8(label) : std::string("(hidden)");
    };
    ASSERT_NE(OpenAnalysisDialog(a, 1), nullptr);
    EXPECT_EQ("(hidden)", coding()) << "a closed question's table as it was made";
    CurrentResult()->SelectionAxis = SelectionRows;
    CurrentResult()->SelectionMarks[1] = 1;
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonDelete, 0);
    EXPECT_EQ("Recoder", coding()) << "once a row was deleted";
    EXPECT_EQ(0, IsDlgItemEnabled(AnalysisWindow(), ButtonCoding)) << "its recoding is not built";
    ASSERT_NE(OpenAnalysisDialog(n, 1), nullptr);
    EXPECT_EQ("Classes", coding());
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr);
    EXPECT_EQ("(hidden)", coding()) << "a cross table";
}

// Fills the variance dialog in three attempts. Each confirmation meets the next missing choice,
// first the second variable and then the criteria, until the third attempt is complete and the
// table opens.
TEST_F(AnalysisWindowTest, TheVarianceCommandChoosesTwoVariablesAndAMeasureBeforeItsTable)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    const int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 1});
    Open();
    // Eight observations with two in each cell of A by B: i = 0 and 2 fall in a1 and b1, i = 5 and
    // 7 in a2 and b2. The values of N run from 0 to 70.
    for (int i = 0; i < 8; i++)
        Append({{static_cast<unsigned char>(i % 2 + 1)}, {static_cast<unsigned char>(i / 4 + 1)},
                {static_cast<unsigned char>(10 * i), 0}});
    // The dialog opens on the kind chosen last in the session: the default here.
    ChosenMeansKind() = 20;
    const std::map<int, CommandHandler> before = Handlers().analysis.commands;
    const SurveyOperations savedSurvey = Handlers().survey;
    InstallAnalysisStageCommands();
    ASSERT_EQ(1u, Handlers().analysis.commands.count(VarianceCommand));
    struct Seen
    {
        std::string error;
        bool errorShown = false;
    };
    std::vector<Seen> seen;
    int combos = 0;
    int listed = 0;
    bool oneVariable = true;
    bool secondShown = false;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queues one attempt: make a choice, press OK, then read the error line while the dialog can
    // still be asked. The action is copied into the step because the step runs only after this
    // helper has returned.
    const auto step = [&](std::function<void(platform::HWND)> act) {
        display.QueueStep([&seen, act] {
            platform::HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
            Seen s;
            s.errorShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, MeansErrorLine)) != 0;
            (void)GetDlgItemString(dialog, MeansErrorLine, &s.error, 256);
            s.error = Utf8(s.error);
            seen.push_back(s);
        });
    };
    // The first attempt also records what the dialog offers on opening. It sets only the first
    // variable, so the first error concerns the second.
    step([&](platform::HWND dialog) {
        combos = GetComboCount(dialog, MeansFirstCombo);
        listed = GetListCount(dialog, MeansCriteriaList);
        oneVariable = platform::IsWindowEnabled(platform::GetDlgItem(dialog, MeansOneVariableRadio)) != 0;
        secondShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, MeansSecondCombo)) != 0;
        (void)SetComboSelection(dialog, MeansFirstCombo, 0);
    });
    step([](platform::HWND dialog) { (void)SetComboSelection(dialog, MeansSecondCombo, 1); });
    step([](platform::HWND dialog) { (void)SelectListItems(dialog, MeansCriteriaList, 0, true); });
    EXPECT_EQ(1, Handlers().analysis.commands[VarianceCommand](VarianceCommand));
    // Three entries for three steps show that the two incomplete attempts left the dialog open for
    // the next step.
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(2, combos) << "the closed questions";
    EXPECT_EQ(1, listed) << "the numeric question";
    EXPECT_TRUE(oneVariable) << "the means of one variable's categories are offered too";
    EXPECT_TRUE(secondShown);
    EXPECT_TRUE(seen[0].errorShown);
    EXPECT_EQ("Vous n'avez pas indiqué la variable à évaluer.", seen[0].error);
    EXPECT_EQ("Vous n'avez pas choisi les critères d'évaluation.", seen[1].error);
    EXPECT_EQ(a, ChosenQuestions().MeansRowQuestion);
    EXPECT_EQ(b, ChosenQuestions().MeansColumnQuestion);
    // The confirmed choice is stored in the shared question choice, from which the table is then
    // made.
    EXPECT_EQ(std::vector<int>{n}, ChosenQuestions().CriteriaList);
    ASSERT_NE(AnalysisWindow(), nullptr);
    EXPECT_EQ(20, CurrentResult()->Kind);
    // Cancel opens nothing.
    CloseAnalysisWindow();
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0); });
    EXPECT_EQ(0, OpenVarianceCommand());
    EXPECT_EQ(nullptr, AnalysisWindow());
    ChosenQuestions() = QuestionChoice{};
    Handlers().analysis.commands = before;
    Handlers().survey = savedSurvey;
}

// Transposing does more than turn the display: the pair is also reversed in the survey's list of
// cross tables and among the counted pairs, and the survey is marked as modified.
TEST_F(AnalysisWindowTest, TransposingTurnsThePairAroundInTheSurveysList)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(1, 2), nullptr); // A by C
    // Cleared here so that the flag found at the end comes from the transposition and not from the
    // set-up.
    doc.modified = false;
    const int rows = CurrentResult()->RowCount;
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonTranspose, 0);
    Pump();
    ASSERT_NE(AnalysisWindow(), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(c, CurrentResult()->RowQuestion());
    EXPECT_EQ(a, CurrentResult()->ColumnQuestion());
    // A by C has 4 rows with the total, so C by A must have 4 columns.
    EXPECT_EQ(rows, CurrentResult()->ColumnCount) << "the rows became the columns";
    ASSERT_EQ(2u, doc.questionnaire.crossTables.size());
    EXPECT_EQ(c, doc.questionnaire.crossTables[1].Variable1) << "the entry keeps its place";
    // The reversed pair replaces the old one at index 1. The first pair and the length of the list
    // do not change.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{a, b}, {c, a}}), Counts().programmedPairs);
    EXPECT_TRUE(doc.modified);
    // A flat table has nothing to transpose.
    ASSERT_NE(OpenAnalysisDialog(a, 1), nullptr);
    EXPECT_EQ(0, IsDlgItemEnabled(AnalysisWindow(), ButtonTranspose));
    // The direct call refuses a flat table too, so the rule does not rest on the greyed button
    // alone.
    EXPECT_EQ(0, TransposeCrossTable());
}

// Switches one table through its three forms and compares labels and states. In the chart and the
// map the Tests button becomes Options, in the map Permuter becomes Axes, and Values and Comparer
// work on the table alone.
TEST_F(AnalysisWindowTest, ButtonLabelsAndStatesFollowTheForm)
{
    Survey();
    // The dependence is needed for the last case. Each cell would expect 36 * 36 / 108 = 12, so
    // the chi-square is 3 * 27 + 6 * 6.75 = 121.5, far beyond the point where the factorial button
    // asks for confirmation. No answer is queued, so a box would upset the test.
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr); // A by B, strongly dependent
    const auto label = [](int id) {
        std::string text;
        (void)GetDlgItemString(AnalysisWindow(), id, &text, 64);
        return text;
    };
    struct Case
    {
        int command, form;
        const char* tests;
        const char* permute;
        int values; // "Valeurs" and "Comparer" enabled
    };
    const Case cases[] = {{ButtonTable, 2, "Tests", "Permuter", 1},
                          {ButtonChart, 1, "Options", "Permuter", 0},
                          {ButtonFactorial, 3, "Options", "Axes", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, c.command, 0);
        ASSERT_NE(CurrentResult(), nullptr);
        EXPECT_EQ(CurrentResult()->DisplayForm, c.form);
        EXPECT_EQ(label(ButtonTests), c.tests);
        EXPECT_EQ(label(ButtonPermute), c.permute);
        EXPECT_EQ(label(ButtonFactorial), "AFC");
        EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonValues), c.values);
        EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonCompare), c.values);
    }
}

TEST_F(AnalysisWindowTest, TheWindowStaysInPlaceAndIsRebuiltForNewSystemColours)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr);
    // All fields start at zero, so the no-move flag found after the message can only have been
    // added by the window. A window may alter this structure while the message is being handled.
    platform::WINDOWPOS position{};
    position.x = 40;
    position.y = 30;
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_WINDOWPOSCHANGING, 0,
                                reinterpret_cast<platform::LPARAM>(&position));
    EXPECT_NE(position.flags & platform::SWP_NOMOVE, 0u) << "the window keeps its place";
    // Cleared by hand before the message. The rebuild sets it again, which is how the test can
    // tell that one took place.
    CellCodesStale() = false;
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_TRUE(CellCodesStale()) << "the window was rebuilt";
}

TEST_F(AnalysisWindowTest, ATableTransposedFromItsMapIsShownAsAMapAgain)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr); // A by B, strongly dependent
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonFactorial, 0);
    ASSERT_EQ(CurrentResult()->DisplayForm, 3);
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonTranspose, 0);
    // The reversed table opens from a posted message. Form 3 is checked on this new table, so the
    // form has to be carried over from the old one.
    Pump();
    ASSERT_NE(AnalysisWindow(), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->RowQuestion(), b);
    EXPECT_EQ(CurrentResult()->DisplayForm, 3);
}

// A cross table the user edited (two rows merged, a row renamed) keeps
// those edits when it is transposed: the merged row becomes a merged
// column of the reversed pair's table, its counts at their mirrored places.
TEST_F(AnalysisWindowTest, TransposingAnEditedTableKeepsItsMergesAndNames)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(1, 2), nullptr); // A by C
    ResultTable& t = *CurrentResult();
    t.SelectionAxis = SelectionRows;
    t.SelectionMarks[1] = t.SelectionMarks[2] = 1;
    // The rows are merged and renamed directly in the table, without the window's commands. The
    // table therefore has to be marked as edited by hand, as the transposition is expected to keep
    // edits.
    MergeMarkedRows(t);
    t.RowLabels[1] = "Premier";
    MarkResultEdited();
    const int rows = t.RowCount, columns = t.ColumnCount;
    // The cells are copied out before the command, because the old table is replaced and t must
    // not be read afterwards. Each copied row runs from column 0 to the total column, hence the +
    // 1.
    std::vector<std::vector<double>> cells;
    for (int i = 0; i <= rows; i++)
        cells.emplace_back(t.Cells[i], t.Cells[i] + columns + 1);
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonTranspose, 0);
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        platform::DispatchMessage(&msg);
    ASSERT_NE(AnalysisWindow(), nullptr);
    const ResultTable& turned = *CurrentResult();
    EXPECT_EQ(c, turned.RowQuestion());
    EXPECT_EQ(a, turned.ColumnQuestion());
    ASSERT_EQ(turned.ColumnCount, rows) << "the merged rows stay merged";
    ASSERT_EQ(turned.RowCount, columns);
    EXPECT_EQ(turned.ColumnHeaders[1], "Premier");
    // For c1 the rows a1 and a2 count 19 each and for c2 17 each, so the merged row holds 38 and
    // 34. In the turned table 34 moves from row 1, column 2 to row 2, column 1. The loops reach
    // the last row and column, so the totals are compared too.
    for (int i = 1; i <= rows; i++)
        for (int j = 1; j <= columns; j++)
            EXPECT_EQ(turned.Cells[j][i], cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) << i << ", " << j;
    EXPECT_EQ(turned.edited, 1);
}

// The cross table transposed shows each count at its mirrored place, and
// transposed again it is the first table cell for cell.
TEST_F(AnalysisWindowTest, TransposingTwiceGivesBackTheTableCellForCell)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(1, 2), nullptr); // A by C
    // A full copy of what the table shows. It must hold values and not references, because each
    // transposition puts another table in place of the current one.
    struct Shown
    {
        int rows = 0, columns = 0;
        std::vector<std::vector<double>> cells;
        std::vector<std::string> rowLabels, columnHeaders;
    };
    const auto look = [] {
        const ResultTable& t = *CurrentResult();
        Shown s{t.RowCount, t.ColumnCount, {}, {}, {}};
        for (int i = 0; i <= t.RowCount; i++)
        {
            s.cells.emplace_back();
            for (int j = 0; j <= t.ColumnCount; j++)
                s.cells.back().push_back(t.Cells[i][j]);
            s.rowLabels.push_back(t.RowLabels[static_cast<std::size_t>(i)]);
        }
        for (int j = 0; j <= t.ColumnCount; j++)
            s.columnHeaders.push_back(t.ColumnHeaders[static_cast<std::size_t>(j)]);
        return s;
    };
    // Sends the button, lets the posted opening run and reports whether a window and a table are
    // there. Its result is asserted before the new table is looked at.
    const auto transpose = [] {
        (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonTranspose, 0);
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(&msg);
        return AnalysisWindow() != nullptr && CurrentResult() != nullptr;
    };
    const Shown first = look();
    ASSERT_TRUE(transpose());
    const Shown turned = look();
    ASSERT_EQ(turned.rows, first.columns);
    ASSERT_EQ(turned.columns, first.rows);
    // Starts at 1 to leave out row 0 and column 0, whose contents have no mirrored meaning to rely
    // on here. After the second turn the whole copy is compared, index 0 included.
    for (int i = 1; i <= first.rows; i++)
        for (int j = 1; j <= first.columns; j++)
            EXPECT_EQ(turned.cells[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)],
                      first.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])
                << i << ", " << j;
    EXPECT_EQ(turned.rowLabels[1], first.columnHeaders[1]);
    ASSERT_TRUE(transpose());
    const Shown back = look();
    EXPECT_EQ(back.rows, first.rows);
    EXPECT_EQ(back.columns, first.columns);
    EXPECT_EQ(back.cells, first.cells);
    EXPECT_EQ(back.rowLabels, first.rowLabels);
    EXPECT_EQ(back.columnHeaders, first.columnHeaders);
    EXPECT_EQ(a, CurrentResult()->RowQuestion());
}

// Changes the selection while a table is open and expects the same table, made again from the
// selected observations, with its form and the order of its criteria kept.
TEST_F(AnalysisWindowTest, ASelectionChangeMakesTheTableAgainFromTheNewCounts)
{
    Survey();
    AnalysisTestViews views;
    // With this registry installed, the change of stratum has to reach the open window by itself.
    // The test does not ask for a recomputation after selecting.
    ScopedService<SurveyViews> installed(&views);
    struct Case
    {
        int kind;
        const char* before;
        const char* after;
    };
    // The first cell of the cross table; the sample row of the characteristics table.
    for (const Case& k : {Case{2, "30", "15"}, Case{7, "ENSEMBLE (108)", "ENSEMBLE (57)"}})
    {
        SCOPED_TRACE(k.kind);
        // Each case starts from the whole sample. Without this the second would open its table on
        // the stratum left by the first and would not find 108.
        FreeStrata(doc);
        doc.selection.currentStratum = 0;
        ApplyCurrentStratum(doc);
        std::string title;
        if (k.kind == 2)
        {
            ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr);
            CurrentResult()->DisplayForm = 1;
            EXPECT_EQ(std::to_string(static_cast<int>(CurrentResult()->Cells[1][1])), k.before);
        }
        else
        {
            Characteristics().RowQuestion = a;
            Characteristics().Criteria = {b, c};
            ASSERT_EQ(OpenCharacteristicsTable(), 1);
            // The criteria are exchanged in the table and then computed, so that the order C, B
            // exists only as a change made after the opening. It is this order that must outlive
            // the selection.
            SwapCharacteristicsColumns(1, 2);
            ComputeResultTable();
            EXPECT_EQ(Utf8(FormatResultCell(CurrentResult()->RowCount, 0)), k.before);
        }
        // Half of the 30 observations in the first cell have c1, which gives 15. The sample falls
        // from 108 to 3 * 15 + 6 * 2 = 57.
        SelectFirstCategoryOfC();
        ASSERT_NE(AnalysisWindow(), nullptr);
        // Fetched again after the selection, since the table may have been replaced while it was
        // made anew.
        ResultTable& t = *CurrentResult();
        EXPECT_EQ(t.Kind, k.kind);
        if (k.kind == 2)
        {
            EXPECT_EQ(std::to_string(static_cast<int>(t.Cells[1][1])), k.after);
            EXPECT_EQ(t.DisplayForm, 1) << "the table keeps its form";
        }
        else
        {
            EXPECT_EQ(Utf8(FormatResultCell(t.RowCount, 0)), k.after);
            EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "C") << "the exchanged criteria stay exchanged";
            EXPECT_EQ(Utf8(t.ColumnHeaders[2]), "B");
            EXPECT_NE(Utf8(t.Title).find("Critères : C, B."), std::string::npos) << Utf8(t.Title);
        }
        CloseAnalysisWindow();
    }
    FreeStrata(doc);
    doc.selection.currentStratum = 0;
    Characteristics() = CharacteristicsSetup{};
}

// F6 raises the number of listed elements and Shift with F6 lowers it, within the range from 2 to
// the table's capacity. At either end the key changes nothing.
TEST_F(AnalysisWindowTest, FunctionKeysOfACharacteristicsTableStopAtTheirBounds)
{
    Survey();
    Characteristics().RowQuestion = a;
    Characteristics().Criteria = {b, c};
    ASSERT_EQ(OpenCharacteristicsTable(), 1);
    CharacteristicsData& data = *CurrentCharacteristics();
    const int m = data.capacity;
    struct Case
    {
        bool shift;
        int before;
        int after;
    };
    for (const Case& k : {Case{false, m, m}, Case{true, 2, 2}, Case{false, 2, 3}, Case{true, 3, 2}})
    {
        SCOPED_TRACE(std::to_string(k.shift) + " " + std::to_string(k.before));
        data.options.MaxListed = k.before;
        // The key message does not by itself set the state of Shift, so the state is set before it
        // is sent. Both keys are released again, or the next case would still see Shift pressed.
        platform::SetKeyDown(platform::VK_SHIFT, k.shift);
        platform::SetKeyDown(platform::VK_F6, true);
        (void)platform::SendMessage(AnalysisWindow(), platform::WM_KEYDOWN, platform::VK_F6, 0);
        platform::SetKeyDown(platform::VK_F6, false);
        platform::SetKeyDown(platform::VK_SHIFT, false);
        EXPECT_EQ(data.options.MaxListed, k.after);
    }
    CloseAnalysisWindow();
    Characteristics() = CharacteristicsSetup{};
}

// The last question that can have a flat table counts as the end, even with a text question after
// it. In the middle of the list a text question is stepped over, so Next leads from A to B.
TEST_F(AnalysisWindowTest, NextIsDisabledOnTheLastQuestionThatHasAFlatTable)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "T"});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "U"}); // a text question at the end has no flat table
    Open();
    // Text answers are left empty but keep their place, as an observation needs one entry per
    // question in order.
    for (int i = 0; i < 4; i++)
        Append({{static_cast<unsigned char>(i % 2 + 1)}, {}, {static_cast<unsigned char>(i / 2 + 1)}, {}});
    struct Case
    {
        int question;
        int enabled;
    };
    for (const Case& k : {Case{a, 1}, Case{b, 0}})
    {
        SCOPED_TRACE(k.question);
        ASSERT_NE(OpenAnalysisDialog(k.question, 1), nullptr);
        EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonNext), k.enabled);
    }
    // From A, "Suivant" steps over the text question to B.
    ASSERT_NE(OpenAnalysisDialog(a, 1), nullptr);
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonNext, 0);
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        platform::DispatchMessage(&msg);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->RowQuestion(), b);
}

// Two scales can be shown joined or as a numeric table, and Next switches between the two. A scale
// beside a closed question has no numeric table, so the button is disabled and the command leaves
// the kind as it was.
TEST_F(AnalysisWindowTest, NextSwitchesABatteryOfScalesBetweenItsJoinedAndNumericTables)
{
    const int e = AddQuestion({.type = 5, .name = "E", .categories = "1;2;3;4;5", .categoryCount = 5});
    const int f = AddQuestion({.type = 5, .name = "F", .categories = "1;2;3;4;5", .categoryCount = 5});
    const int g = AddQuestion({.type = 1, .name = "G", .categories = "g1;g2", .categoryCount = 2});
    Open();
    for (int i = 0; i < 10; i++)
        Append({{static_cast<unsigned char>(i % 5 + 1)}, {static_cast<unsigned char>((i + 2) % 5 + 1)},
                {static_cast<unsigned char>(i % 2 + 1)}});
    MultipleTablesState& m = MultipleTables();
    const MultipleTablesState kept = m;
    struct Case
    {
        int from;
        std::vector<int> questions;
        int enabled;
        int to; // the kind "Suivant" opens
    };
    const Case cases[] = {{MultipleJoined, {e, f}, 1, MultipleNumeric},
                          {MultipleNumeric, {e, f}, 1, MultipleJoined},
                          {MultipleJoined, {e, g}, 0, MultipleJoined}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.from);
        m.kind = k.from;
        m.rowVariables = k.questions;
        ASSERT_EQ(k.from == MultipleJoined ? OpenJuxtaposedTable() : OpenNumericJuxtaposedTable(), 1);
        EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonNext), k.enabled);
        // Set to a value that neither table uses. Finding it unchanged after the step shows that
        // Next opened the other kind without writing its own kind into the dialog's state.
        m.kind = 7; // the dialog's own choice stays as it was
        (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonNext, 0);
        Pump();
        ASSERT_NE(CurrentResult(), nullptr);
        ASSERT_NE(AnalysisWindow(), nullptr);
        EXPECT_EQ(CurrentResult()->Kind, k.to);
        EXPECT_EQ(m.kind, 7);
        if (k.enabled)
        {
            EXPECT_EQ(ResultTableDataRows(*CurrentResult()), 2);
        }
        CloseAnalysisWindow();
    }
    m = kept;
}

// Steps forwards and backwards through two compound tables and stops at the end of the list.
TEST_F(AnalysisWindowTest, NextWalksTheCompoundTablesInTheirOrder)
{
    Survey();
    const MultipleTablesState kept = MultipleTables();
    CompoundTables() = CompoundTableSet{};
    CompoundTables().survey = doc.surveyFileName;
    for (const char* name : {"T1", "T2"})
    {
        CompoundTable compound;
        compound.name = name;
        compound.columnQuestion = b;
        // T1 gets two lines and T2 three, told apart by the digit in the name. The different
        // lengths are what the row counts below go by.
        for (int g = 1; g <= (name[1] == '1' ? 2 : 3); ++g)
        {
            CompoundLine line;
            line.kind = LineCategory;
            line.question = a;
            line.category = g;
            compound.lines.push_back(line);
        }
        CompoundTables().tables.push_back(compound);
    }
    CompoundTables().current = 0;
    MultipleTables().kind = MultipleCompound;
    ASSERT_EQ(OpenJuxtaposedTable(), 1);
    // Kind 4 stands here as the dialog's choice. The steps must open compound tables all the same
    // and leave it alone.
    MultipleTables().kind = 4;
    const int firstRows = CurrentResult()->RowCount;
    EXPECT_EQ(IsDlgItemEnabled(AnalysisWindow(), ButtonNext), 1);
    struct Case
    {
        int direction;
        int current; // the compound table shown after the step
    };
    // Two steps forwards and one back: the second step finds no further table and stays on the
    // last, index 1, and the third returns to index 0.
    for (const Case c : {Case{1, 1}, Case{1, 1}, Case{-1, 0}})
    {
        SCOPED_TRACE(c.direction);
        (void)SelectNextTable(c.direction);
        Pump();
        ASSERT_NE(AnalysisWindow(), nullptr);
        ASSERT_NE(CurrentResult(), nullptr);
        EXPECT_EQ(CurrentResult()->Kind, MultipleCompound);
        EXPECT_EQ(CompoundTables().current, c.current);
        // The index doubles as the difference in lines: 0 for T1, and 1 for T2 with its extra
        // line.
        EXPECT_EQ(CurrentResult()->RowCount, firstRows + c.current) << "the second table has one line more";
        EXPECT_EQ(MultipleTables().kind, 4) << "the dialog's own choice stays";
    }
    CloseAnalysisWindow();
    CompoundTables() = CompoundTableSet{};
    MultipleTables() = kept;
}

// Uses the Values, Tests and Rename dialogs of a cross table and checks that the open table is
// changed in place, since t is read again after each dialog.
TEST_F(AnalysisWindowTest, ValuesAndTestsOfACrossTableComputeItAgain)
{
    Survey();
    platform::HWND window = OpenAnalysisDialog(0, 2);
    ASSERT_NE(window, nullptr);
    for (int id : {ButtonValues, ButtonTests, ButtonOrder, ButtonDimensions})
        EXPECT_EQ(IsDlgItemEnabled(window, id), 1) << id;
    ResultTable& t = *CurrentResult();
    t.CellContentMode() = CrossCounts;
    ComputeResultTable();
    EXPECT_EQ(ResultCellText(t, 1, 1), "30");
    auto& headless = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queues one dialog visit that ends with OK. The action is copied into the step because the
    // step runs later, when the button's message has opened the dialog.
    auto answer = [&headless](std::function<void(platform::HWND)> act) {
        headless.QueueStep([act] {
            platform::HWND d = platform::GetActiveWindow();
            act(d);
            (void)platform::SendMessage(d, platform::WM_COMMAND, platform::IDOK, 0);
        });
    };
    // Row percentages: a1 is 30 of 36.
    answer([](platform::HWND d) {
        (void)CheckDlgItem(d, CrossValueRowRadio, 1);
        (void)platform::SendMessage(d, platform::WM_COMMAND, CrossValueRowRadio, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonValues, 0);
    EXPECT_EQ(t.CellContentMode(), CrossRowPercent);
    // a1 has 30 + 3 + 3 = 36 observations, so 30 / 36 gives 83.3 per cent, written with a decimal
    // comma.
    EXPECT_EQ(ResultCellText(t, 1, 1), "83,3%");
    // The test with framing marks the diagonal.
    t.StatisticsFlags() = 0;
    t.DisplayFlags() = 0;
    ComputeResultTable();
    // With the flags at zero the cell must be unframed, so that the frame found after the dialog
    // is known to come from it.
    EXPECT_EQ(t.CellMarks[1][1] & MarkFramed, 0u);
    answer([](platform::HWND d) {
        (void)CheckDlgItem(d, CrossFrameCheck, 1);
        (void)platform::SendMessage(d, platform::WM_COMMAND, CrossFrameCheck, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonTests, 0);
    // Only the framing box was ticked, yet the chi-square test is on as well. The diagonal cell
    // with 30 against an expected 12 is then framed.
    EXPECT_EQ(t.StatisticsFlags() & TestChiSquare, TestChiSquare);
    EXPECT_EQ(t.CellMarks[1][1] & MarkFramed, MarkFramed);
    // "Renommer" on the one marked row.
    (void)ClickTableElement(t, SelectionRows, 1, false);
    // Renaming needs one marked element. The click bypassed the window, so the button has to be
    // refreshed before its state is read.
    UpdateAnalysisButtons(window);
    ASSERT_EQ(IsDlgItemEnabled(window, ButtonRename), 1);
    answer([](platform::HWND d) { SetDlgItemString(d, RenameEdit, "premier"); });
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonRename, 0);
    EXPECT_EQ(Utf8(CurrentResult()->RowLabels[1]), "premier");
}

// With nothing selected, Delete opens a dialog in which the rows are chosen from a list. The
// button is therefore enabled even without a selection.
TEST_F(AnalysisWindowTest, DeletingWithoutASelectionChoosesTheRowsByCalculation)
{
    Survey();
    platform::HWND window = OpenAnalysisDialog(0, 2);
    ASSERT_NE(window, nullptr);
    ResultTable& t = *CurrentResult();
    t.CellContentMode() = CrossCounts;
    ComputeResultTable();
    const int rowsBefore = t.RowCount;
    EXPECT_EQ(IsDlgItemEnabled(window, ButtonDelete), 1);
    auto& headless = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Cancel: nothing goes.
    headless.QueueStep([] {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonDelete, 0);
    EXPECT_EQ(t.RowCount, rowsBefore);
    // The first row chosen in the list goes.
    headless.QueueStep([] {
        // Selecting in the list sends no notice of its own here, so one is sent to the dialog
        // before OK. Item 0 is the row a1, whose deletion brings a2 to the first place.
        platform::HWND d = platform::GetActiveWindow();
        (void)SelectListItems(d, CalculatedList, 0, true);
        (void)platform::SendMessage(d, platform::WM_COMMAND, CalculatedList, 0);
        (void)platform::SendMessage(d, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonDelete, 0);
    EXPECT_EQ(CurrentResult()->RowCount, rowsBefore - 1);
    EXPECT_EQ(Utf8(CurrentResult()->RowLabels[1]), "a2");
}

// Records a table of means, clears everything it was made from and opens it again out of the
// history. The text of the table before and after must be identical.
TEST_F(AnalysisWindowTest, ATableOfMeansIsRememberedAndResumedWithItsThreeQuestions)
{
    Survey();
    TheAnalysisHistory().Clear();
    ChosenQuestions() = QuestionChoice{a, b, {c}, 1};
    ASSERT_EQ(OpenMeansTable(), 1);
    const std::string fresh = ResultTableAsText();
    // The return value is the entry's place in the history. The first entry after a clear is
    // number 0.
    EXPECT_EQ(RecordCrossedMeansAnalysis(), 0);
    ASSERT_EQ(TheAnalysisHistory().Count(), 1);
    EXPECT_EQ(Utf8(HistoryEntryText(TheAnalysisHistory().Entry(0),
                                    [this](int q) { return GetQuestionName(doc, q); })),
              "TABLEAU CROISE DE MOYENNES 'A' x 'B' (pour 'C')");
    CloseAnalysisWindow();
    // The choice is emptied before resuming. The three questions found afterwards can therefore
    // only come from the remembered entry.
    ChosenQuestions() = QuestionChoice{};
    ASSERT_EQ(ResumeHistoryEntry(0), 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 20);
    EXPECT_EQ(ChosenQuestions().MeansColumnQuestion, b);
    EXPECT_EQ(ResultTableAsText(), fresh);
    CloseAnalysisWindow();
    // A measured question gone from the survey is not replayed.
    AnalysisHistoryEntry gone = TheAnalysisHistory().Entry(0);
    // The survey has three questions, so 99 names none of them. Such an entry stays in the history
    // but opens nothing and returns 0.
    gone.words[5] = 99;
    TheAnalysisHistory().Replace(0, gone);
    EXPECT_EQ(ResumeHistoryEntry(0), 0);
    ChosenQuestions() = QuestionChoice{};
    TheAnalysisHistory().Clear();
}

// The analyses stored with the survey appear in the history without being recorded there. A
// juxtaposed table is rebuilt from its two lists of questions in such a record.
TEST_F(AnalysisWindowTest, AJuxtaposedTableOfTheSurveysAnalysesIsResumedWithItsLists)
{
    Survey();
    TheAnalysisHistory().Clear();
    MultipleTablesState& s = MultipleTables();
    const MultipleTablesState kept = s;
    s.kind = MultipleJuxtaposed;
    s.rowVariable = a;
    s.columnVariables = {b, c};
    ASSERT_EQ(OpenJuxtaposedTable(), 1);
    // Taken from a table opened in the usual way and compared as text with the resumed one, which
    // covers labels and counts together.
    const std::string fresh = ResultTableAsText();
    CloseAnalysisWindow();
    // As the multiple tables keep it: in the survey's analyses.
    AnalysisRecord record;
    record.Type = MultipleJuxtaposed;
    record.NbVariables1 = 1;
    record.Variables1[0] = a;
    record.NbVariables2 = 2;
    record.Variables2[0] = b;
    record.Variables2[1] = c;
    doc.questionnaire.analyses.push_back(record);
    // The state is emptied so that the lists must come from the record. The reference s still
    // names the shared state, and the copy kept above is written back at the end.
    s = MultipleTablesState{};
    ASSERT_EQ(TheAnalysisHistory().Count(), 1);
    ASSERT_EQ(ResumeHistoryEntry(0), 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, MultipleJuxtaposed);
    EXPECT_EQ(MultipleTables().columnVariables, (std::vector<int>{b, c}));
    EXPECT_EQ(ResultTableAsText(), fresh);
    EXPECT_EQ(TheAnalysisHistory().Current(), 0);
    CloseAnalysisWindow();
    s = kept;
    TheAnalysisHistory().Clear();
}

// Like the table of means, but recorded twice: the second call finds the analysis already there,
// returns its place 0 and adds nothing.
TEST_F(AnalysisWindowTest, ACharacteristicsTableIsRememberedAndResumedWithItsCriteria)
{
    Survey();
    TheAnalysisHistory().Clear();
    Characteristics().RowQuestion = a;
    Characteristics().Criteria = {b, c};
    ASSERT_EQ(OpenCharacteristicsTable(), 1);
    const std::string fresh = ResultTableAsText();
    EXPECT_EQ(RecordCharacteristicsAnalysis(), 0);
    EXPECT_EQ(RecordCharacteristicsAnalysis(), 0) << "the same analysis once";
    ASSERT_EQ(TheAnalysisHistory().Count(), 1);
    EXPECT_EQ(Utf8(HistoryEntryText(TheAnalysisHistory().Entry(0),
                                    [this](int q) { return GetQuestionName(doc, q); })),
              "TABLEAU DE CARACTERISTIQUES : A (B, C)");
    CloseAnalysisWindow();
    // Emptied before resuming, so row question and criteria must be restored from the entry.
    Characteristics() = CharacteristicsSetup{};
    ASSERT_EQ(ResumeHistoryEntry(0), 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 7);
    EXPECT_EQ(Characteristics().Criteria, (std::vector<int>{b, c}));
    EXPECT_EQ(ResultTableAsText(), fresh);
    CloseAnalysisWindow();
    Characteristics() = CharacteristicsSetup{};
    TheAnalysisHistory().Clear();
}

namespace
{


} // namespace

// A table of means by criteria is remembered as soon as its questions are confirmed. When it is
// resumed, criteria that have left the survey are dropped, and it opens as long as one remains.
TEST_F(AnalysisWindowTest, ATableOfMeansByCriteriaIsRememberedWhenChosenAndResumedWithTheCriteriaLeft)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int x = AddQuestion({.type = 4, .name = "X", .categoryCount = 1, .numberKind = 1});
    const int y = AddQuestion({.type = 4, .name = "Y", .categoryCount = 1, .numberKind = 1});
    Open();
    OpenedMeans means;
    // The service that would open the table is replaced by one that keeps a list of what it was
    // asked to open. The test reads kind, row question and criteria from there.
    ScopedService<CategoryMeansServices> installed(&means);
    TheAnalysisHistory().Clear();
    ChosenQuestions() = QuestionChoice{};
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Moves the dialog to the means of one variable, chooses the first closed question and, with
    // index -1, every criterion on the list, which gives X and Y.
    display.QueueStep([] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)CheckDlgItem(dialog, MeansTwoVariablesRadio, 0);
        (void)CheckDlgItem(dialog, MeansOneVariableRadio, 1);
        (void)SetComboSelection(dialog, MeansFirstCombo, 0);
        (void)SelectListItems(dialog, MeansCriteriaList, -1, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_EQ(OpenVarianceCommand(), 1);
    ASSERT_EQ(means.opened.size(), 1u);
    EXPECT_EQ(means.opened[0].kind, 3);
    ASSERT_EQ(TheAnalysisHistory().Count(), 1) << "remembered when its questions are confirmed";
    EXPECT_EQ(TheAnalysisHistory().Current(), 0);
    const AnalysisHistoryEntry entry = TheAnalysisHistory().Entry(0);
    EXPECT_EQ(entry.Type(), 3);
    EXPECT_EQ(entry.FirstCount(), 1);
    EXPECT_EQ(entry.First(0), a);
    EXPECT_EQ(Utf8(HistoryEntryText(entry, [this](int q) { return GetQuestionName(doc, q); })),
              "TABLEAU DE MOYENNES : A (X, Y)");

    struct Case
    {
        const char* what;
        // The second list starts at word 3 + HistoryListCapacity. Slot 0 there is X, so replacing
        // it by 99 leaves only Y.
        int goneSlot; // a criterion's slot of the second list made to name no question (-1 none)
        int opens;
        std::vector<int> criteria;
    };
    const Case cases[] = {
        {"as chosen", -1, 1, {x, y}},
        {"without the criterion that is gone", 0, 1, {y}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Worked on as a copy, so that the entry saved above stays complete for the next case and
        // for the final one.
        AnalysisHistoryEntry stored = entry;
        if (c.goneSlot >= 0)
            stored.words[3 + HistoryListCapacity + c.goneSlot] = 99;
        TheAnalysisHistory().Replace(0, stored);
        ChosenQuestions() = QuestionChoice{};
        means.opened.clear();
        ASSERT_EQ(ResumeHistoryEntry(0), c.opens);
        ASSERT_EQ(means.opened.size(), 1u);
        EXPECT_EQ(means.opened[0].kind, 3);
        EXPECT_EQ(means.opened[0].row, a);
        EXPECT_EQ(means.opened[0].criteria, c.criteria);
    }
    // No criterion left: nothing opens.
    AnalysisHistoryEntry none = entry;
    // Neither 99 nor 98 is a question of this survey, so no criterion is left. The resume then
    // returns 0 without calling the service.
    none.SetSecond({99, 98});
    TheAnalysisHistory().Replace(0, none);
    means.opened.clear();
    EXPECT_EQ(ResumeHistoryEntry(0), 0);
    EXPECT_TRUE(means.opened.empty());
    ChosenQuestions() = QuestionChoice{};
    TheAnalysisHistory().Clear();
}

// Resumes the numeric, unequal and compound tables from records in the survey and compares each
// with the table opened afresh. The shared states are emptied between the two openings.
TEST_F(AnalysisWindowTest, SummaryAndCompoundTablesOfTheSurveysAnalysesAreResumedAsFreshOnes)
{
    const int x = AddQuestion({.type = 4, .name = "X", .categoryCount = 1, .numberKind = 4});
    const int k = AddQuestion({.type = 1, .name = "K", .categories = "k1;k2", .categoryCount = 2});
    const int y = AddQuestion({.type = 4, .name = "Y", .categoryCount = 1, .numberKind = 4});
    Open();
    const std::vector<std::pair<double, double>> values = {{1.5, 10}, {2.5, 20}, {4.0, 60}, {8.0, 30}};
    unsigned char category = 1;
    // K alternates between its two categories, since 3 - 1 = 2 and 3 - 2 = 1. The answers follow
    // the order in which the questions were added: X, K, Y.
    for (auto [vx, vy] : values)
    {
        Append({Number(vx), {category}, Number(vy)});
        category = static_cast<unsigned char>(3 - category);
    }
    MultipleTablesState& s = MultipleTables();
    const MultipleTablesState kept = s;
    CompoundTable compound;
    compound.name = "T";
    compound.columnQuestion = k;
    for (int g = 0; g < 3; ++g)
    {
        CompoundLine line;
        line.kind = LineCategory;
        line.question = k;
        line.category = g;
        compound.lines.push_back(line);
    }
    struct Case
    {
        int kind;
        std::vector<int> rows; // the first list as the multiple tables keep it
    };
    const Case cases[] = {{MultipleNumeric, {x, y}}, {MultipleUnequal, {x, y}}, {MultipleCompound, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Also removes the record that the previous case added to the survey, as the count of 1
        // asserted further down in each pass requires.
        TheAnalysisHistory().Clear();
        CompoundTables() = CompoundTableSet{};
        CompoundTables().tables = {compound};
        CompoundTables().survey = doc.surveyFileName;
        s = MultipleTablesState{};
        s.kind = c.kind;
        s.rowVariables = c.rows;
        CompoundTables().current = 0;
        ASSERT_EQ(c.kind == MultipleCompound ? OpenJuxtaposedTable() : OpenNumericJuxtaposedTable(), 1);
        const std::string fresh = ResultTableAsText();
        CloseAnalysisWindow();
        AnalysisRecord record;
        record.Type = c.kind;
        record.NbVariables1 = static_cast<int>(c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            record.Variables1[i] = c.rows[i];
        doc.questionnaire.analyses.push_back(record);
        s = MultipleTablesState{};
        // No compound table is current before the resume, so resuming has to choose one itself.
        // The compound record carries no questions of its own.
        CompoundTables().current = -1;
        ASSERT_EQ(TheAnalysisHistory().Count(), 1);
        ASSERT_EQ(ResumeHistoryEntry(0), 1);
        ASSERT_NE(CurrentResult(), nullptr);
        EXPECT_EQ(CurrentResult()->Kind, c.kind);
        EXPECT_EQ(MultipleTables().rowVariables, c.rows);
        EXPECT_EQ(ResultTableAsText(), fresh);
        CloseAnalysisWindow();
    }
    // Without a compound table there is nothing to resume.
    CompoundTables() = CompoundTableSet{};
    // The set is left without any table but still belongs to this survey. The compound entry of
    // the last case is still in the history and now has nothing to open.
    CompoundTables().survey = doc.surveyFileName;
    EXPECT_EQ(ResumeHistoryEntry(0), 0);
    CompoundTables() = CompoundTableSet{};
    s = kept;
    TheAnalysisHistory().Clear();
}

// A stored generalised table opens in its own window, on the questions of its record and without
// the type filter that was set before.
TEST_F(AnalysisWindowTest, AGeneralisedTableOfTheSurveysAnalysesOpensInItsWindowOnItsQuestions)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    // y is given three times, x once and z not at all, and the code 0 is an unanswered question.
    // This makes the four lines expected in the list: two values, the unanswered ones and the
    // total.
    for (unsigned char code : {2, 1, 2, 2, 0})
        Append({{code}});
    TheAnalysisHistory().Clear();
    Generalised().chosen.clear();
    // Set to something other than the expected 255, so that the change must come from the resume.
    Generalised().typeFilter = 23;
    AnalysisRecord record;
    record.Type = 22;
    record.NbVariables1 = 1;
    record.Variables1[0] = x;
    doc.questionnaire.analyses.push_back(record);
    EXPECT_EQ(Utf8(HistoryEntryText(TheAnalysisHistory().Entry(0), [this](int q) { return GetQuestionName(doc, q); })),
              "TABLEAU GENERALISE : X");
    ASSERT_EQ(ResumeHistoryEntry(0), 1);
    const platform::HWND window = GeneralisedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Generalised().chosen, std::vector<int>{x});
    EXPECT_EQ(Generalised().typeFilter, 255) << "the window of every question type";
    // y, x, the unanswered "-" and TOTAL, as the window opened on X shows them.
    EXPECT_EQ(platform::SendMessage(platform::GetDlgItem(window, 3), platform::LVM_GETITEMCOUNT, 0, 0), 4);
    CloseGeneralisedWindow();
    // Its question gone: nothing opens.
    AnalysisHistoryEntry gone = TheAnalysisHistory().Entry(0);
    // The only question is replaced by a number the survey does not have, so the entry is left
    // without a question and no window opens.
    gone.SetFirst({99});
    TheAnalysisHistory().Replace(0, gone);
    EXPECT_EQ(ResumeHistoryEntry(0), 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    TheAnalysisHistory().Clear();
}

// Exchanges two marked rows and then two marked columns with the Permuter button. The second case
// starts from the table the first one left, so the expected values are read from the table just
// before each exchange.
TEST_F(AnalysisWindowTest, PermuterExchangesTheTwoMarkedElements)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(0, 2), nullptr);
    platform::HWND window = AnalysisWindow();
    ResultTable& t = *CurrentResult();
    const struct
    {
        int axis;
        int a, b;
    } cases[] = {{SelectionRows, 1, 3}, {SelectionColumns, 1, 2}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.axis);
        const bool rows = k.axis == SelectionRows;
        // Both helpers read the current table at each call, so the same expression gives the state
        // before and after the exchange. They rely on the exchange being done in place, without
        // replacing the table.
        auto label = [&](int i) { return Utf8(rows ? t.RowLabels[static_cast<std::size_t>(i)] : t.ColumnHeaders[static_cast<std::size_t>(i)]); };
        auto cell = [&](int i) { return rows ? t.Cells[i][1] : t.Cells[1][i]; };
        const std::string labelA = label(k.a), labelB = label(k.b);
        const double cellA = cell(k.a), cellB = cell(k.b);
        // Without different labels an exchange could not be told from no change at all.
        ASSERT_NE(labelA, labelB);
        (void)ClickTableElement(t, k.axis, k.a, false);
        (void)ClickTableElement(t, k.axis, k.b, true);
        UpdateAnalysisButtons(window);
        ASSERT_EQ(IsDlgItemEnabled(window, ButtonPermute), 1);
        (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonPermute, 0);
        EXPECT_EQ(label(k.a), labelB);
        EXPECT_EQ(label(k.b), labelA);
        // Computed again, each element still counts its own category.
        EXPECT_EQ(cell(k.a), cellB);
        EXPECT_EQ(cell(k.b), cellA);
        // The marks do not follow the moved elements; the selection is empty after the exchange.
        EXPECT_EQ(SelectedElementCount(t), 0);
    }
}
