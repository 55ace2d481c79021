/*
 * Drives the sheet that edits a freshly made question, from opening to closing, on the headless
 * display. Each test makes the question with its selected input, and EditNew queues a step before
 * it starts the sheet. That step finds the definition page, fills it and clicks a button, after
 * which EditNewInput returns the answer. The OK test also writes the survey to disk and reads it
 * into a second one, so its last checks rest on the file.
 */
#include "tests/dialogs/objects/input/InputPageFixture.h"

#include "dialogs/objects/input/InputDefinePage.h"
#include "dialogs/study/insertion/ViewCommandDialogs.h"
#include "platform/win/Windows.h"
#include "survey/Survey.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <string>

namespace {

using inputpagetest::InputPageTest;
using Define = InputDefinePage;

// The page of the shown sheet that holds the definition's controls.
platform::HWND FindDefinitionPage(platform::HWND sheetWindow)
{
    // The callback captures nothing, so the result travels through the LPARAM as a pointer to this
    // struct.
    struct Search
    {
        platform::HWND found = nullptr;
    } search;
    (void)platform::EnumChildWindows(
        sheetWindow,
        [](platform::HWND child, platform::LPARAM data) -> int {
            auto* result = reinterpret_cast<Search*>(data);
            // A page is recognised by its own controls: both ids must be present, as one alone
            // might occur on another page.
            if (platform::GetDlgItem(child, Define::CategoriesId) != nullptr &&
                platform::GetDlgItem(child, Define::LabelId) != nullptr)
            {
                result->found = child;
                // Zero ends the enumeration at the first match; the 1 below lets it go on. With no
                // match, found stays null and the queued step asserts on it.
                return 0;
            }
            return 1;
        },
        reinterpret_cast<platform::LPARAM>(&search));
    return search.found;
}

class NewQuestionSheetTest : public InputPageTest
{
protected:
    // A question just made with its selected object, as the new-question command leaves them.
    Question* MakeNewQuestion()
    {
        Question* question = AddQuestion(TypeClosed, "V2");
        question->SetLabel(String());
        AddInput({"V2"})->SetSelected(true);
        return question;
    }
    // The new-question command's sheet, filled by fill on its first page, closed with the button.
    bool EditNew(const std::function<void(Window&)>& fill, unsigned button)
    {
        // Queued first because EditNewInput returns only once the sheet is closed. The references
        // to fill and this stay valid, since the step runs while EditNew is still on the stack.
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&, button] {
            Window shown(platform::GetActiveWindow());
            Window page(FindDefinitionPage(shown.GetHandle()));
            ASSERT_NE(page.GetHandle(), nullptr);
            // Read before fill runs, so it tells which page the sheet itself opened on.
            opened = platform::IsWindowVisible(page.GetHandle());
            fill(page);
            dialogtest::Driven<Dialog>::Click(shown, static_cast<int>(button));
        });
        StudyViewSheetDialogs dialogs;
        return dialogs.EditNewInput(sheet);
    }
    // Stays false if the step never runs or finds no definition page.
    bool opened = false;
};

TEST_F(NewQuestionSheetTest, OkDefinesTheQuestionAndTheSavedQuestionnaireHoldsIt)
{
    AddQuestion(TypeNumeric, "AGE");
    Question* question = MakeNewQuestion();
    // Remembered on another page, the sheet still opens on the definition.
    ObjectPropertySheet::RememberedPage(KindEntry) = 2;
    EXPECT_TRUE(EditNew(
        [](Window& page) {
            page.SetItemText(Define::LabelId, "Etes-vous satisfait ?");
            page.SetItemText(Define::NameId, "Q9");
            page.SetItemText(Define::CategoriesId, "Oui\r\nNon");
        },
        platform::IDOK));
    EXPECT_TRUE(opened);
    // AGE and the edited question: the sheet changed the existing one and added none.
    ASSERT_EQ(survey->GetQuestionCount(), 2);
    EXPECT_STREQ(question->GetName().GetText(), "Q9");
    const std::filesystem::path folder = testsupport::PerTestOutput("new-question");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const File saved((folder / "enquete.que").string().c_str());
    ASSERT_TRUE(survey->WriteQuestionnaireFile(saved, true));
    Survey reread;
    ASSERT_EQ(reread.ReadQuestionnaireFile(saved, 0, false), SurveyReadResult::Read);
    const Question* read = reread.FindQuestion("Q9");
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetLabel().GetText(), "Etes-vous satisfait ?");
    ASSERT_EQ(read->GetModalityCount(), 2);
    EXPECT_STREQ(read->GetModalities()[0]->GetText(), "Oui");
    EXPECT_STREQ(read->GetModalities()[1]->GetText(), "Non");
}

TEST_F(NewQuestionSheetTest, CancelAnswersThatTheQuestionGoesAndChangesNothing)
{
    Question* question = MakeNewQuestion();
    EXPECT_FALSE(EditNew([](Window& page) { page.SetItemText(Define::NameId, "Q9"); }, platform::IDCANCEL));
    EXPECT_TRUE(opened);
    EXPECT_STREQ(question->GetName().GetText(), "V2");
}

} // namespace
