/*
 * Drives the two pages that regroup and order a closed question's categories, then the entry point
 * that picks a dialog by question kind. Each test gives a rules text to RunPages, which queues a
 * step, blocks in the sheet's modal loop while the step acts on the live controls, then presses a
 * button and returns the sheet's result. Assertions inside the step look at cells and enabled
 * states; those after it look at the text written back through the caller's optional. The step
 * must be queued before the dialog opens, since opening blocks.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/computation/CategoryGroupingPages.h"
#include "dialogs/study/computation/SimplifyRulesDialogs.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/lists/ListView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Windows.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/window/ControlFunctions.h"
#include "SuiteResources.h"

#include <memory>
#include <string>

namespace
{

class CategoryGroupingPagesTest : public ::testing::Test
{
protected:
    // Controls and resources are registered before any dialog is built from them, and each test
    // gets its own display, so no queued step carries over from another test.
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        // Six labels separated by ";" become categories 1 to 6. The rules texts count from 1 while
        // the list rows count from 0, so row 4 is category 5, "50-59".
        closed = studytest::AddQuestion(survey, TypeClosed, "Age", "Moins de 20;20-29;30-39;40-49;50-59;60 et plus");
        numeric = studytest::AddQuestion(survey, TypeNumeric, "Revenu");
    }

    // The cast holds only after SetUp has installed a HeadlessDisplay.
    static platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Runs the two pages in their sheet; the step acts once the sheet is up.
    int RunPages(std::optional<String>& rules, const std::function<void(PropSheet&, UserItemsGroupPage&, UserItemsSortPage&)>& step,
                 int button = platform::IDOK)
    {
        PropSheet sheet("Regrouper / ordonner les modalités", 0);
        // The sort page is built on the group page, so the group page is declared first and
        // destroyed last. Both live on this stack frame until DoModal has returned.
        UserItemsGroupPage group(*closed, rules);
        UserItemsSortPage sort(group);
        sheet.AddPage(&group);
        sheet.AddPage(&sort);
        // Capturing by reference is sound because the step runs inside DoModal below, while these
        // locals still exist.
        Display().QueueStep([&] {
            step(sheet, group, sort);
            Window shown(sheet.Window::GetHandle());
            // The button is pressed after the caller's step returns, even when an ASSERT in that
            // step left it early, so a failed check does not leave the sheet open.
            dialogtest::Driven<Dialog>::Click(shown, button);
        });
        return static_cast<int>(sheet.DoModal(nullptr));
    }

    Survey survey;
    Question* closed = nullptr;
    Question* numeric = nullptr;
};

// Makes the selection exactly the given rows (0-based): every row is deselected first, then each
// one is selected. Without the first pass, rows from an earlier call would stay selected and
// change the action the page reports.
void SelectRows(Window& page, std::initializer_list<int> rows)
{
    const platform::HWND list = page.GetItem(UserItemsGroupPage::ListId).GetHandle();
    platform::LVITEM none;
    // The mask limits the change to the selected bit. Sent with row index -1, the message applies
    // to all rows of the list.
    none.stateMask = platform::LVIS_SELECTED;
    none.state = 0;
    (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(-1),
                                reinterpret_cast<platform::LPARAM>(&none));
    for (int row : rows)
    {
        platform::LVITEM item;
        item.stateMask = platform::LVIS_SELECTED;
        item.state = platform::LVIS_SELECTED;
        (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(row),
                                    reinterpret_cast<platform::LPARAM>(&item));
    }
}

// CheckRadio only sets the marks, clearing the other buttons between the two ids; the click that
// follows is what tells the page to apply the action. The rows must be selected beforehand.
void ChooseAction(Window& page, int radio)
{
    page.CheckRadio(UserItemsGroupPage::GroupUnderId, UserItemsGroupPage::HideId, radio);
    dialogtest::Driven<Dialog>::Click(page, radio);
}

// Control 3 is the list on both pages, so this serves the group page and the order page alike.
String Cell(Window& page, int row, int column) { return GetListCtrlText(page.GetItem(3).GetHandle(), row, column); }

TEST_F(CategoryGroupingPagesTest, TheGroupPageShowsTheTextAndItsOkWritesItBack)
{
    // Rows 0 and 1 fall in "Jeunes", rows 2 to 4 in "Vieux", and row 5 is named by no part.
    std::optional<String> rules = String("Jeunes=1=2;Vieux=3-5");
    EXPECT_EQ(RunPages(rules,
                       [](PropSheet&, UserItemsGroupPage& group, UserItemsSortPage&) {
                           Window page(group.Window::GetHandle());
                           EXPECT_EQ(Cell(page, 0, 0), "Moins de 20");
                           EXPECT_EQ(Cell(page, 0, 1), "Jeunes");
                           EXPECT_EQ(Cell(page, 4, 1), "Vieux");
                           EXPECT_EQ(Cell(page, 5, 1), "") << "category 6 alone";
                           EXPECT_EQ(group.GetAction(), 0) << "nothing selected";
                           // Both rows share one group, so the page can report one action and
                           // offer that group's name for editing.
                           SelectRows(page, {0, 1});
                           EXPECT_EQ(group.GetAction(), UserItemsGroupPage::GroupUnderId);
                           EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(UserItemsGroupPage::NameId).GetHandle()));
                           EXPECT_EQ(page.GetItemText(UserItemsGroupPage::NameId), "Jeunes");
                           // Row 1 is grouped and row 5 stands alone; with no common state the
                           // action is 0, the same value as for an empty selection.
                           SelectRows(page, {1, 5});
                           EXPECT_EQ(group.GetAction(), 0) << "rows that differ";
                           SelectRows(page, {5});
                           EXPECT_EQ(group.GetAction(), UserItemsGroupPage::AloneId);
                           EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(UserItemsGroupPage::NameId).GetHandle()));
                       }),
              platform::IDOK);
    ASSERT_TRUE(rules.has_value());
    // The text is rebuilt rather than copied: the range 3-5 comes back as 3=4=5, and category 6 is
    // added as a single item.
    EXPECT_EQ(*rules, "Jeunes=1=2;Vieux=3=4=5;6");
}

TEST_F(CategoryGroupingPagesTest, ActionsApplyToTheSelectedRows)
{
    std::optional<String> rules = String();
    EXPECT_EQ(RunPages(rules,
                       [](PropSheet&, UserItemsGroupPage& group, UserItemsSortPage&) {
                           Window page(group.Window::GetHandle());
                           // Hiding everything first gives a known start, from which rows 1 and 2,
                           // then row 4, are brought back.
                           SelectRows(page, {0, 1, 2, 3, 4, 5});
                           ChooseAction(page, UserItemsGroupPage::HideId);
                           EXPECT_EQ(Cell(page, 3, 1), "(ne pas afficher)");
                           SelectRows(page, {1, 2});
                           // The name is cleared before the action is chosen, because grouping
                           // reads it at that moment; an empty one falls back to "Groupe".
                           page.SetItemText(UserItemsGroupPage::NameId, "");
                           ChooseAction(page, UserItemsGroupPage::GroupUnderId);
                           EXPECT_EQ(Cell(page, 2, 1), "Groupe") << "an empty name";
                           SelectRows(page, {4});
                           ChooseAction(page, UserItemsGroupPage::AloneId);
                           EXPECT_EQ(Cell(page, 4, 1), "");
                       }),
              platform::IDOK);
    // Rows 1 and 2 are categories 2 and 3, row 4 is category 5. Categories 1, 4 and 6 are still
    // hidden but not written, as the single item 5 already implies it.
    EXPECT_EQ(rules.value_or("?"), "Groupe=2=3;5");

    std::optional<String> all = String();
    (void)RunPages(all, [](PropSheet&, UserItemsGroupPage& group, UserItemsSortPage&) {
        Window page(group.Window::GetHandle());
        SelectRows(page, {0, 1, 2, 3, 4, 5});
        ChooseAction(page, UserItemsGroupPage::HideId);
    });
    // With no category shown alone, the hidden ones have to be written, here as one range in
    // parentheses.
    EXPECT_EQ(all.value_or("?"), "(1-6)");

    std::optional<String> cancelled = String("3;1");
    EXPECT_EQ(RunPages(cancelled,
                       [](PropSheet&, UserItemsGroupPage& group, UserItemsSortPage&) {
                           Window page(group.Window::GetHandle());
                           SelectRows(page, {0});
                           ChooseAction(page, UserItemsGroupPage::HideId);
                       },
                       platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(cancelled.value_or("?"), "3;1") << "cancel keeps the text";
}

TEST_F(CategoryGroupingPagesTest, TheOrderPageMovesAndSortsTheGroups)
{
    std::optional<String> rules = String("Jeunes=1=2;Vieux=3-5");
    (void)RunPages(rules, [](PropSheet& sheet, UserItemsGroupPage&, UserItemsSortPage& sort) {
        // A failed ASSERT leaves only this lambda; RunPages still presses OK afterwards.
        ASSERT_TRUE(sheet.SetActivePage(1));
        Window page(sort.Window::GetHandle());
        EXPECT_EQ(Cell(page, 0, 0), "Jeunes");
        EXPECT_EQ(Cell(page, 0, 1), "Moins de 20 ; 20-29");
        EXPECT_EQ(Cell(page, 2, 0), "60 et plus");
        EXPECT_EQ(Cell(page, 2, 1), "") << "a category alone lists no members";
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(UserItemsSortPage::UpId).GetHandle())) << "first row";
        EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(UserItemsSortPage::DownId).GetHandle()));
        // The rows start as "Jeunes", "Vieux", "60 et plus". One press swaps the first two, and
        // the second press puts "Jeunes" last, giving "Vieux", "60 et plus", "Jeunes".
        dialogtest::Driven<Dialog>::Click(page, UserItemsSortPage::DownId);
        EXPECT_EQ(Cell(page, 1, 0), "Jeunes");
        EXPECT_EQ(GetListViewSelection(page.GetItem(3).GetHandle()), 1) << "the moved row stays selected";
        dialogtest::Driven<Dialog>::Click(page, UserItemsSortPage::DownId);
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(UserItemsSortPage::DownId).GetHandle())) << "last row";
        // "60 et plus", "Vieux", "Jeunes": sorted up, then down.
        dialogtest::Driven<Dialog>::Click(page, UserItemsSortPage::SortId);
        EXPECT_EQ(Cell(page, 0, 0), "60 et plus");
        EXPECT_EQ(Cell(page, 1, 0), "Jeunes");
        // The rows are already in increasing order, so the same button now reverses them.
        dialogtest::Driven<Dialog>::Click(page, UserItemsSortPage::SortId);
        EXPECT_EQ(Cell(page, 0, 0), "Vieux");
        EXPECT_EQ(Cell(page, 2, 0), "60 et plus");
    });
    // The row order becomes the order of the parts, while members inside a group keep theirs.
    EXPECT_EQ(rules.value_or("?"), "Vieux=3=4=5;Jeunes=1=2;6");
}

TEST_F(CategoryGroupingPagesTest, EditCategoryGroupingChoosesByTheQuestionKind)
{
    std::optional<String> rules = String("3;1");
    String caption;
    bool groupPage = false;
    Display().QueueStep([&] {
        // The dialog is created inside EditCategoryGrouping, so the step finds it as the active
        // window instead of through an object.
        Window shown(platform::GetActiveWindow());
        caption = shown.GetText();
        (void)platform::EnumChildWindows(
            shown.GetHandle(),
            [](platform::HWND child, platform::LPARAM data) -> int {
                // The page is a child window of the sheet and is recognised by holding both of
                // these controls. The flag travels through the callback's LPARAM, since a lambda
                // passed as a plain function pointer cannot capture.
                if (platform::GetDlgItem(child, UserItemsGroupPage::NameId) != nullptr &&
                    platform::GetDlgItem(child, UserItemsGroupPage::HideId) != nullptr)
                    *reinterpret_cast<bool*>(data) = true;
                // A nonzero result continues the enumeration.
                return 1;
            },
            reinterpret_cast<platform::LPARAM>(&groupPage));
        dialogtest::Driven<Dialog>::Click(shown, platform::IDOK);
    });
    EXPECT_EQ(EditCategoryGrouping(closed, rules, nullptr), platform::IDOK);
    EXPECT_EQ(caption, Literal("Regrouper / ordonner les modalités"));
    EXPECT_TRUE(groupPage);
    EXPECT_EQ(rules.value_or("?"), "3;1");

    // The casts give both elements one type, which the braced list needs. A null question takes
    // the same path as a numeric one: the free text dialog.
    for (const Question* question : {static_cast<const Question*>(numeric), static_cast<const Question*>(nullptr)})
    {
        std::optional<String> text = String("a = 1 ;(2); ;3");
        String shownLines;
        Display().QueueStep([&] {
            Window shown(platform::GetActiveWindow());
            caption = shown.GetText();
            shownLines = shown.GetItemText(5);
            dialogtest::Driven<Dialog>::Click(shown, platform::IDOK);
        });
        EXPECT_EQ(EditCategoryGrouping(question, text, nullptr), platform::IDOK);
        EXPECT_EQ(caption, Literal("Simplification personnalisée"));
        EXPECT_EQ(shownLines, "a = 1 \r\n(2)\r\n \r\n3\r\n") << "one piece per line";
        // The blank third piece had its own line on screen but is dropped on OK, and the blanks
        // around each piece are trimmed.
        EXPECT_EQ(text.value_or("?"), "a = 1;(2);3");
    }
}

} // namespace
