/*
 * Checks the dialog that names a new variable and what follows in the document: the variable is
 * appended, takes the place of an existing one, or nothing changes. The fixture builds a survey of
 * three questions and three observations, and prepares the template and the class numbers that the
 * new variable will hold. TypeAndConfirm queues the user's input, so it has to be called before
 * AppendNewVariable opens the dialog. Results are read from the question table and from the raw
 * files.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

using namespace quorin;
using platform::HWND;

namespace
{

class NameVariableTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        // The in-memory display has to be in place before controls are registered and dialogs are
        // opened; the steps are queued on it.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterBundle();
        AddQuestion({.type = 1, .name = "Q1", .categoryCount = 3});
        AddQuestion({.type = 4, .name = "AGE", .numberKind = 2});
        AddQuestion({.type = 6, .name = "TEXTE"});
        Open();
        for (unsigned char i = 1; i <= 3; i++)
            AppendObservation({i, 50, 0, 0, 0}, "t*");
        PrepareObservations(doc);
        // A blank question is copied over the template first, so that no field from earlier use
        // remains; then only the type, the category count and the name are set.
        auto fresh = InitQuestion();
        CopyQuestion(*fresh, doc.questionTemplate);
        doc.questionTemplate.Type = 1;
        doc.questionTemplate.NbModalites = 2;
        doc.questionTemplate.Variable.Set("NOUVELLE");
        // One class number per observation, in file order; these become the answers of the new
        // variable.
        Pipeline().observationClassNumbers = {2, 1, 2};
        Pipeline().combinationKind = ClassNumbersKind;
    }
    static void RegisterBundle();
    // The cast relies on SetUp having installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Types the name and label in the dialog and presses OK; what the dialog shows afterwards.
    void TypeAndConfirm(const std::string& name, const std::string& label, std::string* shownName = nullptr,
                        std::string* message = nullptr, bool cancelAfter = false)
    {
        // Everything is captured by value because the step runs after this function has returned.
        // The two output pointers are copied as pointers, so the strings they lead to must live
        // until the dialog has closed.
        Display().QueueStep([=] {
            HWND dialog = platform::GetActiveWindow();
            SetDlgItemString(dialog, 17, name);
            SetDlgItemString(dialog, 4, label);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
            // OK was sent and has been handled by now, so this reads the name as the dialog left
            // it.
            if (shownName)
                (void)GetDlgItemString(dialog, 17, shownName, 64);
            // The message is read only if its control is visible, so an empty result means that
            // none was shown.
            if (message && platform::IsWindowVisible(platform::GetDlgItem(dialog, 18)))
                (void)GetDlgItemString(dialog, 18, message, 256);
            // Cancel is posted, not sent, so it is handled after this step has ended, and only if
            // OK did not already close the dialog.
            if (cancelAfter && platform::IsWindow(dialog))
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
    }
};

void NameVariableTest::RegisterBundle() { RegisterQuorinBundle(); }

TEST_F(NameVariableTest, AnEmptyNameTakesTheFirst40CharactersOfTheLabel)
{
    const std::string label(45, 'L');
    TypeAndConfirm("", label);
    // The three existing questions have indexes 0 to 2, so 3 means that the variable was added at
    // the end.
    ASSERT_EQ(tools::AppendNewVariable(doc, ComputeWait), 3);
    // The label has 45 characters; the name is cut to 40 while the label itself is kept whole.
    EXPECT_EQ(std::string(doc.Question(3).Variable.Get()), label.substr(0, 40));
    EXPECT_EQ(std::string(doc.Question(3).Libelle.Get()), label);
    EXPECT_TRUE(Pipeline().nameConfirmed);
}

TEST_F(NameVariableTest, AnExistingNameReplacesTheVariableInPlaceAfterConfirmation)
{
    prompts.answers = {true};
    // Spaces around the name and letter case are ignored, so this matches AGE, question 1.
    TypeAndConfirm(" age ", "Tranche");
    ASSERT_EQ(tools::AppendNewVariable(doc, ComputeWait), 1);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked[0], "Remplacer la variable 'AGE' ?");
    ASSERT_EQ(doc.QuestionCount(), 3) << "replaced, not added";
    EXPECT_EQ(doc.Question(1).Type, 1);
    EXPECT_EQ(doc.Question(1).fieldWidth, 1) << "the width follows the template's type";
    // After 16 leading bytes come Q1 in 1 byte, the new closed variable in 1 and the text question
    // in 10, 28 in all. AGE took 4 bytes as an integer, so each record became 3 bytes shorter.
    EXPECT_EQ(doc.recordSize, 16 + 1 + 1 + 10);
    const unsigned char expected[] = {2, 1, 2};
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> record = Record(i);
        ASSERT_EQ(record.size(), 28u);
        EXPECT_EQ(record[16], i + 1) << "Q1 kept";
        // Byte 17 is where AGE began; it now holds the class number of the observation.
        EXPECT_EQ(record[17], expected[i]);
    }
}

TEST_F(NameVariableTest, TheNameOfATextQuestionIsMadeUniqueAndTheDialogStays)
{
    std::string shown;
    // The cancel is needed here because OK only changes the name and leaves the dialog open.
    TypeAndConfirm("TEXTE", "x", &shown, nullptr, true);
    const std::string before = ReadFile(doc.answersFileName);
    EXPECT_EQ(tools::AppendNewVariable(doc, ComputeWait), -1) << "cancelled after the name was changed";
    EXPECT_NE(shown, "TEXTE");
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(prompts.asked.empty()) << "a text question is never replaced";
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
    // Cancelling also undoes the typed name in the template, so a later attempt starts again from
    // the prepared one.
    EXPECT_STREQ(doc.questionTemplate.Variable.Get(), "NOUVELLE") << "the template as it was";
}

TEST_F(NameVariableTest, BothEmptyShowsTheMessageAndCancelChangesNothing)
{
    std::string message;
    TypeAndConfirm("", "", nullptr, &message, true);
    // Both files are read before the call, the answers and the open texts, as a cancel must leave
    // each one byte for byte the same.
    const std::string answers = ReadFile(doc.answersFileName);
    const std::string texts = ReadFile(doc.openAnswersFileName);
    EXPECT_EQ(tools::AppendNewVariable(doc, ComputeWait), -1);
    // The text is in the single-byte Western code page, where E0 is the letter a with a grave
    // accent.
    EXPECT_EQ(message, "Donner un nom \xE0 la variable.");
    EXPECT_FALSE(Pipeline().nameConfirmed);
    EXPECT_EQ(doc.QuestionCount(), 3);
    EXPECT_EQ(ReadFile(doc.answersFileName), answers);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), texts);
}

} // namespace
