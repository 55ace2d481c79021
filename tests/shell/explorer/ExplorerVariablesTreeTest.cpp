/*
 * Drives the variables tree through refreshes, typed digits, folding, double clicks and mouse
 * drags, and compares the resulting rows and selection with the survey. A test fills the fixture's
 * survey, calls Refresh so the report control gets its rows, then acts on the tree or directly on
 * the control. What the tree asks of the view ends in a recording double, whose lists are compared
 * with the survey's own question pointers. The clock is a field the tests advance by hand, so
 * pauses between keys are exact. Survey changes reach the rows through Refresh, which is why it is
 * called again after them.
 */
#include "shell/explorer/ExplorerVariablesTree.h"

#include "ExplorerTestSupport.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ReportControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"

#include <string>

namespace
{

using namespace explorertest;

class ExplorerViewDouble : public ExplorerViewActions
{
public:
    bool FindQuestionObjects(Sheet&, const std::vector<const Question*>& questions) override
    {
        // Copies the pointers, as the caller's list need not outlive the call. A later search
        // replaces them.
        searched.assign(questions.begin(), questions.end());
        return true;
    }
    void DropVariables(Sheet&, const std::vector<Question*>& questions, bool asTool) override
    {
        // The list and the flag hold the last drop, while the counter adds up. The counter is what
        // shows that an action dropped nothing, since the list would still hold the drop before.
        dropped = questions;
        droppedAsTool = asTool;
        drops++;
    }
    std::vector<const Question*> searched;
    std::vector<Question*> dropped;
    bool droppedAsTool = false;
    int drops = 0;
};

class ExplorerVariablesTreeTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a tree
        // that has no window.
        ASSERT_TRUE(tree.Create(host.GetHandle(), 10, platform::Rect{0, 0, 300, 400}));
        // The lambda reads the field at the moment of the call, so adding to it moves the tree's
        // clock at once.
        tree.SetTickSource([this] { return now; });
        tree.SetViewActions(&view);
    }
    platform::ReportControl& Report() { return *tree.GetReport(); }
    // The name of the selected question rows, in row order.
    std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        // Selected rows are indexes into GetRows. Part headers have no record and are left out, so
        // a selected header adds no name.
        for (int row : Report().GetSelectedRows())
            if (const platform::ReportRecord* record = Report().GetRows()[static_cast<std::size_t>(row)].record)
                names.push_back(record->FindItem(ExplorerVariablesTree::NameColumn)->text);
        return names;
    }
    int HeaderRows()
    {
        int headers = 0;
        for (const platform::ReportRow& row : Report().GetRows())
            headers += row.record ? 0 : 1;
        return headers;
    }

    platform::DWORD now = 50000;
    ExplorerViewDouble view;
    Sheet sheet{nullptr};
    // Declared last and so destroyed first, before the view and the sheet it was handed by
    // pointer.
    ExplorerVariablesTree tree{setup};
};

// Digits join into one number while the pause is at most 1000 ms and the number stays within the
// question count; otherwise the new digit starts again. With 50 questions, 1 then 2 after 1000 ms
// gives 12, after 1001 ms just 2. Two nines would make 99, past 50, so the second one counts alone
// as 9.
TEST_F(ExplorerVariablesTreeTest, TypedDigitsSelectAQuestionByItsNumber)
{
    struct Key
    {
        char digit;
        platform::DWORD pause; // milliseconds since the key before
    };
    struct Case
    {
        const char* name;
        int questions;
        std::vector<Key> keys;
        const char* selected; // "" none
    };
    const Case cases[] = {
        {"two digits within a second", 50, {{'1', 0}, {'2', 400}}, "Q12"},
        {"exactly one second still joins", 50, {{'1', 0}, {'2', 1000}}, "Q12"},
        {"a pause over a second restarts", 50, {{'1', 0}, {'2', 1001}}, "Q2"},
        {"beyond the count restarts with the digit", 50, {{'9', 0}, {'9', 100}}, "Q9"},
        {"a lone zero selects nothing", 50, {{'0', 0}}, ""},
        {"three digits", 120, {{'1', 0}, {'1', 10}, {'5', 10}}, "Q115"},
        {"zero joins after a digit", 50, {{'1', 0}, {'0', 10}}, "Q10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        survey.Clear();
        // The parts are cleared too, so the rows form one flat list without headers.
        survey.GetHeader().parts.clear();
        AddQuestions(c.questions);
        tree.Refresh(&survey, &sheet);
        // Several cases in a row have 50 questions, and a refresh with an unchanged outline keeps
        // the selection. Without this, the previous case's row could pass for the result.
        Report().ClearSelection();
        // Well over the one second limit, so the last digit of the previous case can't join the
        // first of this one.
        now += 5000;
        for (const Key& key : c.keys)
        {
            now += key.pause;
            tree.TypeCharacter(static_cast<unsigned>(key.digit));
        }
        const std::vector<std::string> selected = SelectedNames();
        if (*c.selected == 0)
            EXPECT_TRUE(selected.empty()) << selected[0];
        else
        {
            ASSERT_EQ(selected.size(), 1u);
            EXPECT_EQ(selected[0], c.selected);
            ASSERT_FALSE(Report().GetSelectedRows().empty());
            // The focus has to move with the selection, not stay on the row of an earlier digit.
            EXPECT_EQ(Report().GetFocusedRow(), Report().GetSelectedRows()[0]);
        }
    }
    // Other characters are ignored.
    tree.TypeCharacter('x');
    // Q10 is what the last case selected: the letter neither clears nor moves it.
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Q10"});
}

// The widths follow from the count: 120 has three digits, so the number column takes the width of
// "000" plus 4, and the name column that of "Q120" plus 4.
TEST_F(ExplorerVariablesTreeTest, NumberColumnFitsTheDigitsOfTheQuestionCount)
{
    AddQuestions(120);
    tree.Refresh(&survey, &sheet);
    platform::controls::ClientDC dc{tree.GetReportWindow()};
    ASSERT_TRUE(dc);
    const int three = dc->GetTextExtent("000").cx;
    EXPECT_EQ(Report().GetColumns()[ExplorerVariablesTree::NumberColumn].width, three + 4);
    EXPECT_EQ(Report().GetColumns()[ExplorerVariablesTree::NameColumn].width, dc->GetTextExtent("Q120").cx + 4);
    // Each row: its number, the type's image, name, label and (empty) part.
    ASSERT_FALSE(Report().GetRecords().empty());
    const platform::ReportRecord& first = *Report().GetRecords()[0];
    EXPECT_EQ(first.FindItem(ExplorerVariablesTree::NumberColumn)->text, "1");
    EXPECT_EQ(first.FindItem(ExplorerVariablesTree::TypeColumn)->icon, QuestionTypeToLegacyCode(TypeClosed));
    // The data is the question's index from 0, while the text counts from 1: the first record
    // shows "1" and carries 0.
    EXPECT_EQ(first.FindItem(ExplorerVariablesTree::NumberColumn)->data, 0);
    EXPECT_EQ(Report().GetRecords()[1]->FindItem(ExplorerVariablesTree::NumberColumn)->data, 1);
}

TEST_F(ExplorerVariablesTreeTest, SameOutlineKeepsRowsAndSelectionAndANewPartRegroups)
{
    AddQuestions(4);
    tree.Refresh(&survey, &sheet);
    EXPECT_EQ(Report().GetGroupingColumn(), -1);
    EXPECT_EQ(HeaderRows(), 0);
    ASSERT_TRUE(Report().SelectRow(2, false));
    ASSERT_FALSE(Report().GetRecords().empty());
    // The record's address tells kept rows from rebuilt ones, which would show the same texts.
    const platform::ReportRecord* before = Report().GetRecords()[0].get();
    tree.Refresh(&survey, &sheet);
    EXPECT_EQ(Report().GetRecords()[0].get(), before);
    EXPECT_EQ(Report().GetSelectedRows(), std::vector<int>{2});

    // The last argument is the index of the part's first question: Accueil holds questions 0 and
    // 1, Suite 2 and 3, so record 3 reads "Suite".
    AddExplorerPart(survey, "Accueil", 0);
    AddExplorerPart(survey, "Suite", 2);
    tree.Refresh(&survey, &sheet);
    EXPECT_EQ(Report().GetGroupingColumn(), ExplorerVariablesTree::PartColumn);
    EXPECT_EQ(HeaderRows(), 2);
    // Row indexes shift once headers stand among the rows. Row 2 was Q3, but under the Accueil
    // header it is Q2, so keeping the index would select another question.
    EXPECT_TRUE(Report().GetSelectedRows().empty());
    EXPECT_EQ(Report().GetRecords()[3]->FindItem(ExplorerVariablesTree::PartColumn)->text, "Suite");

    // Numbered titles put the part's number before its caption.
    setup.SetSetting("Configuration", "NumérotationTitres", "1");
    // Only the caption changes here, not the questions or where the parts begin, and the refresh
    // must still notice it. Index 1 is the second part, hence "2. ".
    survey.GetHeader().parts[1].Libelle.Set("Fin");
    tree.Refresh(&survey, &sheet);
    EXPECT_EQ(Report().GetRecords()[3]->FindItem(ExplorerVariablesTree::PartColumn)->text, "2. Fin");
}

TEST_F(ExplorerVariablesTreeTest, GroupsHoldTheirQuestionsAndFold)
{
    AddQuestions(5);
    AddExplorerGroup(survey, "G1", {1, 2});
    tree.Refresh(&survey, &sheet);
    // Questions 1 and 2 move under the group, which leaves four top records: Q1, G1, Q4 and Q5.
    ASSERT_EQ(Report().GetRecords().size(), 4u);
    const platform::ReportRecord& group = *Report().GetRecords()[1];
    EXPECT_EQ(group.GetChildren().size(), 2u);
    EXPECT_TRUE(group.expanded);
    EXPECT_EQ(group.FindItem(ExplorerVariablesTree::TypeColumn)->icon, 0);
    EXPECT_TRUE(group.FindItem(ExplorerVariablesTree::NameColumn)->bold);
    EXPECT_TRUE(tree.AnyRowExpanded());
    tree.CollapseAllRows();
    EXPECT_FALSE(tree.AnyRowExpanded());
    // Typing the number of a folded question unfolds its group.
    tree.TypeCharacter('3');
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Q3"});
    // The typed digit has just opened the group, so it is folded again to give ExpandTopRows
    // something to do.
    tree.CollapseAllRows();
    tree.ExpandTopRows();
    EXPECT_TRUE(tree.AnyRowExpanded());
    // A selected group hands over its questions.
    Report().ClearSelection();
    // Without parts there are no headers, so row 0 is Q1 and row 1 the group itself.
    ASSERT_TRUE(Report().SelectRow(1, false));
    std::vector<Question*> expected{survey.GetQuestion(1), survey.GetQuestion(2)};
    EXPECT_EQ(tree.GetSelectedQuestions(false), expected);
}

TEST_F(ExplorerVariablesTreeTest, DoubleClickOnAPartAsksAndDropsTheWholePart)
{
    AddQuestions(5);
    AddExplorerPart(survey, "Accueil", 0);
    AddExplorerPart(survey, "Suite", 3);
    tree.Refresh(&survey, &sheet);
    // The second part's header row.
    int header = -1;
    // Finds the header by its caption, as its index depends on the rows above: one header and
    // three questions put it at 4.
    for (std::size_t row = 0; row < Report().GetRows().size(); ++row)
        if (!Report().GetRows()[row].record && Report().GetRows()[row].groupCaption == "Suite")
            header = static_cast<int>(row);
    ASSERT_GE(header, 0);
    ASSERT_TRUE(Report().SelectRow(header, false));
    // The control folded the part on the double click; the tree puts it back.
    Report().ToggleRow(header);
    // OnDoubleClick is given no row and works from the selection, so folding must have left the
    // header selected.
    ASSERT_EQ(Report().GetSelectedRows(), std::vector<int>{header});
    // The answer has to be queued before the call that opens the box.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    tree.OnDoubleClick(false);
    EXPECT_TRUE(Report().GetRows()[static_cast<std::size_t>(header)].expanded);
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(String(log[0].text.c_str()), Literal("Ajouter toutes les questions de la partie ?"));
    std::vector<Question*> part{survey.GetQuestion(3), survey.GetQuestion(4)};
    EXPECT_EQ(view.dropped, part);
    EXPECT_FALSE(view.droppedAsTool);

    // No: nothing of the part is dropped.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    // Reset, because the drop after the first answer is already counted.
    view.drops = 0;
    Report().ToggleRow(header);
    tree.OnDoubleClick(false);
    EXPECT_TRUE(Report().GetRows()[static_cast<std::size_t>(header)].expanded);
    EXPECT_EQ(view.drops, 0);

    // A question row is dropped at once, or searched with Ctrl.
    Report().ClearSelection();
    // The row below the header is the part's first question, at index 3.
    ASSERT_TRUE(Report().SelectRow(header + 1, false));
    tree.OnDoubleClick(false);
    EXPECT_EQ(view.dropped, std::vector<Question*>{survey.GetQuestion(3)});
    tree.OnDoubleClick(true);
    EXPECT_EQ(view.searched, std::vector<const Question*>{survey.GetQuestion(3)});
    // Two boxes in total, one for each double click on the header. The question row raised none.
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 2u);
}

TEST_F(ExplorerVariablesTreeTest, DraggingHandsTheSelectionToTheViewAsATool)
{
    AddQuestions(3);
    tree.Refresh(&survey, &sheet);
    // The report control's own gesture: press on a row, then move with the button held.
    const platform::Rect row = Report().GetRowRect(1);
    const platform::Point inside{row.left + 40, (row.top + row.bottom) / 2};
    (void)platform::SendMessage(tree.GetReportWindow(), platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                                platform::MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Q2"});
    (void)platform::SendMessage(tree.GetReportWindow(), platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                                platform::MAKELPARAM(inside.x + 2, inside.y + 1));
    // A move of 2 by 1 pixels is still within a click and must not begin a drag. The next one, 20
    // by 10 from the press, does.
    EXPECT_EQ(view.drops, 0);
    (void)platform::SendMessage(tree.GetReportWindow(), platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                                platform::MAKELPARAM(inside.x + 20, inside.y + 10));
    EXPECT_EQ(view.drops, 1);
    EXPECT_TRUE(view.droppedAsTool);
    EXPECT_EQ(view.dropped, std::vector<Question*>{survey.GetQuestion(1)});
    // One drag per press.
    (void)platform::SendMessage(tree.GetReportWindow(), platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                                platform::MAKELPARAM(inside.x + 40, inside.y + 20));
    EXPECT_EQ(view.drops, 1);
}

} // namespace
