/*
 * Drives the table of numbers through the real analysis window on a headless display. The fixture
 * creates four numeric questions and three observations, then the tests open the group with
 * OpenNumbersTable and act by button messages, queued dialog steps or function keys. Results are
 * read back from CurrentResult(), its notes and the formatted cells. The tests also cover the
 * history entry, recomputation and a group too small for a table. The question sums 9, 60, 18 and
 * 10 are the source of most expected numbers.
 */
#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/charts/NumbersTable.h"
#include "analysis/analyses/charts/NumbersTableWindow.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "core/Service.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultKeys.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <limits>

using namespace quorin;

namespace
{

// Stands for a missing answer in the rows of observations.
constexpr double NA = std::numeric_limits<double>::quiet_NaN();

// A table of numbers of four numeric questions on two columns, in the
// analysis window as the program opens it.
class NumbersTableWindowTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        // The display is in place before any window class is registered or window opened;
        // Headless() relies on it being this type.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = TableViewClass;
        viewClass.lpfnWndProc = TableViewProc;
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        platform::WNDCLASS existing;
        // A class of this name may already be registered, so it is removed first; otherwise the
        // registration asserted below could fail on the duplicate name.
        if (platform::GetClassInfo(TableViewClass, &existing))
            platform::UnregisterClass(TableViewClass);
        ASSERT_NE(platform::RegisterClass(viewClass), 0);
        InstallNumbersTables();
        Display().decimalComma = false;
        // Each label holds a row part and a column part around " : ". The first test expects
        // "Avant" and "Apres" as row labels, and "matin" and "soir" as column headers.
        const char* labels[] = {"Avant : matin", "Avant : soir", "Apres : matin", "Apres : soir"};
        for (int k = 0; k < 4; k++)
        {
            const std::string name = "N" + std::to_string(k + 1);
            const int q = AddQuestion({.type = 4, .name = name.c_str(), .categoryCount = 1});
            doc.Question(q).Libelle.Set(labels[k]);
            // The order of insertion decides the place in the grid: with two columns, N1 and N2
            // form the first row, N3 and N4 the second.
            group.questions.push_back(q);
        }
        // The questions are defined before the survey is opened, and the observations are appended
        // only afterwards.
        Open();
        // Values by observation, question after question; the last question
        // is not answered by the third observation.
        for (const std::vector<double>& row : std::vector<std::vector<double>>{{1, 10, 4, 8}, {3, 20, 6, 2}, {5, 30, 8, NA}})
            Append({Number(row[0]), Number(row[1]), Number(row[2]), Number(row[3])});
    }
    void TearDown() override
    {
        // The window goes first, while the survey data set up by the base fixture still exists.
        CloseAnalysisWindow();
        Display().decimalComma = true;
        MeansFixture::TearDown();
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    std::string Cell(int r, int c) { return FormatResultCell(r, c); }
    // "Valeurs" with the radio of the statistic (and "Valeur 0" when asked) checked, then OK.
    void ChooseValues(int content, bool asZero)
    {
        // The step is queued before the button message is sent, because it has to answer the
        // dialog which that message opens. It captures by copy, so it does not depend on this
        // call's variables. Statistics 1 to 7 correspond to radios 3 to 9: the means, 1, check
        // radio 3 and clear the other six.
        Headless().QueueStep([=] {
            platform::HWND dialog = platform::GetActiveWindow();
            for (int id = 3; id <= 9; id++)
                (void)CheckDlgItem(dialog, id, id == content + 2 ? 1 : 0);
            (void)CheckDlgItem(dialog, 20, asZero ? 0 : 1);
            (void)CheckDlgItem(dialog, 21, asZero ? 1 : 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
        (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonValues, 0);
    }

    // The questions are added in SetUp, once their numbers are known.
    NumbersGroup group{.name = "Mesures", .number = 0, .columns = 2, .questions = {}};
};

} // namespace

TEST_F(NumbersTableWindowTest, TheWindowShowsTheGroupsMeansAndItsValuesButtonChangesThem)
{
    ASSERT_EQ(OpenNumbersTable(group), 1);
    ASSERT_NE(AnalysisWindow(), nullptr);
    ResultTable* t = CurrentResult();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Kind, NumbersTableKind);
    // Four questions on two columns make two data rows and two data columns, plus one total each
    // way.
    EXPECT_EQ(t->RowCount, 3);
    EXPECT_EQ(t->ColumnCount, 3);
    EXPECT_EQ(t->originTag, 2000);
    EXPECT_EQ(t->RowLabels[1], "Avant");
    EXPECT_EQ(t->RowLabels[2], "Apres");
    EXPECT_EQ(t->ColumnHeaders[1], "matin");
    EXPECT_EQ(t->ColumnHeaders[2], "soir");
    EXPECT_EQ(t->Title, "Mesures");
    EXPECT_NE(t->Notes.find("moyennes de chaque variable"), std::string::npos) << t->Notes;
    // Means over each question's own answers: (1+3+5)/3, (8+2)/2, and the
    // first row's total (9 + 60) / 6.
    EXPECT_EQ(Cell(1, 1), FormatDecimalText(false, Display().numberDecimals, 3.0));
    EXPECT_EQ(Cell(2, 2), FormatDecimalText(false, Display().numberDecimals, 5.0));
    EXPECT_EQ(Cell(1, 3), FormatDecimalText(false, Display().numberDecimals, 11.5));
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(AnalysisWindow(), ButtonValues)));

    // "Valeurs": counts; the totals show the three selected observations.
    ChooseValues(NumbersCounts, false);
    // The pointer is fetched again after each change, so the test does not depend on the same
    // table object being kept.
    t = CurrentResult();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CellContentMode(), NumbersCounts);
    EXPECT_EQ(Cell(2, 2), "2");
    // Adding the counts of N1 and N3 would give 6, and the whole table 11; the total cells show
    // the number of observations instead.
    EXPECT_EQ(Cell(3, 1), "3");
    EXPECT_EQ(Cell(3, 3), "3");
    EXPECT_NE(t->Notes.find("effectifs de chaque variable"), std::string::npos) << t->Notes;
    // The searched text stops before the accented letter, so the check does not depend on how that
    // letter is encoded.
    EXPECT_NE(t->Notes.find("sans tenir compte des non-r"), std::string::npos) << t->Notes;

    // Means with a missing answer as 0: the unanswered cell divides by 3.
    ChooseValues(NumbersMeans, true);
    t = CurrentResult();
    EXPECT_EQ(t->NonResponsesAsZero(), 1);
    // N4 has the answers 8 and 2, so the sum 10 is now divided by 3 observations rather than by
    // its 2 answers.
    EXPECT_EQ(Cell(2, 2), FormatDecimalText(false, Display().numberDecimals, 10.0 / 3.0));
    EXPECT_NE(t->Notes.find("en attribuant la valeur 0"), std::string::npos) << t->Notes;

    // Cancel changes nothing.
    Headless().QueueStep([] {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonValues, 0);
    EXPECT_EQ(CurrentResult()->CellContentMode(), NumbersMeans);
}

namespace
{

// The tables of numbers as the program's start-up opens them from a group.
class GroupTables : public SummaryNumbersTables
{
public:
    int Open(const grouperec& group, int entry, const std::vector<int>& questions) override
    {
        // The history entry is passed on as the group's number, which links the opened table to
        // the entry that its later changes update.
        return OpenNumbersTable({group.Nom.Get(), entry, group.NbColonnes, questions});
    }
};

} // namespace

// The statistic chosen in "Valeurs" goes to the table's entry of the history,
// so that "Relancer" shows the table as it was left.
TEST_F(NumbersTableWindowTest, TheHistoryEntryFollowsTheValuesAndResumesWithThem)
{
    // Declared before the scoped service that points to it, so it is destroyed after the service
    // is taken down.
    GroupTables tables;
    ScopedService<SummaryNumbersTables> installed{&tables};
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    // The history is shared, so it is emptied here and again at the end to keep entries from
    // leaking between tests.
    history.Clear();
    const int at = RecordAnalysisLists(NumbersTableKind, group.questions, {group.columns, -1});
    ASSERT_EQ(OpenNumbersTable(group), 1);
    ChooseValues(NumbersSums, false);
    // Slot 14 of the entry's settings holds the statistic, the same index as in the display
    // profiles below.
    EXPECT_EQ(history.Entry(at).Setting(14), NumbersSums);
    CloseAnalysisWindow();
    // The profile for this kind is set to the means on purpose: if the resumed table shows sums,
    // they can only come from the history entry.
    DisplayProfileTables()[14][NumbersTableKind] = NumbersMeans;
    ASSERT_EQ(ResumeHistoryEntry(at), 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, NumbersTableKind);
    EXPECT_EQ(CurrentResult()->CellContentMode(), NumbersSums);
    EXPECT_EQ(CurrentResult()->ColumnCount, 3) << "two columns and the total";
    // The answers to N2 are 10, 20 and 30.
    EXPECT_EQ(Cell(1, 2), "60");
    history.Clear();
}

TEST_F(NumbersTableWindowTest, TestsSayNoneExistAndASelectionChangeKeepsTheStatistic)
{
    ASSERT_EQ(OpenNumbersTable(group), 1);
    // Emptied so that the count below covers only the message raised by this button.
    platform::ClearMessageBoxLog();
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonTests, 0);
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes[0].text),
              "Aucun test n'est disponible sur ces tableaux de questions numériques sur plusieurs colonnes.");
    // The statistic is written straight into the table, without the dialog; the recomputation has
    // to carry it over and refill the cells with sums.
    CurrentResult()->CellContentMode() = NumbersSums;
    RecomputeAnalysisResult();
    ResultTable* t = CurrentResult();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Kind, NumbersTableKind);
    EXPECT_EQ(t->CellContentMode(), NumbersSums);
    EXPECT_EQ(Cell(1, 2), "60");
    // 9 + 60 + 18 + 10 over all four questions.
    EXPECT_EQ(Cell(3, 3), "97");
}

// A group without a full row makes no table and opens nothing.
TEST_F(NumbersTableWindowTest, AGroupShorterThanARowOpensNothing)
{
    // Four questions on five columns give 4 / 5 = 0 full rows, so the call returns 0 and no window
    // appears.
    group.columns = 5;
    EXPECT_EQ(OpenNumbersTable(group), 0);
    EXPECT_EQ(AnalysisWindow(), nullptr);
}

// F12 steps through the seven statistics and back to the means, the notes
// following; Shift+F5 narrows the columns only while they stay above 0; on
// a radar F5 widens the diameter by 4 steps.
TEST_F(NumbersTableWindowTest, TheFunctionKeysStepTheStatisticAndResizeTheTable)
{
    ASSERT_EQ(OpenNumbersTable(group), 1);
    // The table opens on the means, statistic 1, so the first key press gives 2 and the seventh
    // wraps round to 1.
    for (int expected : {2, 3, 4, 5, 6, 7, 1})
    {
        ASSERT_TRUE(OnResultKey(KeyCycleContent, false));
        EXPECT_EQ(CurrentResult()->CellContentMode(), expected);
    }
    EXPECT_NE(CurrentResult()->Notes.find("moyennes de chaque variable"), std::string::npos);
    // One more press moves from the means to the deviations. N4 has mean 5, and the squares 9 and
    // 9 divided by its 2 answers give a deviation of 3.
    ASSERT_TRUE(OnResultKey(KeyCycleContent, false));
    EXPECT_EQ(Cell(2, 2), FormatDecimalText(false, Display().numberDecimals, 3.0)) << "the deviation of 8 and 2";
    ResultTable* t = CurrentResult();
    // The two widths are judged separately. A column width of 3 is too small to be narrowed and
    // stays, while the label column goes from 40 to 35.
    t->ColumnWidth = 3;
    t->LabelColumnWidth = 40;
    ASSERT_TRUE(OnResultKey(KeyNarrow, false));
    EXPECT_EQ(t->ColumnWidth, 3);
    EXPECT_EQ(t->LabelColumnWidth, 35);
    // 5 - 5 is 0, which is not above 0, so nothing can shrink and the key reports that it did
    // nothing.
    t->LabelColumnWidth = 5;
    EXPECT_FALSE(OnResultKey(KeyNarrow, false)) << "neither width stays above 0";
    // With the table displayed as this chart, the widening key acts on the diameter, from 100 to
    // 104, instead of the column widths.
    t->DisplayForm = 1;
    t->ChartType() = 11;
    t->GraphDiameter() = 100;
    ASSERT_TRUE(OnResultKey(KeyWiden, true));
    EXPECT_EQ(t->GraphDiameter(), 104);
}
