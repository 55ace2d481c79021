/*
 * Runs the question, weighting and visibility dialogs on a small survey and checks which edits
 * reach the question and which are merely reported to the caller. The fixture makes one closed,
 * one numeric and one scale question, and its Select and Type helpers set a control and then send
 * the matching notification, so the dialogs' own handlers run inside the step. The question dialog
 * writes the label itself but leaves a rename to its caller. Weights reach the question's record
 * on OK, while the visibility dialog changes the string it was given.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/ItemsVisibilityDialog.h"
#include "dialogs/study/QuestionDialog.h"
#include "dialogs/study/WeightingsDialog.h"
#include "platform/controls/StandardControls.h"
#include "SuiteResources.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"
#include "tests/support/StaticColour.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/window/ControlFunctions.h"

#include <memory>

namespace
{

using dialogtest::Driven;
using dialogtest::IsShown;

// SetUp builds a new survey for each test, so edits to a question's labels or weights do not carry
// over to the next one.
class QuestionDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        survey = std::make_unique<DBase>(File(""), String(""));
        survey->SetRecordCount(2);
        // The labels come as one text parted by semicolons: this question has three categories,
        // with indexes 0 to 2.
        closed = studytest::AddQuestion(*survey, TypeClosed, "Q1", "Oui;Non;Peut-être");
        numeric = studytest::AddQuestion(*survey, TypeNumeric, "AGE");
        scale = studytest::AddQuestion(*survey, TypeScale, "NOTE", "Mal;Moyen;Bien");
    }

    // Setting the selection runs no handler by itself; the LBN_SELCHANGE passed to Click makes the
    // dialog load the chosen entry.
    static void Select(Window& w, int list, int index)
    {
        w.SetListSelection(list, index);
        Driven<Dialog>::Click(w, list, platform::LBN_SELCHANGE);
    }
    // Replaces the whole text in one go and reports a single change, where a user would cause one
    // for each key.
    static void Type(Window& w, int edit, const char* text)
    {
        w.SetItemText(edit, text);
        Driven<Dialog>::Click(w, edit, platform::EN_CHANGE);
    }

    std::unique_ptr<DBase> survey;
    // The questions are added to the survey above and are used while it lives.
    Question* closed = nullptr;
    Question* numeric = nullptr;
    Question* scale = nullptr;
};

TEST_F(QuestionDialogsTest, TheQuestionDialogNormalisesTheLabelsAndReportsThemChanged)
{
    Driven<QuestionDialog> dialog(nullptr, closed);
    dialog.step = [&](Window& w) {
        EXPECT_STREQ(w.GetItemText(QuestionDialog::NameId).GetText(), "Q1");
        EXPECT_EQ(GetComboBoxText(w.GetItem(QuestionDialog::TypeId).GetHandle(), 0), Literal("Fermée"));
        EXPECT_EQ(w.GetComboSelection(QuestionDialog::TypeId), 0);
        EXPECT_TRUE(IsShown(w, QuestionDialog::CategoriesId));
        // No category is selected at the start, so the field for its label is empty.
        EXPECT_EQ(w.GetListSelection(QuestionDialog::CategoriesId), -1);
        EXPECT_EQ(w.GetItemText(QuestionDialog::CategoryId), String());
        w.SetItemText(QuestionDialog::LabelId, "Votre avis");
        // Labels "A;B" and an empty third.
        Select(w, QuestionDialog::CategoriesId, 0);
        // The semicolon is dropped, which turns "A;B" into "AB".
        Type(w, QuestionDialog::CategoryId, "A;B");
        Select(w, QuestionDialog::CategoriesId, 2);
        // An emptied label is replaced by a default that counts from one: index 2 becomes
        // "Modalité 3".
        Type(w, QuestionDialog::CategoryId, "");
        // Both labels are already normalised in the list while the dialog is open, and the same
        // texts come back from GetCategories after OK.
        EXPECT_STREQ(GetListBoxText(w.GetItem(QuestionDialog::CategoriesId).GetHandle(), 0).GetText(), "AB");
        EXPECT_EQ(GetListBoxText(w.GetItem(QuestionDialog::CategoriesId).GetHandle(), 2), Literal("Modalité 3"));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(dialog.AreCategoriesChanged());
    const Strings labels = dialog.GetCategories();
    ASSERT_EQ(labels.GetCount(), 3);
    EXPECT_STREQ(labels.GetAt(0).GetText(), "AB");
    EXPECT_STREQ(labels.GetAt(1).GetText(), "Non");
    EXPECT_EQ(labels.GetAt(2), Literal("Modalité 3"));
    EXPECT_FALSE(dialog.IsNameChanged());
    // The label is written to the question by the dialog, unlike a new name, which it only
    // reports.
    EXPECT_STREQ(closed->GetLabel().GetText(), "Votre avis");
}

TEST_F(QuestionDialogsTest, EditingACategoryReplacesItsLabelAndARenameIsMadeUnique)
{
    Strings plain;
    plain.Add("Oui");
    plain.Add("Non");
    // Replaces the fixture's three labels with two before the dialog is made.
    closed->SetModalities(plain);
    Driven<QuestionDialog> dialog(nullptr, closed);
    dialog.step = [&](Window& w) {
        // No category is selected yet, so this text belongs to none; the first label is still
        // "Oui" at the end.
        Type(w, QuestionDialog::CategoryId, "ignoré");
        Select(w, QuestionDialog::CategoriesId, 1);
        EXPECT_STREQ(w.GetItemText(QuestionDialog::CategoryId).GetText(), "Non");
        Type(w, QuestionDialog::CategoryId, "Jamais");
        // Replacing the entry's text must keep it selected, or further typing would no longer go
        // to this category.
        EXPECT_EQ(w.GetListSelection(QuestionDialog::CategoriesId), 1);
        EXPECT_STREQ(GetListBoxText(w.GetItem(QuestionDialog::CategoriesId).GetHandle(), 1).GetText(), "Jamais");
        // AGE is the name of the fixture's numeric question, so it cannot be used as typed.
        w.SetItemText(QuestionDialog::NameId, "AGE");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(dialog.AreCategoriesChanged());
    EXPECT_STREQ(dialog.GetCategories().GetAt(0).GetText(), "Oui");
    EXPECT_STREQ(dialog.GetCategories().GetAt(1).GetText(), "Jamais");
    EXPECT_TRUE(dialog.IsNameChanged());
    // Checks just that the new name differs from the taken one, not how it is made unique.
    EXPECT_NE(dialog.GetNewName().Compare("AGE", false), 0) << "AGE is taken";
    EXPECT_STREQ(closed->GetName().GetText(), "Q1") << "the caller renames";
}

// The name typed in the question dialog is the new name, also when only its
// case differs (the question's own name is no clash); another question's
// name, in any case, is made unique; the same name is no rename.
TEST_F(QuestionDialogsTest, ARenameOfTheCaseAloneIsANewName)
{
    struct Case
    {
        const char* typed;
        bool changed;
        // The new name expected, or "" where the typed name is taken and the result must merely
        // differ from "NOTE".
        const char* name;
    } cases[] = {{"age", true, "age"}, {"Age", true, "Age"}, {"AGE", false, "AGE"}, {"note", true, ""},
                 {"REVENU", true, "REVENU"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Each case gets a new dialog. The question is still called AGE every time, because the
        // dialog does not rename it, so the cases do not depend on their order.
        Driven<QuestionDialog> dialog(nullptr, numeric);
        dialog.step = [&](Window& w) { w.SetItemText(QuestionDialog::NameId, c.typed); };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(dialog.IsNameChanged(), c.changed);
        // With no rename reported there is no new name to check.
        if (!c.changed)
            continue;
        if (*c.name != 0)
        {
            EXPECT_STREQ(dialog.GetNewName().GetText(), c.name);
        }
        else
        {
            EXPECT_NE(dialog.GetNewName().Compare("NOTE", false), 0) << "NOTE is taken";
        }
        EXPECT_STREQ(numeric->GetName().GetText(), "AGE") << "the caller renames";
    }
}

TEST_F(QuestionDialogsTest, UntouchedLabelsAreNotChanged)
{
    // There is no step, so the dialog is opened and closed with OK; reading the labels into the
    // controls and back must not count as a change.
    Driven<QuestionDialog> dialog(nullptr, closed);
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(dialog.AreCategoriesChanged());
    EXPECT_FALSE(dialog.IsNameChanged());
}

// Uses the numeric question: it has no categories, so both the list and the label field are hidden
// and OK reports no change.
TEST_F(QuestionDialogsTest, AnOpenQuestionShowsNoCategoriesAndChangesNone)
{
    Driven<QuestionDialog> dialog(nullptr, numeric);
    dialog.step = [&](Window& w) {
        EXPECT_FALSE(IsShown(w, QuestionDialog::CategoriesId));
        EXPECT_FALSE(IsShown(w, QuestionDialog::CategoryId));
        EXPECT_EQ(GetComboBoxText(w.GetItem(QuestionDialog::TypeId).GetHandle(),
                                  w.GetComboSelection(QuestionDialog::TypeId)),
                  Literal("Numérique"));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(dialog.AreCategoriesChanged());
}

// Slot n of Ponderations holds the weight of category n, counted from one, while the dialog's
// GetValues counts from zero.
TEST_F(QuestionDialogsTest, WeightingsStoreTypedNumbersAndBlankAsNoValue)
{
    QuestionRecord& record = scale->GetRecord();
    record.Ponderations.fill(0);
    record.Ponderations[1] = 1;
    record.Ponderations[2] = 2;
    record.Ponderations[3] = 3;
    // A weight far beyond the three categories, put there to show that OK clears the slots that
    // belong to no category.
    record.Ponderations[200] = 9;
    record.weightsPresent = 1;
    Driven<WeightingsDialog> dialog(scale);
    dialog.step = [&](Window& w) {
        EXPECT_NE(w.GetText().FindText("\"NOTE\""), -1) << w.GetText().GetText();
        EXPECT_EQ(w.GetListSelection(WeightingsDialog::ListId), 0);
        EXPECT_STREQ(w.GetItemText(WeightingsDialog::CategoryId).GetText(), "Mal");
        EXPECT_STREQ(w.GetItemText(WeightingsDialog::ValueId).GetText(), "1");
        // The blank reaches the dialog's values as soon as it is typed; the record gets it on OK.
        Type(w, WeightingsDialog::ValueId, "");
        EXPECT_EQ(dialog.GetValues()[0], MissingNumber);
        Driven<Dialog>::Click(w, platform::IDOK); // Enter: the next category
        EXPECT_EQ(w.GetListSelection(WeightingsDialog::ListId), 1);
        // The comma is the decimal sign, so this is stored as 2.5.
        Type(w, WeightingsDialog::ValueId, "2,5");
        Driven<Dialog>::Click(w, platform::IDOK);
        // A text that is no number is stored like a blank, as MissingNumber.
        Type(w, WeightingsDialog::ValueId, "beaucoup");
        // Enter on the last category closes with OK.
        Driven<Dialog>::Click(w, platform::IDOK);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // The three categories end as missing, 2.5 and missing. Slot 0, which was filled with 0, is
    // set to missing as well.
    EXPECT_EQ(record.Ponderations[0], MissingNumber);
    EXPECT_EQ(record.Ponderations[1], MissingNumber);
    EXPECT_EQ(record.Ponderations[2], 2.5);
    EXPECT_EQ(record.Ponderations[3], MissingNumber);
    for (int i = 4; i <= 255; ++i)
        ASSERT_EQ(record.Ponderations[static_cast<std::size_t>(i)], MissingNumber) << i;
    // One remaining number, the 2.5, is enough to keep the flag at 1.
    EXPECT_EQ(record.weightsPresent, 1);
}

TEST_F(QuestionDialogsTest, WhenEveryWeightIsBlankTheQuestionHasNoValues)
{
    QuestionRecord& record = scale->GetRecord();
    record.Ponderations[1] = 4;
    record.weightsPresent = 1;
    Driven<WeightingsDialog> dialog(scale);
    dialog.step = [&](Window& w) {
        Type(w, WeightingsDialog::ValueId, "");
        // Goes straight to the last category, where a single Enter closes the dialog instead of
        // moving on.
        Select(w, WeightingsDialog::ListId, 2);
        Driven<Dialog>::Click(w, platform::IDOK);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(record.weightsPresent, 0);
    EXPECT_EQ(record.Ponderations[1], MissingNumber);
}

TEST_F(QuestionDialogsTest, CancelledWeightingsChangeNothing)
{
    QuestionRecord& record = scale->GetRecord();
    record.Ponderations[1] = 4;
    Driven<WeightingsDialog> dialog(scale);
    // The 8 goes into the dialog's own values, and the record must still hold 4 after Cancel.
    dialog.step = [&](Window& w) { Type(w, WeightingsDialog::ValueId, "8"); };
    dialog.press = platform::IDCANCEL;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(record.Ponderations[1], 4);
}

TEST_F(QuestionDialogsTest, TheVisibilityDialogExplainsTheFormAndKeepsOneConditionPerCategory)
{
    // One condition to a line: the category's number, an equals sign, then the rule. The dialog
    // writes back into this string, so it is declared first and outlives the dialog.
    String conditions = "1=Pays parmi \"France\"";
    Driven<ItemsVisibilityDialog> dialog(conditions);
    dialog.step = [&](Window& w) {
        EXPECT_STREQ(w.GetItemText(ItemsVisibilityDialog::TextId).GetText(), "1=Pays parmi \"France\"");
        const String help = w.GetItemText(ItemsVisibilityDialog::HelpId);
        EXPECT_EQ(help.FindText(Literal("Indiquer les conditions de présentation de chaque modalité sous la forme :")),
                  0);
        EXPECT_NE(help.FindText("1=Pays parmi \"France\""), -1);
        EXPECT_NE(help.FindText(Literal("2=Pays parmi \"France ; Suisse ; Belgique\" et Langue = \"Français\"")), -1);
        // A ColorRef keeps red in its low byte and blue in its high one, so this is pure blue.
        EXPECT_EQ(StaticTextColour(w.GetHandle(), w.GetItem(ItemsVisibilityDialog::HelpId).GetHandle()),
                  platform::ColorRef(0xFF0000));
        w.SetItemText(ItemsVisibilityDialog::TextId, "1=Age > 18\r\n2=Pays parmi \"France\"\r\n3=Sexe = 2");
    };
    // The typed text is expected in the string even with this result, so closing the window does
    // not discard it.
    dialog.press = platform::IDCANCEL; // closed by the window's own box
    (void)dialog.DoModal(nullptr);
    Strings lines;
    lines.Split(conditions.GetText(), '\n');
    ASSERT_EQ(lines.GetCount(), 3);
    // The last line has no line end behind it, so it compares exactly even if the split leaves a
    // carriage return on the others.
    EXPECT_STREQ(lines.GetAt(2).GetText(), "3=Sexe = 2");
}

} // namespace
