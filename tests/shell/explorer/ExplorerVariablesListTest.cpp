/*
 * Tests the variables list, which shows a survey's questions or groups in a list view and takes
 * its filter from a combo box. A test binds the list to its window, refreshes it with the survey
 * and the box, then reads the rows back through list view messages. The chosen filter lives in a
 * static value shared by all lists, so it passes from one list to another. Selections come out
 * either through GetSelectedQuestions or as command codes sent to the host window.
 */
#include "shell/explorer/ExplorerVariablesList.h"

#include "ExplorerTestSupport.h"

#include "platform/controls/lists/ListView.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "ui/window/ControlFunctions.h"

#include <string>

namespace
{

using namespace explorertest;

class ExplorerVariablesListTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        // The filter is static and would carry over from the test before, so each test starts from
        // index 0.
        ExplorerVariablesList::RememberedFilter() = 0;
        listWindow = MakeList(30);
        box = platform::CreateWindowEx(0, "ComboBox", "", platform::WS_CHILD | platform::WS_VISIBLE | 0x0003, 0, 0,
                                       200, 200, host.GetHandle(),
                                       reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(31)), nullptr, nullptr);
        ASSERT_TRUE(list.Bind(listWindow));
        // Three parts over six questions; Q2 and Q5 hidden; one group of Q1 and Q3.
        AddQuestions(6);
        // Questions are addressed from 0, so indexes 1 and 4 are Q2 and Q5.
        survey.GetQuestion(1)->GetRecord().Cachee = 1;
        survey.GetQuestion(4)->GetRecord().Cachee = 1;
        AddExplorerPart(survey, "Accueil", 0);
        AddExplorerPart(survey, "Milieu", 2);
        AddExplorerPart(survey, "Fin", 5);
        AddExplorerGroup(survey, "G1", {0, 2});
    }
    // For a child window the menu argument carries the control's id, which is why the number is
    // cast to a menu handle.
    platform::HWND MakeList(int id)
    {
        return platform::CreateWindowEx(0, platform::ListViewClassName, "",
                                        platform::WS_CHILD | platform::WS_VISIBLE | platform::LVS_REPORT, 0, 30, 300,
                                        200, host.GetHandle(),
                                        reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
    // Reads the first column of every row in display order. Any number in front of the name is
    // part of that text.
    std::vector<std::string> Names(platform::HWND window) const
    {
        std::vector<std::string> names;
        const int count = static_cast<int>(platform::SendMessage(window, platform::LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            names.push_back(GetListCtrlText(window, i, 0).GetText());
        return names;
    }
    void Choose(int filter)
    {
        (void)platform::SendMessage(box, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(filter), 0);
        // Setting the selection by message does not notify the parent, so the list has to be
        // refreshed by hand to pick up the new filter.
        list.Refresh(&survey, nullptr, box);
    }

    ExplorerVariablesList list{setup};
    platform::HWND listWindow = nullptr;
    platform::HWND box = nullptr;
};

TEST_F(ExplorerVariablesListTest, FilterChoosesTheRows)
{
    // Turns the numbering off, so that the rows below are bare names.
    setup.SetSetting("Configuration", "NumérotationVariables", "0");
    list.Refresh(&survey, nullptr, box);
    const std::vector<std::string> filters = {"Toutes les variables", "Groupes Quorin", "Accueil", "Milieu", "Fin",
                                              "Sous-ensemble..."};
    // Two fixed entries, one for each of the three parts and the subset entry at the end make 6.
    ASSERT_EQ(static_cast<int>(platform::SendMessage(box, platform::CB_GETCOUNT, 0, 0)), 6);
    for (std::size_t i = 0; i < filters.size(); ++i)
        EXPECT_EQ(String(GetComboBoxText(box, static_cast<int>(i))), Literal(filters[i].c_str())) << i;
    struct Case
    {
        int filter;
        std::vector<std::string> names;
    };
    // "Milieu" starts at index 2 and ends before "Fin" at 5, which gives Q3 to Q5. A part still
    // lists its hidden questions, as Q2 and Q5 show; only the subset at index 5 leaves them out.
    const Case cases[] = {
        {0, {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}},
        {1, {"G1"}},
        {2, {"Q1", "Q2"}},
        {3, {"Q3", "Q4", "Q5"}},
        {4, {"Q6"}},
        {5, {"Q1", "Q3", "Q4", "Q6"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.filter);
        Choose(c.filter);
        EXPECT_EQ(Names(listWindow), c.names);
        EXPECT_EQ(list.IsGroupMode(), c.filter == 1);
        EXPECT_EQ(ExplorerVariablesList::RememberedFilter(), c.filter);
    }
    // Groups show image 0 and give their questions.
    Choose(1);
    EXPECT_EQ(GetListViewItemImage(listWindow, 0), 0);
    EXPECT_EQ(GetListCtrlText(listWindow, 0, 1), String("G1"));
    // In group mode, asking for one question selects the group that contains it. Reading the
    // selection back then gives all members, so Q1 comes along with Q3.
    list.SelectQuestions({survey.GetQuestion(2)});
    std::vector<Question*> selected;
    ASSERT_TRUE(list.GetSelectedQuestions(selected));
    EXPECT_EQ(selected, (std::vector<Question*>{survey.GetQuestion(0), survey.GetQuestion(2)}));
    // Questions show their type's image and, numbered, their place.
    setup.SetSetting("Configuration", "NumérotationVariables", "1");
    Choose(0);
    // The place counts from 1, so row 3 reads "4.".
    EXPECT_EQ(GetListCtrlText(listWindow, 3, 0), String("4. Q4"));
    EXPECT_EQ(GetListViewItemImage(listWindow, 3), QuestionTypeToLegacyCode(TypeClosed));
}

TEST_F(ExplorerVariablesListTest, HidingEveryQuestionLeavesTheSubsetEmpty)
{
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
        survey.GetQuestion(i)->GetRecord().Cachee = 1;
    // The first refresh fills the box; before it there is no entry 5 for Choose to select.
    list.Refresh(&survey, nullptr, box);
    Choose(5);
    EXPECT_TRUE(Names(listWindow).empty());
    std::vector<Question*> selected;
    // False tells the caller that nothing is selected.
    EXPECT_FALSE(list.GetSelectedQuestions(selected));
}

TEST_F(ExplorerVariablesListTest, TheChosenFilterIsSharedAndFallsBackWhenOutOfRange)
{
    list.Refresh(&survey, nullptr, box);
    Choose(3);
    // A second list of another dialog starts on the same filter.
    ExplorerVariablesList other{setup};
    platform::HWND otherWindow = MakeList(32);
    platform::HWND otherBox = platform::CreateWindowEx(0, "ComboBox", "", platform::WS_CHILD | 0x0003, 0, 0, 200, 200,
                                                       host.GetHandle(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(other.Bind(otherWindow));
    // The new box has no selection of its own, so the list fills it and selects the filter left by
    // the first list.
    other.Refresh(&survey, nullptr, otherBox);
    EXPECT_EQ(static_cast<int>(platform::SendMessage(otherBox, platform::CB_GETCURSEL, 0, 0)), 3);
    // The numbers are places in the survey, not in the filtered rows, so the part starts at 3.
    // Numbering is on unless the setting turns it off.
    EXPECT_EQ(Names(otherWindow), (std::vector<std::string>{"3. Q3", "4. Q4", "5. Q5"}));
    // A survey with fewer parts: index 3 is now "Sous-ensemble..." of one part; 5 falls back to 0.
    ExplorerVariablesList::RememberedFilter() = 5;
    // One part leaves four entries, 0 to 3, so the remembered 5 points past the end.
    survey.GetHeader().parts.resize(1);
    other.Refresh(&survey, nullptr, otherBox);
    EXPECT_EQ(static_cast<int>(platform::SendMessage(otherBox, platform::CB_GETCOUNT, 0, 0)), 4);
    // The fallback is written back to the shared value, so other lists will start from 0 as well.
    EXPECT_EQ(ExplorerVariablesList::RememberedFilter(), 0);
    EXPECT_EQ(Names(otherWindow).size(), 6u);
}

TEST_F(ExplorerVariablesListTest, SelectionReachesTheParentAfterThePauseAndDoubleClickAtOnce)
{
    list.Refresh(&survey, nullptr, box);
    // Drops whatever the refresh reported, so that only the selection below is observed.
    host.codes.clear();
    list.SelectQuestions({survey.GetQuestion(1)});
    // Nothing yet: the parent hears once the timer fires.
    EXPECT_TRUE(host.codes.empty());
    (void)platform::SendMessage(listWindow, platform::WM_TIMER, 1, 0);
    // The timer message was sent by hand, so the test does not wait for the pause. Exactly one
    // code must have arrived.
    EXPECT_EQ(host.codes, std::vector<unsigned>{ExplorerVariablesList::SelectionChanged});
    // An unchanged selection starts no timer; the focus tells at once.
    host.codes.clear();
    // The same question is already selected, so the single code expected below can only come from
    // the focus message.
    list.SelectQuestions({survey.GetQuestion(1)});
    (void)platform::SendMessage(listWindow, platform::WM_SETFOCUS, 0, 0);
    EXPECT_EQ(host.codes, std::vector<unsigned>{ExplorerVariablesList::SelectionChanged});
    host.codes.clear();
    (void)platform::SendMessage(listWindow, platform::WM_LBUTTONDBLCLK, platform::MK_LBUTTON, platform::MAKELPARAM(20, 30));
    // Guards the read of the last code, which is undefined on an empty vector.
    ASSERT_FALSE(host.codes.empty());
    // Only the last code is checked, because the click may also report a selection before the
    // double click.
    EXPECT_EQ(host.codes.back(), static_cast<unsigned>(ExplorerVariablesList::DoubleClicked));
}

} // namespace
