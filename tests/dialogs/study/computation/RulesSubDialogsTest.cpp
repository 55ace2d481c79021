/*
 * Tests the small dialogs opened from the rules settings: simplification limits, the list of item
 * rules, and text separators. Each test binds a dialog to values, checks or edits numbered
 * controls in its step, closes it and compares the values. Controls are changed silently, so a
 * test sends the matching notification when it wants the enabled states refreshed; OK reads the
 * controls themselves. The text "###" recurs throughout as a marker: in limits and rules it leaves
 * the value as it was, while in separators it means none.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/computation/SimplifyRulesDialogs.h"
#include "dialogs/study/computation/TextSeparatorsDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "stats/StatisticRules.h"
#include "SuiteResources.h"

#include <memory>

namespace
{

// Gives every test registered controls, the suite's resources and a new headless display, which
// the modal dialogs need before they can open.
class RulesSubDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
    }
};

bool SubDialogEnabled(Window& w, int id) { return platform::IsWindowEnabled(w.GetItem(id).GetHandle()); }

// Sends WM_COMMAND as a control would to its parent: the id in the low word, the notification code
// in the high word, and the control's handle in lParam.
void SubDialogNotify(Window& w, int id, unsigned code)
{
    (void)platform::SendMessage(w.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(w.GetItem(id).GetHandle()));
}

TEST_F(RulesSubDialogsTest, SimplificationShowsTheRulesAndEnablesWhatItsBoxesAllow)
{
    StatisticRules rules;
    // Bit 2 is the one behind box 5. Bit 1 is the grouping flag, which has no box here and has to
    // survive the dialog.
    rules.simplifyFlags = 1 | 2;
    rules.minCount = 5;
    rules.maxCount = 50;
    rules.minPercentage = 1.5;
    rules.maxRows = 12;
    dialogtest::Driven<SimplifyRulesDialog> dialog(rules);
    dialog.step = [](Window& w) {
        EXPECT_TRUE(w.IsItemChecked(5));
        EXPECT_FALSE(w.IsItemChecked(9));
        EXPECT_FALSE(w.IsItemChecked(13));
        EXPECT_EQ(w.GetItemText(6), "5");
        EXPECT_EQ(w.GetItemText(8), "50");
        EXPECT_EQ(w.GetItemText(10), "1.5");
        EXPECT_EQ(w.GetItemText(14), "12");
        EXPECT_EQ(w.GetComboSelection(15), 0) << "no label: deleted";
        EXPECT_TRUE(SubDialogEnabled(w, 6));
        EXPECT_TRUE(SubDialogEnabled(w, 7));
        // The values of unchecked boxes are displayed but their edits stay disabled.
        EXPECT_FALSE(SubDialogEnabled(w, 10));
        EXPECT_FALSE(SubDialogEnabled(w, 14));
        EXPECT_TRUE(SubDialogEnabled(w, 15));
        EXPECT_FALSE(SubDialogEnabled(w, 16)) << "\"Supprimer\" needs no label";
        w.CheckItem(5, false);
        // CheckItem alone changes the mark without telling the dialog, so the click notification
        // has to follow before the enabled states are checked.
        SubDialogNotify(w, 5, platform::BN_CLICKED);
        EXPECT_FALSE(SubDialogEnabled(w, 6));
        EXPECT_FALSE(SubDialogEnabled(w, 15)) << "nothing simplifies";
        // One active criterion is enough to give the label choice a meaning again, so the combo
        // can be used from here on.
        w.CheckItem(13, true);
        SubDialogNotify(w, 13, platform::BN_CLICKED);
        EXPECT_TRUE(SubDialogEnabled(w, 14));
        w.SetComboSelection(15, 1);
        SubDialogNotify(w, 15, platform::CBN_SELCHANGE);
        EXPECT_TRUE(SubDialogEnabled(w, 16));
    };
    dialog.press = platform::IDCANCEL;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    // The boxes were changed in the step, yet the bound rules still hold their first values
    // because only OK stores them.
    EXPECT_EQ(rules.simplifyFlags, 1 | 2) << "cancel keeps the rules";
    EXPECT_EQ(rules.maxRows, 12);
}

TEST_F(RulesSubDialogsTest, SimplificationOkStoresTheBoxesEditsAndLabel)
{
    StatisticRules rules;
    rules.simplifyFlags = 1 | 2;
    rules.maxCount = 50;
    dialogtest::Driven<SimplifyRulesDialog> dialog(rules);
    dialog.step = [](Window& w) {
        w.CheckItem(5, false);
        w.CheckItem(9, true);
        w.CheckItem(13, true);
        // A decimal comma is accepted on input and read as 2.5, although the dialog displays such
        // values with a point.
        w.SetItemText(10, "2,5");
        w.SetItemText(12, "90");
        w.SetItemText(14, "20");
        w.SetItemText(8, "###"); // kept as it was
        w.SetComboSelection(15, 1);
        w.SetItemText(16, "Autres");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // Starting from 1 | 2, unchecking box 5 removes 2, and checking boxes 9 and 13 adds 4 and 8.
    // Bit 1 passes through untouched.
    EXPECT_EQ(rules.simplifyFlags, 1 | 4 | 8) << "the grouping bit is not this dialog's";
    EXPECT_DOUBLE_EQ(rules.minPercentage, 2.5);
    EXPECT_DOUBLE_EQ(rules.maxPercentage, 90);
    EXPECT_EQ(rules.maxRows, 20);
    // The edit held "###", which is not stored as a number: the earlier limit of 50 remains.
    EXPECT_EQ(rules.maxCount, 50);
    EXPECT_EQ(rules.otherLabel, "Autres");

    // A second dialog on the same rules shows that a stored label selects the second combo entry
    // on opening.
    dialogtest::Driven<SimplifyRulesDialog> again(rules);
    again.step = [](Window& w) {
        EXPECT_EQ(w.GetComboSelection(15), 1);
        EXPECT_EQ(w.GetItemText(16), "Autres");
        w.SetComboSelection(15, 0);
    };
    EXPECT_EQ(again.DoModal(nullptr), platform::IDOK);
    // The edit still holds "Autres" when OK is pressed; the combo's choice decides, and the label
    // is emptied.
    EXPECT_EQ(rules.otherLabel, "") << "\"Supprimer\" stores the empty text";
}

TEST(SelectItemsRules, LinesAndRulesTexts)
{
    // Each rule ends with a line break, the last one included.
    EXPECT_EQ(SelectItemsDialog::RulesToLines("A = \"x\" = \"y\";10-20"), "A = \"x\" = \"y\"\r\n10-20\r\n");
    struct Case
    {
        const char* lines;
        const char* rules;
    };
    // Lines are trimmed, and blank ones are dropped before the rest are joined with ";". A ";"
    // inside a line is left alone, so the third text comes back unchanged.
    const Case cases[] = {
        {"  A = \"x\"  \r\n\r\n10-20\r\n", "A = \"x\";10-20"},
        {"\r\n   \r\n", ""},
        {"(\"Volvo\" ; \"Toyota\")", "(\"Volvo\" ; \"Toyota\")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(SelectItemsDialog::LinesToRules(c.lines), c.rules);
    }
    // A rule holding ";" comes back on two lines and joins without its blanks.
    const String once = SelectItemsDialog::LinesToRules(SelectItemsDialog::RulesToLines("(\"Volvo\" ; \"Toyota\")"));
    EXPECT_EQ(once, "(\"Volvo\";\"Toyota\")");
}

TEST_F(RulesSubDialogsTest, SelectItemsEditsTheRulesOneLineEach)
{
    String rules("A = \"x\";10-20");
    dialogtest::Driven<SelectItemsDialog> dialog(rules);
    dialog.step = [](Window& w) {
        EXPECT_EQ(w.GetItemText(5), "A = \"x\"\r\n10-20\r\n");
        // Blanks and an empty line are typed in on purpose; OK trims and drops them.
        w.SetItemText(5, " B = \"y\" \r\n\r\n1-5\r\n");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(rules, "B = \"y\";1-5");
    dialogtest::Driven<SelectItemsDialog> unknown(rules);
    unknown.step = [](Window& w) { w.SetItemText(5, "###"); };
    EXPECT_EQ(unknown.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(rules, "B = \"y\";1-5") << "\"###\" keeps the rules";
}

// In this notation "^w" stands for a blank, "^t" for a tab, "^p" for a line break and "^^" for the
// caret itself. Other characters such as ";" stand for themselves.
TEST_F(RulesSubDialogsTest, SeparatorsShowAndReadTheCaretNotation)
{
    String words(" \t;");
    String answers("\r\n");
    dialogtest::Driven<TextSeparatorsDialog> dialog(words, answers);
    dialog.step = [](Window& w) {
        EXPECT_EQ(w.GetItemText(5), "^w^t;");
        EXPECT_EQ(w.GetItemText(6), "^p");
        // Reads back as blank, tab, ";", "," and one caret: five separators from eight characters.
        w.SetItemText(5, "^w^t;,^^");
        w.SetItemText(6, "###");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(words, " \t;,^");
    EXPECT_EQ(answers, "") << "\"###\" means no separator";

    // Opens again on the values just stored, to check that an empty separator text survives a
    // round trip through the display.
    dialogtest::Driven<TextSeparatorsDialog> empty(words, answers);
    empty.step = [](Window& w) {
        EXPECT_EQ(w.GetItemText(6), "###") << "no separator shows as \"###\"";
        w.SetItemText(5, "###");
    };
    EXPECT_EQ(empty.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(words, "");
    EXPECT_EQ(answers, "") << "an untouched \"###\" stays none";
}

} // namespace

namespace
{

// A dialog built without rules works on its own optional values, where an empty optional means
// that the objects differ. Pressing OK untouched must leave them all empty, otherwise one object's
// settings would spread to the others.
TEST_F(RulesSubDialogsTest, TheHolderShowsValuesTheObjectsDisagreeOnAsUnknown)
{
    dialogtest::Driven<SimplifyRulesDialog> dialog;
    dialog.step = [](Window& w) {
        for (int box : {5, 9, 13})
            EXPECT_EQ(w.GetCheckState(box), platform::BST_INDETERMINATE);
        for (int edit : {6, 8, 10, 12, 14})
            EXPECT_EQ(w.GetItemText(edit), "###");
        // -1 is no selection, which differs from entry 0, "Supprimer".
        EXPECT_EQ(w.GetComboSelection(15), -1) << "no fate chosen";
        EXPECT_FALSE(SubDialogEnabled(w, 6)) << "the third state counts as unchecked";
        EXPECT_FALSE(SubDialogEnabled(w, 15));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    const SimplifyValues& v = dialog.values;
    EXPECT_FALSE(v.byCount || v.byPercentage || v.rowLimit || v.minCount || v.maxCount || v.minPercentage ||
                 v.maxPercentage || v.maxRows || v.otherLabel || v.items || v.grouping)
        << "OK keeps every value empty";

    dialogtest::Driven<SimplifyRulesDialog> deleting;
    deleting.step = [](Window& w) {
        // No click notification is sent for this box; OK reads its state directly, as the stored
        // byCount of 1 shows.
        w.CheckItem(5, true);
        w.SetItemText(6, "4");
        w.SetComboSelection(15, 0);
        SubDialogNotify(w, 15, platform::CBN_SELCHANGE);
        EXPECT_FALSE(SubDialogEnabled(w, 16)) << "\"Supprimer\" takes no label";
    };
    EXPECT_EQ(deleting.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(deleting.values.byCount, 1);
    EXPECT_EQ(deleting.values.minCount, 4);
    EXPECT_FALSE(deleting.values.maxCount.has_value()) << "\"###\" left";
    // An optional holding an empty text is a decision to delete, whereas an optional without a
    // value would mean that no decision was made.
    EXPECT_EQ(deleting.values.otherLabel, String()) << "the empty text deletes";
    EXPECT_FALSE(deleting.values.byPercentage.has_value());
}

// Checks how three optional limits are summed up in one simplify box, and how the box is read
// back. The holder's dialog is never opened: it only carries the values, while a second dialog
// lends its window and boxes.
TEST_F(RulesSubDialogsTest, TheHolderSetsAndReadsTheBlocksTwoBoxes)
{
    // The dialog's own three-state boxes stand for the block's grouping and simplify boxes.
    constexpr int grouping = 5;
    constexpr int simplify = 9;
    struct Case
    {
        std::optional<int> group, count, percent, rows;
        int groupState, simplifyState;
    };
    // Any unknown limit makes the simplify box indeterminate, even beside a known 1 as in the
    // third row. With all three known, a single 1 checks the box and three zeros leave it
    // unchecked.
    const Case cases[] = {
        {1, 0, 0, 0, platform::BST_CHECKED, platform::BST_UNCHECKED},
        {0, 0, 1, 0, platform::BST_UNCHECKED, platform::BST_CHECKED},
        {std::nullopt, 1, std::nullopt, 0, platform::BST_INDETERMINATE, platform::BST_INDETERMINATE},
        {0, 0, 0, std::nullopt, platform::BST_UNCHECKED, platform::BST_INDETERMINATE},
    };
    for (const Case& c : cases)
    {
        SimplifyRulesDialog holder;
        holder.values.grouping = c.group;
        holder.values.byCount = c.count;
        holder.values.byPercentage = c.percent;
        holder.values.rowLimit = c.rows;
        dialogtest::Driven<SimplifyRulesDialog> parent;
        // The references to the holder and the current case stay valid, since the step runs within
        // DoModal in the same loop pass.
        parent.step = [&](Window& w) {
            holder.SetSimplifyChecks(w, grouping, simplify);
            EXPECT_EQ(w.GetCheckState(grouping), c.groupState);
            EXPECT_EQ(w.GetCheckState(simplify), c.simplifyState);
            const Variant group = SimplifyRulesDialog::GetGroupingCheck(w, grouping);
            // An indeterminate grouping box reads back as an empty Variant, so an unknown value
            // stays unknown.
            EXPECT_EQ(group.IsEmpty(), !c.group.has_value());
            const Variant rows = holder.GetSimplifyRowLimit(w, simplify);
            if (c.simplifyState != platform::BST_UNCHECKED)
            {
                EXPECT_EQ(rows.IsEmpty(), !c.rows.has_value()) << "the held value, possibly empty";
            }
            // Unchecking must win over the held values: in the third row byCount is 1 and
            // byPercentage is unknown, yet both have to read as 0.
            w.SetCheckState(simplify, platform::BST_UNCHECKED);
            for (const Variant& value : {holder.GetSimplifyByCount(w, simplify), holder.GetSimplifyByPercentage(w, simplify),
                                         holder.GetSimplifyRowLimit(w, simplify)})
            {
                ASSERT_FALSE(value.IsEmpty());
                EXPECT_EQ(value.ToInt(), 0) << "unchecked: 0 whatever is held";
            }
        };
        // The lent dialog is cancelled, as only the holder's values matter here.
        parent.press = platform::IDCANCEL;
        (void)parent.DoModal(nullptr);
    }
}

TEST_F(RulesSubDialogsTest, SelectItemsOnRulesTheObjectsMayDisagreeOn)
{
    // The blank piece between "(2)" and "3" is shown as a line of its own, then lost when the
    // lines are joined again.
    std::optional<String> rules = String("a = 1 ;(2); ;3");
    dialogtest::Driven<SelectItemsDialog> dialog(rules);
    dialog.step = [](Window& w) { EXPECT_EQ(w.GetItemText(5), "a = 1 \r\n(2)\r\n \r\n3\r\n"); };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(rules.value_or("?"), "a = 1;(2);3");

    // Without a value the edit opens on "###", and leaving it there on OK must not turn the empty
    // optional into a text.
    std::optional<String> unknown;
    dialogtest::Driven<SelectItemsDialog> disagreeing(unknown);
    disagreeing.step = [](Window& w) { EXPECT_EQ(w.GetItemText(5), "###"); };
    EXPECT_EQ(disagreeing.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(unknown.has_value()) << "\"###\" left keeps the value empty";
}

} // namespace
