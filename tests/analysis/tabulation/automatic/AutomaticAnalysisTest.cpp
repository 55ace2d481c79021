/*
 * Drives the batch of automatic tables through its dialog, its element list, its export and its
 * printing, on a small survey of six records. The dialogs run on a headless display: a test first
 * queues steps that read and set controls, then calls the function that opens the dialog, and the
 * steps run inside that call. What was accepted is read back from global settings, which outlive a
 * dialog, so the fixture resets them around each test. Exported files are read back as raw bytes
 * and searched or cut into tables.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace quorin;
using platform::HWND;

// A and B are single-choice questions; T, of type 6, gives no flat table. The tests compare
// literal counts with the six records written in SetUp, so changing those records changes the
// expected numbers further down.
class AutomaticAnalysisTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        // The assertion leaves SetUp at once when the control classes cannot be registered, so no
        // survey is built that the dialogs could not be run on.
        ASSERT_TRUE(platform::RegisterStandardControls());
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        // A runs 1,2,1,2,1,2 and B runs 1,2,2,1,2,2: a1 and a2 get three records each, b1 two and
        // b2 four. T is given an empty field.
        for (int i = 0; i < 6; i++)
            Append({{static_cast<unsigned char>(i % 2 + 1)}, {static_cast<unsigned char>(i % 3 == 0 ? 1 : 2)}, {}});
        // The settings are global, so what an earlier dialog stored would otherwise be the
        // starting state here.
        AutomaticAnalysis() = AutomaticAnalysisSettings{};
    }
    void TearDown() override
    {
        AutomaticAnalysis() = AutomaticAnalysisSettings{};
        TabulationFixture::TearDown();
    }
    // The cast holds because SetUp installed a HeadlessDisplay; a test that installs another kind
    // of display must not call this.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues one step that plays the user of a dialog: it takes the window active when the step
    // runs, lets act read or set its controls, then sends the button's command. It has to be
    // called before the function that opens the dialog, since that function returns only once the
    // dialog is closed. act is copied into the step, but what it captures by reference must still
    // exist when the step runs. A null act only presses the button.
    void Answer(std::function<void(HWND)> act, int button)
    {
        Display().QueueStep([act, button] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    int a = -1, b = -1;
};

TEST_F(AutomaticAnalysisTest, CrossTablesCannotBeBrowsedWithoutProgrammedOnes)
{
    Counts().programmedPairs.clear();
    AutomaticAnalysis().BrowserList = 2;
    // Both flags start at the opposite of what is expected, so the test also fails if the queued
    // step does not run.
    bool crossEnabled = true;
    bool summaryChecked = false;
    Answer(
        [&](HWND dialog) {
            crossEnabled = IsDlgItemEnabled(dialog, 24) != 0;
            summaryChecked = IsDlgItemChecked(dialog, 21) != 0;
        },
        platform::IDOK);
    EXPECT_EQ(ChooseAutomaticAnalysis(0), 1);
    EXPECT_FALSE(crossEnabled);
    EXPECT_TRUE(summaryChecked);
    // The stored 2 is replaced when the dialog is accepted with radio 21 ticked; 1000 is the value
    // that goes with that radio.
    EXPECT_EQ(AutomaticAnalysis().BrowserList, 1000);
    EXPECT_EQ(AutomaticAnalysis().AnalysisDestination, 0);
}

TEST_F(AutomaticAnalysisTest, AddingProgramsACrossTableThatCanThenBeBrowsed)
{
    bool crossBefore = true;
    bool crossAfter = false;
    // "Ajouter..." posted: its dialog then runs inside this one's loop.
    HWND automatic = nullptr;
    // Posting the command lets this step return before it is handled; a sent message would open
    // the inner dialog while the step was still running. The handle is kept because the last step
    // addresses this dialog by it and not through the active window.
    Display().QueueStep([&crossBefore, &automatic] {
        HWND dialog = platform::GetActiveWindow();
        automatic = dialog;
        crossBefore = IsDlgItemEnabled(dialog, 24) != 0;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 3, 0);
    });
    bool building = false;
    // Runs in the inner dialog. Selections 0 and 1 are A and B, as the programmed pair checked
    // below shows. The building flag is read here because it is false again once
    // ChooseAutomaticAnalysis has returned.
    Answer(
        [&building](HWND dialog) {
            building = Tabulation().buildingAutomaticAnalysis;
            (void)SetComboSelection(dialog, CrossFirstCombo, 0);
            (void)SetComboSelection(dialog, CrossSecondCombo, 1);
        },
        CrossAddButton);
    Answer(nullptr, platform::IDCANCEL); // "Fermer"
    // Radio 24 is read a second time in the same dialog, still open, so its state has to follow
    // the new pair without the dialog being reopened.
    Display().QueueStep([&crossAfter, &automatic] {
        crossAfter = IsDlgItemEnabled(automatic, 24) != 0;
        (void)platform::SendMessage(automatic, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(ChooseAutomaticAnalysis(1), 1);
    EXPECT_FALSE(crossBefore);
    EXPECT_TRUE(crossAfter) << "the cross tables programmed meanwhile";
    EXPECT_TRUE(building) << "no result window redrawn while programming";
    EXPECT_FALSE(Tabulation().buildingAutomaticAnalysis);
    ASSERT_EQ(1u, doc.questionnaire.crossTables.size());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{a, b}}), Counts().programmedPairs);
    EXPECT_EQ(ComputeAutomaticTables(FamilyCross), 1);
}

TEST_F(AutomaticAnalysisTest, PrinterChoicesAndTheReportElements)
{
    struct Case
    {
        bool omit;
        int elements;
    };
    // The order matters: the second case leaves reportElements at 23, the value the cancelled
    // dialog at the end has to preserve.
    for (const Case& c : {Case{true, 4}, Case{false, 23}})
    {
        SCOPED_TRACE(c.omit);
        bool boxesShown = false;
        Answer(
            [&](HWND dialog) {
                // Samples one control of each set: family box 10 has to be visible and screen list
                // 23 hidden.
                boxesShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 10)) != 0 &&
                             !platform::IsWindowVisible(platform::GetDlgItem(dialog, 23));
                (void)CheckDlgItem(dialog, 15, c.omit ? 1 : 0);
                (void)CheckDlgItem(dialog, 14, 0);
                (void)CheckDlgItem(dialog, 10, 1);
                (void)CheckDlgItem(dialog, 13, 0);
            },
            platform::IDOK);
        EXPECT_EQ(ChooseAutomaticAnalysis(1), 1);
        EXPECT_TRUE(boxesShown) << "the printer shows the family boxes, not the screen lists";
        EXPECT_EQ(AutomaticAnalysis().AnalysisDestination, 1);
        // Of the boxes 14, 10 and 13 only 10 was left ticked, so the families kept are exactly the
        // flat one.
        EXPECT_EQ(AutomaticAnalysis().AnalysisFamilies, FamilyFlat);
        EXPECT_EQ(AutomaticAnalysis().reportElements, c.elements);
    }
    // Cancel keeps everything.
    Answer([](HWND dialog) { (void)CheckDlgItem(dialog, 15, 0); }, platform::IDCANCEL);
    // Opened for destination 3: a dialog that stored its argument before the button was known
    // would leave 3 here instead of 1.
    EXPECT_EQ(ChooseAutomaticAnalysis(3), 0);
    EXPECT_EQ(AutomaticAnalysis().AnalysisDestination, 1);
    EXPECT_EQ(AutomaticAnalysis().reportElements, 23);
}

namespace
{

// The survey's question-type lists as the designer gives them: one list of
// its closed questions.
class ClosedTypeList : public SummaryTypeLists
{
public:
    // Ignores the survey and returns a copy of list as the single element, so list has to be
    // filled before the batch asks for it.
    std::vector<grouperec> TypeLists(const SurveyDocument&) override { return {list}; }
    grouperec list;
};

} // namespace

// Summary and group tables are families of the batch like the others: their
// boxes follow the families kept, the screen's group list needs groups, and
// the batch makes them first (summaries) and after the flat tables (groups).
TEST_F(AutomaticAnalysisTest, SummaryAndGroupTablesAreFamiliesOfTheBatch)
{
    // Declared before the ScopedService that points to it, so it is destroyed after that one.
    ClosedTypeList lists;
    lists.list.Type = 4000;
    lists.list.Nom.Set("FERMEES");
    lists.list.NbCriteres = 2;
    lists.list.Criteres[0] = a;
    lists.list.Criteres[1] = b;
    ScopedService<SummaryTypeLists> listsInstalled{&lists};
    struct Seen
    {
        bool enabled;
        bool checked;
    };
    // Opens the dialog once with the given families stored and accepts it unchanged. It appends to
    // seen, so the caller clears the vector between two calls. The queued step refers to the
    // caller's variables, which still exist because it runs before look returns.
    const auto look = [this](int families, int destination, std::vector<Seen>& seen, bool& groupsRadio)
    {
        AutomaticAnalysis().AnalysisFamilies = families;
        Answer(
            [&](HWND dialog) {
                // The order fixes the indexes used below: summaries, question groups, flat tables,
                // cross tables.
                for (int box : {14, 16, 10, 13})
                    seen.push_back({IsDlgItemEnabled(dialog, box) != 0, IsDlgItemChecked(dialog, box) != 0});
                groupsRadio = IsDlgItemEnabled(dialog, 22) != 0;
            },
            platform::IDOK);
        EXPECT_EQ(ChooseAutomaticAnalysis(destination), 1);
    };
    std::vector<Seen> seen;
    bool groupsRadio = true;
    look(FamilySummary | FamilyGroups, 3, seen, groupsRadio);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].enabled && seen[0].checked) << "summary tables";
    EXPECT_TRUE(seen[1].enabled && seen[1].checked) << "question groups";
    EXPECT_FALSE(seen[2].checked);
    EXPECT_FALSE(groupsRadio) << "the survey has no group";
    // Accepting without touching a box has to give back the families that were stored, so ticking
    // the boxes and reading them must be exact inverses.
    EXPECT_EQ(AutomaticAnalysis().AnalysisFamilies, FamilySummary | FamilyGroups);

    grouperec group;
    group.Type = 2000;
    group.Nom.Set("BATTERIE");
    group.NbCriteres = 2;
    group.Criteres[0] = a;
    group.Criteres[1] = b;
    // The group is added between two dialogs of the same open survey, so the second dialog has to
    // look at the groups again.
    doc.questionnaire.groups.push_back(group);
    seen.clear();
    look(FamilyFlat, 0, seen, groupsRadio);
    EXPECT_TRUE(groupsRadio);

    const std::vector<AutomaticElement> elements = ListAutomaticElements(FamilySummary | FamilyFlat | FamilyGroups);
    std::vector<int> kinds;
    for (const AutomaticElement& e : elements)
        kinds.push_back(e.kind);
    // The order comes from the listing, since a mask of families carries none. The two 1s are the
    // flat tables of A and B.
    EXPECT_EQ(kinds, (std::vector<int>{AutomaticSummaryElement, 1, 1, AutomaticGroupElement}));
    // Each is made as its table and reaches the export.
    const std::string path = folder + "/familles.txt";
    ASSERT_TRUE(ExportAutomaticAnalysis(path, FamilySummary | FamilyGroups, false));
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = Utf8(read.str());
    const std::size_t summary = text.find("FERMEES");
    // The battery is a juxtaposed table of its questions.
    const std::size_t battery = text.find("TABLEAUX ACCOLES\r\nA, B.");
    EXPECT_NE(summary, std::string::npos) << text;
    EXPECT_NE(battery, std::string::npos) << text;
    EXPECT_LT(summary, battery) << "summaries come first";
    EXPECT_NE(text.find("A\t3\t3\t6"), std::string::npos) << "the group's table counts its questions\n" << text;
    EXPECT_EQ(CurrentResult(), nullptr);
}

TEST_F(AutomaticAnalysisTest, ForcingMakesTheNextComputationRecount)
{
    // Counting first gives the dialog something to drop; otherwise the emptiness checked after it
    // would prove nothing.
    EnsureQuestionCounts();
    ASSERT_FALSE(Counts().questions.empty());
    Answer([](HWND dialog) { (void)CheckDlgItem(dialog, 11, 1); }, platform::IDOK);
    EXPECT_EQ(ChooseAutomaticAnalysis(0), 1);
    EXPECT_TRUE(Counts().questions.empty()) << "the counts are dropped, so the next table recounts";
    EXPECT_EQ(ComputeAutomaticTables(FamilyFlat), 2) << "A and B; the text question has no flat table";
    EXPECT_FALSE(Counts().questions.empty());
}

TEST_F(AutomaticAnalysisTest, ExportWritesEachTableAsItsTransferText)
{
    ASSERT_EQ(ProgramCrossPair(a, b), 0);
    const std::string path = folder + "/automatic.txt";
    ASSERT_TRUE(ExportAutomaticAnalysis(path, FamilyFlat | FamilyCross, false));
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = Utf8(read.str());
    // a1 was answered by records 0, 2 and 4, and b1 by records 0 and 3.
    EXPECT_NE(text.find("a1\t3\t"), std::string::npos) << text;
    EXPECT_NE(text.find("b1\t2\t"), std::string::npos) << text;
    EXPECT_NE(text.find("A x B\r\n"), std::string::npos) << text;
    EXPECT_EQ(CurrentResult(), nullptr) << "no table is left current";

    // Writes to the same path again: the title of the first export is gone only if the file is
    // replaced, not extended.
    ASSERT_TRUE(ExportAutomaticAnalysis(path, FamilyCross, true));
    std::ifstream again(path, std::ios::binary);
    std::stringstream second;
    second << again.rdbuf();
    EXPECT_EQ(Utf8(second.str()).find("A x B\r\n"), std::string::npos) << "titles omitted";
    EXPECT_FALSE(ExportAutomaticAnalysis(folder + "/missing/automatic.txt", FamilyFlat, false));
}

// The export's layout: cells separated by one TAB, every line ended by CR
// LF, and one empty line (CR LF CR LF) after each table, none inside one.
TEST_F(AutomaticAnalysisTest, ExportedTablesAreTabCellsOnCrLfLinesWithAnEmptyLineBetween)
{
    ASSERT_EQ(ProgramCrossPair(a, b), 0);
    const std::string path = folder + "/layout.txt";
    ASSERT_TRUE(ExportAutomaticAnalysis(path, FamilyFlat | FamilyCross, true));
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    // The substr further down subtracts 4 from the size, which would wrap around on a shorter
    // text.
    ASSERT_GE(text.size(), 4u);
    for (std::size_t k = 0; k < text.size(); k++)
    {
        if (text[k] == '\n')
        {
            EXPECT_TRUE(k > 0 && text[k - 1] == '\r') << "a bare LF at " << k;
        }
        else if (text[k] == '\r')
        {
            EXPECT_TRUE(k + 1 < text.size() && text[k + 1] == '\n') << "a bare CR at " << k;
        }
    }
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    std::vector<std::vector<std::string>> tables;
    // Cuts the text at each empty line. The assertion on end also guards the loop: with no
    // separator left, npos + 4 would wrap to 3 and the scan would start over without end.
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = text.find("\r\n\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::vector<std::string> lines;
        std::istringstream block(text.substr(start, end - start));
        // getline stops at the LF and leaves the CR on each line except the block's last, whose CR
        // LF belongs to the separator. The CR is therefore taken off only where there is one.
        for (std::string line; std::getline(block, line);)
            lines.push_back(line.substr(0, line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0)));
        tables.push_back(lines);
        start = end + 4;
    }
    // The flat tables of A and B, then A x B: a heading line, a line per
    // category and the total, each cut in cells by TABs.
    ASSERT_EQ(tables.size(), 3u) << text;
    for (const std::vector<std::string>& lines : tables)
    {
        ASSERT_EQ(lines.size(), 4u) << text;
        for (const std::string& line : lines)
            EXPECT_NE(line.find('\t'), std::string::npos) << line;
    }
    EXPECT_EQ(tables[2][1].substr(0, 3), "a1\t");
    EXPECT_EQ(std::count(tables[2][1].begin(), tables[2][1].end(), '\t'),
              std::count(tables[2][0].begin(), tables[2][0].end(), '\t'))
        << "as many cells as headings";
}

namespace
{

// The printer the start-up installs (the multi-page job of the report output).
class RecordingPrinter : public AutomaticPrinter
{
public:
    // Notes the request and returns pages, which lets a test choose the outcome of the job.
    int Print(int families, bool omitTitles) override
    {
        calls++;
        asked = {families, omitTitles};
        return pages;
    }
    std::pair<int, bool> asked{};
    int calls = 0;
    int pages = 2;
};

} // namespace

TEST_F(AutomaticAnalysisTest, ThePrinterChoiceHandsTheFamiliesToTheInstalledPrinter)
{
    ASSERT_EQ(ProgramCrossPair(a, b), 0);
    EXPECT_EQ(PrintAutomaticAnalysis(FamilyFlat, false), -1) << "no printer installed: the job fails";
    RecordingPrinter printer;
    ScopedService<AutomaticPrinter> installed(&printer);
    struct Case
    {
        bool omit;
        int pages;
        int produced;
    };
    // A job of 2 pages makes RunAutomaticAnalysis return 1 and a job of 0 pages makes it return 0,
    // so the result tells whether something was printed, not how much.
    for (const Case& c : {Case{false, 2, 1}, Case{true, 0, 0}})
    {
        SCOPED_TRACE(c.omit);
        printer.pages = c.pages;
        bool printerEnabled = false;
        Answer(
            [&](HWND dialog) {
                printerEnabled = IsDlgItemEnabled(dialog, 5) != 0;
                (void)CheckDlgItem(dialog, 4, 0);
                (void)CheckDlgItem(dialog, 5, 1);
                (void)CheckDlgItem(dialog, 14, 0);
                (void)CheckDlgItem(dialog, 10, 1);
                (void)CheckDlgItem(dialog, 13, 1);
                (void)CheckDlgItem(dialog, 15, c.omit ? 1 : 0);
            },
            platform::IDOK);
        EXPECT_EQ(RunAutomaticAnalysis(1), c.produced);
        EXPECT_TRUE(printerEnabled);
        EXPECT_EQ(printer.asked, std::make_pair(static_cast<int>(FamilyFlat | FamilyCross), c.omit));
    }
    // One job for each accepted dialog; the call made before the installation is not among them.
    EXPECT_EQ(printer.calls, 2);
}

TEST_F(AutomaticAnalysisTest, TheScreenFamilyStartsOnTheSummaryTables)
{
    // With a pair programmed the cross tables can be browsed, so their absence is not what puts
    // the start on radio 21.
    ASSERT_EQ(ProgramCrossPair(a, b), 0);
    for (const int previous : {1, 2, 1000})
    {
        AutomaticAnalysis().BrowserList = previous;
        std::vector<int> ticked;
        Answer(
            [&ticked](HWND dialog) {
                // Collects each ticked radio, so the comparison with 21 alone fails on two ticked
                // radios as well as on none.
                for (int radio : {21, 22, 23, 24})
                    if (IsDlgItemChecked(dialog, radio))
                        ticked.push_back(radio);
            },
            platform::IDCANCEL);
        EXPECT_EQ(ChooseAutomaticAnalysis(0), 0);
        EXPECT_EQ(ticked, std::vector<int>{21}) << previous;
        EXPECT_EQ(AutomaticAnalysis().BrowserList, previous) << "cancel changes nothing";
    }
}
