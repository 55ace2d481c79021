/*
 * Runs the cross table command from the pair list through the dialog to the computed table, its
 * window, its picture, the clipboard and the saved survey. The dialogs block their caller, so the
 * tests queue steps on a headless display and then start the command; each step records what the
 * dialog shows before it acts. The fixture owns the display, the table view's window class and two
 * test colours. Tests that install the stage commands also put the program's handlers back,
 * because those are shared with other tests.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/tables/TableOptionDialogs.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "tests/support/StaticColour.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <functional>
#include <map>

using namespace quorin;
using platform::HWND;

namespace
{

constexpr platform::ColorRef CrossTestBlue = 0xFF0000;  // 0x00BBGGRR: cells above their expected count
constexpr platform::ColorRef CrossTestGreen = 0x00FF00; // cells below it

// The two sides order their channels differently: a colour is 0x00BBGGRR, a pixel 0xRRGGBB once
// its top byte is masked off. CrossTestBlue, 0xFF0000, is therefore looked for as 0x0000FF. The
// rectangle is clipped to the bitmap, so one that lies outside finds nothing.
bool CrossTestHasColour(const platform::Bitmap& bitmap, const platform::Rect& r, platform::ColorRef colour)
{
    const std::uint32_t pixel = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    for (int y = std::max(0, r.top); y < std::min(r.bottom, bitmap.Height()); y++)
        for (int x = std::max(0, r.left); x < std::min(r.right, bitmap.Width()); x++)
            if ((bitmap.GetPixel(x, y) & 0xFFFFFF) == pixel)
                return true;
    return false;
}

// What one look at the open dialog saw.
struct CrossSeen
{
    std::vector<std::string> lines;
    bool statusShown = false;
    std::string status;
    bool analyseEnabled = false;
    int comboCount = 0;
};

} // namespace

class CrossTableCommandTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // An analysis window an earlier test left open would outlive its display.
        CloseAnalysisWindow();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = TableViewClass;
        viewClass.lpfnWndProc = TableViewProc;
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        platform::WNDCLASS existing;
        // A class left registered under the same name would make the registration below fail, so
        // it is removed first.
        if (platform::GetClassInfo(TableViewClass, &existing))
            platform::UnregisterClass(TableViewClass);
        ASSERT_NE(platform::RegisterClass(viewClass), 0);
        // The program's own colours are saved and replaced by pure blue and pure green, so that a
        // pixel found in the picture can be matched exactly. TearDown puts them back, since the
        // squares are shared by the whole program.
        savedBlue = ColourOfSquare(-1);
        savedBelow = ColourOfSquare(-5);
        SetColourOfSquare(-1, CrossTestBlue);
        SetColourOfSquare(-5, CrossTestGreen);
    }
    void TearDown() override
    {
        // The window goes before the table it shows, and both go before the base fixture is torn
        // down.
        CloseAnalysisWindow();
        FreeResultTable();
        SetColourOfSquare(-1, savedBlue);
        SetColourOfSquare(-5, savedBelow);
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Looks at the open dialog, lets act change it, then sends the command.
    void Step(std::function<void(HWND)> act, int command, unsigned code = 0)
    {
        // The look comes before the change, so entry i of seen shows what step i - 1 left behind,
        // and entry 0 the dialog as it opened. The step finds its dialog as the active window. The
        // notification code travels in the high word of the command, which the list box needs to
        // tell a new selection from other events.
        Display().QueueStep([this, act, command, code] {
            HWND dialog = platform::GetActiveWindow();
            CrossSeen s;
            for (int i = 0; i < GetListCount(dialog, CrossListBox); i++)
            {
                std::string line;
                GetListItemText(dialog, CrossListBox, i, &line);
                s.lines.push_back(Utf8(line));
            }
            s.statusShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, CrossStatusLine)) != 0;
            (void)GetDlgItemString(dialog, CrossStatusLine, &s.status, 256);
            s.status = Utf8(s.status);
            s.analyseEnabled = IsDlgItemEnabled(dialog, CrossAnalyseButton) != 0;
            s.comboCount = GetComboCount(dialog, CrossFirstCombo);
            seen.push_back(s);
            if (act)
                act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(command, code), 0);
        });
    }
    // The two combos set to questions (-1 leaves a combo empty).
    std::function<void(HWND)> Pair(int first, int second)
    {
        // Questions are found by their label in the list, not by number, because a combo leaves
        // some questions out and its positions then differ from the question numbers.
        return [this, first, second](HWND dialog) {
            const auto place = [this, dialog](int combo, int q) {
                (void)SetComboSelection(dialog, combo,
                                        q < 0 ? -1 : FindComboString(dialog, combo, GetQuestionListLabel(doc, q)));
            };
            place(CrossFirstCombo, first);
            place(CrossSecondCombo, second);
        };
    }
    // Selecting from code is only half of a user's choice: the caller passes the list box and its
    // selection change to Step so that the dialog reacts to it.
    static std::function<void(HWND)> Entry(int line)
    {
        return [line](HWND dialog) { (void)SetListSelection(dialog, CrossListBox, line); };
    }

    std::vector<CrossSeen> seen;
    platform::ColorRef savedBlue = 0;
    platform::ColorRef savedBelow = 0;
};

// The returned value is the index of the entry to select, or -1 when the pair is refused, in which
// case the list stays as it was and the status says why. A pair is held once whatever its
// direction: asking for 2 by 3 when 3 by 2 is there rewrites that entry in its place.
TEST(CrossTableList, AddingTurnsAReversedPairAroundAndRefusesWithAStatus)
{
    struct Case
    {
        const char* what;
        std::vector<CrossTableRecord> before;
        int row, column;
        int entry;
        std::vector<std::pair<int, int>> after;
        const char* status;
    };
    // The French texts are given in the program's single-byte encoding. The literal is split after
    // the escape because the next letter, f, is a hexadecimal digit and would be read as part of
    // it.
    const Case cases[] = {
        {"a new pair goes last", {{0, 1, 0}}, 2, 3, 1, {{0, 1}, {2, 3}}, ""},
        {"the same pair is selected", {{0, 1, 0}, {2, 3, 0}}, 2, 3, 1, {{0, 1}, {2, 3}}, ""},
        {"the reversed pair is turned around", {{0, 1, 0}, {3, 2, 0}}, 2, 3, 1, {{0, 1}, {2, 3}}, ""},
        {"a question missing", {{0, 1, 0}}, 2, -1, -1, {{0, 1}}, "Compl\xE9ter la d\xE9" "finition du tri crois\xE9"},
        {"no question", {}, -1, -1, -1, {}, "Compl\xE9ter la d\xE9" "finition du tri crois\xE9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<CrossTableRecord> list = c.before;
        std::string status;
        EXPECT_EQ(c.entry, AddCrossTableEntry(list, c.row, c.column, &status));
        EXPECT_EQ(c.status, status);
        std::vector<std::pair<int, int>> pairs;
        for (const CrossTableRecord& t : list)
            pairs.emplace_back(t.Variable1, t.Variable2);
        EXPECT_EQ(c.after, pairs);
    }
    // The 501st cross table is refused; a pair already there is still found.
    std::vector<CrossTableRecord> full;
    // Each question is paired with the next one, so all pairs differ and entry 7 is 7 by 8. Asking
    // for 8 by 7 then succeeds on the full list, since turning a pair around adds nothing.
    for (int k = 0; k < MaximumCrossPairs; k++)
        full.push_back({k, k + 1, 0});
    std::string status;
    EXPECT_EQ(-1, AddCrossTableEntry(full, 700, 701, &status));
    EXPECT_EQ("Le nombre de tris crois\xE9s est limit\xE9.", status);
    EXPECT_EQ(MaximumCrossPairs, static_cast<int>(full.size()));
    EXPECT_EQ(7, AddCrossTableEntry(full, 8, 7, &status));
}

// Each of the seven looks shows the effect of the step before it: the refused pair in look 1, A by
// B added in look 2, the same entry reversed in look 3, and the list without A by N from look 5
// on. What remains, B by A, is both the choice returned and the pair programmed for counting.
TEST_F(CrossTableCommandTest, TheDialogKeepsTheSurveysListAndAnalysesTheChosenEntry)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "T"});
    const int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 2});
    Open();
    // The survey already has one pair before the dialog opens, so the first look can show that the
    // dialog starts from the survey's list with nothing selected.
    doc.questionnaire.crossTables.push_back({a, n, 0});
    Step(Pair(a, -1), CrossAddButton);   // V2 missing
    Step(Pair(a, b), CrossAddButton);    // A x B appended and selected
    Step(Pair(b, a), CrossAddButton);    // the reversed pair turns A x B around
    Step(Entry(0), CrossListBox, platform::LBN_SELCHANGE);
    Step(nullptr, CrossDeleteButton);    // A x N goes
    Step(Entry(0), CrossListBox, platform::LBN_SELCHANGE);
    Step(nullptr, CrossAnalyseButton);
    // Would close the dialog if the analyse button had left it open; the count of seven looks
    // below would then fail.
    Step(nullptr, platform::IDCANCEL);   // not reached
    const CrossTableChoice chosen = ProgramCrossTables();
    ASSERT_EQ(7u, seen.size());
    const std::string ab = CrossTableLine(doc, {a, b, 0});
    const std::string ba = CrossTableLine(doc, {b, a, 0});
    const std::string an = CrossTableLine(doc, {a, n, 0});
    EXPECT_EQ("A ==> B", ab) << "the names stand for short labels the questions lack";
    // The line is built anew at each call, so a short label set now shows at once. It is cleared
    // again so that the later checks work on the question's name.
    doc.Question(b).LibelleCourt.Set("Bref");
    EXPECT_EQ("A ==> Bref", CrossTableLine(doc, {a, b, 0}));
    doc.Question(b).LibelleCourt.Clear();
    EXPECT_EQ(3, seen[0].comboCount) << "the text question is not offered";
    EXPECT_EQ(std::vector<std::string>{Utf8(an)}, seen[0].lines);
    EXPECT_FALSE(seen[0].statusShown);
    EXPECT_FALSE(seen[0].analyseEnabled);
    EXPECT_TRUE(seen[1].statusShown);
    EXPECT_EQ("Compléter la définition du tri croisé", seen[1].status);
    EXPECT_FALSE(seen[2].statusShown) << "the next action hides the status";
    EXPECT_EQ((std::vector<std::string>{Utf8(an), Utf8(ab)}), seen[2].lines);
    EXPECT_TRUE(seen[2].analyseEnabled);
    EXPECT_EQ((std::vector<std::string>{Utf8(an), Utf8(ba)}), seen[3].lines);
    EXPECT_EQ((std::vector<std::string>{Utf8(ba)}), seen[6].lines);
    EXPECT_EQ(b, chosen.row);
    EXPECT_EQ(a, chosen.column);
    ASSERT_EQ(1u, doc.questionnaire.crossTables.size());
    EXPECT_EQ(b, doc.questionnaire.crossTables[0].Variable1);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{b, a}}), Counts().programmedPairs);
    EXPECT_TRUE(doc.modified) << "a survey never saved keeps its list until it is";
}

// The dialog on a full list: the 501st pair reads in the dialog's status
// line in the alert colour, with no message box, the list unchanged; a
// change then closed leaves the counts to be made again.
TEST_F(CrossTableCommandTest, TheFiveHundredAndFirstPairIsRefusedInTheAlertColour)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    const int c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2", .categoryCount = 2});
    Open();
    // The limit depends on the number of entries alone, so the same pair repeated is enough to
    // fill the list. A by C is not among them and has to be added, which the limit forbids.
    doc.questionnaire.crossTables.assign(MaximumCrossPairs, CrossTableRecord{a, b, 0});
    // Set to true by hand so that the test can see whether the dialog resets it: a refused pair
    // must leave it alone, an added one must clear it.
    doc.selection.countsValid = true;
    platform::ClearMessageBoxLog();
    platform::ColorRef colour = 0;
    Step(Pair(a, c), CrossAddButton);
    // The colour is asked for in the step after the refusal, while the status is still displayed
    // and the dialog still exists.
    Step([&](HWND dialog) { colour = StaticTextColour(dialog, platform::GetDlgItem(dialog, CrossStatusLine)); },
         platform::IDCANCEL);
    (void)ProgramCrossTables();
    ASSERT_EQ(2u, seen.size());
    EXPECT_TRUE(seen[1].statusShown);
    EXPECT_EQ("Le nombre de tris croisés est limité.", seen[1].status);
    EXPECT_EQ(GetPaletteColor(-2), colour);
    // Two routes lead to a message, the platform's message box and the fixture's recorded
    // messages, and neither may have been used.
    EXPECT_TRUE(platform::GetMessageBoxLog().empty()) << "no message box";
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(static_cast<std::size_t>(MaximumCrossPairs), seen[1].lines.size());
    EXPECT_TRUE(doc.selection.countsValid) << "nothing changed";

    // Cut to three entries, the list has room again and the same request succeeds as the fourth.
    doc.questionnaire.crossTables.resize(3);
    Step(Pair(a, c), CrossAddButton);
    Step(nullptr, platform::IDCANCEL);
    (void)ProgramCrossTables();
    EXPECT_EQ(4u, doc.questionnaire.crossTables.size());
    EXPECT_FALSE(doc.selection.countsValid) << "the counts are stale";
    EXPECT_TRUE(doc.modified);
}

// Closing still programs the list for counting. What it leaves out is the analysis: the command
// returns 0 and no window opens.
TEST_F(CrossTableCommandTest, ClosingWithFermerAnalysesNothing)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    Open();
    Step(Pair(a, b), CrossAddButton);
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(0, OpenCrossTableCommand());
    EXPECT_EQ(nullptr, AnalysisWindow());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{a, b}}), Counts().programmedPairs);
}

// The whole road: the sample survey opened, command 64 programs and computes
// a cross table, the analysis window shows it through the table view, its
// picture lands in the test output and its copy is the transfer text.
TEST_F(CrossTableCommandTest, TheSampleSurveysCrossTableFromCommand64ToTheClipboard)
{
    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    std::vector<int> singles;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 1)
            singles.push_back(q);
    ASSERT_GE(singles.size(), 2u);
    // Copies of the shared handlers, since installing the stage commands changes them. They are
    // put back at the end for the tests that follow.
    const std::map<int, CommandHandler> before = Handlers().analysis.commands;
    const SurveyOperations savedSurvey = Handlers().survey;
    InstallAnalysisStageCommands();
    const auto command = Handlers().analysis.commands.find(CrossTableCommand);
    ASSERT_NE(command, Handlers().analysis.commands.end());
    // An added pair becomes the selected one, so the analyse step can follow directly without
    // choosing a line.
    Step(Pair(singles[0], singles[1]), CrossAddButton);
    Step(nullptr, CrossAnalyseButton);
    ASSERT_EQ(1, command->second(CrossTableCommand));
    HWND window = AnalysisWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(AnalysisView(), nullptr);
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(2, t.Kind);
    EXPECT_EQ(singles[0], t.RowQuestion());
    EXPECT_EQ(singles[1], t.ColumnQuestion());
    // The list was saved with the survey.
    SurveyDocument reread;
    ASSERT_EQ(1, LoadSurvey(reread, doc.surveyFileName));
    ASSERT_EQ(1u, reread.questionnaire.crossTables.size());
    EXPECT_EQ(singles[1], reread.questionnaire.crossTables[0].Variable2);

    // The cells framed by their significance, then the window's picture.
    t.StatisticsFlags() = 16;
    t.DisplayFlags() = 8;
    // New flags act only through a new computation. The notes and titles are then rebuilt from it,
    // and the message makes the window take up the result before its picture is drawn.
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
    (void)platform::SendMessage(window, SelectionChangedMessage, 0, 0);
    auto image = platform::RenderWindowImage(window);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/sample_cross_table.png"),
              platform::ImageError::None);
    platform::Rect viewRect;
    platform::GetWindowRect(AnalysisView(), &viewRect);
    platform::Rect windowRect;
    platform::GetWindowRect(window, &windowRect);
    int framed = 0;
    // The last row and column hold the totals and are left out. The mark is compared as a whole
    // mask, so a cell with just part of its bits does not count as framed.
    for (int i = 1; i < t.RowCount; i++)
        for (int j = 1; j < t.ColumnCount; j++)
            if ((t.CellMarks[i][j] & MarkFramed) == MarkFramed)
            {
                SCOPED_TRACE(std::to_string(i) + ", " + std::to_string(j));
                framed++;
                platform::Rect cell = ResultCellRect(i, j);
                // The cell's rectangle is relative to the table view and the picture starts at the
                // window's corner, so it is moved by the distance between the two. With a view 40
                // pixels below the window's top, a cell at 100 is searched at 140.
                cell.Offset(viewRect.left - windowRect.left, viewRect.top - windowRect.top);
                // Rows that continue below the visible part of the view are not in the picture, so
                // their colour is not checked; they still count as framed.
                if (cell.bottom <= viewRect.bottom - windowRect.top)
                {
                    const bool above = (t.CellMarks[i][j] & MarkAbove) != 0;
                    EXPECT_TRUE(CrossTestHasColour(*image, cell, above ? CrossTestBlue : CrossTestGreen));
                }
            }
    EXPECT_GT(framed, 0) << "the sample's first two closed questions depend on each other";
    const platform::Rect notes = LastResultDrawing().notesRect;
    EXPECT_EQ(LastResultDrawing().tableRect.bottom + 10, notes.top);
    EXPECT_GE(notes.Width(), 800);

    DesktopClipboardSession clipboard;
    ScopedService<ClipboardSession> installed(&clipboard);
    // The expected text goes through the same whitespace reduction as the copy and ends with one
    // line break. The clipboard returns UTF-8, hence the conversion in the comparison.
    std::string expected = ResultTableAsText();
    CollapseWhitespace(expected, false);
    expected += "\r\n";
    CopyResultTableText();
    std::string copied;
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    EXPECT_EQ(Utf8(expected), copied);
    CloseAnalysisWindow();
    (void)CloseSurvey(doc);
    Handlers().analysis.commands = before;
    Handlers().survey = savedSurvey;
}

// Command 64's table is remembered with the survey; the values chosen in the
// analysis window go with it, and "Relancer" shows it as a fresh table with
// those values would be, without the rows removed since.
TEST_F(CrossTableCommandTest, ACrossTableOfCommand64IsResumedWithItsValuesAndWithoutItsEdits)
{
    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    const int region = FindQuestionByName(doc, "region");
    const int sexe = FindQuestionByName(doc, "sexe");
    ASSERT_GE(region, 0);
    ASSERT_GE(sexe, 0);
    const std::map<int, CommandHandler> before = Handlers().analysis.commands;
    const SurveyOperations savedSurvey = Handlers().survey;
    InstallAnalysisStageCommands();
    TheAnalysisHistory().Clear();
    Step(Pair(region, sexe), CrossAddButton);
    Step(nullptr, CrossAnalyseButton);
    ASSERT_EQ(1, RunStageCommand(Handlers().analysis, CrossTableCommand));
    HWND window = AnalysisWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(TheAnalysisHistory().Count(), 1);
    EXPECT_EQ(TheAnalysisHistory().Current(), 0);
    EXPECT_EQ(TheAnalysisHistory().Entry(0).Type(), 2);

    // Answers the dialog that the values button opens: row percentages, then OK. It is queued
    // before the button's message, because that message does not return until the dialog has
    // closed.
    Display().QueueStep([] {
        HWND d = platform::GetActiveWindow();
        (void)CheckDlgItem(d, CrossValueRowRadio, 1);
        (void)platform::SendMessage(d, platform::WM_COMMAND, CrossValueRowRadio, 0);
        (void)platform::SendMessage(d, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonValues, 0);
    ResultTable* t = CurrentResult();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->CellContentMode(), CrossRowPercent);
    // The text and the row count are taken after the change of values and before the deletion,
    // which is the state that resuming must restore.
    const std::string shown = ResultTableAsText();
    const int rows = t->RowCount;
    (void)ClickTableElement(*t, SelectionRows, 1, false);
    (void)ClickTableElement(*t, SelectionRows, 2, true);
    // Rows 1 and 2 go together: the first click starts the selection and the second adds to it.
    // The history entry does not record this edit.
    ASSERT_EQ(1, DeleteSelection());
    EXPECT_EQ(CurrentResult()->RowCount, rows - 2);

    // Kept with the survey when it is saved: the analysis and the values it
    // is shown with.
    ASSERT_EQ(1, SaveSurvey(doc));
    SurveyDocument reread;
    ASSERT_EQ(1, LoadSurvey(reread, doc.surveyFileName));
    ASSERT_EQ(1u, reread.questionnaire.analyses.size());
    const AnalysisHistoryEntry stored = HistoryEntryOf(reread.questionnaire.analyses[0], reread.QuestionCount());
    EXPECT_EQ(stored.Type(), 2);
    EXPECT_EQ(stored.First(0), region);
    EXPECT_EQ(stored.Second(0), sexe);
    // The comparison of entries and that of their words are separate checks: the first is about
    // the same analysis, the second about everything stored with it, display settings included.
    EXPECT_TRUE(SameHistoryEntry(stored, TheAnalysisHistory().Entry(0)));
    EXPECT_EQ(stored.words, TheAnalysisHistory().Entry(0).words) << "the settings too";

    // The values come back from the entry, not from the kind's memory.
    CloseAnalysisWindow();
    // With the remembered profiles reset, row percentages can come back only from the history
    // entry.
    ResetDisplayProfiles(false);
    ASSERT_EQ(1, ResumeHistoryEntry(0));
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 2);
    EXPECT_EQ(CurrentResult()->RowCount, rows);
    EXPECT_EQ(CurrentResult()->CellContentMode(), CrossRowPercent);
    EXPECT_EQ(Utf8(ResultTableAsText()), Utf8(shown));
    EXPECT_EQ(Utf8(HistoryEntryText(TheAnalysisHistory().Entry(0), [this](int q) { return GetQuestionName(doc, q); })),
              "region ==> sexe");
    CloseAnalysisWindow();
    TheAnalysisHistory().Clear();
    (void)CloseSurvey(doc);
    Handlers().analysis.commands = before;
    Handlers().survey = savedSurvey;
}

// Three dialogs' worth of steps share one call: the first attempt lacks a first variable and
// leaves a status, the second opens the chooser on top of the dialog, and the third reads the list
// once the chooser has closed.
TEST_F(CrossTableCommandTest, TheFirstVariableCrossedWithSeveralChosenInTurn)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "T"});
    const int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 2});
    Open();
    // Kept from the second step on, because the active window is the chooser while it is open and
    // the last step has to reach the dialog below it.
    HWND cross = nullptr;
    Step(Pair(-1, -1), CrossAddSeveralButton); // no V1: a status, nothing chosen
    // V1 = A, then the button posted: "Sélectionner des variables" runs inside.
    std::string status;
    // The status is read before the combos change. The button is posted rather than sent so that
    // this step can finish first; a sent message would open the chooser inside the step and hold
    // it there.
    Display().QueueStep([this, a, &cross, &status] {
        cross = platform::GetActiveWindow();
        (void)GetDlgItemString(cross, CrossStatusLine, &status, 256);
        Pair(a, -1)(cross);
        (void)platform::PostMessage(cross, platform::WM_COMMAND, CrossAddSeveralButton, 0);
    });
    Display().QueueStep([] {
        HWND chooser = platform::GetActiveWindow();
        // All four questions are picked, yet two pairs result. A would be crossed with itself and
        // T is a text, so B and N remain, in the order of the questionnaire.
        for (int q : {0, 1, 2, 3}) // A itself and the text question are not crossed
            (void)SelectListItems(chooser, 3, q, true);
        (void)platform::SendMessage(chooser, platform::WM_COMMAND, platform::IDOK, 0);
    });
    std::vector<std::string> lines;
    Display().QueueStep([&cross, &lines] {
        for (int i = 0; i < GetListCount(cross, CrossListBox); i++)
        {
            std::string line;
            GetListItemText(cross, CrossListBox, i, &line);
            lines.push_back(line);
        }
        (void)platform::SendMessage(cross, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    (void)ProgramCrossTables();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Choisir une variable pour la croiser avec toutes les autres", Utf8(status));
    EXPECT_EQ((std::vector<std::string>{"A ==> B", "A ==> N"}), lines);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{a, b}, {a, n}}), Counts().programmedPairs);
}

// Closing the dialog saves a survey that has its files and says so in the
// main window's status line; one never saved keeps its list and says nothing.
TEST_F(CrossTableCommandTest, TheStatusLineSaysTheSurveyWasSavedWhenTheDialogSavedIt)
{
    // The status line belongs to the main window, so the test needs one for its whole length.
    const ScopedMainWindow main;
    ASSERT_NE(main.Window(), nullptr);
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    Open();
    // Never saved: no file, no message.
    Step(Pair(a, b), CrossAddButton);
    Step(nullptr, platform::IDCANCEL);
    (void)ProgramCrossTables();
    // The list counts as a change to the survey, but without a file there is nothing to save to,
    // so the survey stays modified and the line stays empty.
    EXPECT_EQ(StatusMessage(), "");
    EXPECT_TRUE(doc.modified);

    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    const int region = FindQuestionByName(doc, "region");
    const int sexe = FindQuestionByName(doc, "sexe");
    Step(Pair(region, sexe), CrossAddButton);
    Step(nullptr, platform::IDCANCEL);
    (void)ProgramCrossTables();
    EXPECT_FALSE(doc.modified) << "saved";
    EXPECT_EQ(Utf8(StatusMessage()), "Enquête enregistrée");
    SurveyDocument reread;
    ASSERT_EQ(1, LoadSurvey(reread, doc.surveyFileName));
    ASSERT_FALSE(reread.questionnaire.crossTables.empty());
    // A new pair goes last, so the last entry is checked whatever pairs the sample already holds.
    EXPECT_EQ(reread.questionnaire.crossTables.back().Variable1, region);
    EXPECT_EQ(reread.questionnaire.crossTables.back().Variable2, sexe);
    (void)CloseSurvey(doc);
}

namespace
{

// Gives the same answer to each question and keeps the texts, so a test can check both the wording
// and how often the user was asked.
class AnsweringPrompts : public DocumentPrompts
{
public:
    explicit AnsweringPrompts(bool answer) : yes(answer) {}
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char* text) override
    {
        asked.emplace_back(text); // the program's bytes
        return yes;
    }
    bool yes;
    std::vector<std::string> asked;
};

// Accepts an analysis without opening it: the returned 1 reports success to the command, and the
// entry is kept for the test to examine.
class RecordingHistoryAnalyses : public HistoryAnalyses
{
public:
    int Open(const AnalysisHistoryEntry& entry) override
    {
        opened.push_back(entry);
        return 1;
    }
    std::vector<AnalysisHistoryEntry> opened;
};


} // namespace

// "Analyser" on two numbers offers their scatter plot, on a number and a
// closed question the table of means; declined, the cross table opens.
TEST_F(CrossTableCommandTest, AnalyserOffersTheScatterPlotOrTheTableOfMeansByTheQuestionsTypes)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 2});
    const int m = AddQuestion({.type = 4, .name = "M", .categoryCount = 1, .numberKind = 2});
    Open();
    // Four answers alternate between categories 1 and 2 of A and leave both numbers empty. The
    // choice of analysis rests on the types of the questions, not on their answers.
    for (int k = 0; k < 4; k++)
        Append({{static_cast<unsigned char>(k % 2 + 1)}, {}, {}});
    RecordingHistoryAnalyses analyses;
    OpenedMeans means;
    const ScopedService<HistoryAnalyses> installedAnalyses(&analyses);
    const ScopedService<CategoryMeansServices> installedMeans(&means);
    {
        AnsweringPrompts yes(true);
        const ScopedService<DocumentPrompts> installed(&yes);
        Step(Pair(n, m), CrossAddButton);
        Step(nullptr, CrossAnalyseButton);
        EXPECT_EQ(1, OpenCrossTableCommand());
        ASSERT_EQ(1u, yes.asked.size());
        EXPECT_EQ("Les deux variables sont des nombres. Il est préférable d'analyser le nuage de points. D'accord ?",
                  Utf8(yes.asked[0]));
        ASSERT_EQ(1u, analyses.opened.size());
        EXPECT_EQ(CorrelationType, analyses.opened[0].Type());
        EXPECT_EQ(n, analyses.opened[0].First(0));
        EXPECT_EQ(m, analyses.opened[0].Second(0));

        // The number is given first here, yet the table of means still has the closed question as
        // its rows and the number as what is measured: the types settle the roles, not the order
        // of the pair.
        Step(Pair(n, a), CrossAddButton);
        Step(nullptr, CrossAnalyseButton);
        EXPECT_EQ(1, OpenCrossTableCommand());
        ASSERT_EQ(2u, yes.asked.size());
        EXPECT_NE(Utf8(yes.asked[1]).find("fermée, l'autre numérique"), std::string::npos) << Utf8(yes.asked[1]);
        ASSERT_EQ(1u, means.opened.size());
        EXPECT_EQ(3, means.opened[0].kind);
        EXPECT_EQ(a, means.opened[0].row) << "the closed question's categories";
        EXPECT_EQ(std::vector<int>{n}, means.opened[0].criteria) << "the number measured";
        EXPECT_EQ(nullptr, AnalysisWindow()) << "no cross table";
    }
    AnsweringPrompts no(false);
    const ScopedService<DocumentPrompts> installed(&no);
    // The pair N by A is already in the list, so this turns it around and selects it. The question
    // is asked again, and the refusal leaves the recorded means at one and opens the cross table's
    // window.
    Step(Pair(a, n), CrossAddButton);
    Step(nullptr, CrossAnalyseButton);
    EXPECT_EQ(1, OpenCrossTableCommand());
    EXPECT_EQ(1u, no.asked.size());
    EXPECT_NE(nullptr, AnalysisWindow()) << "declined: the cross table";
    EXPECT_EQ(1u, means.opened.size());
}
