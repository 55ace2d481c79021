/*
 * Runs the table dialogs on a headless display and checks what they leave in a LexicalTable and
 * its LexicalTableSettings. A test first queues a step, then calls the function that opens the
 * dialog; the step runs while the dialog is up, reads and changes its controls and presses a
 * button. A step queued after the call would come too late. Table and settings live through the
 * whole test, so a later dialog opens on what the earlier ones stored.
 */
#include "analysis/text/tables/TableDialogs.h"

#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/text/tables/LexicalTable.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorin;

namespace
{

using platform::HWND;

class TableDialogsTest : public ::testing::Test
{
protected:
    // The headless display is installed first because Display() casts whatever display is current.
    // The counts start valid so that a test can see a dialog clear them, and two categories are
    // the case in which the word selection disables one of its boxes.
    void SetUp() override
    {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        InitSignificanceThresholds();
        table.countsValid = true;
        table.activeCategoryCount = 2;
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // What the dialog shows is read and changed by act, then button is pressed.
    void Step(std::function<void(HWND)> act, int button = platform::IDOK)
    {
        // The lambda copies act and button because it runs after Step has returned. Variables that
        // act itself captures by reference must live until the dialog call is over.
        Display().QueueStep(
            [act, button]
            {
                const HWND dialog = platform::GetActiveWindow();
                act(dialog);
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
            });
    }
    // Marks the control before sending the command, so that a handler reading the mark finds it
    // set. It does not clear the other radio buttons of a group; a test that moves a choice does
    // that itself.
    static void Click(HWND dialog, int id)
    {
        (void)CheckDlgItem(dialog, id, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static bool Enabled(HWND dialog, int id) { return IsDlgItemEnabled(dialog, id) != 0; }
    static bool Shown(HWND dialog, int id) { return platform::IsWindowVisible(platform::GetDlgItem(dialog, id)) != 0; }

    LexicalTable table;
    LexicalTableSettings settings;
};

} // namespace

TEST_F(TableDialogsTest, TheValuesOfTheTableAndTheBaseOfItsIndex)
{
    // Both flags start at the opposite of the expected value, so a step that never ran makes the
    // test fail.
    bool enabledBefore = true, enabledAfter = false;
    Step(
        [&](HWND dialog)
        {
            EXPECT_EQ(IsDlgItemChecked(dialog, CountsRadio), 1);
            enabledBefore = Enabled(dialog, WholeLexiconBox);
            (void)CheckDlgItem(dialog, CountsRadio, 0);
            Click(dialog, IndexRadio);
            enabledAfter = Enabled(dialog, WholeLexiconBox);
            (void)CheckDlgItem(dialog, WholeLexiconBox, 1);
        });
    ASSERT_TRUE(ChooseTableValues(table, settings));
    EXPECT_FALSE(enabledBefore) << "the base belongs to the index";
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(settings.valueKind, SpecificityValues);
    EXPECT_TRUE(settings.Has(WholeLexiconBase));
    EXPECT_FALSE(table.countsValid) << "a new base needs a new count";

    // Another value with the same base keeps the counts; Cancel changes nothing.
    table.countsValid = true;
    // The marks are changed without any command to the dialog, so the choice has to be read from
    // the radio buttons when OK arrives. WholeLexiconBox is left alone and its flag survives in
    // the settings.
    Step(
        [](HWND dialog)
        {
            (void)CheckDlgItem(dialog, IndexRadio, 0);
            (void)CheckDlgItem(dialog, RowPercentRadio, 1);
        });
    ASSERT_TRUE(ChooseTableValues(table, settings));
    EXPECT_EQ(settings.valueKind, RowPercentValues);
    EXPECT_TRUE(table.countsValid);
    EXPECT_TRUE(settings.Has(WholeLexiconBase));
    // CountsRadio is marked before Cancel, so an unchanged valueKind shows that a mark alone does
    // not reach the settings.
    Step([](HWND dialog) { (void)CheckDlgItem(dialog, CountsRadio, 1); }, platform::IDCANCEL);
    EXPECT_FALSE(ChooseTableValues(table, settings));
    EXPECT_EQ(settings.valueKind, RowPercentValues);

    // With expression rows neither the index nor its base is offered.
    table.rowsAreWords = false;
    bool index = true, base = true;
    Step([&](HWND dialog) { index = Shown(dialog, IndexRadio), base = Shown(dialog, WholeLexiconBox); });
    ASSERT_TRUE(ChooseTableValues(table, settings));
    EXPECT_FALSE(index);
    EXPECT_FALSE(base);
}

TEST_F(TableDialogsTest, TheSpecificWordsOrderAndValues)
{
    Step(
        [](HWND dialog)
        {
            EXPECT_EQ(IsDlgItemChecked(dialog, LexiconOrderRadio), 1);
            (void)CheckDlgItem(dialog, LexiconOrderRadio, 0);
            (void)CheckDlgItem(dialog, SpecificityOrderRadio, 1);
        });
    ASSERT_TRUE(ChooseSpecificWordsOrder(settings));
    EXPECT_EQ(settings.specificWordsOrder, 1);

    // The initial options show both the count and the index.
    Step(
        [](HWND dialog)
        {
            EXPECT_EQ(IsDlgItemChecked(dialog, ShowCountBox), 1);
            EXPECT_EQ(IsDlgItemChecked(dialog, ShowValueBox), 1);
            (void)CheckDlgItem(dialog, ShowCountBox, 0);
        });
    ASSERT_TRUE(ChooseSpecificWordsValues(table, settings));
    EXPECT_FALSE(settings.Has(ShowCount));
    EXPECT_TRUE(settings.Has(ShowValue));
    EXPECT_TRUE(table.countsValid) << "the base did not change";
}

TEST_F(TableDialogsTest, TheWordSelectionSetsItsOptionsAndTheThreshold)
{
    table.tableKind = ValuesTable;
    bool someEnabled = true, markedEnabled = true, limitShown = true, comboEnabled = true;
    Step(
        [&](HWND dialog)
        {
            // Controls are addressed by bare numbers: 17 is for words common to some categories,
            // 18 for marked words, 15 for the limit and 9 for the threshold combo.
            someEnabled = Enabled(dialog, 17);
            markedEnabled = Enabled(dialog, 18);
            limitShown = Shown(dialog, 15);
            comboEnabled = Enabled(dialog, 9);
            // "Seuil de spécificité :" on, both signs, 1.5 typed (a decimal comma read as a point).
            Click(dialog, 14);
            (void)CheckDlgItem(dialog, 22, 1);
            SetDlgItemString(dialog, 9, "1,5");
            // "Seuil de fréquence :" with a negative value, in at least one category.
            Click(dialog, 20);
            SetDlgItemString(dialog, 21, "-4");
            (void)CheckDlgItem(dialog, 31, 0);
            (void)CheckDlgItem(dialog, 32, 1);
            (void)CheckDlgItem(dialog, 12, 0);
        });
    ASSERT_TRUE(SelectTableWordsDialog(table, settings, 0));
    EXPECT_FALSE(someEnabled) << "two categories: no words common to some only";
    EXPECT_FALSE(markedEnabled) << "no word is marked";
    EXPECT_FALSE(limitShown) << "the limit is the specific words'";
    EXPECT_FALSE(comboEnabled) << "the threshold comes with its box";
    EXPECT_TRUE(settings.Has(UseSpecificityThreshold));
    EXPECT_TRUE(settings.Has(KeepNegative));
    EXPECT_TRUE(settings.Has(KeepPositive));
    EXPECT_TRUE(settings.Has(UseFrequencyThreshold));
    EXPECT_FALSE(settings.Has(IncludeExclusiveWords));
    // The typed -4 is stored as 0, while UseFrequencyThreshold stays on: the box and its number
    // are kept separately.
    EXPECT_EQ(settings.frequencyThreshold, 0);
    EXPECT_EQ(settings.frequencyThresholdScope, 1);
    // The level is not read from the settings but through RetainedLevel, and it is still the
    // current one when the next dialog opens.
    EXPECT_DOUBLE_EQ(RetainedLevel(0), 1.5);
    EXPECT_TRUE(table.selectionAsked);

    // The specific words show their limit; with three categories and marked words every box is open.
    table.tableKind = SpecificWordsList;
    table.activeCategoryCount = 3;
    std::vector<std::string> presets;
    Step(
        [&](HWND dialog)
        {
            someEnabled = Enabled(dialog, 17);
            markedEnabled = Enabled(dialog, 18);
            limitShown = Shown(dialog, 15);
            for (int k = 0; k < GetComboCount(dialog, 9); k++)
            {
                std::string text;
                GetComboItemText(dialog, 9, k, &text);
                presets.push_back(text);
            }
            Click(dialog, 15);
            SetDlgItemString(dialog, 8, "7");
        });
    // The last argument is the number of marked words: the 0 above disables box 18, the 3 here
    // enables it. Three active categories likewise open box 17, since a word can then be common to
    // two of them.
    ASSERT_TRUE(SelectTableWordsDialog(table, settings, 3));
    EXPECT_TRUE(someEnabled);
    EXPECT_TRUE(markedEnabled);
    EXPECT_TRUE(limitShown);
    EXPECT_TRUE(settings.Has(LimitWordsPerCategory));
    EXPECT_EQ(settings.wordsPerCategory, 7);
    // The presets of the ratio scale (2, 1.5, 1.2), the current 1.5 among them.
    EXPECT_EQ(presets.size(), 3u);
}

TEST_F(TableDialogsTest, TheCriterionAndTheCategoriesLeftOut)
{
    CriterionChoices choices;
    // The three lists run in parallel. Question 5 is entry 1, called REGION, and its labels give
    // categories 0 to 3: NR, Nord, Sud, Est. The combo works with the entry position,
    // table.criterion with the question number.
    choices.questions = {2, 5};
    choices.names = {"SEXE", "REGION"};
    choices.labels = {{"NR", "H", "F"}, {"NR", "Nord", "Sud", "Est"}};
    // No closed question: no dialog, the message.
    RecordedMessages messages;
    const ScopedService<ShellMessages> installed(&messages);
    EXPECT_FALSE(ChooseTableCriterion(table, settings, CriterionChoices{}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find("Pas de variable ferm"), std::string::npos);

    table.criterion = 5;
    int shown = -1;
    Step([&](HWND dialog) { shown = GetComboSelection(dialog, CriterionCombo); });
    ASSERT_TRUE(ChooseTableCriterion(table, settings, choices));
    EXPECT_EQ(shown, 1) << "the current criterion comes selected";
    EXPECT_EQ(table.criterion, 5);
    // The criterion is 5 before and after, yet accepting the dialog marks the counts as out of
    // date.
    EXPECT_FALSE(table.countsValid);

    // "O+" switches to the template with the categories: all but category 0
    // come selected; with one left the dialog stays; "Sud" left out.
    int selected = -1, afterOne = -1;
    bool stayed = false;
    // Both steps serve the single ChooseTableCriterion call below. This one just presses the
    // switch button; the next fetches the active window again and so works on the template that
    // has the list.
    Step([](HWND) {}, SwitchTemplateButton);
    Step(
        [&](HWND dialog)
        {
            selected = GetListSelectedCount(dialog, CriterionCategoryList);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, ClearCategoriesButton, 0);
            (void)SelectListItems(dialog, CriterionCategoryList, 1, true);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
            // OK was sent from inside the step with one category selected, so the dialog must
            // still be the active window. Category 3 is then added, and the OK that Step sends
            // afterwards closes it.
            stayed = platform::IsWindow(dialog) != 0 && platform::GetActiveWindow() == dialog;
            afterOne = GetListSelectedCount(dialog, CriterionCategoryList);
            (void)SelectListItems(dialog, CriterionCategoryList, 3, true);
        });
    ASSERT_TRUE(ChooseTableCriterion(table, settings, choices));
    EXPECT_TRUE(settings.chooseCategories);
    EXPECT_EQ(selected, 3);
    EXPECT_TRUE(stayed) << "fewer than two categories keep the dialog open";
    EXPECT_EQ(afterOne, 1);
    ASSERT_GE(table.categoryExcluded.size(), 4u);
    // Categories 1 and 3 were selected, so 0 and 2 carry the mark.
    EXPECT_EQ(table.categoryExcluded[0] & CategoryLeftOut, CategoryLeftOut);
    EXPECT_EQ(table.categoryExcluded[1] & CategoryLeftOut, 0);
    EXPECT_EQ(table.categoryExcluded[2] & CategoryLeftOut, CategoryLeftOut);
    EXPECT_EQ(table.categoryExcluded[3] & CategoryLeftOut, 0);

    // Opened again, "Sud" stays out; another question clears the marks.
    int again = -1;
    // No switch button is pressed this time: chooseCategories was stored, so the dialog opens
    // directly with its category list. Setting the combo by code sends no notification, hence the
    // explicit CBN_SELCHANGE in the high word of the parameter.
    Step(
        [&](HWND dialog)
        {
            again = GetListSelectedCount(dialog, CriterionCategoryList);
            (void)SetComboSelection(dialog, CriterionCombo, 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                              static_cast<platform::WPARAM>(CriterionCombo | (platform::CBN_SELCHANGE << 16)), 0);
        });
    ASSERT_TRUE(ChooseTableCriterion(table, settings, choices));
    EXPECT_EQ(again, 2);
    EXPECT_EQ(table.criterion, 2);
    EXPECT_EQ(table.categoryExcluded[0] & CategoryLeftOut, CategoryLeftOut) << "category 0 is not selected at first";
    EXPECT_EQ(table.categoryExcluded[1] & CategoryLeftOut, 0);
    // Category 2 was "Sud" and left out; under question 2 it is "F" and must come back in.
    EXPECT_EQ(table.categoryExcluded[2] & CategoryLeftOut, 0);
}
