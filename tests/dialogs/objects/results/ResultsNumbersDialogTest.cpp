/*
 * Drives the number format dialog over real variable cards and checks what its controls show and
 * what OK writes back. Each test prepares cards in the shared sheet, hands Run a step that
 * inspects or changes the open dialog, then reads the card properties again after the button.
 * Properties 47 and 48 hold the decimals of numbers and percents, 49 the thousands separator and
 * 50 the custom pattern. In 47 to 49 the value -1 stands for the study's own setting, so a choice
 * equal to that setting is expected back as -1.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/results/ResultsNumbersDialog.h"

namespace {

using Numbers = ResultsNumbersDialog;
using objectsheettest::Utf8;
using DrivenNumbers = dialogtest::Driven<ResultsNumbersDialog>;

class ResultsNumbersDialogTest : public objectsheettest::ResultCardTest
{
protected:
    // Runs the dialog of the template over every variable card with the step, then the button.
    int Run(const char* templateName, const std::function<void(Window&)>& step, int button = platform::IDOK)
    {
        // The dialog gets the whole sheet and not one card, so every variable card present takes
        // part. A test that needs a single card must remove the others first.
        DrivenNumbers dialog(templateName, &GetStudy(), sheet, KindVariableCard, false, false);
        dialog.step = step;
        dialog.press = button;
        return static_cast<int>(dialog.DoModal(nullptr));
    }
    static int Checked(Window& dialog, int first, int last)
    {
        // A result outside the group counts as no choice and becomes 0, so a test can compare with
        // 0 whatever GetCheckedButton gives for an empty group.
        const int checked = dialog.GetCheckedButton(first, last);
        return checked >= first && checked <= last ? checked : 0;
    }
};

TEST_F(ResultsNumbersDialogTest, StoredDecimalsChooseTheirButtonAndAChoiceStoresItsDecimalsOrTheDefault)
{
    // stored: the card's value (-1 the study's); shown: the button checked;
    // chosen: the button pressed; written: the card's value after OK.
    struct Case
    {
        // Printed through SCOPED_TRACE, so a failure names its row.
        const char* name;
        int number; // 47 or 48
        int studyDefault;
        int stored;
        int shown;
        int chosen;
        // The buttons from the first on stand for 0, 1, 2, 5 and 8 number decimals, or 0, 1, 2 and
        // 4 percent decimals. Stored 4 therefore shows the fourth number button, and OK writes 5.
        // When the chosen button equals the study's default, -1 is written: with a default of 2,
        // pressing the third button gives -1 and not 2.
        int written;
    } cases[] = {
        {"7 decimals show as 8", 47, 2, 7, Numbers::LastNumberId, Numbers::LastNumberId, 8},
        {"8 is the study's default", 47, 8, 7, Numbers::LastNumberId, Numbers::LastNumberId, -1},
        {"the default shows as the study's", 47, 1, -1, Numbers::FirstNumberId + 1, Numbers::FirstNumberId, 0},
        {"none or fewer", 47, 2, -3, Numbers::FirstNumberId, Numbers::FirstNumberId + 2, -1},
        {"3 to 5 decimals", 47, 2, 4, Numbers::FirstNumberId + 3, Numbers::FirstNumberId + 3, 5},
        {"3 percent decimals show as 4", 48, 1, 3, Numbers::LastPercentId, Numbers::LastPercentId, 4},
        {"the percent default", 48, 2, 0, Numbers::FirstPercentId, Numbers::FirstPercentId + 2, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VariableObject* card = AddCard("AGE");
        card->SetProperty(c.number, Variant(c.stored));
        // Only the default of the property under test varies; the other one goes back to a fixed
        // value, so no row depends on the row before it.
        GetStudy().decimals = c.number == 47 ? c.studyDefault : 2;
        GetStudy().percentDecimals = c.number == 48 ? c.studyDefault : 1;
        const int first = c.number == 47 ? Numbers::FirstNumberId : Numbers::FirstPercentId;
        const int last = c.number == 47 ? Numbers::LastNumberId : Numbers::LastPercentId;
        EXPECT_EQ(Run(Numbers::DecimalsTemplate,
                      [&](Window& dialog) {
                          // The shown button is checked before the radio changes, because
                          // CheckRadio replaces the state that came from the card.
                          EXPECT_EQ(Checked(dialog, first, last), c.shown);
                          dialog.CheckRadio(first, last, c.chosen);
                      }),
                  platform::IDOK);
        EXPECT_EQ(card->GetProperty(c.number).ToInt(), c.written);
        // Without this the next row would run over two cards, and differing stored values would
        // leave the group with nothing checked.
        sheet.RemoveObject(card);
    }
}

TEST_F(ResultsNumbersDialogTest, CardsThatDisagreeShowNothingChosenAndKeepTheirOwnValues)
{
    // The two cards differ in all three properties, so each group has to show its mixed state in
    // the same run.
    VariableObject* first = AddCard("AGE");
    VariableObject* second = AddCard("SEXE");
    first->SetProperty(47, Variant(1));
    second->SetProperty(47, Variant(5));
    first->SetProperty(48, Variant(0));
    second->SetProperty(48, Variant(2));
    first->SetProperty(49, Variant(1));
    second->SetProperty(49, Variant(0));
    EXPECT_EQ(Run(Numbers::DecimalsTemplate,
                  [&](Window& dialog) {
                      EXPECT_EQ(Checked(dialog, Numbers::FirstNumberId, Numbers::LastNumberId), 0);
                      EXPECT_EQ(Checked(dialog, Numbers::FirstPercentId, Numbers::LastPercentId), 0);
                      EXPECT_EQ(dialog.GetCheckState(Numbers::SeparatorId), platform::BST_INDETERMINATE);
                      // The decimals template has no custom format box at all, so the lookup gives
                      // a null handle.
                      EXPECT_EQ(dialog.GetItem(Numbers::CustomId).GetHandle(), nullptr) << "\"Décimales\" only";
                  }),
              platform::IDOK);
    // OK was pressed with the groups untouched. Both cards must come out as they went in, neither
    // levelled to one value nor reset to -1.
    EXPECT_EQ(first->GetProperty(47).ToInt(), 1);
    EXPECT_EQ(second->GetProperty(47).ToInt(), 5);
    EXPECT_EQ(first->GetProperty(48).ToInt(), 0);
    EXPECT_EQ(second->GetProperty(48).ToInt(), 2);
    EXPECT_EQ(first->GetProperty(49).ToInt(), 1);
    EXPECT_EQ(second->GetProperty(49).ToInt(), 0);
}

TEST_F(ResultsNumbersDialogTest, TheCustomFormatDisablesTheDecimalsAndUntickedClearsIt)
{
    VariableObject* first = AddCard("AGE");
    VariableObject* second = AddCard("SEXE");
    // Two different patterns leave the box indeterminate, and OK must then write neither of them
    // to the other card.
    first->SetProperty(50, Variant("##"));
    second->SetProperty(50, Variant("000"));
    // Indeterminate: each card keeps its own.
    EXPECT_EQ(Run(Numbers::NumberFormatTemplate,
                  [&](Window& dialog) {
                      EXPECT_EQ(dialog.GetCheckState(Numbers::CustomId), platform::BST_INDETERMINATE);
                      const platform::HWND combo = dialog.GetItem(Numbers::PatternId).GetHandle();
                      EXPECT_EQ(platform::SendMessage(combo, platform::CB_GETCOUNT, 0, 0), 6);
                      // Entries are compared as UTF-8 because the pattern at index 4 holds a euro
                      // sign.
                      EXPECT_EQ(Utf8(GetComboBoxText(combo, 3)), "#km");
                      EXPECT_EQ(Utf8(GetComboBoxText(combo, 4)), "### ###€");
                  }),
              platform::IDOK);
    EXPECT_EQ(first->GetProperty(50).ToString(), String("##"));
    EXPECT_EQ(second->GetProperty(50).ToString(), String("000"));
    sheet.RemoveObject(second);
    // A pattern of its own is typed in; ticked, the radios are disabled.
    first->SetProperty(50, Variant("#,# m"));
    EXPECT_EQ(Run(Numbers::NumberFormatTemplate,
                  [&](Window& dialog) {
                      EXPECT_EQ(dialog.GetCheckState(Numbers::CustomId), platform::BST_CHECKED);
                      // The pattern matches no entry of the list, so nothing is selected and the
                      // text stands only in the edit part of the combo.
                      EXPECT_EQ(dialog.GetComboSelection(Numbers::PatternId), -1);
                      EXPECT_EQ(dialog.GetItemText(Numbers::PatternId), String("#,# m"));
                      EXPECT_FALSE(platform::IsWindowEnabled(dialog.GetItem(Numbers::FirstNumberId).GetHandle()));
                      EXPECT_TRUE(platform::IsWindowEnabled(dialog.GetItem(Numbers::PatternId).GetHandle()));
                      dialog.SetCheckState(Numbers::CustomId, platform::BST_UNCHECKED);
                      // The box is unticked first and clicked second, so the dialog handles the
                      // click with the new state in place. The click is what should swap the
                      // enabled controls.
                      DrivenNumbers::Click(dialog, Numbers::CustomId);
                      EXPECT_TRUE(platform::IsWindowEnabled(dialog.GetItem(Numbers::FirstNumberId).GetHandle()));
                      EXPECT_FALSE(platform::IsWindowEnabled(dialog.GetItem(Numbers::PatternId).GetHandle()));
                  }),
              platform::IDOK);
    // Unticking drops the pattern: OK writes an empty string, although "#,# m" was stored before.
    EXPECT_EQ(first->GetProperty(50).ToString(), String(""));
}

TEST_F(ResultsNumbersDialogTest, TheSeparatorEqualToTheStudysIsStoredAsTheDefault)
{
    VariableObject* card = AddCard("AGE");
    card->SetProperty(49, Variant(-1));
    // The card stores -1, so the box has to take its tick from the study's value 1.
    GetStudy().thousandsSeparator = 1;
    EXPECT_EQ(Run(Numbers::DecimalsTemplate,
                  [&](Window& dialog) { EXPECT_EQ(dialog.GetCheckState(Numbers::SeparatorId), platform::BST_CHECKED); }),
              platform::IDOK);
    // A ticked box equals the study's 1, so the untouched run writes -1 back and not 1. The card
    // goes on following the study.
    EXPECT_EQ(card->GetProperty(49).ToInt(), -1);
    EXPECT_EQ(Run(Numbers::DecimalsTemplate,
                  [&](Window& dialog) { dialog.SetCheckState(Numbers::SeparatorId, platform::BST_UNCHECKED); }),
              platform::IDOK);
    // Unticked means 0, which differs from the study's 1 and is therefore stored as the card's own
    // value.
    EXPECT_EQ(card->GetProperty(49).ToInt(), 0);
}

TEST_F(ResultsNumbersDialogTest, CancelWritesNothing)
{
    VariableObject* card = AddCard("AGE");
    card->SetProperty(47, Variant(1));
    // The step picks the last button, which OK would store as 8, so an unchanged 1 shows that
    // Cancel dropped a real change.
    EXPECT_EQ(Run(
                  Numbers::DecimalsTemplate,
                  [&](Window& dialog) { dialog.CheckRadio(Numbers::FirstNumberId, Numbers::LastNumberId, Numbers::LastNumberId); },
                  platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(card->GetProperty(47).ToInt(), 1);
}

} // namespace
