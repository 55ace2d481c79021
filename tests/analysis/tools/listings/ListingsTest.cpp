/*
 * Builds listings from small surveys and checks the text, the list positions, the recoded
 * variable, the transfers and the dialogs that go with them. Tests fill the shared settings behind
 * Listing(), start a build, then read the file named by CurrentListing() or the result of
 * ListedPositions. Dialog tests queue their actions with Step before the call that opens a modal
 * dialog, since that call returns only once the dialog ends. The settings and an open listing
 * would outlive a test, so the fixture resets the first and closes the second.
 */
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/listings/ListingDialogs.h"
#include "analysis/tools/listings/ListingView.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "platform/win/Dialogs.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <algorithm>
#include <filesystem>

using namespace quorin;
using namespace quorin::tools;

namespace
{

// The value stored for a missing number; ListedPositions also gives it for an observation that is
// not in the list.
constexpr std::int32_t None = 32767;

// Replaces the system clipboard and keeps the texts in the order they were put, so a test can
// count the pieces and compare them byte for byte.
class RecordedClipboard : public ClipboardSession
{
public:
    bool Open() override { return true; }
    bool Empty() override { return true; }
    bool PutText(const std::string& text) override
    {
        texts.push_back(text);
        return true;
    }
    bool PutHtml(const std::string&) override { return true; }
    bool PutPicture(const platform::Bitmap&) override { return true; }
    void Close() override {}
    std::vector<std::string> texts;
};

class RecordedReport : public ReportOutput
{
public:
    int Begin() override { return 1; }
    int CreateDocument() override { return 1; }
    int Paste(int) override
    {
        pastes++;
        return 0;
    }
    int Failed() override { return 0; }
    void End() override {}
    int pastes = 0;
};

// C: single closed of three categories; N: numeric (int32); T: code.
class ListingsTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // Listing() is shared between tests, so the choice goes back to its defaults before the
        // survey is made. The three questions get the indexes 0, 1 and 2 in the order they are
        // added, and the tests use these numbers.
        Listing() = ListingChoice();
        CloseListing();
        AddQuestion({.type = 1, .name = "C", .categories = "rouge ; vert ; bleu ;", .categoryCount = 3});
        AddQuestion({.type = 4, .name = "N", .numberKind = 2});
        AddQuestion({.type = 7, .name = "T", .codeLength = 6});
        Open();
    }
    void TearDown() override
    {
        CloseListing();
        ToolsDialogFixture::TearDown();
    }
    // Observations (category, number, code); number 32767 leaves it missing.
    struct Row
    {
        unsigned char category;
        double number;
        std::string code;
    };
    void Observations(const std::vector<Row>& rows)
    {
        for (const Row& r : rows)
            AppendObservation(RecordBuilder(doc).Codes(0, {r.category}).Number(1, r.number).Code(2, r.code).Fields());
        PrepareObservations(doc);
    }
    std::string Built()
    {
        EXPECT_TRUE(BuildListing(doc));
        return ReadFile(CurrentListing().file);
    }
    // Reads question q of observation i straight from its record, so it suits only a field kept as
    // int32, such as N or a recoded variable.
    std::int32_t Stored(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        return answer_layout::LoadInt32(record.data() + doc.Question(q).fieldOffset);
    }
};

TEST_F(ListingsTest, GroupedListingPutsTheUnansweredFirstThenOneHeadedGroupPerCategory)
{
    // Observations are numbered from 1 in this order and keep that number wherever their group
    // puts them: category 1 holds the third and the fifth, so "rouge" lists 3 then 5. Category 0
    // means no answer.
    Observations({{2, 5, "b"}, {0, 6, "none"}, {1, 7, "a"}, {3, 8, "c"}, {1, 9, "aa"}});
    ListingChoice& c = Listing();
    c.settings.questions = {2};
    c.settings.format = 2;
    c.settings.grouped = true;
    c.settings.groupQuestion = 0;
    // The literal ends right after \xB0, as a following digit would be read as part of the hex
    // escape.
    EXPECT_EQ(Built(), "n\xB0"
                       "2 : none\r\n"
                       "\r\n\r\nC=rouge :\r\n\r\n"
                       "n\xB0"
                       "3 : a\r\n"
                       "n\xB0"
                       "5 : aa\r\n"
                       "\r\n\r\nC=vert :\r\n\r\n"
                       "n\xB0"
                       "1 : b\r\n"
                       "\r\n\r\nC=bleu :\r\n\r\n"
                       "n\xB0"
                       "4 : c\r\n");
    // Headings by label.
    c.settings.showLabels = true;
    doc.Question(0).Libelle.Set("Couleur");
    EXPECT_NE(Built().find("\r\n\r\nCouleur=vert :\r\n\r\n"), std::string::npos);
}

TEST_F(ListingsTest, VariableByVariableNumbersTheLinesAndDropsWordlessValues)
{
    // The separators of the lexical settings make a word-less value.
    const WordSettings kept = Words();
    Words().wordSeparators = "-.";
    std::vector<Row> rows;
    for (int i = 0; i < 1234; i++)
        rows.push_back({1, 32767, i == 6 ? "sept" : i == 7 ? "  " : i == 8 ? "-." : i % 100 == 0 ? "x" : ""});
    Observations(rows);
    ListingChoice& c = Listing();
    c.settings.questions = {2, 1};
    c.settings.format = 2;
    c.variableByVariable = true;
    const std::string text = Built();
    // The word settings are shared, so they are restored before the first ASSERT, which would
    // leave the test at once on failure.
    Words() = kept;
    ASSERT_EQ(text.rfind("T :\r\n\r\n", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("\r\nn\xB0   7 : sept\r\n"), std::string::npos);
    EXPECT_EQ(text.find("n\xB0   8 :"), std::string::npos);
    EXPECT_EQ(text.find("n\xB0   9 :"), std::string::npos);
    // Three neighbouring lines prove that nothing was written for 2 to 6 nor for 8 to 100. The
    // numbers are padded to four characters, as wide as 1234: three spaces before 7, one before
    // 101.
    EXPECT_NE(text.find("n\xB0   1 : x\r\nn\xB0   7 : sept\r\nn\xB0 101 : x\r\n"), std::string::npos);
    // The second variable starts after two line breaks; its missing numbers give no line.
    EXPECT_NE(text.find("\r\n\r\nN :\r\n\r\n"), std::string::npos);
    // The heading with its line breaks is 4 + 3 + 4 = 11 characters, and it ends the text because
    // N has no value to list.
    EXPECT_EQ(text.substr(text.size() - 11), "\r\n\r\nN :\r\n\r\n");
    // The variable-by-variable construction sets no list positions.
    const std::vector<std::int32_t> positions = ListedPositions(doc);
    EXPECT_TRUE(std::all_of(positions.begin(), positions.end(), [](std::int32_t v) { return v == None; }));
}

TEST_F(ListingsTest, RandomLimitKeepsTheCountPerGroupOrEveryEligibleObservation)
{
    std::vector<Row> rows;
    for (int i = 0; i < 90; i++)
        rows.push_back({static_cast<unsigned char>(1 + i % 3), static_cast<double>(i), "v"});
    Observations(rows);
    ListingChoice& c = Listing();
    c.settings.questions = {1};
    c.settings.format = 0;
    c.settings.grouped = true;
    c.settings.groupQuestion = 0;
    c.settings.randomLimit = true;
    struct Case
    {
        int limit;
        int perGroup;
    };
    // The 90 rows give 30 observations to each category. A limit of 45 exceeds that, so the groups
    // are then listed whole, 3 * 30 = 90 in all, against 3 * 10 = 30 for the limit of 10.
    for (const Case& k : {Case{10, 10}, Case{30, 30}, Case{45, 30}})
    {
        SCOPED_TRACE(k.limit);
        c.settings.limitCount = k.limit;
        ASSERT_TRUE(BuildListing(doc));
        // Slot 0 stays 0, because 1 + i % 3 runs from 1 to 3. Only counts are compared, as the
        // random draw may pick different observations.
        std::array<int, 4> perCategory{};
        const std::vector<std::int32_t> positions = ListedPositions(doc);
        for (int i = 0; i < 90; i++)
            if (positions[static_cast<std::size_t>(i)] != None)
                perCategory[static_cast<std::size_t>(1 + i % 3)]++;
        EXPECT_EQ(perCategory, (std::array<int, 4>{0, k.perGroup, k.perGroup, k.perGroup}));
        EXPECT_EQ(CurrentListing().state.listedCount, 3 * k.perGroup);
    }
}

TEST_F(ListingsTest, RecodeGivesListedObservationsTheirPositionAndOthersTheMissingValue)
{
    Observations({{1, 5, "a"}, {2, 32767, ""}, {1, 7, "c"}, {3, 8, "d"}});
    ListingChoice& c = Listing();
    c.settings.questions = {1};
    c.settings.format = 3;
    ASSERT_TRUE(BuildListing(doc));
    Pipeline().nameGiven = true;
    const int q = RecodeListedObservations(doc);
    ASSERT_EQ(q, 3);
    EXPECT_EQ(doc.Question(q).Type, 4);
    EXPECT_EQ(doc.Question(q).TypeNombre, 2);
    EXPECT_EQ(std::string(doc.Question(q).Libelle.Get()), FrenchText("Observations listées"));
    // The second observation has no number and is not listed, so it takes up no position: the
    // third gets 1, not 2. Positions count from 0.
    const std::int32_t expected[] = {0, None, 1, 2};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Stored(i, q), expected[i]) << i;

    // This construction sets no positions, so the second recode gives the missing value to all
    // four, even to those listed before.
    c.variableByVariable = true;
    ASSERT_TRUE(BuildListing(doc));
    const int again = RecodeListedObservations(doc);
    ASSERT_EQ(again, 4);
    EXPECT_NE(std::string(doc.Question(again).Variable.Get()), std::string(doc.Question(q).Variable.Get()));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Stored(i, again), None) << i;
}

TEST_F(ListingsTest, ListingTextIsTheTitleABlankLineThenTheListing)
{
    Observations({{1, 5, "a"}, {2, 6, "b"}});
    Listing().settings.questions = {2};
    Listing().settings.format = 2;
    ASSERT_EQ(RebuildListing(doc), 1);
    const std::string listing = ReadFile(CurrentListing().file);
    ASSERT_FALSE(CurrentListing().title.empty());
    // The line between title and listing is not quite empty: it holds one space.
    const std::string expected = CurrentListing().title + "\r\n \r\n" + listing;
    ASSERT_TRUE(WriteListingText(doc, Path("out.txt")));
    EXPECT_EQ(ReadFile(Path("out.txt")), expected);

    RecordedClipboard clipboard;
    ScopedService<ClipboardSession> installedClipboard(&clipboard);
    CopyListingToClipboard(doc);
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0], expected);

    // The report takes the first line as the title, then the rest.
    RecordedReport report;
    ScopedService<ReportOutput> installedReport(&report);
    // The report passes its pieces through this same clipboard, so the earlier copy must go before
    // they are counted.
    clipboard.texts.clear();
    EXPECT_TRUE(SendListingToReport(doc));
    ASSERT_GE(clipboard.texts.size(), 2u);
    EXPECT_EQ(clipboard.texts[0], CurrentListing().title.substr(0, CurrentListing().title.find('\r')));
    EXPECT_GE(report.pastes, 2);
}

TEST_F(ListingsTest, PresentationProposesOneMarkPerVariableWhenTheCustomFormatIsEmpty)
{
    Observations({{1, 5, "a"}});
    Listing().settings.questions = {0, 1, 2};
    std::string proposed;
    Step([&](platform::HWND dialog) {
        char text[300] = {};
        (void)platform::GetDlgItemText(dialog, 12, text, 300);
        proposed = text;
        Click(dialog, 9); // "Descendre" on the first: C moves after N
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(ShowListingPresentationDialog(doc), platform::IDOK);
    EXPECT_EQ(proposed, "# # # ");
    EXPECT_EQ(Listing().settings.questions, (std::vector<int>{1, 0, 2}));
}

TEST_F(ListingsTest, CancellingTheStructureClearsGroupingAndSelectionOnly)
{
    Observations({{1, 5, "a"}});
    Listing().settings.grouped = true;
    Listing().settings.groupQuestion = 0;
    Listing().settings.onlyFiltered = true;
    // Cancel does not simply leave the settings alone here: both flags are true before the dialog
    // and false after it.
    Step([](platform::HWND dialog) { Click(dialog, platform::IDCANCEL); });
    EXPECT_EQ(ShowListingStructureDialog(doc), platform::IDCANCEL);
    EXPECT_FALSE(Listing().settings.grouped);
    EXPECT_FALSE(Listing().settings.onlyFiltered);
}

TEST_F(ListingsTest, VariablesDialogRefusesAnEmptyChoiceThenStoresTheChosen)
{
    Observations({{1, 5, "a"}});
    std::string message;
    // OK with nothing chosen keeps the dialog open, so the second step runs in that same dialog
    // and finds the message in control 9, not in a message box.
    Step([&](platform::HWND dialog) {
        Click(dialog, 11);
        Click(dialog, platform::IDOK);
    });
    Step([&](platform::HWND dialog) {
        char text[200] = {};
        (void)platform::GetDlgItemText(dialog, 9, text, 200);
        message = text;
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 1, 2);
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 1, 0);
        Click(dialog, platform::IDOK);
    });
    EXPECT_EQ(ShowListingVariablesDialog(doc), platform::IDOK);
    EXPECT_EQ(message, FrenchText("Indiquer les variables à mettre dans la liste."));
    // The items were selected as 2 then 0, but the choice is stored in list order.
    EXPECT_EQ(Listing().settings.questions, (std::vector<int>{0, 2}));
}

TEST_F(ListingsTest, AnalyseFollowsTheTypeOfTheOneListedVariable)
{
    struct Case
    {
        std::vector<int> listed;
        ListingAnalysisAction::Kind kind;
        int question;
        int tableKind;
    };
    // A single variable decides by its type: closed, numeric or code. With two, question is -4,
    // which is the index of neither, and with none it is -1.
    const Case cases[] = {
        {{0}, ListingAnalysisAction::AnalysisDialog, 0, 0},
        {{1}, ListingAnalysisAction::NumericClasses, 1, 0},
        {{2}, ListingAnalysisAction::GeneralisedTable, 2, 64},
        {{0, 1}, ListingAnalysisAction::GeneralisedTable, -4, 255},
        {{}, ListingAnalysisAction::None, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.listed.size());
        Listing().settings.questions = c.listed;
        const ListingAnalysisAction a = ChooseListingAnalysis(doc);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.question, c.question);
        EXPECT_EQ(a.tableKind, c.tableKind);
    }
}

} // namespace

namespace
{

std::string ItemText(platform::HWND dialog, int id)
{
    // One place more than the length leaves room for the terminator, where resize then cuts; an
    // empty control gives size 1, then an empty string.
    std::string text(static_cast<std::size_t>(platform::GetWindowTextLength(platform::GetDlgItem(dialog, id)) + 1), '\0');
    (void)platform::GetDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()));
    text.resize(text.find('\0'));
    return text;
}

TEST_F(ListingsTest, TheModelessWindowRebuildsTransfersAndClosesItsListing)
{
    Observations({{1, 5, "aa"}, {2, 6, "bb"}, {3, 7, "cc"}});
    Listing().settings.questions = {2};
    Listing().settings.format = 2;
    ASSERT_EQ(OpenListingWindow(doc), 1);
    const platform::HWND window = ListingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(platform::IsWindowVisible(window)) << "a modeless window is shown once opened";
    EXPECT_EQ(ItemText(window, 5), CurrentListing().title);
    EXPECT_NE(ItemText(window, 6).find("n\xB0" "2 : bb"), std::string::npos);

    // "Autre liste..." opens the variables with the last choice selected.
    int preselected = -1;
    Step([&](platform::HWND dialog) {
        // LB_GETSEL is positive for a selected item, so item 2 shows that the dialog starts from
        // the current choice. The -1 below then deselects the whole list before N alone is
        // selected.
        preselected = static_cast<int>(platform::SendDlgItemMessage(dialog, 3, platform::LB_GETSEL, 2, 0));
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 0, -1);
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 1, 1);
        Click(dialog, platform::IDOK);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 4, 0);
    EXPECT_GT(preselected, 0);
    EXPECT_NE(ItemText(window, 6).find("n\xB0" "3 : 7"), std::string::npos);

    // The observation selection changed: the window lists the new one.
    doc.selection.filterActive = true;
    // The mask keeps the first observation only. It has to be set before the message, to which the
    // window responds by rebuilding its list.
    doc.filterMask = {1, 0, 0};
    (void)platform::SendMessage(window, SelectionChangedMessage, 0, 0);
    EXPECT_EQ(ItemText(window, 6).find("n\xB0" "3 :"), std::string::npos);
    doc.selection.filterActive = false;

    // The user's edit goes into the listing file before the transfer (cancelled here).
    (void)platform::SetDlgItemText(window, 6, "mon texte");
    (void)platform::SendDlgItemMessage(window, 6, platform::EM_SETMODIFY, 1, 0);
    // Setting the text of an edit control clears its modified flag, so the flag is raised by hand
    // after it, as typing would do. The text reaches the file even though the dialog is then
    // cancelled.
    Step([](platform::HWND dialog) { Click(dialog, platform::IDCANCEL); });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 11, 0);
    EXPECT_EQ(ReadFile(CurrentListing().file), "mon texte");

    // "Analyser..." on one numeric variable: the classes window once the listing window is gone.
    bool openedAfterClosing = false;
    // The hook looks at ListingWindow() at the moment it is called, so the check covers the order:
    // the listing closes first, then the classes open.
    ListingAnalyses().openNumericClasses = [&](int question) {
        openedAfterClosing = ListingWindow() == nullptr && question == 1;
        return 1;
    };
    const std::string file = CurrentListing().file;
    (void)platform::SendMessage(window, platform::WM_COMMAND, 10, 0);
    // The hook refers to locals of this test, so it must not stay installed once they are gone.
    ListingAnalyses() = ListingAnalysisHooks();
    EXPECT_TRUE(openedAfterClosing);
    EXPECT_EQ(ListingWindow(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The window is modeless: its keys reach it through the main loop's dialog
// navigation, so Escape on its buttons closes it and takes its file away; the
// main loop also hands Escape to the active view, which closes it the same way.
TEST_F(ListingsTest, EscapeInTheModelessWindowClosesItThroughTheMainLoop)
{
    Observations({{1, 5, "aa"}, {2, 6, "bb"}});
    Listing().settings.questions = {2};
    ASSERT_EQ(OpenListingWindow(doc), 1);
    const platform::HWND window = ListingWindow();
    ASSERT_NE(window, nullptr);
    // Copied now, because closing ends the listing and the path is still needed to check that the
    // file is gone.
    const std::string file = CurrentListing().file;
    const platform::HWND button = platform::GetDlgItem(window, 4);
    ASSERT_NE(button, nullptr);
    (void)platform::SetFocus(button);
    platform::MSG key{};
    key.hwnd = button;
    key.message = platform::WM_KEYDOWN;
    key.wParam = platform::VK_ESCAPE;
    EXPECT_EQ(quorin::IsModelessDialogMessage(&key), 1);
    platform::MSG message;
    // Drains the queue in main-loop fashion, asking the dialog first and dispatching only what it
    // does not take. The window is checked after this, once pending messages have run.
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE))
    {
        if (quorin::IsModelessDialogMessage(&message) == 0)
        {
            (void)platform::TranslateMessage(&message);
            (void)platform::DispatchMessage(&message);
        }
    }
    EXPECT_EQ(ListingWindow(), nullptr);
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_FALSE(std::filesystem::exists(file));
    platform::MSG late{};
    late.hwnd = window;
    late.message = platform::WM_KEYDOWN;
    late.wParam = platform::VK_ESCAPE;
    EXPECT_EQ(quorin::IsModelessDialogMessage(&late), 0) << "a closed window is no longer asked";

    // As the active view it gets Escape from the main loop itself.
    ASSERT_EQ(OpenListingWindow(doc), 1);
    // Here the key goes straight to the window by SendMessage, bypassing IsModelessDialogMessage,
    // so the window itself must act on Escape.
    ASSERT_NE(ListingWindow(), nullptr);
    (void)platform::SendMessage(ListingWindow(), platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(ListingWindow(), nullptr);
}

} // namespace
