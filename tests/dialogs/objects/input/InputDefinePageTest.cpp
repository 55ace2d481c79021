/*
 * Opens the "Définition" page, where a question gets its label, name, type and categories, and
 * checks what reaches the survey after OK. A new question can be changed in full, while an
 * existing one keeps its type and categories and can still get another label or name. Unusable
 * input is refused as a whole: a warning appears, the sheet stays open and nothing is written.
 * Most tests go through RunDefine, but the refusal test drives the property sheet itself because
 * it has to press OK and then look at the window that is still there.
 */
#include "tests/dialogs/objects/input/InputPageFixture.h"

#include "dialogs/objects/input/InputDefinePage.h"
#include "dialogs/objects/input/InputPageTarget.h"
#include "platform/win/Windows.h"

#include <string>

namespace {

using inputpagetest::InputPageTest;
using Define = InputDefinePage;

// Turns the list into plain strings, so one comparison checks content, order and length.
std::vector<std::string> Texts(const Strings& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts.emplace_back(list[i]->GetText());
    return texts;
}

bool Enabled(const Window& page, int id) { return platform::IsWindowEnabled(page.GetItem(id).GetHandle()); }

class InputDefinePageTest : public InputPageTest
{
protected:
    // Opens the page, runs the step on it and closes the sheet with the given button, whose id is
    // returned. Type and categories can only be edited when newQuestion is true.
    int RunDefine(const std::function<void(Window&)>& step, bool newQuestion = false, unsigned button = platform::IDOK)
    {
        return RunQuestionPage("Définition", step, newQuestion, button);
    }
};

TEST_F(InputDefinePageTest, TypedCategoriesLoseBlankLinesAndRepeatsAndKeepTheirOrder)
{
    struct Case
    {
        const char* typed;
        std::vector<std::string> expected;
    };
    // Line breaks of either kind, tabs and semicolons all separate categories, and blanks around a
    // text are dropped. "  x ; y\rx\n" splits into x, y and x; the second x is a repeat, so x and
    // y remain.
    const Case cases[] = {
        {"A\r\nB\tC\r\nA\r\n\r\n", {"A", "B", "C"}},
        {"Oui\r\nNon\r\nOui", {"Oui", "Non"}},
        {"  x ; y\rx\n", {"x", "y"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The splitting is checked by itself first and then through the page, so a failure shows
        // which of the two is wrong.
        EXPECT_EQ(Texts(SplitTypedCategories(c.typed)), c.expected);
        Question* question = AddQuestion(TypeClosed, "Q", "Un;Deux");
        InputObject* object = AddInput({"Q"});
        EXPECT_EQ(RunDefine([&](Window& page) { page.SetItemText(Define::CategoriesId, c.typed); }, true),
                  platform::IDOK);
        EXPECT_EQ(Texts(question->GetModalities()), c.expected);
        // The object goes before the question it names, and both must be gone because the next
        // case uses the name "Q" again.
        sheet.RemoveObject(object);
        survey->DeleteQuestion(survey->IndexOf(question));
    }
}

TEST_F(InputDefinePageTest, ARefusedPageWritesNothingAndStaysOpen)
{
    struct Case
    {
        const char* label;
        const char* name;
        const char* categories;
        const char* warning;
    };
    // Each case spoils one field and leaves the others usable, so the warning belongs to that
    // field. Blanks do not count as a name, and separators alone give no category.
    const Case cases[] = {
        {"", "NOUVEAU", "a\r\nb", "Veuillez saisir une libellé."},
        {"Nouveau libellé", "  ", "a\r\nb", "Veuillez saisir un nom de variable."},
        {"Nouveau libellé", "NOUVEAU", "\r\n ; \r\n", "Veuillez saisir les modalités de la question."},
    };
    Question* question = AddQuestion(TypeClosed, "Q1", "Un;Deux");
    AddInput({"Q1"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.warning);
        // The log would otherwise still hold messages from earlier cases, and the count of 1 below
        // would not belong to this one.
        platform::ClearMessageBoxLog();
        bool stayedOpen = false;
        objectsheettest::SteppedPropertySheet propertySheet(sheet, KindEntry, Literal("Définition"));
        // Makes the categories editable; for an existing question they are locked and could not be
        // refused.
        propertySheet.GetProperties().SetMadeNew(true);
        // The step's own OK is refused, so the sheet still needs a button to close it. Cancel ends
        // the run without writing.
        propertySheet.button = platform::IDCANCEL;
        propertySheet.step = [&](PropSheet& shown) {
            Window page = objectsheettest::PageWindow(propertySheet, 0);
            page.SetItemText(Define::LabelId, c.label);
            page.SetItemText(Define::NameId, c.name);
            page.SetItemText(Define::CategoriesId, c.categories);
            // A valid value in each case. It must not be stored either, which shows that the
            // checks come before the first write.
            page.SetItemText(Define::InstructionId, "Nouvelle consigne");
            shown.PressButton(platform::IDOK);
            // An accepted OK would have destroyed the window, so its existence shows the refusal.
            stayedOpen = platform::IsWindow(shown.Window::GetHandle());
        };
        EXPECT_EQ(propertySheet.Run(), platform::IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(WarningCount(c.warning), 1);
        EXPECT_STREQ(question->GetLabel().GetText(), "Libellé de Q1");
        EXPECT_STREQ(question->GetName().GetText(), "Q1");
        EXPECT_STREQ(question->GetInstruction().GetText(), "");
        EXPECT_EQ(Texts(question->GetModalities()), (std::vector<std::string>{"Un", "Deux"}));
    }
}

// A dot in the name becomes a hyphen. A name held by another question, whatever its case, loses
// its final digits and gets the place of the edited question: "Age" becomes "Age12", and "Q5" is
// cut to "Q" and becomes "Q12".
TEST_F(InputDefinePageTest, ATakenNameGetsTheNumberOfTheQuestionsPlace)
{
    struct Case
    {
        const char* typed;
        const char* expected;
    };
    // Question 7 is "Age"; the page edits question 12 ("Q12").
    const Case cases[] = {
        {"a.b", "a-b"},
        {"Age", "Age12"},
        {"Age3", "Age3"}, // free: kept as typed
        {"Q12", "Q12"},
        {"Q5", "Q12"},
        {"q12", "q12"}, // its own name in another case: a rename
        {"AGE", "AGE12"},
    };
    // Makes Q1 to Q12 with "Age" in seventh place. The temporary string lives until the call is
    // over, so the pointer passed to it stays valid.
    for (int i = 1; i <= 12; ++i)
        AddQuestion(TypeNumeric, i == 7 ? "Age" : ("Q" + std::to_string(i)).c_str());
    // Indexes start at 0, so 11 is the twelfth question, and 12 is the number added to taken
    // names.
    Question* edited = survey->GetQuestion(11);
    AddInput({"Q12"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(RunDefine([&](Window& page) { page.SetItemText(Define::NameId, c.typed); }), platform::IDOK);
        EXPECT_STREQ(edited->GetName().GetText(), c.expected);
        // Puts the old name back, so each case starts from a question called Q12.
        edited->SetNameText("Q12");
    }
}

TEST_F(InputDefinePageTest, AnExistingQuestionKeepsItsTypeAndCategories)
{
    Question* question = AddQuestion(TypeClosed, "SEXE", "Homme;Femme");
    AddInput({"SEXE"});
    EXPECT_EQ(RunDefine([&](Window& page) {
                  // The categories are shown on one line, joined by semicolons, which the
                  // splitting of typed text accepts as separators.
                  EXPECT_STREQ(page.GetItemText(Define::CategoriesId).GetText(), "Homme ; Femme");
                  EXPECT_EQ(page.GetComboSelection(Define::TypeId), 0);
                  EXPECT_FALSE(Enabled(page, Define::TypeId));
                  EXPECT_FALSE(Enabled(page, Define::CategoriesId));
                  EXPECT_TRUE(Enabled(page, Define::LabelId));
                  // The question and category dialogs are not offered.
                  EXPECT_FALSE(Enabled(page, Define::TypeButtonId));
                  EXPECT_FALSE(Enabled(page, Define::CategoriesButtonId));
                  // Text placed in a locked box must be ignored on OK, while the label set next to
                  // it is stored.
                  page.SetItemText(Define::CategoriesId, "Autre");
                  page.SetItemText(Define::LabelId, "Sexe du répondant");
              }),
              platform::IDOK);
    EXPECT_EQ(Texts(question->GetModalities()), (std::vector<std::string>{"Homme", "Femme"}));
    EXPECT_STREQ(question->GetLabel().GetText(), "Sexe du répondant");
}

TEST_F(InputDefinePageTest, ANewQuestionTakesTheChosenTypeAndShowsCategoriesOnlyWhenClosed)
{
    Question* question = AddQuestion(TypeClosed, "Q1", "Un;Deux");
    AddInput({"Q1"});
    EXPECT_EQ(RunDefine(
                  [&](Window& page) {
                      EXPECT_TRUE(platform::IsWindowVisible(page.GetItem(Define::CategoriesId).GetHandle()));
                      // Item 4 of the type list is the numeric type, as the check after the run
                      // confirms.
                      Choose(page, Define::TypeId, 4);
                      EXPECT_FALSE(platform::IsWindowVisible(page.GetItem(Define::CategoriesId).GetHandle()));
                      // A closed question would be refused without categories. A numeric one has
                      // none, so OK must go through.
                      page.SetItemText(Define::CategoriesId, "");
                  },
                  true),
              platform::IDOK);
    EXPECT_EQ(question->GetType(), static_cast<unsigned>(TypeNumeric));
}

TEST_F(InputDefinePageTest, TwoQuestionObjectsLeaveTheQuestionsAlone)
{
    Question* first = AddQuestion(TypeClosed, "Q1", "Un;Deux");
    AddQuestion(TypeClosed, "Q2", "Un;Deux");
    AddInput({"Q1"});
    AddInput({"Q2"});
    EXPECT_EQ(RunDefine([&](Window& page) {
                  EXPECT_FALSE(Enabled(page, Define::LabelId));
                  // Two questions have no common name to show, so the box stays empty.
                  EXPECT_STREQ(page.GetItemText(Define::NameId).GetText(), "");
                  // Written into the box although the page edits no question here; the first
                  // question must still be called Q1.
                  page.SetItemText(Define::NameId, "AUTRE");
              }),
              platform::IDOK);
    EXPECT_STREQ(first->GetName().GetText(), "Q1");
}

} // namespace
