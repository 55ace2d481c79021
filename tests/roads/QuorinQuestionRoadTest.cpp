#include "tests/roads/QuorinRoad.h"

#include "core/Service.h"
#include "core/UserPrompts.h"
#include "survey/files/DBase.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace roads
{

// The home panel's "Rédiger le questionnaire", in the panel's template units.
constexpr int WriteQuestionnaireX = 62, WriteQuestionnaireY = 103;
// Places in the question dialog (no window manager): the label field, the
// radio "Fermée (unique)", the categories field and OK.
constexpr int LabelX = 233, LabelY = 83;
constexpr int UniqueX = 492, UniqueY = 53;
constexpr int CategoriesX = 233, CategoriesY = 235;
constexpr int OkX = 498, OkY = 424;

// What the reader of the files would put to a user: each is a failure of the road.
class RecordedPrompts : public UserPrompts
{
public:
    bool Ask(const String& text, bool) override
    {
        ADD_FAILURE() << "asked: " << text.GetText();
        return false;
    }
    void ShowError(const String& text) override { ADD_FAILURE() << "error: " << text.GetText(); }
    void ShowWarning(const String& text) override { ADD_FAILURE() << "warning: " << text.GetText(); }
};

// The sample's answers file begins with a header of 320 bytes.
constexpr std::size_t HeaderBytes = 320;

class QuorinQuestionRoad : public QuorinRoad
{
protected:
    RecordedPrompts prompts;
    ScopedService<UserPrompts> installedPrompts{&prompts};
};

// The questionnaire view of the sample survey, which has answers:
// "Rédiger" > "Nouvelle question..." asks whether to go on, then the question
// dialog defines a closed question "Fruit" typed through the keys; Ctrl+S
// saves it, and once the program has quit the questionnaire read back from disk holds it last, its
// categories normalised with the repeated label marked.
TEST_P(QuorinQuestionRoad, ANewClosedQuestionIsDefinedSavedAndReadBack)
{
    int questionsBefore = 0, recordsBefore = 0;
    const std::size_t answersBefore = ReadWholeFile(surveyFolder + "/enquete.rep").size();
    {
        DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        questionsBefore = survey.GetQuestionCount();
        recordsBefore = survey.GetRecordCount();
        ASSERT_GT(recordsBefore, 0) << "the sample has answers";
    }
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    auto key = [this](const std::string& name) {
        ASSERT_TRUE(session->Keys(name));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    // The home panel's "Rédiger le questionnaire" opens the questionnaire view.
    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no home panel";
    ASSERT_TRUE(ClickInPanel(panel, WriteQuestionnaireX, WriteQuestionnaireY));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Shoot("questionnaire-view");
    ASSERT_TRUE(session->Activate(main));
    key("alt+r");
    key("Down"); // "&Nouvelle question..."
    Shoot("writing-menu");
    key("Return");
    Shoot("answers-exist");
    key("Return"); // "Des réponses ont déjà été saisies..." yes
    const unsigned long dialog = ActivateWhenShown("^Question n");
    ASSERT_NE(dialog, 0u) << ReadWholeFile(root + "/quorin.log");
    // The label field, "Fermée (&unique)", the categories field, then OK.
    ASSERT_TRUE(session->ClickInWindow(dialog, LabelX, LabelY));
    ASSERT_TRUE(session->Type("Fruit"));
    ASSERT_TRUE(session->ClickInWindow(dialog, UniqueX, UniqueY));
    ASSERT_TRUE(session->ClickInWindow(dialog, CategoriesX, CategoriesY));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(session->Type("Pomme;Poire;pomme"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Shoot("question-typed");
    ASSERT_TRUE(session->ClickInWindow(dialog, OkX, OkY));
    ASSERT_TRUE(session->WaitWindowGone("^Question n"));
    ASSERT_TRUE(session->Activate(main));
    key("ctrl+s");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Shoot("saved");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(20000), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
    {
        DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        ASSERT_EQ(survey.GetQuestionCount(), questionsBefore + 1);
        EXPECT_EQ(survey.GetRecordCount(), recordsBefore) << "the answers are still read with the new question";
        const Question* fruit = survey.GetQuestion(questionsBefore);
        EXPECT_EQ(std::string(fruit->GetName().GetText()), "Fruit");
        ASSERT_EQ(fruit->GetModalityCount(), 3);
        const Strings labels = fruit->GetModalities();
        EXPECT_EQ(std::string(labels[0]->GetText()), "Pomme");
        EXPECT_EQ(std::string(labels[1]->GetText()), "Poire");
        EXPECT_EQ(std::string(labels[2]->GetText()), "pomme_");
    }
    // One byte more per observation: the closed question's field, empty.
    const std::string answers = ReadWholeFile(surveyFolder + "/enquete.rep");
    ASSERT_EQ(answers.size(), answersBefore + static_cast<std::size_t>(recordsBefore));
    const std::size_t record = (answers.size() - HeaderBytes) / static_cast<std::size_t>(recordsBefore);
    for (int i = 0; i < recordsBefore; i++)
        EXPECT_EQ(answers[HeaderBytes + (static_cast<std::size_t>(i) + 1) * record - 1], '\0') << "observation " << i;
    EXPECT_NE(ReadWholeFile(surveyFolder + "/enquete.que").find("Pomme ; Poire ; pomme_ ;"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinQuestionRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
