/*
 * Checks the multiple tables command from the choice of questions to the finished table. The
 * settings live in the global MultipleTables(): tests fill them directly or through
 * RunMultipleTablesDialog and EditMultipleTables, then Build or OnMultipleTableChosen makes the
 * table that CurrentResult returns. Cells are compared with plain counts over a few records. Other
 * tests follow the table into the survey's history, the generalised window, the menu, the settings
 * and the listing companion. Dialog steps are queued before the dialog runs, and the settings and
 * handlers a test replaces are put back at its end.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/menus/TableKinds.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/multi/MultipleTablesDialog.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace quorin;
using platform::HWND;

namespace
{

// A, B single of 4 categories, M multiple of 5 (3 answers), D single of 3.
struct Record
{
    // The values are category numbers starting at 1, and 0 means no answer. In m the answers come
    // first and zeros fill the remaining places.
    int a, b;
    std::array<int, 3> m;
    int d;
};

// A, B, M and D each have exactly one record without an answer, so every question has a
// non-response to count.
const std::vector<Record> Records = {
    {1, 2, {3, 5, 0}, 1}, {2, 0, {1, 0, 0}, 2}, {3, 3, {5, 3, 2}, 0}, {0, 1, {0, 0, 0}, 3},
    {4, 4, {2, 0, 0}, 1}, {1, 1, {4, 1, 0}, 2}, {2, 3, {3, 0, 0}, 3}, {3, 2, {1, 2, 3}, 1},
};

} // namespace

class MultipleTablesTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // The tables open in the analysis window: a display of their own,
        // whatever test ran before.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        MultipleTables() = MultipleTablesState{};
    }
    void TearDown() override
    {
        // The result table is global like the settings, so it is freed here and does not reach the
        // next test.
        FreeResultTable();
        MultipleTables() = MultipleTablesState{};
        TabulationFixture::TearDown();
    }
    // The questions take the indices 0 (A), 1 (B), 2 (M) and 3 (D). They are all added before Open
    // and the answers appended after it. M fills three bytes of an observation because it allows
    // three answers.
    void OpenRecords()
    {
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3;a4", .categoryCount = 4});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3;b4", .categoryCount = 4});
        m = AddQuestion({.type = 2, .name = "M", .categories = "m1;m2;m3;m4;m5", .categoryCount = 5, .maxAnswers = 3});
        d = AddQuestion({.type = 1, .name = "D", .categories = "d1;d2;d3", .categoryCount = 3});
        Open();
        for (const Record& r : Records)
            Append({{static_cast<unsigned char>(r.a)},
                    {static_cast<unsigned char>(r.b)},
                    {static_cast<unsigned char>(r.m[0]), static_cast<unsigned char>(r.m[1]),
                     static_cast<unsigned char>(r.m[2])},
                    {static_cast<unsigned char>(r.d)}});
    }
    // The caller must have set the row and column questions first. The result is the shared
    // current table, so a second Build replaces it and the earlier reference should no longer be
    // read. EXPECT_TRUE is used because the ASSERT macros need a function that returns void.
    ResultTable& Build(int kind)
    {
        MultipleTables().kind = kind;
        EXPECT_TRUE(SetUpJuxtaposedTable());
        return *CurrentResult();
    }

    int a = -1, b = -1, m = -1, d = -1;
};

TEST_F(MultipleTablesTest, TheJuxtaposedKindFollowsTheQuestionsTypes)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> questions; // type, category count
        bool scaleAsNumber;
        int kind;
        int error;
    };
    // Closed questions and scales of one size share their columns (4), and closed questions of
    // different sizes give 14. Scales count as numbers (13) when the option asks for it, when
    // their sizes differ, as with 5 and 7, or when a numeric question is among them. Dates do not
    // take part in the choice. Closed questions beside numbers or scales are an error.
    const Case cases[] = {
        {"closed 5, 5, 5", {{1, 5}, {2, 5}, {3, 5}}, false, 4, 0},
        {"closed 5, 5, 4", {{1, 5}, {1, 5}, {1, 4}}, false, 14, 0},
        {"scales counted as numbers", {{5, 5}, {5, 5}}, true, 13, 0},
        {"scales of one size", {{5, 5}, {5, 5}}, false, 4, 0},
        {"scales of two sizes", {{5, 5}, {5, 7}}, false, 13, 0},
        {"a numeric and a scale", {{4, 1}, {5, 5}}, false, 13, 0},
        {"texts", {{6, 0}, {6, 0}}, false, 12, 0},
        {"dates are ignored", {{1, 3}, {8, 0}, {1, 3}}, false, 4, 0},
        {"closed and numeric", {{1, 5}, {4, 1}}, false, 99, MultipleMixedTypes},
        {"a scale and a closed question", {{5, 5}, {1, 5}}, false, 99, MultipleMixedTypes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // SetUp is called again for each case, which resets the settings so that no choice of the
        // case before remains.
        SetUp();
        std::vector<int> rows;
        for (auto [type, count] : c.questions)
            rows.push_back(AddQuestion({.type = type, .name = "Q", .categories = "", .categoryCount = count}));
        Open();
        MultipleTables().rowVariables = rows;
        MultipleTables().scaleAsNumber = c.scaleAsNumber;
        // 99 is a kind that no valid case expects. It must still be there after an error, which
        // shows that a refused choice leaves the kind untouched.
        MultipleTables().kind = 99;
        EXPECT_EQ(ChooseJuxtaposedKind(), c.error);
        EXPECT_EQ(MultipleTables().kind, c.kind);
    }
    EXPECT_EQ(Utf8(MultipleTablesErrorText(MultipleMixedTypes)),
              "Dans un tableau accolé, les variables doivent être de même type.");
    EXPECT_EQ(Utf8(MultipleTablesErrorText(MultipleTooManyRows)), "Le nombre de variables en ligne est limité à 255.");
    EXPECT_EQ(Utf8(MultipleTablesErrorText(MultipleTooManyColumns)),
              "Le total des modalités des variables en colonne est limité à 255.");
}

// Kind 6: definition 2003 counts who chose category 1 of question 3 (D),
// row by row of A; checked against a count over the records.
TEST_F(MultipleTablesTest, BrokenDownColumnsCountTheirQuestionsCategory)
{
    OpenRecords();
    MultipleTables().rowVariable = a;
    // The plain number 2003 contains D's index, so the check that d is 3 guards it; an extra
    // question before D would make the definition mean something else.
    MultipleTables().columnDefinitions = {2003, EncodeColumnDefinition(d, 3), EncodeColumnDefinition(m, 3)};
    ASSERT_EQ(d, 3);
    ResultTable& t = Build(MultipleBrokenDown);
    std::array<std::array<int, 3>, 6> naive{};
    for (const Record& r : Records)
    {
        // The comparison adds 1 or 0. For d1 the records 1, 5 and 8 count, in the rows a1, a4 and
        // a3, which gives the 3 expected below in the total row.
        naive[static_cast<std::size_t>(r.a)][0] += r.d == 1;
        naive[static_cast<std::size_t>(r.a)][1] += r.d == 3;
        naive[static_cast<std::size_t>(r.a)][2] += r.m[0] == 3 || r.m[1] == 3 || r.m[2] == 3;
    }
    // The non-response row of A holds a count in the column before the
    // last: it stays.
    ASSERT_EQ(t.RowCount, 6);
    ASSERT_EQ(t.ColumnCount, 3);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "D d1");
    EXPECT_EQ(Utf8(t.ColumnHeaders[2]), "D d3");
    EXPECT_EQ(Utf8(t.ColumnHeaders[3]), "M m3");
    for (int r = 0; r <= 4; r++)
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(t.Cells[r + 1][k + 1], naive[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) << r << "," << k;
    EXPECT_EQ(t.Cells[6][1], 3.0);
    EXPECT_EQ(Utf8(t.Title), "TABLEAU VENTILE \r\n");
    // Without a count there, the non-response row goes.
    MultipleTables().columnDefinitions = {2003, EncodeColumnDefinition(m, 3), EncodeColumnDefinition(d, 3)};
    // With the definitions swapped, M m3 is the column before the last. The one record without A
    // has no answer to M, so it counts 0 there and its row goes, although the last column still
    // holds its d3. RowOrder marks the dropped row with -1, and a1 moves up to row 1.
    ResultTable& without = Build(MultipleBrokenDown);
    EXPECT_EQ(without.RowCount, 5);
    EXPECT_EQ(without.RowOrder[0], -1);
    EXPECT_EQ(Utf8(without.RowLabels[1]), "a1");
}

// Kind 5 with a multiple row question: each cited category of M counts once
// for each non-empty answer of the column question.
TEST_F(MultipleTablesTest, JuxtaposedTablesCountEveryPairOfAnswers)
{
    OpenRecords();
    MultipleTables().rowVariable = m;
    MultipleTables().columnVariables = {a, d};
    ResultTable& t = Build(MultipleJuxtaposed);
    // counts[row][block offset + category], by hand over the records.
    std::array<std::array<int, 9>, 6> naive{};
    for (const Record& r : Records)
        for (int s = 0; s < 3; s++)
        {
            const int row = r.m[static_cast<std::size_t>(s)];
            // An empty first place means that M was not answered, and this counts once in row 0.
            // Empty places after it are just unused answers; without this test a record such as
            // {1, 0, 0} would also be counted as a non-response.
            if (s > 0 && row == 0)
                continue;
            naive[static_cast<std::size_t>(row)][static_cast<std::size_t>(r.a)]++;
            // A's block has five columns, its non-response and four categories, so D's block
            // starts at 5. With D's four columns this makes nine, and the block ends fall on
            // columns 5 and 9.
            naive[static_cast<std::size_t>(row)][static_cast<std::size_t>(5 + r.d)]++;
        }
    EXPECT_EQ(naive[3][1], 1) << "the observation citing 3 and 5 with A = 1";
    EXPECT_EQ(naive[5][1], 1);
    // Zero-total columns that are column 1 or end a block go: here D's last
    // column (d3) holds counts, and A's non-response (column 1) too.
    ASSERT_EQ(t.RowCount, 7);
    ASSERT_EQ(t.ColumnCount, 9);
    EXPECT_EQ(Utf8(t.ColumnHeaders[2]), "A a1");
    EXPECT_TRUE(t.ColumnFlags[5] & FlagBlockEnd);
    EXPECT_TRUE(t.ColumnFlags[9] & FlagBlockEnd);
    for (int r = 0; r <= 5; r++)
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(t.Cells[r + 1][k + 1], naive[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) << r << "," << k;
    EXPECT_EQ(Utf8(t.Title), "TABLEAUX CROISES JUXTAPOSES\r\n : M est croisé avec A, D.\r\n");
}

TEST_F(MultipleTablesTest, JuxtaposedTablesDropOnlyTheEmptyColumnsNamed)
{
    const int row = AddQuestion({.type = 1, .name = "R", .categories = "r1;r2", .categoryCount = 2});
    const int full = AddQuestion({.type = 1, .name = "F", .categories = "f1;f2;f3", .categoryCount = 3});
    const int gap = AddQuestion({.type = 1, .name = "G", .categories = "g1;g2;g3", .categoryCount = 3});
    Open();
    // F: never a non-response, f3 never cited (the block's end). G: no
    // non-response, g2 never cited (inside the block), g3 cited.
    const std::vector<std::array<int, 3>> answers = {{1, 1, 1}, {2, 2, 3}, {1, 2, 1}, {2, 1, 3}};
    for (const auto& r : answers)
        Append({{static_cast<unsigned char>(r[0])}, {static_cast<unsigned char>(r[1])},
                {static_cast<unsigned char>(r[2])}});
    MultipleTables().rowVariable = row;
    MultipleTables().columnVariables = {full, gap};
    ResultTable& t = Build(MultipleJuxtaposed);
    std::vector<std::string> headers;
    for (int j = 1; j <= t.ColumnCount; j++)
        headers.push_back(Utf8(t.ColumnHeaders[static_cast<std::size_t>(j)]));
    // Gone: F's non-response (column 1) and f3 (a block's end). Kept: G's
    // non-response and g2, empty but neither column 1 nor a block's end.
    EXPECT_EQ(headers, (std::vector<std::string>{"F f1", "F f2", "G Non réponse", "G g1", "G g2", "G g3"}));
    // Column 3 is G's non-response, kept with a total of zero in the last row.
    EXPECT_EQ(t.Cells[t.RowCount][3], 0.0);
}

// Kind 4 with no non-response in any question: the column "Non réponse"
// goes and the categories move one column left.
TEST_F(MultipleTablesTest, JoinedTablesLoseAnEmptyNonResponseColumn)
{
    const int p = AddQuestion({.type = 1, .name = "P", .categories = "p1;p2;p3", .categoryCount = 3});
    const int q = AddQuestion({.type = 1, .name = "Q", .categories = "q1;q2;q3", .categoryCount = 3});
    Open();
    const std::vector<std::pair<int, int>> answers = {{1, 2}, {2, 2}, {3, 1}, {1, 3}, {1, 1}};
    for (auto [x, y] : answers)
        Append({{static_cast<unsigned char>(x)}, {static_cast<unsigned char>(y)}});
    MultipleTables().rowVariables = {p, q};
    ResultTable& t = Build(MultipleJoined);
    // Two question rows and "Ensemble", by three shared categories and TOTAL. The dropped
    // non-response column is marked -1 in ColumnOrder, so category 1 now stands in column 1,
    // titled with P's label.
    ASSERT_EQ(t.RowCount, 3);
    ASSERT_EQ(t.ColumnCount, 4);
    EXPECT_EQ(t.ColumnOrder[0], -1);
    EXPECT_EQ(t.ColumnOrder[1], 1);
    EXPECT_EQ(t.ColumnOrder[2], 2);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "p1");
    EXPECT_EQ(Utf8(t.ColumnHeaders[4]), "TOTAL");
    EXPECT_EQ(Utf8(t.RowLabels[1]), "P");
    EXPECT_EQ(Utf8(t.RowLabels[3]), "Ensemble");
    int naive[2][4] = {};
    for (auto [x, y] : answers)
    {
        // Place 0 would hold the non-responses. It is left out of the comparison because the
        // answers contain none and the table has lost that column.
        naive[0][x]++;
        naive[1][y]++;
    }
    for (int r = 0; r < 2; r++)
    {
        for (int k = 1; k <= 3; k++)
            EXPECT_EQ(t.Cells[r + 1][k], naive[r][k]);
        EXPECT_EQ(t.Cells[r + 1][4], 5.0);
    }
    // p1 is chosen three times and q1 twice, so the first cell of "Ensemble" is 5.
    EXPECT_EQ(t.Cells[3][1], 5.0);
    EXPECT_EQ(t.NonResponsesAsZero(), 0);
    EXPECT_EQ(Utf8(t.Title), "TABLEAUX ACCOLES\r\nP, Q.\r\n");
}

TEST_F(MultipleTablesTest, JoinedTablesOfUnequalQuestionsNumberTheirColumns)
{
    const int p = AddQuestion({.type = 1, .name = "P", .categories = "p1;p2", .categoryCount = 2});
    const int q = AddQuestion({.type = 1, .name = "Q", .categories = "q1;q2;q3", .categoryCount = 3});
    Open();
    // P's missing answer keeps the non-response column, so the columns are that one, three steps
    // and TOTAL. Each category then stands one place to the right of its number: Q's answer 3 is
    // counted in column 4.
    Append({{0}, {3}});
    Append({{2}, {1}});
    MultipleTables().rowVariables = {p, q};
    ResultTable& t = Build(MultipleJoined);
    // The questions share no labels when their sizes differ, so the columns are numbered up to the
    // larger size, here 3.
    ASSERT_EQ(t.ColumnCount, 5) << "the non-response column stays";
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "Non réponse");
    EXPECT_EQ(Utf8(t.ColumnHeaders[2]), "ECHELON 1");
    EXPECT_EQ(Utf8(t.ColumnHeaders[4]), "ECHELON 3");
    EXPECT_EQ(t.Cells[1][1], 1.0);
    EXPECT_EQ(t.Cells[2][4], 1.0);
}

// The tables of the multiple tables dialog go through the survey's history
// as every analysis does: a full history takes a new table in its last
// place, a table already held becomes current, and both leave 255 entries.
TEST_F(MultipleTablesTest, AFullHistoryTakesTheNextTableInItsLastPlaceMadeCurrent)
{
    OpenRecords();
    std::vector<AnalysisRecord>& analyses = doc.questionnaire.analyses;
    // The history is filled to its limit, and the first variable of each entry holds the entry's
    // own index. This shows afterwards whether an entry was moved or overwritten.
    analyses.assign(HistoryMaxEntries, AnalysisRecord{});
    for (int i = 0; i < HistoryMaxEntries; ++i)
    {
        analyses[static_cast<std::size_t>(i)].Type = 1;
        analyses[static_cast<std::size_t>(i)].NbVariables1 = 1;
        analyses[static_cast<std::size_t>(i)].Variables1[0] = i;
    }
    // Entry 3 becomes A crossed with B and D, exactly the table asked for in the second half of
    // the test.
    analyses[3] = HistoryRecordOf([&] {
        AnalysisHistoryEntry held;
        held.SetType(MultipleJuxtaposed);
        held.SetFirst({a});
        held.SetSecond({b, d});
        return held;
    }());
    MultipleTables().kind = MultipleJoined;
    MultipleTables().rowVariables = {a, b};
    // No entry matches this joined table and the list is full, so it takes index 254. Entry 253
    // must still carry its own number, which rules out a shift of the whole list.
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    ASSERT_EQ(analyses.size(), 255u);
    EXPECT_EQ(analyses[254].Type, MultipleJoined);
    EXPECT_EQ(analyses[254].NbVariables1, 2);
    EXPECT_EQ(analyses[253].Variables1[0], 253) << "the others stay";
    EXPECT_EQ(TheAnalysisHistory().Current(), 254);
    EXPECT_TRUE(doc.modified);

    MultipleTables().kind = MultipleJuxtaposed;
    MultipleTables().rowVariable = a;
    MultipleTables().columnVariables = {b, d};
    // The same type and questions are already in entry 3, so that entry becomes current and
    // nothing is written: the joined table is still last.
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    EXPECT_EQ(analyses.size(), 255u);
    EXPECT_EQ(TheAnalysisHistory().Current(), 3) << "the table already held";
    EXPECT_EQ(analyses[254].Type, MultipleJoined);
    // The window and the history are shared between tests, so both are cleared here.
    CloseAnalysisWindow();
    TheAnalysisHistory().Clear();
}

class MultipleTablesDialogTest : public MultipleTablesTest
{
protected:
    // The base class has already installed a display; a new one replaces it, and the standard
    // controls are registered again for it.
    void SetUp() override
    {
        MultipleTablesTest::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        MultipleTablesTest::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The look runs before the command is sent, so what it reads is the dialog as the previous
    // step left it. The message sent by a step can therefore be checked only in the step that
    // follows. The callbacks are copied into the queue, but the test variables they refer to must
    // live until the dialog has run.
    void Step(std::function<void(HWND)> look, int command, unsigned code = 0)
    {
        Display().QueueStep([look, command, code] {
            HWND dialog = platform::GetActiveWindow();
            if (look)
                look(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(command, code), 0);
        });
    }
};

TEST_F(MultipleTablesDialogTest, TheOnlyColumnDefinitionIsNotRemoved)
{
    OpenRecords();
    MultipleTables().kind = MultipleBrokenDown;
    MultipleTables().rowVariable = a;
    MultipleTables().columnDefinitions = {2003};
    int lines = -1;
    std::string line;
    // One definition is left, so this removal must do nothing. The next step reads the list before
    // its own command adds a second one, hence the expected count of 1.
    Step(nullptr, MtRemoveDefinition);
    Step([&](HWND dialog) {
        lines = GetListCount(dialog, MtDefinitionList);
        GetListItemText(dialog, MtDefinitionList, 0, &line);
    }, MtAddDefinition);
    Step(nullptr, platform::IDOK);
    EXPECT_EQ(RunMultipleTablesDialog(), platform::IDOK);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Utf8(line).substr(0, 7), "D (d1) ");
    // The added definition follows the first one, 3003 after 2003.
    EXPECT_EQ(MultipleTables().columnDefinitions, (std::vector<int>{2003, 3003}));
    EXPECT_EQ(MultipleTables().rowVariable, a);
}

TEST_F(MultipleTablesDialogTest, MixedRowQuestionsKeepTheDialogOpenWithTheMessage)
{
    const int p = AddQuestion({.type = 1, .name = "P", .categories = "1;2;3;4;5", .categoryCount = 5});
    const int scale = AddQuestion({.type = 5, .name = "S", .categories = "1;2;3;4;5", .categoryCount = 5});
    Open();
    MultipleTables().kind = MultipleJuxtaposed;
    std::string message;
    bool shown = false;
    int listed = 0;
    Step(nullptr, MtFirstKindButton + 2); // "A plat accolés"
    // Index -1 selects the whole list. P is closed and S is a scale, so OK finds mixed types,
    // shows the message and stays open for the next step to read it.
    Step([&](HWND dialog) {
        listed = GetListCount(dialog, MtRowList);
        (void)SelectListItems(dialog, MtRowList, -1, true);
    }, platform::IDOK);
    Step([&](HWND dialog) {
        shown = platform::IsWindowVisible(platform::GetDlgItem(dialog, MtMessage)) != 0;
        (void)GetDlgItemString(dialog, MtMessage, &message, 256);
    }, platform::IDCANCEL);
    EXPECT_EQ(RunMultipleTablesDialog(), platform::IDCANCEL);
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Utf8(message), "Dans un tableau accolé, les variables doivent être de même type.");
    // The joined kind was picked in the dialog, but the stored kind is still the one set before
    // the run, so choices reach the settings only through OK.
    EXPECT_EQ(MultipleTables().kind, MultipleJuxtaposed) << "nothing stored on cancel";
    (void)p;
    (void)scale;
}

TEST_F(MultipleTablesDialogTest, OkStoresTheJoinedQuestionsAndTheirKind)
{
    const int p = AddQuestion({.type = 1, .name = "P", .categories = "1;2;3;4;5", .categoryCount = 5});
    const int q = AddQuestion({.type = 1, .name = "Q", .categories = "1;2;3;4", .categoryCount = 4});
    const int r = AddQuestion({.type = 1, .name = "R", .categories = "1;2;3;4;5", .categoryCount = 5});
    Open();
    MultipleTables().kind = MultipleJoined;
    // P and R both have five categories, so the kind stays joined. The dialog starts with these
    // rows selected, which is why its counter already reads two.
    MultipleTables().rowVariables = {p, r};
    std::string count;
    Step([&](HWND dialog) { (void)GetDlgItemString(dialog, MtRowCount, &count, 256); }, platform::IDOK);
    EXPECT_EQ(RunMultipleTablesDialog(), platform::IDOK);
    EXPECT_EQ(Utf8(count), Utf8(SelectionCountText(2)));
    EXPECT_EQ(MultipleTables().rowVariables, (std::vector<int>{p, r}));
    EXPECT_EQ(MultipleTables().kind, MultipleJoined);
    // With Q's four categories between the two fives the sizes differ, and OK stores the unequal
    // kind without a click on another button.
    MultipleTables().rowVariables = {p, q, r};
    Step(nullptr, platform::IDOK);
    EXPECT_EQ(RunMultipleTablesDialog(), platform::IDOK);
    EXPECT_EQ(MultipleTables().kind, MultipleUnequal);
}

namespace
{

// The most and the least cited category of a question over the records (the
// first met on a tie), as "<label> <count>".
std::pair<std::string, std::string> CitedExtremes(const std::vector<std::string>& labels,
                                                  const std::function<std::vector<int>(const Record&)>& answers)
{
    // Categories start at 1, so category v is counted in place v - 1, and zeros are skipped as
    // missing answers.
    std::vector<int> counts(labels.size(), 0);
    for (const Record& r : Records)
        for (int v : answers(r))
            if (v > 0)
                counts[static_cast<std::size_t>(v - 1)]++;
    // Both searches return the first of equal values. For A the counts are 2, 2, 2, 1, which gives
    // "a1 2" and "a4 1"; for D they are 3, 2, 2, so d2 is the least cited and not d3.
    const auto most = std::max_element(counts.begin(), counts.end()) - counts.begin();
    const auto least = std::min_element(counts.begin(), counts.end()) - counts.begin();
    const auto text = [&](long k) {
        return labels[static_cast<std::size_t>(k)] + " " + std::to_string(counts[static_cast<std::size_t>(k)]);
    };
    return {text(most), text(least)};
}

} // namespace

TEST_F(MultipleTablesDialogTest, JoinedQuestionsOfUnequalSizesOpenTheirMostAndLeastCitedCategories)
{
    OpenRecords();
    MultipleTables().kind = MultipleJoined;
    // A, M and D have four, five and three categories, so OK turns the joined kind into the
    // unequal one before the table is made.
    MultipleTables().rowVariables = {a, m, d};
    Step(nullptr, platform::IDOK);
    ASSERT_EQ(EditMultipleTables(), 1);
    EXPECT_EQ(MultipleTables().kind, MultipleUnequal);
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    const ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Kind, MultipleUnequal);
    ASSERT_EQ(t.RowCount, 3);
    const auto expectA = CitedExtremes({"a1", "a2", "a3", "a4"}, [](const Record& r) { return std::vector<int>{r.a}; });
    const auto expectM = CitedExtremes({"m1", "m2", "m3", "m4", "m5"},
                                       [](const Record& r) { return std::vector<int>(r.m.begin(), r.m.end()); });
    const auto expectD = CitedExtremes({"d1", "d2", "d3"}, [](const Record& r) { return std::vector<int>{r.d}; });
    const std::pair<std::string, std::string> expected[] = {expectA, expectM, expectD};
    // Column 2 of the summary holds the most cited category and column 4 the least cited. For M
    // that is "m3 4" and "m4 1".
    for (int row = 1; row <= 3; row++)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(Utf8(SummaryCellText(row, 2)), expected[row - 1].first);
        EXPECT_EQ(Utf8(SummaryCellText(row, 4)), expected[row - 1].second);
    }
    EXPECT_EQ(SummaryCellText(1, 1), "1") << "one observation left A empty";
    ASSERT_EQ(doc.questionnaire.analyses.size(), 1u) << "recorded in the survey's analyses";
    EXPECT_EQ(doc.questionnaire.analyses[0].Type, MultipleUnequal);
    EXPECT_EQ(doc.questionnaire.analyses[0].NbVariables1, 3);
    CloseAnalysisWindow();
}

// The generalised table is recorded with the questions chosen for it, the
// save said in the status line, and the entry opens the same table again.
TEST_F(MultipleTablesDialogTest, AGeneralisedTableIsRecordedWithItsQuestionsAndResumesFromTheHistory)
{
    // The main window must exist for this test, as the status line is read further down.
    const ScopedMainWindow main;
    ASSERT_NE(main.Window(), nullptr);
    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    // The sample survey may already have analyses, so the count is kept. It is also the index of
    // the entry added below.
    const std::size_t before = doc.questionnaire.analyses.size();
    Generalised() = GeneralisedSettings{};
    MultipleTables().kind = 22;
    // Nothing chosen: nothing opens, nothing is recorded.
    Step(nullptr, platform::IDCANCEL);
    EXPECT_EQ(OnMultipleTableChosen(), 0);
    EXPECT_EQ(doc.questionnaire.analyses.size(), before);
    // Two questions are chosen in list 14. OK is posted, not sent, so the dialog handles it after
    // the step has returned.
    Display().QueueStep([] {
        HWND dialog = platform::GetActiveWindow();
        (void)SelectListItems(dialog, 14, 0, true);
        (void)SelectListItems(dialog, 14, 3, true);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    ASSERT_NE(GeneralisedWindow(), nullptr);
    const std::vector<int> chosen = Generalised().chosen;
    ASSERT_EQ(chosen.size(), 2u);
    ASSERT_EQ(doc.questionnaire.analyses.size(), before + 1);
    // This reference leads into the document's list and stays valid only while the list does not
    // grow; nothing is added before its last use.
    const AnalysisRecord& record = doc.questionnaire.analyses.back();
    EXPECT_EQ(record.Type, 22);
    ASSERT_EQ(record.NbVariables1, 2);
    EXPECT_EQ(record.Variables1[0], chosen[0]);
    EXPECT_EQ(record.Variables1[1], chosen[1]);
    EXPECT_EQ(record.NbVariables2, 0);
    EXPECT_FALSE(doc.modified) << "saved";
    EXPECT_EQ(Utf8(StatusMessage()), "Enquête enregistrée");
    SurveyDocument reread;
    // The survey is read again from disk into a second document, which shows that the new entry
    // was really in the saved file.
    ASSERT_EQ(LoadSurvey(reread, doc.surveyFileName), 1);
    ASSERT_EQ(reread.questionnaire.analyses.size(), before + 1);
    EXPECT_EQ(reread.questionnaire.analyses.back().Type, 22);
    EXPECT_EQ(reread.questionnaire.analyses.back().Variables1, record.Variables1);

    CloseGeneralisedWindow();
    // The choice is emptied so that the questions found after resuming can only come from the
    // history entry.
    Generalised().chosen.clear();
    ASSERT_EQ(ResumeHistoryEntry(static_cast<int>(before)), 1);
    EXPECT_NE(GeneralisedWindow(), nullptr);
    EXPECT_EQ(Generalised().chosen, chosen);
    EXPECT_EQ(doc.questionnaire.analyses.size(), before + 1) << "resumed, not added";
    // The window, the table and its settings are global, so all three are released before the
    // survey is closed.
    CloseGeneralisedWindow();
    FreeGeneralisedTable();
    Generalised() = GeneralisedSettings{};
    (void)CloseSurvey(doc);
}

TEST_F(MultipleTablesDialogTest, NumericQuestionsChosenInTheDialogShowTheirMeans)
{
    // The closed question C stands between the two numeric ones, so the list must leave it out and
    // still map its second line to Y, index 2, not 1.
    const int x = AddQuestion({.type = 4, .name = "X", .categoryCount = 1, .numberKind = 4});
    const int c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2", .categoryCount = 2});
    const int y = AddQuestion({.type = 4, .name = "Y", .categoryCount = 1, .numberKind = 4});
    Open();
    const std::vector<std::pair<double, double>> values = {{1.5, 10}, {2.5, 20}, {4.0, 60}, {8.0, 30}};
    for (auto [vx, vy] : values)
        Append({Number(vx), {1}, Number(vy)});
    MultipleTables().kind = MultipleJoined;
    bool enabled = false;
    int listed = 0;
    // The button's state is read before the click that the same step sends.
    Step([&](HWND dialog) { enabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, MtFirstKindButton + 10)) != 0; },
         MtFirstKindButton + 10); // "Numériques"
    Step([&](HWND dialog) {
        listed = GetListCount(dialog, MtRowList);
        (void)SelectListItems(dialog, MtRowList, -1, true);
    }, platform::IDOK);
    ASSERT_EQ(EditMultipleTables(), 1);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(listed, 2) << "only the numeric questions";
    EXPECT_EQ(MultipleTables().kind, MultipleNumeric);
    EXPECT_EQ(MultipleTables().rowVariables, (std::vector<int>{x, y}));
    ASSERT_EQ(OnMultipleTableChosen(), 1);
    const ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Kind, MultipleNumeric);
    ASSERT_EQ(t.RowCount, 3) << "the two questions and \"Ensemble\"";
    double sx = 0, sy = 0;
    for (auto [vx, vy] : values)
    {
        sx += vx;
        sy += vy;
    }
    // X adds up to 16 and Y to 120 over four observations, so the means are 4 and 30. "Ensemble"
    // is the mean of the eight values together, 136 / 8 = 17.
    EXPECT_NEAR(t.ShownValues[1][1], sx / static_cast<double>(values.size()), 1e-12);
    EXPECT_NEAR(t.ShownValues[2][1], sy / static_cast<double>(values.size()), 1e-12);
    EXPECT_NEAR(t.ShownValues[3][1], (sx + sy) / static_cast<double>(2 * values.size()), 1e-12);
    CloseAnalysisWindow();
    (void)c;
}

TEST_F(MultipleTablesDialogTest, TwoEvaluationsAreOfferedOnceTheirCommandIsInstalledAndHandOverToIt)
{
    OpenRecords();
    std::map<int, CommandHandler>& commands = Handlers().analysis.commands;
    // The handler table is global and may already have an entry for this command, so it is copied
    // here and put back at the end.
    const CommandHandler kept = commands.count(TwoEvaluationsTableCommand) ? commands[TwoEvaluationsTableCommand] : nullptr;
    commands.erase(TwoEvaluationsTableCommand);
    const int button = MtLastKindButton; // "Performance / importance"
    bool enabledWithout = true;
    // Without a handler the button must be disabled. The dialog is cancelled and
    // EditMultipleTables answers 0.
    Step([&](HWND dialog) { enabledWithout = platform::IsWindowEnabled(platform::GetDlgItem(dialog, button)) != 0; },
         platform::IDCANCEL);
    EXPECT_EQ(EditMultipleTables(), 0);
    std::vector<int> calls;
    // The handler notes the command number it receives. It refers to a local vector, so it must be
    // gone from the global table before the test returns.
    commands[TwoEvaluationsTableCommand] = [&](int command) {
        calls.push_back(command);
        return 1;
    };
    bool enabledWith = false;
    Step([&](HWND dialog) { enabledWith = platform::IsWindowEnabled(platform::GetDlgItem(dialog, button)) != 0; }, button);
    Step(nullptr, platform::IDOK);
    ASSERT_EQ(EditMultipleTables(), 1);
    EXPECT_EQ(MultipleTables().kind, MultipleTwoEvaluations);
    // For this kind the work is handed to the installed command, which must be called exactly
    // once, with its own number.
    EXPECT_EQ(OnMultipleTableChosen(), 1);
    EXPECT_FALSE(enabledWithout);
    EXPECT_TRUE(enabledWith);
    EXPECT_EQ(calls, (std::vector<int>{TwoEvaluationsTableCommand}));
    // An entry that was absent is erased again; storing an empty handler instead would make the
    // command count as installed.
    if (kept)
        commands[TwoEvaluationsTableCommand] = kept;
    else
        commands.erase(TwoEvaluationsTableCommand);
}

TEST_F(MultipleTablesDialogTest, TheMenuEntrySwitchIsSavedWithTheSettingsAndRebuildsTheAnalyseMenu)
{
    OpenRecords();
    const std::string keptIni = Paths().quorinIniPath;
    // The settings are saved to a file in the test's folder, so the user's own are not touched.
    Paths().quorinIniPath = folder + "/Quorin.ini";
    const Preferences keptPrefs = Prefs();
    Prefs().articletricompose = 0;
    // An empty popup menu stands in for the Analyse menu, so an entry found in it later was put
    // there by the dialog's OK.
    const platform::HMENU analyse = platform::CreatePopupMenu();
    const platform::HMENU keptMenu = StageMenus().menus[AnalyseMenu];
    StageMenus().menus[AnalyseMenu] = analyse;
    const auto keptHook = MenuHooks().tableKindShown;
    // This hook decides which table kinds the menu shows; it is set to TableKindShown so that the
    // rebuilt menu follows the preference.
    MenuHooks().tableKindShown = TableKindShown;
    const auto hasItem = [&](unsigned command) {
        for (int k = 0; k < platform::GetMenuItemCount(analyse); k++)
            if (platform::GetMenuItemID(analyse, k) == command)
                return true;
        return false;
    };
    const int compound = MtFirstKindButton + 7;
    bool checkedAtFirst = true, checkedAgain = false;
    Step(nullptr, compound);
    // The option starts unchecked because the preference was set to 0. Checking it only changes
    // the control; the preference, the file and the menu follow with OK.
    Step([&](HWND dialog) {
        checkedAtFirst = IsDlgItemChecked(dialog, MtMenuEntry) != 0;
        (void)CheckDlgItem(dialog, MtMenuEntry, 1);
    }, platform::IDOK);
    ASSERT_EQ(EditMultipleTables(), 1);
    EXPECT_FALSE(checkedAtFirst);
    EXPECT_EQ(Prefs().articletricompose, 1);
    EXPECT_EQ(ReadIniString("PARAMETRES", "articletricompose", "", QuorinIni()), "1") << "saved with the settings";
    EXPECT_TRUE(hasItem(CompoundTablesCommand)) << "\"Tableaux composés...\" now in the menu";
    // Cancel keeps the switch as it was saved.
    Step(nullptr, compound);
    // A second run shows the box checked, as saved. It is unchecked and the dialog cancelled, and
    // the preference must still be 1.
    Step([&](HWND dialog) {
        checkedAgain = IsDlgItemChecked(dialog, MtMenuEntry) != 0;
        (void)CheckDlgItem(dialog, MtMenuEntry, 0);
    }, platform::IDCANCEL);
    EXPECT_EQ(EditMultipleTables(), 0);
    EXPECT_TRUE(checkedAgain) << "read from the preferences";
    EXPECT_EQ(Prefs().articletricompose, 1);
    MenuHooks().tableKindShown = keptHook;
    // The kept menu goes back before the temporary one is destroyed, so the table of menus does
    // not hold a dead handle.
    StageMenus().menus[AnalyseMenu] = keptMenu;
    (void)platform::DestroyMenu(analyse);
    Prefs() = keptPrefs;
    Paths().quorinIniPath = keptIni;
}

// The specific-categories table is the listing companion's: the kind is
// offered only while the program is found, and OK (like command 692) hands it
// the questions chosen for the analysis with the selected observations.
TEST_F(MultipleTablesDialogTest, SpecificCategoriesAreOfferedWithTheListingCompanionAndHandedToIt)
{
    OpenRecords();
    // Binary reading keeps the \r\n of the request, which the comparison depends on.
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string keptIni = Paths().quorinIniPath;
    Paths().quorinIniPath = folder + "/Quorin.ini";
    const CompanionHooks keptHooks = Companions();
    // The hooks tell the companion code which questionnaire to use and which questions are
    // selected. M comes first on purpose, as the order is part of the request.
    Companions().questionnairePath = [this] { return EngineSurvey().surveyFileName; };
    Companions().questionSelection = [this] { return std::vector<int>{m, a, d}; };
    const int button = MtFirstKindButton + 9;
    bool enabledWithout = true;
    Step([&](HWND dialog) { enabledWithout = platform::IsWindowEnabled(platform::GetDlgItem(dialog, button)) != 0; },
         platform::IDCANCEL);
    EXPECT_EQ(EditMultipleTables(), 0);

    // The companion copies the request beside the questionnaire it is given.
    const std::string program = folder + "/QvnList.exe";
    std::string request = EngineSurvey().surveyFileName;
    // The request has the questionnaire's path with .log in place of its last extension. The
    // script below builds the same name from its first argument.
    request = request.substr(0, request.rfind('.')) + ".log";
    {
        // The inner block closes the stream, so the script is completely written before it is made
        // executable and run.
        std::ofstream out(program);
        out << "#!/bin/sh\ncp \"${1%.*}.log\" '" << folder << "/request.txt'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    (void)WriteIniString("FICHIERS", "QvnList", program.c_str(), Paths().quorinIniPath);
    bool enabledWith = false;
    // The program is now named in the ini file and exists, so the same button has become
    // available; the step reads this and then clicks it.
    Step([&](HWND dialog) { enabledWith = platform::IsWindowEnabled(platform::GetDlgItem(dialog, button)) != 0; }, button);
    Step(nullptr, platform::IDOK);
    ASSERT_EQ(EditMultipleTables(), 1);
    EXPECT_FALSE(enabledWithout);
    EXPECT_TRUE(enabledWith);
    EXPECT_EQ(MultipleTables().kind, MultipleSpecificCategories);
    EXPECT_EQ(OnMultipleTableChosen(), 1);
    // The first question stands alone on a line and the others follow on a second one, separated
    // by a comma. With M, A and D at 2, 0 and 3 this is "2", then "0, 3".
    const std::string expected = std::to_string(m) + "\r\n" + std::to_string(a) + ", " + std::to_string(d) + "\r\n";
    // The copy can be read at once, so the call returns only after the companion has finished.
    EXPECT_EQ(read(folder + "/request.txt"), expected);
    EXPECT_FALSE(std::filesystem::exists(request)) << "the request goes when the companion ends";
    // The same hand-over from the analysis stage's command.
    std::filesystem::remove(folder + "/request.txt");
    // The earlier copy is removed beforehand, so a matching file can only come from this second
    // hand-over.
    InstallAnalysisStageCommands();
    ASSERT_TRUE(Handlers().analysis.commands.count(SpecificCategoriesCommand));
    EXPECT_EQ(Handlers().analysis.commands[SpecificCategoriesCommand](SpecificCategoriesCommand), 1);
    EXPECT_EQ(read(folder + "/request.txt"), expected);
    Companions() = keptHooks;
    Paths().quorinIniPath = keptIni;
}

// The column variables' cells past the limit are told as they are selected;
// "Echelle=nombre" is offered with the group tables while a battery of
// scales is chosen, and with no other table.
TEST_F(MultipleTablesDialogTest, TheLimitIsToldAtTheSelectionAndTheScaleOptionGoesWithBatteries)
{
    std::string categories;
    // Builds the labels "1;2;...;100", with a separator before all but the first.
    for (int k = 1; k <= 100; k++)
        categories += (k > 1 ? ";" : "") + std::to_string(k);
    for (const char* name : {"P", "Q", "R"})
        (void)AddQuestion({.type = 1, .name = name, .categories = categories.c_str(), .categoryCount = 100});
    Open();
    const auto group = [](int type, const char* name) {
        // The first group, of type 2000, is the battery and the second, of type 3000, is not.
        // Unused places in the member list hold -1, and each group has one member, question 0.
        grouperec g;
        g.Type = type;
        g.Nom.Set(name);
        g.Criteres.fill(-1);
        g.Criteres[0] = 0;
        g.NbCriteres = 1;
        return g;
    };
    doc.questionnaire.groups = {group(2000, "Batterie"), group(3000, "Nombres")};
    doc.questionnaire.GroupesActifs = 1;
    MultipleTables().kind = MultipleJuxtaposed;
    std::vector<bool> told;
    std::vector<bool> scale;
    // The count is copied because the returned function runs long after this call has ended. It
    // clears the whole selection first, so the columns chosen are exactly the first ones.
    const auto select = [&](int count) {
        return [&, count](HWND dialog) {
            (void)SelectListItems(dialog, MtColumnList, -1, false);
            for (int k = 0; k < count; k++)
                (void)SelectListItems(dialog, MtColumnList, k, true);
        };
    };
    const auto look = [&](HWND dialog) {
        told.push_back(platform::IsWindowVisible(platform::GetDlgItem(dialog, MtMessage)) != 0);
        scale.push_back(platform::IsWindowVisible(platform::GetDlgItem(dialog, MtScaleAsNumber)) != 0);
    };
    // Each variable takes 101 cells, its 100 categories and the non-response. Two stay below the
    // limit of 255 and three go past it.
    Step(select(2), MtColumnList, platform::LBN_SELCHANGE); // 202 cells
    Step([&](HWND dialog) {
        look(dialog);
        select(3)(dialog);
    }, MtColumnList, platform::LBN_SELCHANGE); // 303 cells
    Step(look, MtFirstKindButton + 1); // the group tables
    // The battery is the group shown at first, so the scale option is visible here; choosing the
    // second group must hide it again.
    Step([&](HWND dialog) {
        look(dialog);
        (void)SetComboSelection(dialog, MtGroupCombo, 1);
    }, MtGroupCombo, platform::CBN_SELCHANGE);
    Step(look, MtFirstKindButton + 2); // "A plat accolés"
    Step(look, platform::IDCANCEL);
    EXPECT_EQ(RunMultipleTablesDialog(), platform::IDCANCEL);
    // Five steps look at the dialog, each seeing the effect of the step before. The limit message
    // shows after the third column variable is selected and goes with the change to the group
    // tables; the scale option appears only while the battery is chosen.
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(scale, (std::vector<bool>{false, false, true, false, false}));
}

// Under the preference "aveclibelle" the joined table's rows are titled
// with the item part of their questions' labels (the question of no group
// with its whole label), else with the questions' names.
TEST_F(MultipleTablesTest, JoinedRowsTakeTheItemOfTheirLabelsUnderThePreference)
{
    const int p = AddQuestion({.type = 1, .name = "P", .categories = "p1;p2", .categoryCount = 2});
    const int q = AddQuestion({.type = 1, .name = "Q", .categories = "q1;q2", .categoryCount = 2});
    const int r = AddQuestion({.type = 1, .name = "R", .categories = "r1;r2", .categoryCount = 2});
    Open();
    Append({{1}, {2}, {1}});
    doc.Question(p).Libelle.Set("Satisfaction : Accueil");
    doc.Question(q).Libelle.Set("Satisfaction : Prix");
    // This label contains " : " too, but R belongs to no group, so it must not be cut.
    doc.Question(r).Libelle.Set("Age : en classes");
    grouperec battery;
    battery.Type = 2000;
    battery.Nom.Set("Satisfaction");
    doc.questionnaire.groups = {battery};
    // The group's code is set by hand in the runtime data of P and Q. Together with the group
    // above it marks their labels as "Satisfaction" followed by an item.
    doc.runtime[static_cast<std::size_t>(p)].groupCode = 2000;
    doc.runtime[static_cast<std::size_t>(q)].groupCode = 2000;
    // The preference is global, so its value is kept and put back after the loop.
    const int kept = Prefs().aveclibelle;
    for (const int withLabel : {0, 1})
    {
        SCOPED_TRACE(withLabel);
        Prefs().aveclibelle = withLabel;
        MultipleTables().rowVariables = {p, q, r};
        // The table is built again for each value, since the row titles are made with it: first
        // the names, then "Accueil", "Prix" and R's whole label. "Ensemble" stays the same.
        ResultTable& t = Build(MultipleJoined);
        ASSERT_EQ(t.RowCount, 4);
        const std::vector<std::string> expected =
            withLabel ? std::vector<std::string>{"Accueil", "Prix", "Age : en classes"} : std::vector<std::string>{"P", "Q", "R"};
        for (int i = 1; i <= 3; i++)
            EXPECT_EQ(Utf8(t.RowLabels[static_cast<std::size_t>(i)]), expected[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(Utf8(t.RowLabels[4]), "Ensemble");
    }
    Prefs().aveclibelle = kept;
}
