/*
 * Opens the results browser on small surveys and checks what it shows, how it moves from table to
 * table and which window its buttons lead to. The browser takes its family and position from the
 * settings in AutomaticAnalysis(), so tests set these before opening it. A button that leads
 * elsewhere posts the browser's close, and the next window appears only after the messages have
 * been pumped. Other tests cover links in answers, saving and printing, with scripted services in
 * place of the desktop's dialogs and opener.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/SummaryEntries.h"
#include "tests/analysis/tabulation/TabulationViews.h"
#include "tests/analysis/document/PdfPrintSupport.h"
#include "tests/support/StaticColour.h"
#include "tests/support/TestOutput.h"

#include "analysis/shell/ShellServices.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "core/Service.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/QuestionTableOpeners.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/output/ProducedTextTargets.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace quorin;
using platform::HWND;

class ResultsBrowserTest : public TabulationFixture
{
protected:
    // The message box log is emptied as well as silenced, because a test below counts its entries
    // from zero.
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        // Both view classes get the plain table procedure here. An existing class of the same name
        // is removed first, so that the windows do not use a procedure registered by another test.
        for (const char* name : {ResultsViewClass, TableViewClass})
        {
            platform::WNDCLASS existing;
            if (platform::GetClassInfo(name, &existing))
                platform::UnregisterClass(name);
            platform::WNDCLASS viewClass;
            viewClass.lpszClassName = name;
            viewClass.lpfnWndProc = TableViewProc;
            viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
            ASSERT_NE(platform::RegisterClass(viewClass), 0);
        }
        // These settings are shared by the whole program and say which table the browser opens on,
        // so they are reset both here and in TearDown().
        AutomaticAnalysis() = AutomaticAnalysisSettings{};
    }
    void TearDown() override
    {
        // The browser and the analysis window are closed while the document and the display still
        // exist; the base fixture goes last.
        CloseResultsBrowser();
        CloseAnalysisWindow();
        AutomaticAnalysis() = AutomaticAnalysisSettings{};
        platform::SetMessageBoxEcho(true);
        TabulationFixture::TearDown();
    }
    // A and B closed, T a text question, observations answers texts "r√©ponse n"
    // (every third one empty).
    void Survey(int observations)
    {
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3", .categoryCount = 3});
        t = AddQuestion({.type = 6, .name = "T"});
        Open();
        for (int n = 0; n < observations; n++)
        {
            // The record is cleared to its full size first, so a field not written below holds 0
            // and nothing is carried over from the observation before.
            doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
            doc.currentRecord[static_cast<std::size_t>(doc.Question(a).fieldOffset)] = static_cast<unsigned char>(n % 2 + 1);
            doc.currentRecord[static_cast<std::size_t>(doc.Question(b).fieldOffset)] = static_cast<unsigned char>(n % 3 + 1);
            // The asterisk ends a text, so one alone is an empty answer. The line break inside the
            // others is there to see how a list shows it.
            doc.currentTexts = n % 3 == 2 ? "*" : "r" + std::to_string(n + 1) + "\r\nsuite*";
            // Writing at the present count puts each observation just past the last one.
            ASSERT_TRUE(WriteObservation(doc, doc.observationCount));
        }
        // The records were written directly, so counts made earlier would not include them;
        // clearing the flag asks for a new count.
        doc.selection.countsValid = false;
    }
    int Index() const { return AutomaticAnalysis().BrowserIndex; }
    // The close the window posted to itself, and the view it then opens.
    static void Pump()
    {
        platform::MSG msg;
        // Runs until the queue is empty, so messages posted by a handler during the loop, such as
        // those of the newly opened window, are dispatched too.
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
    }

    int a = -1, b = -1, t = -1;
};

TEST_F(ResultsBrowserTest, CloseRequestsByFamilyButtonAndType)
{
    struct Case
    {
        int button, family, type, request;
        bool openable;
    };
    // For flat tables the request is ten times the question type plus a digit for the button: 1
    // for the values, 2 for the analysis, 3 for the extended table. Type 4 with the values button
    // gives 41. Cross tables give 100, summary tables and groups both 200, and 0 means the button
    // has nothing to open.
    const Case cases[] = {
        {BrowserAnalyseButton, BrowserFlatTables, 1, 12, true},
        {BrowserExtendedButton, BrowserFlatTables, 1, 13, true},
        {BrowserValuesButton, BrowserFlatTables, 4, 41, true},
        {BrowserAnalyseButton, BrowserFlatTables, 4, 42, true},
        {BrowserValuesButton, BrowserFlatTables, 6, 61, true},
        {BrowserAnalyseButton, BrowserFlatTables, 6, 62, true},
        {BrowserExtendedButton, BrowserFlatTables, 6, 63, false}, // no text analysis in this run
        {BrowserAnalyseButton, BrowserFlatTables, 7, 72, true},
        {BrowserAnalyseButton, BrowserFlatTables, 8, 82, true},
        {BrowserAnalyseButton, BrowserCrossTables, 0, 100, true},
        {BrowserValuesButton, BrowserCrossTables, 0, 0, false},
        {BrowserAnalyseButton, BrowserSummaryTables, 0, 200, true},
        {BrowserAnalyseButton, BrowserGroupTables, 0, 200, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BrowserCloseRequest(c.button, c.family, c.type), c.request) << c.button << " " << c.family;
        EXPECT_EQ(IsBrowserRequestOpenable(c.request), c.openable) << c.request;
    }
}

TEST_F(ResultsBrowserTest, BrowsesFlatTablesWithoutWrappingAndFallsBackFromCrossTables)
{
    Survey(12);
    // No cross pair exists, so the browser has to change this setting itself to the flat tables
    // and grey the radio button of the family it left.
    AutomaticAnalysis().BrowserList = BrowserCrossTables; // nothing programmed
    HWND w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(AutomaticAnalysis().BrowserList, BrowserFlatTables);
    EXPECT_FALSE(IsDlgItemEnabled(w, BrowserCrossRadio));
    EXPECT_TRUE(IsDlgItemChecked(w, BrowserFlatRadio));
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 1);
    EXPECT_EQ(CurrentResult()->Source, QuestionCounts(a));
    std::string notes;
    (void)GetDlgItemString(w, BrowserNotes, &notes, 1000);
    // The notes are put in the control without carriage returns; the test also rules out that they
    // are simply empty.
    EXPECT_EQ(notes.find('\r'), std::string::npos);
    EXPECT_FALSE(notes.empty());

    SendCommand(w, BrowserPrevious); // "<-" on the first question
    EXPECT_EQ(Index(), 0);
    SendCommand(w, BrowserNext);
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(CurrentResult()->Source, QuestionCounts(b));
    SendCommand(w, BrowserNext);
    EXPECT_EQ(Index(), 2);
    // The survey has three questions, numbered 0 to 2, so a further step must neither pass 2 nor
    // return to 0.
    SendCommand(w, BrowserNext); // "->" on the last question
    EXPECT_EQ(Index(), 2);
    EXPECT_FALSE(IsDlgItemEnabled(w, BrowserNext));
}

TEST_F(ResultsBrowserTest, ATextQuestionOfManyObservationsListsItsAnswersOnDemand)
{
    // Exactly the threshold, which shows that the limit itself already counts as many
    // observations.
    Survey(BrowserAnswersThreshold);
    AutomaticAnalysis().BrowserList = BrowserFlatTables;
    AutomaticAnalysis().BrowserIndex = t;
    HWND w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    auto visible = [&](int id) { return platform::IsWindowVisible(platform::GetDlgItem(w, id)); };
    EXPECT_TRUE(visible(BrowserShowAnswersButton));
    EXPECT_FALSE(visible(BrowserAnswersList));
    EXPECT_FALSE(platform::IsWindowVisible(ResultsBrowserView()));
    EXPECT_FALSE(IsDlgItemEnabled(w, BrowserTableRadio));
    // A result exists with its title even while its view is hidden and the answers have not been
    // listed.
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Title, "T\r\nLibelle T\r\n");

    SendCommand(w, BrowserShowAnswersButton);
    EXPECT_FALSE(visible(BrowserShowAnswersButton));
    EXPECT_TRUE(visible(BrowserAnswersList));
    const int listed = GetListCount(w, BrowserAnswersList);
    // Every third text is empty and is not listed. The integer division matches Survey(), which
    // leaves text n empty when n % 3 is 2: 12 observations would give 12 - 4 = 8 lines.
    EXPECT_EQ(listed, BrowserAnswersThreshold - BrowserAnswersThreshold / 3);
    std::string first, count;
    GetListItemText(w, BrowserAnswersList, 0, &first);
    // The observation number is padded to three places, and the carriage return and line feed of
    // the stored text become two spaces so that the answer fits on one line.
    EXPECT_EQ(first, "  1 : r1  suite");
    (void)GetDlgItemString(w, BrowserAnswersCount, &count, 100);
    EXPECT_EQ(platform::SendDlgItemMessage(w, BrowserAnswersList, platform::LB_GETHORIZONTALEXTENT, 0, 0), 5000)
        << "long answers scroll sideways";
    EXPECT_EQ(Utf8(count), std::to_string(listed) + " r√©ponses effectives");
    // "Tableau des mots" opens the generalised table; "Etudier les textes"
    // is greyed while no text analysis is installed.
    EXPECT_TRUE(IsDlgItemEnabled(w, BrowserAnalyseButton));
    EXPECT_FALSE(IsDlgItemEnabled(w, BrowserExtendedButton));
}

// The flat tables' other buttons open what they name once the window has
// closed: "Tableau Ètendu" of a closed question followed by its "Autre,
// prÈcisez" text, the generalised table of both (the last category's label
// left out); a text question's "Tableau des mots", its generalised table in
// words mode; its "Etudier les textes", the text analysis of that question.
TEST_F(ResultsBrowserTest, TheFlatTablesButtonsOpenTheTablesTheyName)
{
    Survey(12);
    // The extended table of B needs this bit and the active controls set below, together with the
    // text question T that directly follows B.
    doc.Question(b).Attributs |= 2;
    const int savedControls = doc.questionnaire.ControlesActifs;
    doc.questionnaire.ControlesActifs = 1;
    // Kept because the browser's buttons overwrite these shared settings; they are put back at the
    // end together with the controls' setting.
    const GeneralisedSettings savedSettings = Generalised();
    int studied = -1;
    // The function captures a local by reference, so it has to be removed before the test returns.
    // While it is set, the browser can offer the text study that is greyed in other tests.
    QuestionTextStudy() = [&studied](int question) {
        studied = question;
        return 1;
    };
    // Opens the browser on one question, presses one button and pumps the messages. The browser
    // must be gone afterwards, since it closes before the table it asked for is opened.
    const auto press = [&](int question, int button) {
        AutomaticAnalysis().BrowserList = BrowserFlatTables;
        AutomaticAnalysis().BrowserIndex = question;
        HWND w = OpenResultsBrowser();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(IsDlgItemEnabled(w, button)) << question << " " << button;
        SendCommand(w, button);
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
        EXPECT_EQ(ResultsBrowser(), nullptr) << "the results window closes first";
    };

    press(b, BrowserExtendedButton);
    EXPECT_NE(GeneralisedWindow(), nullptr) << "Tableau Ètendu";
    EXPECT_EQ(Generalised().chosen, (std::vector<int>{b, t}));
    ASSERT_EQ(Generalised().exclusions.size(), 1u);
    // The one exclusion is the label of B's last category between asterisks.
    EXPECT_EQ(Generalised().exclusions[0], "*b3*");
    // Closed before the next press, so that the window found then is a new one and, after the last
    // press, its absence means something.
    CloseGeneralisedWindow();

    press(t, BrowserAnalyseButton);
    EXPECT_NE(GeneralisedWindow(), nullptr) << "Tableau des mots";
    EXPECT_TRUE(Generalised().wordMode);
    CloseGeneralisedWindow();

    press(t, BrowserExtendedButton);
    // The question number recorded by the function above proves that the study was started for T
    // and not just that something ran.
    EXPECT_EQ(studied, t) << "Etudier les textes";
    EXPECT_EQ(GeneralisedWindow(), nullptr);

    QuestionTextStudy() = nullptr;
    Generalised() = savedSettings;
    doc.questionnaire.ControlesActifs = savedControls;
}

TEST_F(ResultsBrowserTest, CrossTablesOpenTheAnalysisWindowAndNeverShowAMeaninglessMap)
{
    Survey(12);
    // A has 2 categories and B has 3, so the table is too small for a map.
    ASSERT_EQ(ProgramCrossPair(a, b), 0);
    AutomaticAnalysis().BrowserList = BrowserCrossTables;
    HWND w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 2);
    // Two rows: no factorial analysis, and a map asked for shows the table.
    EXPECT_FALSE(IsDlgItemEnabled(w, BrowserMapRadio));
    // The command is sent although the button is greyed. The window has to refuse it on its own,
    // keep display form 2 and put the tick back on the table.
    SendCommand(w, BrowserMapRadio);
    EXPECT_EQ(CurrentResult()->DisplayForm, 2);
    EXPECT_FALSE(IsDlgItemChecked(w, BrowserMapRadio));
    EXPECT_TRUE(IsDlgItemChecked(w, BrowserTableRadio));

    SendCommand(w, BrowserAnalyseButton);
    // The button's command has only posted the close so far; without this the analysis window
    // would not yet exist.
    Pump();
    EXPECT_EQ(ResultsBrowser(), nullptr);
    ASSERT_NE(AnalysisWindow(), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 2);
    // Compares the source record itself, so a cross table of another pair would not pass.
    EXPECT_EQ(CurrentResult()->Source, FindCrossRecord(a, b));
}

TEST(AnswerLinkTest, OnlyWebAddressesOpen)
{
    const std::pair<const char*, const char*> cases[] = {
        {"voir https://exemple.fr/page?x=1 merci", "https://exemple.fr/page?x=1"},
        {"site www.exemple.fr", "http://www.exemple.fr"},
        {"rien ici", ""},
        {"le fichier rapport.htm", ""},
        {"file:///etc/passwd et www.", ""},
        {"http://exemple.fr/\"onload", ""},
    };
    for (auto [text, link] : cases)
        EXPECT_EQ(AnswerLinkToOpen(text), link) << text;
}

namespace
{

// Notes each address it is asked to open and reports success without opening anything, so a test
// can see exactly what would have reached the desktop.
class RecordingLinkOpener : public LinkOpener
{
public:
    bool OpenLink(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace

TEST(AnswerLinkTest, ALinkOpensOnlyThroughTheDesktopsOpener)
{
    RecordingLinkOpener opener;
    // Installed for this scope only; the opener is declared first so that it outlives its
    // installation.
    ScopedService<LinkOpener> installed(&opener);
    EXPECT_TRUE(OpenAnswerLink("  3 : voir https://exemple.fr/page merci"));
    EXPECT_FALSE(OpenAnswerLink("  4 : file:///etc/passwd"));
    EXPECT_FALSE(OpenAnswerLink("  5 : javascript:alert(1)"));
    // The whole list is compared: the two refused texts must not reach the opener at all, beyond
    // returning false.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://exemple.fr/page"});
}

namespace
{

// Answers the save dialog with a path of the test's folder.
class ScriptedSaveDialog : public FileDialogRunner
{
public:
    // An empty answer plays the part of a cancelled dialog, since the result is then false. Each
    // call is counted, cancelled or not.
    bool Run(const FileDialogRequest&, std::string* path, int* filterIndex) override
    {
        asked++;
        *path = answer;
        *filterIndex = 1;
        return !answer.empty();
    }
    std::string answer;
    int asked = 0;
};

} // namespace

TEST_F(ResultsBrowserTest, TheAutomaticAnalysisGoesToTheScreenOrToAFile)
{
    Survey(6);
    // Queues the reply to the next dialog. It must be called before RunAutomaticAnalysis(), which
    // waits in that dialog, and the radio number is captured by value because the step runs after
    // this lambda has returned.
    auto answer = [this](int destinationRadio) {
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([destinationRadio] {
            HWND dialog = platform::GetActiveWindow();
            // All four are set one by one, so a single destination is ticked whatever the dialog
            // proposed. Number 4 leads to the browser and 9 to a file.
            for (int radio : {4, 5, 12, 9})
                (void)CheckDlgItem(dialog, radio, radio == destinationRadio);
            (void)CheckDlgItem(dialog, 10, 1);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
    };
    answer(4);
    EXPECT_EQ(RunAutomaticAnalysis(0), 1);
    EXPECT_NE(ResultsBrowser(), nullptr);
    // Closed so that the last check, that no browser is open, cannot be upset by this one.
    CloseResultsBrowser();

    ScriptedSaveDialog saves;
    ScopedService<FileDialogRunner> installed(&saves);
    saves.answer = folder + "/export.txt";
    answer(9);
    EXPECT_EQ(RunAutomaticAnalysis(0), 1);
    EXPECT_EQ(saves.asked, 1);
    // Read as bytes from the path the scripted dialog gave, which shows that the export went to
    // the chosen file.
    std::ifstream written(saves.answer, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), {});
    EXPECT_NE(text.find("a1"), std::string::npos) << "the flat table of A is in the file";

    // A cancelled save writes nothing and says nothing.
    saves.answer.clear();
    answer(9);
    // The cancelled save gives 0 instead of 1 and must not fall back to opening the browser.
    EXPECT_EQ(RunAutomaticAnalysis(0), 0);
    EXPECT_EQ(ResultsBrowser(), nullptr);
}

TEST_F(ResultsBrowserTest, AProducedTextIsSavedUnderTheChosenName)
{
    ScriptedSaveDialog saves;
    ScopedService<FileDialogRunner> installed(&saves);
    const std::string produced = folder + "/produit.txt";
    // The stream is a temporary, so the file is closed and complete at the end of this statement.
    // Binary mode keeps the line ends as written, for the exact comparison below.
    std::ofstream(produced, std::ios::binary) << "Titre\r\na\tb\r\n";
    ProducedTextTargets targets;
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };

    saves.answer = folder + "/copie.txt";
    // The old content is longer than the 12 bytes that replace it. If the copy were written over
    // it without emptying the file, the rest of the old text would still follow.
    std::ofstream(saves.answer, std::ios::binary) << "ancien contenu plus long que le nouveau";
    targets.SaveTextFileAs(produced);
    EXPECT_EQ(read(saves.answer), "Titre\r\na\tb\r\n");
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());

    // A folder that does not exist: a message, and nothing written anywhere.
    saves.answer = folder + "/absent/copie.txt";
    targets.SaveTextFileAs(produced);
    // The log was empty just above, so the single entry belongs to this save, and it has to name
    // the path that failed.
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_NE(platform::GetMessageBoxLog()[0].text.find("absent/copie.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(saves.answer));
    // The failed save must leave the source file as it was.
    EXPECT_EQ(read(produced), "Titre\r\na\tb\r\n");
}

TEST_F(ResultsBrowserTest, TheViewFollowsTheWindowsGrowth)
{
    Survey(6);
    HWND w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    platform::Rect before{}, after{}, nextBefore{}, nextAfter{};
    (void)platform::GetWindowRect(ResultsBrowserView(), &before);
    GetDlgItemRect(w, BrowserNext, &nextBefore);
    platform::Rect window{};
    (void)platform::GetWindowRect(w, &window);
    (void)platform::SetWindowPos(w, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 40,
                                 platform::SWP_NOMOVE | platform::SWP_NOZORDER);
    (void)platform::GetWindowRect(ResultsBrowserView(), &after);
    GetDlgItemRect(w, BrowserNext, &nextAfter);
    // The view takes the whole growth of 100 by 40, while the button beside it keeps its distance
    // from the right edge and only moves.
    EXPECT_EQ(after.right - after.left, before.right - before.left + 100);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 40);
    EXPECT_EQ(nextAfter.left, nextBefore.left + 100);
}

TEST_F(ResultsBrowserTest, EveryControlFollowsTheGrowthByItsGroup)
{
    Survey(6);
    HWND w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    struct Case
    {
        int id;
        int moveX, moveY, growX, growY; // in units of the growth
    };
    // (dx, dy) = (100, 40): half the width for the action buttons.
    const Case cases[] = {
        {BrowserAnalyseButton, 50, 40, 0, 0},   {BrowserFlatRadio, 50, 40, 0, 0},
        {BrowserCrossRadio, 50, 40, 0, 0},      {BrowserGroupRadio, 50, 40, 0, 0},
        {BrowserExtendedButton, 50, 40, 0, 0},  {BrowserSummaryRadio, 50, 40, 0, 0},
        {BrowserValuesButton, 50, 40, 0, 0},    {BrowserScaleCheck, 50, 40, 0, 0},
        {BrowserShowAnswersButton, 50, 40, 0, 0}, {BrowserTableRadio, 0, 40, 0, 0},
        {BrowserChartRadio, 0, 40, 0, 0},       {BrowserMapRadio, 0, 40, 0, 0},
        {BrowserChartTypeCombo, 0, 40, 0, 0},   {BrowserQuestionCombo, 100, 40, 0, 0},
        {BrowserCrossCombo, 100, 40, 0, 0},     {BrowserPrevious, 100, 40, 0, 0},
        {BrowserNext, 100, 40, 0, 0},           {BrowserGroupCombo, 100, 40, 0, 0},
        {BrowserSummaryCombo, 100, 40, 0, 0},   {BrowserViewFrame, 0, 0, 100, 40},
        {BrowserAnswersList, 0, 40, 100, 0},    {BrowserAnswersStatic, 0, 40, 100, 0},
        {BrowserAnswersCount, 0, 40, 100, 0},   {BrowserNotes, 0, 0, 100, 0},
    };
    // Filled in the order of the cases, so that one index finds both a control and its first
    // rectangle. All of them must be measured before the window is resized.
    std::vector<platform::Rect> before;
    for (const Case& c : cases)
    {
        platform::Rect r{};
        GetDlgItemRect(w, c.id, &r);
        before.push_back(r);
    }
    platform::Rect window{};
    (void)platform::GetWindowRect(w, &window);
    (void)platform::SetWindowPos(w, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 40,
                                 platform::SWP_NOMOVE | platform::SWP_NOZORDER);
    for (std::size_t k = 0; k < std::size(cases); k++)
    {
        const Case& c = cases[k];
        SCOPED_TRACE(c.id);
        platform::Rect r{};
        GetDlgItemRect(w, c.id, &r);
        // For the answers list, for example, the left edge stays, the top goes down by 40, the
        // width gains 100 and the height is unchanged.
        EXPECT_EQ(r.left, before[k].left + c.moveX);
        EXPECT_EQ(r.top, before[k].top + c.moveY);
        EXPECT_EQ(r.right - r.left, before[k].right - before[k].left + c.growX);
        EXPECT_EQ(r.bottom - r.top, before[k].bottom - before[k].top + c.growY);
    }
}

TEST_F(ResultsBrowserTest, TheAnalysisOpensAtTheBrowsedTablesColumnWidths)
{
    Survey(12);
    ASSERT_EQ(ProgramCrossPair(a, b), 0);
    // Opens the browser on one table, gives it unusual widths and starts the analysis. The widths
    // are set after opening, because building the table would determine its own.
    const auto analyse = [&](int family, int index) {
        AutomaticAnalysis().BrowserList = family;
        AutomaticAnalysis().BrowserIndex = index;
        HWND w = OpenResultsBrowser();
        EXPECT_NE(w, nullptr);
        EXPECT_NE(CurrentResult(), nullptr);
        // The checks above only report a failure, so the lambda leaves here itself before using a
        // missing result.
        if (CurrentResult() == nullptr)
            return;
        CurrentResult()->ColumnWidth = 97;
        CurrentResult()->LabelColumnWidth = 143;
        SendCommand(w, BrowserAnalyseButton);
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
    };
    for (const int family : {BrowserFlatTables, BrowserCrossTables})
    {
        analyse(family, 0);
        ASSERT_NE(AnalysisWindow(), nullptr) << family;
        ASSERT_NE(CurrentResult(), nullptr) << family;
        // The family numbers of flat and cross tables are also the kinds of their results, 1 and
        // 2, so one loop can check both.
        EXPECT_EQ(CurrentResult()->Kind, family);
        EXPECT_EQ(CurrentResult()->ColumnWidth, 97) << family;
        EXPECT_EQ(CurrentResult()->LabelColumnWidth, 143) << family;
        // Closed so that the second pass cannot find the first pass's window and its widths.
        CloseAnalysisWindow();
    }
}

TEST_F(ResultsBrowserTest, SummaryTablesAndQuestionGroupsAreBrowsedAndAnalysed)
{
    const int x = AddQuestion({.type = 4, .name = "X", .categoryCount = 1, .numberKind = 4});
    const int k = AddQuestion({.type = 1, .name = "K", .categories = "k1;k2", .categoryCount = 2});
    const int e = AddQuestion({.type = 5, .name = "E", .categories = "1;2;3", .categoryCount = 3});
    const int f = AddQuestion({.type = 5, .name = "F", .categories = "1;2;3", .categoryCount = 3});
    Open();
    // X gets 1.5 to 9.5, K alternates between its two categories, and F is always one step ahead
    // of E on the scale, starting again at 1 after 3. The values follow the order in which the
    // questions were added.
    for (int n = 0; n < 9; n++)
        Append({Number(n + 1.5), {static_cast<unsigned char>(n % 2 + 1)}, {static_cast<unsigned char>(n % 3 + 1)},
                {static_cast<unsigned char>((n + 1) % 3 + 1)}});
    FixedTypeLists lists;
    // Supplies two summary tables through a service instead of having them derived from the
    // questionnaire: one of the numeric question, one of the closed questions K and E.
    lists.lists = {SummaryEntry(1000, "NUM", {x}), SummaryEntry(4000, "FERMEES", {k, e})};
    ScopedService<SummaryTypeLists> installed{&lists};
    // The setting is shared and the scale box changes it below, so it is kept here and put back at
    // the end.
    const bool keptScale = MultipleTables().scaleAsNumber;
    MultipleTables().scaleAsNumber = false;
    const auto visible = [](HWND w, int id) { return platform::IsWindowVisible(platform::GetDlgItem(w, id)); };
    const auto combo = [](HWND w, int id, int item) {
        std::string text;
        GetComboItemText(w, id, item, &text);
        return text;
    };

    // Without groups the group family is greyed; the summary tables open first.
    AutomaticAnalysis().BrowserList = BrowserSummaryTables;
    HWND w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsDlgItemEnabled(w, BrowserGroupRadio));
    EXPECT_TRUE(IsDlgItemEnabled(w, BrowserSummaryRadio));
    CloseResultsBrowser();
    // The group's number 2000 is what identifies its table at the end of the test. The browser has
    // to be opened again to take the new group into account.
    doc.questionnaire.groups = {SummaryEntry(2000, "BAT", {e, f}, 1, "Batterie")};
    doc.questionnaire.GroupesActifs = 1;

    w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(AutomaticAnalysis().BrowserList, BrowserSummaryTables);
    EXPECT_TRUE(IsDlgItemChecked(w, BrowserSummaryRadio));
    EXPECT_FALSE(IsDlgItemChecked(w, BrowserFlatRadio));
    EXPECT_TRUE(IsDlgItemEnabled(w, BrowserGroupRadio));
    EXPECT_EQ(combo(w, BrowserSummaryCombo, 1), "FERMEES");
    EXPECT_EQ(combo(w, BrowserGroupCombo, 0), "Batterie");
    struct Shown
    {
        int family, index, kind;
        bool drawn;    // "Tableau" and "Graphique" enabled
        bool scaleBox; // "Echelle=nombre" shown
        const char* action;
    };
    const Shown shown[] = {
        {BrowserSummaryTables, 0, 13, true, false, "Analyser le tableau..."},
        {BrowserSummaryTables, 1, 14, false, false, "Analyser le tableau..."},
        {BrowserGroupTables, 0, 4, true, true, "Analyser le groupe..."},
    };
    // Goes through the browser in order and keeps it open: the first table is the one shown at
    // opening, the second is reached by the next button, and choosing the groups starts again at
    // index 0.
    for (const Shown& c : shown)
    {
        SCOPED_TRACE(c.index + c.family);
        if (c.family == BrowserGroupTables)
            SendCommand(w, BrowserGroupRadio);
        else if (c.index > 0)
            SendCommand(w, BrowserNext);
        EXPECT_EQ(AutomaticAnalysis().BrowserIndex, c.index);
        ASSERT_NE(CurrentResult(), nullptr);
        EXPECT_EQ(CurrentResult()->Kind, c.kind);
        // The second summary table, kind 14, cannot be switched between table and chart, so both
        // cannot be expected to be enabled there.
        EXPECT_EQ(IsDlgItemEnabled(w, BrowserTableRadio) != 0, c.drawn);
        EXPECT_EQ(visible(w, BrowserScaleCheck), c.scaleBox);
        EXPECT_EQ(visible(w, BrowserSummaryCombo), c.family == BrowserSummaryTables);
        EXPECT_EQ(visible(w, BrowserGroupCombo), c.family == BrowserGroupTables);
        EXPECT_FALSE(visible(w, BrowserQuestionCombo));
        EXPECT_FALSE(visible(w, BrowserMapRadio));
        EXPECT_FALSE(visible(w, BrowserValuesButton));
        std::string action;
        (void)GetDlgItemString(w, BrowserAnalyseButton, &action, 100);
        EXPECT_EQ(action, c.action);
        EXPECT_TRUE(IsDlgItemEnabled(w, BrowserAnalyseButton));
    }
    // "Echelle=nombre" shows the battery as a table of numeric questions.
    (void)CheckDlgItem(w, BrowserScaleCheck, 1);
    // Ticking the box alone tells the window nothing; its command does. The group's table then
    // goes from kind 4 to kind 13, the kind of the numeric summary table seen above.
    SendCommand(w, BrowserScaleCheck);
    EXPECT_TRUE(MultipleTables().scaleAsNumber);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, 13);

    // "Analyser le groupe..." closes the window and opens the group's table.
    SendCommand(w, BrowserAnalyseButton);
    Pump();
    EXPECT_EQ(ResultsBrowser(), nullptr);
    ASSERT_NE(AnalysisWindow(), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    // The scale setting carries over into the analysis window: the kind stays 13 instead of
    // returning to 4, and the tag shows that it is still the group's table.
    EXPECT_EQ(CurrentResult()->Kind, 13);
    EXPECT_EQ(CurrentResult()->originTag, 2000);
    CloseAnalysisWindow();
    MultipleTables().scaleAsNumber = keptScale;
}

TEST_F(ResultsBrowserTest, NotesAndAnswersHeadingInTheFirstInterfaceColourAndTheWindowStaysInPlace)
{
    Survey(12);
    HWND w = OpenResultsBrowser();
    ASSERT_NE(w, nullptr);
    std::vector<platform::ColorRef> colours;
    for (int id : {BrowserNotes, BrowserAnswersStatic, BrowserAnswersCount})
        colours.push_back(StaticTextColour(w, platform::GetDlgItem(w, id)));
    // If the palette colour equalled the marker for an untouched control, the comparison below
    // could not tell coloured texts from the others.
    ASSERT_NE(GetPaletteColor(-1), StaticColourUntouched);
    // The notes and the answers' heading take the palette colour; the count of answers keeps its
    // own.
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-1), StaticColourUntouched}));

    // All flags start at 0, so the one that forbids moving can only have been added by the window
    // while handling the message.
    platform::WINDOWPOS position{};
    position.x = 40;
    position.y = 50;
    (void)platform::SendMessage(w, platform::WM_WINDOWPOSCHANGING, 0, reinterpret_cast<platform::LPARAM>(&position));
    EXPECT_NE(position.flags & platform::SWP_NOMOVE, 0u) << "the window keeps its place";

    // A change of the system colours builds and draws the result again.
    const ResultTable* before = CurrentResult();
    ASSERT_NE(before, nullptr);
    // A marker that a mere repaint would leave in place; it disappears only if the result is built
    // again.
    CurrentResult()->Title = "ancien";
    (void)platform::SendMessage(w, platform::WM_SYSCOLORCHANGE, 0, 0);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_NE(CurrentResult()->Title, "ancien");
    EXPECT_EQ(CurrentResult()->Kind, 1);
}

TEST_F(ResultsBrowserTest, PrintingATextQuestionsTablePrintsItsTitleAndListedAnswers)
{
    Survey(12);
    PdfPrintDialog printer;
    const std::filesystem::path output = testsupport::PerTestOutput("browserprint");
    // The folder is emptied first, so the page count below cannot come from the PDF of an earlier
    // run.
    std::filesystem::remove_all(output);
    std::filesystem::create_directories(output);
    printer.output = (output / "reponses.pdf").string();
    ScopedService<PrintDialog> installed{&printer};
    TabulationViews views;
    ScopedService<SurveyViews> viewsInstalled{&views};

    AutomaticAnalysis().BrowserIndex = a;
    ASSERT_NE(OpenResultsBrowser(), nullptr);
    // With a closed question browsed there is no text question to report, and the printing
    // function answers -1 to leave the work to the ordinary table printing.
    EXPECT_EQ(BrowsedTextQuestion(), -1);
    EXPECT_EQ(PrintTextQuestionAnswers(), -1) << "a closed question's table is printed as a table";
    CloseResultsBrowser();

    AutomaticAnalysis().BrowserIndex = t;
    ASSERT_NE(OpenResultsBrowser(), nullptr);
    EXPECT_EQ(BrowsedTextQuestion(), t);
    EXPECT_EQ(PrintTextQuestionAnswers(), TransferPrint);
    EXPECT_EQ(CountPdfPages(printer.output), 1);
    CloseResultsBrowser();
    // The answer depends on the open browser and not on the last question browsed: once it is
    // closed, nothing is left to print.
    EXPECT_EQ(PrintTextQuestionAnswers(), -1);
}

TEST_F(ResultsBrowserTest, OpeningAResultClosesTheActiveViewFirst)
{
    Survey(12);
    TabulationViews views;
    ScopedService<SurveyViews> viewsInstalled{&views};
    struct Case
    {
        const char* what;
        std::function<bool()> open;
        int kind;
    };
    // Three ways of opening a result, each wrapped so that it sets its own choices and returns
    // true on success. The last number is the kind the new result must have.
    const Case cases[] = {
        {"flat table", [&] { return OpenAnalysisDialog(a, 1) != nullptr; }, 1},
        {"table of means",
         [&] {
             QuestionChoice& choice = ChosenQuestions();
             choice.MeansRowQuestion = a;
             choice.MeansColumnQuestion = b;
             choice.CriteriaList = {b};
             choice.CriteriaCount = 1;
             return OpenMeansTable() == 1;
         },
         20},
        {"characteristics table",
         [&] {
             Characteristics().RowQuestion = a;
             Characteristics().Criteria = {b};
             return OpenCharacteristicsTable() == 1;
         },
         7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Opened again in each pass, because the case before has closed it; it is the view that
        // has to give way.
        ASSERT_NE(OpenResultsBrowser(), nullptr);
        ASSERT_TRUE(c.open());
        EXPECT_EQ(ResultsBrowser(), nullptr) << "the results window was the active view";
        EXPECT_NE(AnalysisWindow(), nullptr);
        ASSERT_NE(CurrentResult(), nullptr);
        EXPECT_EQ(CurrentResult()->Kind, c.kind);
        // Without this, the next pass could find the window of this one and pass even if its own
        // had not opened.
        CloseAnalysisWindow();
    }
}
