#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TabulationViews.h"

#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/AutomaticWidths.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/export/ViewExport.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/output/DrawnResultPictures.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/tables/CountTableDialog.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/AnotherTable.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

using namespace quorin;

namespace
{

// The views as the program sees them: the analysis window, then the results window.
class CommandTestClipboard : public ClipboardSession
{
public:
    bool Open() override { return true; }
    bool Empty() override
    {
        // Emptying drops the record too, so after a copy the list holds only what was put since
        // the last Empty.
        puts.clear();
        return true;
    }
    bool PutText(const std::string& text) override
    {
        puts.push_back("text:" + text);
        return true;
    }
    // HTML is accepted but not recorded, so counts of puts in the tests cover text and pictures
    // only.
    bool PutHtml(const std::string&) override { return true; }
    // Only the width is kept, behind a "picture:" prefix that tells pictures from text in the one
    // list.
    bool PutPicture(const platform::Bitmap& picture) override
    {
        puts.push_back("picture:" + std::to_string(picture.Width()));
        return true;
    }
    void Close() override {}
    std::vector<std::string> puts;
};

class CommandTestElements : public TransferElementsDialog
{
public:
    bool Run(TransferElementsBoxes& boxes) override
    {
        runs++;
        // The copy is taken before the answer overwrites the ticks, so seen keeps what the caller
        // offered.
        seen = boxes;
        boxes.checked = answer;
        return accept;
    }
    int runs = 0;
    bool accept = true;
    // By default the title and the table are ticked, which is the text the copy tests expect on
    // the clipboard.
    int answer = TransferTitle | TransferTable;
    TransferElementsBoxes seen;
};

// Plays the user in the file dialog: answer is the chosen path, and an empty answer stands for
// Cancel. Each request is kept so that a test can check its filter and the number of times it was
// asked.
class CommandTestFiles : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        asked.push_back(request);
        *path = answer;
        *filterIndex = 1;
        return !answer.empty();
    }
    std::string answer;
    std::vector<FileDialogRequest> asked;
};

} // namespace

class TableViewCommandsTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // Every test gets a display of its own, so no queued step is carried over from the test
        // before.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        // A class already registered under one of these names is removed first, so the
        // registration checked below is the one that ties the name to TableViewProc.
        for (const char* name : {ResultsViewClass, TableViewClass})
        {
            platform::WNDCLASS existing;
            if (platform::GetClassInfo(name, &existing))
                platform::UnregisterClass(name);
            platform::WNDCLASS viewClass;
            viewClass.lpszClassName = name;
            viewClass.lpfnWndProc = TableViewProc;
            // Windows takes a system colour as a class background in the form of its index plus
            // one, which keeps index 0 distinct from "no brush".
            viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
            ASSERT_NE(platform::RegisterClass(viewClass), 0);
        }
        // The handlers are saved before the stage's own commands go in; tests replace and erase
        // entries freely because TearDown puts this whole map back.
        savedCommands = Handlers().analysis.commands;
        InstallAnalysisStageCommands();
        savedCopyFormats = Prefs().copieimage;
        // With no remembered elements and no automatic use of them, a text copy has to ask the
        // elements dialog, which is what the tests count in elements.runs.
        TransferElements() = 0;
        UseTransferChoicesAutomatically() = false;
        CurrentSettings().reportAsText = 1;
        WordProcessor() = WordProcessorState{};
        CountTableImportPath().clear();
        PendingCountTableText().clear();
    }
    void TearDown() override
    {
        // The windows are closed before the result they show is freed, and while the test's
        // handlers are still in place.
        CloseAnalysisWindow();
        CloseResultsBrowser();
        FreeResultTable();
        Handlers().analysis.commands = savedCommands;
        Prefs().copieimage = savedCopyFormats;
        UseTransferChoicesAutomatically() = false;
        WordProcessor() = WordProcessorState{};
        CountTableImportPath().clear();
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues one answer to the next dialog: act fills or reads its controls, then the button is
    // pressed. Call it before the code that opens the dialog, since that call does not return
    // until the dialog ends. Steps run in the order queued, so two calls can answer the same
    // dialog twice if the first button leaves it open. A null act only presses the button.
    void Answer(std::function<void(platform::HWND)> act, int button)
    {
        // The button is posted, not sent, so the step has returned before the dialog handles it
        // and closes. Both values are captured by copy because Answer has returned long before the
        // step runs.
        Screen().QueueStep([act, button] {
            platform::HWND dialog = platform::GetActiveWindow();
            ASSERT_NE(dialog, nullptr);
            if (act)
                act(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static std::string Item(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 4000);
        return text;
    }
    // The command needs an installed handler: looking up a missing number in the map creates an
    // empty one, which cannot be called. Tests that check for a missing command therefore use
    // erase and look at the greyed button instead.
    static int Run(int command) { return Handlers().analysis.commands[command](command); }
    // S closed (Homme, Femme), T a text question; six observations.
    void Survey()
    {
        // The questions are added before Open because they settle the record layout that
        // recordSize and fieldOffset describe in the loop below.
        s = AddQuestion({.type = 1, .name = "S", .categories = "Homme;Femme", .categoryCount = 2});
        t = AddQuestion({.type = 6, .name = "T"});
        Open();
        for (int n = 0; n < 6; n++)
        {
            // Each observation starts from a zeroed record, and then S gets code 1 or 2 in turn: n
            // = 0 to 5 gives 1, 2, 1, 2, 1, 2, so Homme and Femme count 3 each. The export test
            // relies on those counts.
            doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
            doc.currentRecord[static_cast<std::size_t>(doc.Question(s).fieldOffset)] =
                static_cast<unsigned char>(n % 2 + 1);
            // The star ends the answer and is not part of it: "avis 1*" comes out in the answers
            // list as "1 : avis 1".
            doc.currentTexts = "avis " + std::to_string(n + 1) + "*";
            // Writing at the current count appends, so the six passes fill observations 0 to 5.
            ASSERT_TRUE(WriteObservation(doc, doc.observationCount));
        }
        // The records were written behind the selection's back, so its counts are marked stale to
        // have them made again.
        doc.selection.countsValid = false;
    }
    void TypedCountTable(const std::string& text)
    {
        // Control 3 is the dialog's edit. A failed assertion here leaves only this helper, not the
        // test that called it, so tests still check the current result or window before using it.
        Answer([text](platform::HWND dialog) { SetDlgItemString(dialog, 3, text); }, platform::IDOK);
        ASSERT_EQ(1, OpenCountTable());
    }

    // Each service is declared before the ScopedService that points to it. Members are destroyed
    // in reverse order, so a service is uninstalled before the object behind it goes; keep the
    // pairs in this order.
    TabulationViews views;
    ScopedService<SurveyViews> viewsInstalled{&views};
    CommandTestClipboard clipboard;
    ScopedService<ClipboardSession> clipboardInstalled{&clipboard};
    DrawnResultPictures pictures;
    ScopedService<ResultPictures> picturesInstalled{&pictures};
    CommandTestElements elements;
    ScopedService<TransferElementsDialog> elementsInstalled{&elements};
    std::map<int, CommandHandler> savedCommands;
    int savedCopyFormats = 0;
    // Question numbers, set by Survey; -1 means that no survey was made.
    int s = -1, t = -1;
};

// Follows typed text to a finished table. The first word of the heading line becomes the corner
// header, so Oui and Non are headers 1 and 2 and the added TOTAL is 3; rows are numbered alike,
// the blank line giving none. For the chi-square, the row totals 30 and 70 and the column totals
// 40 and 60 give expected counts 12, 18, 28 and 42. Each cell is off by 2, so the sum is 4/12 +
// 4/18 + 4/28 + 4/42 = 0.79365.
TEST_F(TableViewCommandsTest, ATypedTableOfCountsOpensInTheAnalysisWindow)
{
    EXPECT_TRUE(static_cast<bool>(Handlers().analysis.commands[CountTableCommand]));
    Answer([](platform::HWND dialog) { SetDlgItemString(dialog, 3, "Sexe   Oui Non\r\n\r\nHomme 10 20\r\nFemme 30 40"); },
           platform::IDOK);
    ASSERT_EQ(1, Run(CountTableCommand));
    ASSERT_NE(AnalysisWindow(), nullptr);
    ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(15, table->Kind);
    ASSERT_FALSE(table->ColumnHeaders.empty());
    EXPECT_EQ("Sexe", table->ColumnHeaders[0]);
    ASSERT_GE(table->RowLabels.size(), 4u);
    EXPECT_EQ("Homme", table->RowLabels[1]);
    EXPECT_EQ("Femme", table->RowLabels[2]);
    EXPECT_EQ("TOTAL", table->RowLabels[3]);
    ASSERT_GE(table->ColumnHeaders.size(), 4u);
    EXPECT_EQ("TOTAL", table->ColumnHeaders[3]);
    // R: chisq.test(matrix(c(10,30,20,40),2), correct=FALSE) gives X-squared = 0.79365.
    EXPECT_NEAR(0.79365, table->Statistics()[0], 1e-5);
    // The blanks collapsed, the line breaks kept.
    EXPECT_EQ("Sexe Oui Non\r\nHomme 10 20\r\nFemme 30 40", table->CountTableText);
}

TEST_F(TableViewCommandsTest, TheDialogShowsTheCurrentTableAndCancelChangesNothing)
{
    TypedCountTable("Sexe Oui Non\r\nHomme 10 20\r\nFemme 30 40");
    const ResultTable* before = CurrentResult();
    ASSERT_NE(before, nullptr);
    std::string shown;
    Answer([&](platform::HWND dialog) { shown = Item(dialog, 3); }, platform::IDCANCEL);
    EXPECT_EQ(0, OpenCountTable());
    EXPECT_EQ("Sexe Oui Non\r\nHomme 10 20\r\nFemme 30 40", shown);
    // Comparing pointers, not contents, shows that Cancel did not even build the same table again.
    EXPECT_EQ(before, CurrentResult());
    EXPECT_NE(nullptr, AnalysisWindow());
    // An empty edit keeps the dialog open: only the Cancel after it ends it.
    int steps = 0;
    // The edit holds only blanks and a line break, which counts as empty. If OK closed the dialog
    // here, the second step would never run and steps would stay at 1.
    Answer([&](platform::HWND dialog) {
        steps++;
        SetDlgItemString(dialog, 3, "  \r\n ");
    }, platform::IDOK);
    Answer([&](platform::HWND) { steps++; }, platform::IDCANCEL);
    EXPECT_EQ(0, OpenCountTable());
    EXPECT_EQ(2, steps);
    EXPECT_EQ(before, CurrentResult());
}

TEST_F(TableViewCommandsTest, OpenLoadsATextFileIntoTheEdit)
{
    const std::string path = folder + "/effectifs.txt";
    std::ofstream(path, std::ios::binary) << "Age\tA\tB\r\nJeune\t5\t7\r\nVieux\t9\t3\r\n";
    CommandTestFiles files;
    ScopedService<FileDialogRunner> filesInstalled{&files};
    files.answer = path;
    std::string loaded;
    // Command 4 opens the file dialog and fills the edit. It is sent, not posted, so the file's
    // text is already in the edit when the next line reads it.
    Answer([&](platform::HWND dialog) {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 4, 0);
        loaded = Item(dialog, 3);
    }, platform::IDOK);
    ASSERT_EQ(1, OpenCountTable());
    ASSERT_EQ(1u, files.asked.size());
    EXPECT_EQ(FrenchText("Fichiers Texte(*.txt)|*.TXT|Tout Fichier(*.*)|*.*|"), files.asked[0].filter);
    EXPECT_EQ("Age\tA\tB\r\nJeune\t5\t7\r\nVieux\t9\t3\r\n", loaded);
    EXPECT_EQ(path, CountTableImportPath());
    ASSERT_NE(CurrentResult(), nullptr);
    // Tabs are kept as cell separators while the line break at the end of the file is dropped, so
    // the stored text is shorter than what the edit showed.
    EXPECT_EQ("Age\tA\tB\r\nJeune\t5\t7\r\nVieux\t9\t3", CurrentResult()->CountTableText);
}

TEST_F(TableViewCommandsTest, AnotherTableRunsTheCommandOfTheTablesKind)
{
    // The handlers are replaced by recorders that note their number, so the test sees which
    // chooser would open without opening it.
    Survey();
    std::vector<int> ran;
    for (int command : {63, 64, 66, 71})
        Handlers().analysis.commands[command] = [&ran](int c) {
            ran.push_back(c);
            return 1;
        };
    // With 65 and 70 gone, a kind that leads to either of them has nothing to open and must be
    // greyed.
    Handlers().analysis.commands.erase(65);
    Handlers().analysis.commands.erase(70);
    struct Case
    {
        int kind;
        int command; // 0: greyed
    };
    const Case cases[] = {{1, 63}, {2, 64}, {7, 66}, {20, 71}, {3, 0}, {4, 0}, {12, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.command != 0, CanOpenAnotherTable(c.kind));
    }
    // The number for a kind does not depend on a handler being there: kind 13 still answers 65,
    // erased above. Kind 15 is the table of counts; it has no command number and yet can be
    // opened, because it goes through its own dialog.
    EXPECT_EQ(63, AnotherTableCommand(1));
    EXPECT_EQ(65, AnotherTableCommand(13));
    EXPECT_EQ(69, AnotherTableCommand(19));
    EXPECT_EQ(0, AnotherTableCommand(15));
    EXPECT_TRUE(CanOpenAnotherTable(15));

    // On the flat table of S: the window closes and the chooser's command runs.
    platform::HWND window = OpenAnalysisDialog(s, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(1, IsDlgItemEnabled(window, ButtonAnother));
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonAnother, 0);
    platform::MSG message;
    // The queue is emptied here so that whatever the button posted has been handled before ran and
    // the window are looked at.
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE))
        (void)platform::DispatchMessage(&message);
    EXPECT_EQ(std::vector<int>{63}, ran);
    EXPECT_EQ(nullptr, AnalysisWindow());
    // A kind whose command is not there: the button is greyed.
    Handlers().analysis.commands.erase(63);
    // The window is opened anew after the erase, so its button reflects the handlers as they now
    // stand.
    window = OpenAnalysisDialog(s, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(0, IsDlgItemEnabled(window, ButtonAnother));
}

TEST_F(TableViewCommandsTest, AnotherTableOnATableOfCountsShowsItsText)
{
    TypedCountTable("Sexe Oui Non\r\nHomme 10 20\r\nFemme 30 40");
    platform::HWND window = AnalysisWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(1, IsDlgItemEnabled(window, ButtonAnother));
    std::string shown;
    // Queued before the button is pressed: the message below does not return until the count table
    // dialog it opens has been answered. The step reads the old text first and then changes 10 to
    // 11, so the table that follows can be told from the one before.
    Answer([&](platform::HWND dialog) {
        shown = Item(dialog, 3);
        SetDlgItemString(dialog, 3, "Sexe Oui Non\r\nHomme 11 20\r\nFemme 30 40");
    }, platform::IDOK);
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonAnother, 0);
    EXPECT_EQ("Sexe Oui Non\r\nHomme 10 20\r\nFemme 30 40", shown);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ("Sexe Oui Non\r\nHomme 11 20\r\nFemme 30 40", CurrentResult()->CountTableText);
    EXPECT_NE(nullptr, AnalysisWindow());
}

TEST_F(TableViewCommandsTest, CopyPutsTheTablesPictureInTheChosenFormats)
{
    Survey();
    // Without a view nothing is copied, nor reported.
    clipboard.puts = {"before"};
    // The marker would be lost if the command so much as emptied the clipboard, so its survival
    // shows that nothing was opened for writing. The command still returns 1.
    EXPECT_EQ(1, Run(CopyViewCommand));
    EXPECT_EQ(std::vector<std::string>{"before"}, clipboard.puts);
    EXPECT_EQ("", GetActiveViewText());
    // The report command then offers the automatic analysis to the report.
    int destination = -1;
    // The destination is read while the dialog is open, and then the dialog is cancelled, so
    // nothing may reach the report and the elements dialog is never asked.
    Screen().QueueStep([&destination] {
        destination = AutomaticAnalysis().AnalysisDestination;
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(0, Run(ReportViewCommand)) << "cancelled";
    EXPECT_EQ(2, destination);
    EXPECT_TRUE(WordProcessor().document.Blocks().empty());
    EXPECT_EQ(0, elements.runs);

    ASSERT_NE(OpenAnalysisDialog(s, 1), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    CurrentResult()->DisplayForm = 2;
    EXPECT_EQ(ResultTableAsText(), GetActiveViewText());
    EXPECT_NE("", GetActiveViewText());
    struct Case
    {
        int formats;
        std::size_t pictures;
    };
    // The formats are bits: 2 and 4 give one picture each, 6 is both and gives two, and 0 gives
    // none, though the command still returns 1.
    for (const Case& c : {Case{2, 1}, Case{4, 1}, Case{6, 2}, Case{0, 0}})
    {
        SCOPED_TRACE(c.formats);
        Prefs().copieimage = c.formats;
        clipboard.puts.clear();
        EXPECT_EQ(1, Run(CopyViewCommand));
        EXPECT_EQ(c.pictures, clipboard.puts.size());
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means "begins with"; other tests here use the same idiom.
        for (const std::string& put : clipboard.puts)
            EXPECT_EQ(0u, put.rfind("picture:", 0)) << put;
    }
}

TEST_F(TableViewCommandsTest, CopyOfATextQuestionsAnswersCopiesTheirList)
{
    Survey();
    // The list and the index must be set before the browser opens, since they choose the result it
    // shows. For a text question that is the list of answers, and the copy then takes the list as
    // text and not a picture.
    AutomaticAnalysis().BrowserList = BrowserFlatTables;
    AutomaticAnalysis().BrowserIndex = t;
    platform::HWND browser = OpenResultsBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(browser, BrowserAnswersList)));
    clipboard.puts.clear();
    EXPECT_EQ(1, Run(CopyViewCommand));
    ASSERT_EQ(1u, clipboard.puts.size());
    EXPECT_NE(std::string::npos, clipboard.puts[0].find("1 : avis 1\r\n"));
    EXPECT_NE(std::string::npos, clipboard.puts[0].find("6 : avis 6\r\n"));
}

TEST_F(TableViewCommandsTest, CopyAsTextAsksForTheElementsWithoutTheChart)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(s, 1), nullptr);
    const ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    clipboard.puts.clear();
    EXPECT_EQ(1, Run(CopyViewTextCommand));
    EXPECT_EQ(1, elements.runs);
    // A chart cannot go out as text, so its box must not even be offered.
    EXPECT_EQ(0, elements.seen.shown & TransferChart);
    ASSERT_EQ(1u, clipboard.puts.size());
    EXPECT_EQ("text:" + table->Title + "\r\n" + ResultTableAsText() + "\r\n", clipboard.puts[0]);
}

TEST_F(TableViewCommandsTest, ReportGetsTheTitleThenTheTableRows)
{
    if (std::system("command -v unrtf > /dev/null") != 0)
        GTEST_FAIL() << "unrtf is a test dependency (scripts/deps.txt)";
    Survey();
    ASSERT_NE(OpenAnalysisDialog(s, 1), nullptr);
    // The tap is laid over the fixture's clipboard for this test alone; its scope ends with the
    // test body, which brings the fixture's clipboard back.
    ReportClipboardTap tap(&clipboard);
    ScopedService<ClipboardSession> tapInstalled{&tap};
    // With automatic choices on, the elements set on the next line are used as they are, and the
    // dialog must not run.
    UseTransferChoicesAutomatically() = true;
    TransferElements() = TransferTitle | TransferTable;
    CurrentSettings().reportAsText = 1;
    EXPECT_EQ(1, Run(ReportViewCommand));
    EXPECT_EQ(0, elements.runs);
    const std::string path = folder + "/rapport.rtf";
    ASSERT_TRUE(WordProcessor().document.Save(path));
    const std::string out = folder + "/rapport.txt";
    ASSERT_EQ(0, std::system(("unrtf --text '" + path + "' > '" + out + "' 2>/dev/null").c_str()));
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    // Only the title's first line is looked for, turned into UTF-8 to match the converted text.
    // Without a line break, find gives npos and substr keeps the whole title.
    const std::string firstLine = Utf8(table->Title.substr(0, table->Title.find('\r')));
    const std::size_t title = text.find(firstLine);
    ASSERT_NE(std::string::npos, title) << text;
    // The search starts after the title so that a category name inside the title cannot pass for a
    // table row.
    const std::size_t homme = text.find("Homme", title + firstLine.size());
    const std::size_t femme = text.find("Femme", title + firstLine.size());
    EXPECT_NE(std::string::npos, homme) << text;
    EXPECT_NE(std::string::npos, femme) << text;
    EXPECT_LT(homme, femme);
}

// Slots 5 and 6 get a different value for each kind, so a width cleared or moved in the wrong
// place shows up. With automatic widths on, kind 3 goes from 103 and 203 to 0 and 0 while kind 7
// keeps 107 and 207; with them off, every kind keeps its values. The function returns the setting
// it found.
TEST_F(TableViewCommandsTest, AutomaticWidthsClearTheStoredWidthsOfEveryKindButSeven)
{
    for (const bool automatic : {true, false})
    {
        SCOPED_TRACE(automatic);
        CurrentSettings().automaticWidths = automatic;
        ProfileTables& tables = DisplayProfileTables();
        for (int kind = 0; kind < ProfileKindCount; kind++)
        {
            // Filled again on each pass, since the first pass has cleared most of the values.
            tables[5][static_cast<std::size_t>(kind)] = 100 + kind;
            tables[6][static_cast<std::size_t>(kind)] = 200 + kind;
        }
        EXPECT_EQ(automatic, ResetAutomaticWidths());
        for (int kind = 0; kind < ProfileKindCount; kind++)
        {
            SCOPED_TRACE(kind);
            const bool cleared = automatic && kind != 7;
            EXPECT_EQ(cleared ? 0 : 100 + kind, tables[5][static_cast<std::size_t>(kind)]);
            EXPECT_EQ(cleared ? 0 : 200 + kind, tables[6][static_cast<std::size_t>(kind)]);
        }
    }
    CurrentSettings().automaticWidths = true;
}

namespace
{

std::string FileText(const std::string& path)
{
    // Binary mode keeps CR LF as written, which the exact comparisons need. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(TableViewCommandsTest, ExportWritesTheShownTableBetweenItsNotesAndAnEmptyLine)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(s, 1), nullptr);
    const ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    CommandTestFiles files;
    ScopedService<FileDialogRunner> filesInstalled{&files};
    const std::string path = folder + "/export.txt";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the export starts.
    std::ofstream(path, std::ios::binary) << "older content";
    files.answer = path;
    EXPECT_EQ(1, Run(ExportCommand));
    ASSERT_EQ(1u, files.asked.size());
    const std::string text = FileText(path);
    // The file is made anew: nothing of what it held stays. The table's
    // title lines head it.
    ASSERT_FALSE(table->Title.empty());
    EXPECT_EQ(0u, text.rfind(table->Title.substr(0, table->Title.find_first_of("\r\n")), 0)) << text;
    EXPECT_EQ(table->Title + "\r\n" + ResultTableAsText() + "\r\n", text);
    // Cells by TAB, lines by CR LF: the rows of the two categories.
    EXPECT_NE(std::string::npos, text.find("\r\nHomme\t3\t"));
    EXPECT_NE(std::string::npos, text.find("\r\nFemme\t3\t"));
    EXPECT_EQ(std::string::npos, text.find("older"));
}

namespace
{

// The produced text's targets: what "save as" was given.
class SavedTextTargets : public TextFileTargets
{
public:
    void AppendToReport(const std::string&) override {}
    // The file is read during the call, so the test does not depend on its still being there
    // afterwards.
    void SaveTextFileAs(const std::string& path) override
    {
        std::ifstream in(path, std::ios::binary);
        saved = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string saved;
};

} // namespace

TEST_F(TableViewCommandsTest, ExportOfATextQuestionsAnswersIsHeadedByTheResultsTitle)
{
    SavedTextTargets targets;
    ScopedService<TextFileTargets> targetsInstalled{&targets};
    Survey();
    AutomaticAnalysis().BrowserList = BrowserFlatTables;
    AutomaticAnalysis().BrowserIndex = t;
    ASSERT_NE(OpenResultsBrowser(), nullptr);
    const ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->Title.empty());
    // No file dialog is installed here: the answers list goes out through the text targets, unlike
    // a table, which asks for a path.
    EXPECT_EQ(1, Run(ExportCommand));
    const std::string& text = targets.saved;
    EXPECT_EQ(0u, text.rfind(table->Title + "\r\n", 0)) << text;
    // The search begins past the title, so the first answer must be found in the body that follows
    // it.
    EXPECT_NE(std::string::npos, text.find("1 : avis 1\r\n", table->Title.size())) << text;
}

TEST_F(TableViewCommandsTest, ExportCancelledOrUnwritableWritesNothing)
{
    Survey();
    ASSERT_NE(OpenAnalysisDialog(s, 1), nullptr);
    CommandTestFiles files;
    ScopedService<FileDialogRunner> filesInstalled{&files};
    files.answer.clear();
    // The empty path makes the file dialog report Cancel; the second case below gives a path whose
    // folder does not exist, so the dialog succeeds and the writing fails. Both return 0.
    EXPECT_EQ(0, Run(ExportCommand));
    const std::string path = folder + "/missing-folder/export.txt";
    files.answer = path;
    EXPECT_EQ(0, Run(ExportCommand));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(TableViewCommandsTest, ResultTextWithoutAViewAppendsTitleAndCommentary)
{
    Survey();
    // Prepares the current result without opening a window, which is the case under test.
    ASSERT_TRUE(PrepareAnalysisTable(s, 1));
    ASSERT_EQ(AnalysisWindow(), nullptr);
    ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    table->Title = "Titre";
    table->Notes = "Commentaire";
    // A decoy: if the statistics were taken for the commentary, this text would appear in the
    // file.
    table->StatisticsText = "not the comment";
    const std::string path = folder + "/appended.txt";
    std::ofstream(path, std::ios::binary) << "avant";
    ASSERT_TRUE(WriteResultText(path));
    ASSERT_TRUE(WriteResultText(path));
    // Each call appends a line break, the title line and the commentary line. The first break ends
    // "avant", which had none; the second makes the empty line between the two results.
    EXPECT_EQ("avant\r\nTitre\r\nCommentaire\r\n\r\nTitre\r\nCommentaire\r\n", FileText(path));
}

TEST_F(TableViewCommandsTest, CopyAsTextWithoutAViewCopiesTheCurrentResult)
{
    Survey();
    clipboard.puts.clear();
    EXPECT_EQ(1, Run(CopyViewTextCommand));
    EXPECT_TRUE(clipboard.puts.empty()) << "no result, nothing copied";
    ASSERT_TRUE(PrepareAnalysisTable(s, 1));
    ASSERT_EQ(AnalysisWindow(), nullptr);
    const ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(1, Run(CopyViewTextCommand));
    // One run after two commands: with no result, the first returned before asking for the
    // elements.
    EXPECT_EQ(1, elements.runs);
    ASSERT_EQ(1u, clipboard.puts.size());
    EXPECT_EQ("text:" + table->Title + "\r\n" + ResultTableAsText() + "\r\n", clipboard.puts[0]);
}

TEST_F(TableViewCommandsTest, ResumingAFlatTableFromTheHistoryOpensTheSameTable)
{
    Survey();
    TheAnalysisHistory().Clear();
    ASSERT_NE(OpenAnalysisDialog(s, 1), nullptr);
    // The text is kept before the window closes, to compare with the table that the history makes
    // again.
    const std::string fresh = ResultTableAsText();
    EXPECT_EQ(RecordFlatTableAnalysis(s), 0);
    CloseAnalysisWindow();
    ASSERT_EQ(1, ResumeHistoryEntry(0));
    ASSERT_NE(AnalysisWindow(), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->RowQuestion(), s);
    EXPECT_EQ(ResultTableAsText(), fresh);
    EXPECT_EQ(TheAnalysisHistory().Current(), 0);
    // Entry 1 does not exist yet, so nothing is resumed. The entry recorded below takes that
    // number, and is then refused because question 99 is not among the survey's two.
    EXPECT_EQ(0, ResumeHistoryEntry(1));
    // A question gone from the survey is not replayed.
    TheAnalysisHistory().Record([] {
        AnalysisHistoryEntry e;
        e.SetType(1);
        e.SetFirst({99});
        return e;
    }());
    EXPECT_EQ(0, ResumeHistoryEntry(1));
    TheAnalysisHistory().Clear();
}

// "Autres analyses..." closes the history and runs the analysis chooser,
// greyed while the stage has none.
TEST_F(TableViewCommandsTest, OtherAnalysesInTheHistoryOpensTheAnalysisChooser)
{
    Survey();
    TheAnalysisHistory().Clear();
    (void)RecordFlatTableAnalysis(s);
    auto& commands = Handlers().analysis.commands;
    // Looked up with find first, because indexing a missing command would add an empty entry to
    // the map.
    const auto saved = commands.find(AnalysisChooserCommand) != commands.end() ? commands[AnalysisChooserCommand]
                                                                               : CommandHandler{};
    commands.erase(AnalysisChooserCommand);
    bool enabled = true;
    // Control 7 is the "Autres analyses..." button. Its state is read while the dialog is open,
    // and Cancel then makes the command return 0.
    Screen().QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        ASSERT_NE(dialog, nullptr);
        enabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 7)) != 0;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(0, Run(ResumeAnalysisCommand));
    EXPECT_FALSE(enabled);

    int chooserRuns = 0;
    platform::HWND history = nullptr;
    // Run from inside the history command, which passes on the value returned here: the first run
    // gives 1, the result checked below.
    commands[AnalysisChooserCommand] = [&](int command) {
        EXPECT_EQ(AnalysisChooserCommand, command);
        EXPECT_FALSE(platform::IsWindow(history)) << "the history is closed first";
        return ++chooserRuns;
    };
    Screen().QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        ASSERT_NE(dialog, nullptr);
        enabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 7)) != 0;
        // Kept before the button is posted, so the chooser's handler can check that this very
        // window is gone.
        history = dialog;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 7, 0);
    });
    EXPECT_EQ(1, Run(ResumeAnalysisCommand));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(1, chooserRuns);
    EXPECT_EQ(nullptr, AnalysisWindow()) << "no entry was run again";
    if (saved)
        commands[AnalysisChooserCommand] = saved;
    else
        commands.erase(AnalysisChooserCommand);
    TheAnalysisHistory().Clear();
}

TEST_F(TableViewCommandsTest, ResumeCommandListsTheHistoryAndRunsTheDoubleClickedEntry)
{
    Survey();
    TheAnalysisHistory().Clear();
    (void)RecordFlatTableAnalysis(t);
    (void)RecordFlatTableAnalysis(s);
    int lines = -1, selected = -1;
    Screen().QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        ASSERT_NE(dialog, nullptr);
        lines = static_cast<int>(platform::SendDlgItemMessage(dialog, 3, platform::LB_GETCOUNT, 0, 0));
        selected = GetListSelection(dialog, 3);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>(3 | (platform::LBN_DBLCLK << 16)), 0);
    });
    ASSERT_EQ(1, Run(ResumeAnalysisCommand));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(selected, 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->RowQuestion(), s);
    // "Supprimer" on the last line leaves the selection on the new last one.
    Screen().QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 4, 0);
        // The delete command was sent, so the list is already shorter here. It goes from 2 lines
        // to 1, which also shows that resuming S added no entry, and the selection moves from 1 to
        // 0.
        lines = static_cast<int>(platform::SendDlgItemMessage(dialog, 3, platform::LB_GETCOUNT, 0, 0));
        selected = GetListSelection(dialog, 3);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(0, Run(ResumeAnalysisCommand));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(selected, 0);
    // Cancel closes the dialog without bringing the deleted entry back.
    EXPECT_EQ(TheAnalysisHistory().Count(), 1);
    TheAnalysisHistory().Clear();
}
