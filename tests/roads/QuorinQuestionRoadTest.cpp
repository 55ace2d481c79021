#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"

#include "survey/files/DBase.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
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
// Its "Variable :" field; the questionnaire view's first row, on the screen.
constexpr int NameX = 166, NameY = 127;
constexpr int FirstRowX = 90, FirstRowY = 173;
// "Cont&rôles..." of the question dialog; on its closed-question page
// "Contrôles de saisie": "Réponse &obligatoire" and OK.
constexpr int ControlsX = 546, ControlsY = 291;
constexpr int RequiredX = 30, RequiredY = 41;
constexpr int ControlsOkX = 362, ControlsOkY = 369;
// The home panel's entry tab and its "Consulter / Modifier", in the panel's
// template units.
constexpr int EntryTabX = 210, EntryTabY = 76;
constexpr int ConsultX = 107, ConsultY = 127;
// The direct entry window takes the main window's client area: its question
// combo and "&Terminer" from its bottom-right corner.
constexpr int QuestionComboDx = -139, QuestionComboDy = -60;
constexpr int FinishDx = -42, FinishDy = -30;
constexpr int MessageBandDy = -96, MessageBandHeight = 20;

// The sample's answers file begins with a header of 320 bytes.
constexpr std::size_t HeaderBytes = 320;

class QuorinQuestionRoad : public QuorinRoad
{
protected:
    unsigned long DefineFruit(bool required);
    // The pixels of the rectangle far from its most common colour (text of
    // any colour on the band's background), -1 when the screen cannot be read.
    int CountInkPixels(int x, int y, int width, int height) const
    {
        ScreenImage image;
        if (!GrabScreen(session->GetDisplayName(), image) || x < 0 || y < 0 || x + width > image.width ||
            y + height > image.height)
            return -1;
        std::map<unsigned long, int> counts;
        for (int row = y; row < y + height; row++)
            for (int column = x; column < x + width; column++)
                counts[PixelAt(image, column, row)]++;
        const unsigned long background =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        auto far = [background](unsigned long colour) {
            int most = 0;
            for (int shift : {16, 8, 0})
                most = std::max(most, std::abs(int((colour >> shift) & 0xFF) - int((background >> shift) & 0xFF)));
            return most >= 0x60;
        };
        int ink = 0;
        for (const auto& [colour, count] : counts)
            ink += far(colour) ? count : 0;
        return ink;
    }
};

// The questionnaire view of the sample survey, which has answers:
// "Rédiger" > "Nouvelle question..." asks whether to go on, then the question
// dialog defines a closed question "Fruit" typed through the keys (marked
// "Réponse obligatoire" on its entry-controls page when asked); Ctrl+S saves
// it. The main window, 0 when a step failed.
unsigned long QuorinQuestionRoad::DefineFruit(bool required)
{
    if (!StartQuorin({surveyFolder + "/enquete.que"}))
        return 0;
    const unsigned long main = WaitForMainWindow();
    if (main == 0)
        return 0;
    auto key = [this](const std::string& name)
    {
        const bool sent = session->KeysAndAnswer(name);
        return sent;
    };
    // The home panel's "Rédiger le questionnaire" opens the questionnaire view.
    WindowBox panel;
    if (FindHomePanel(panel) == 0 || !ClickInPanel(panel, WriteQuestionnaireX, WriteQuestionnaireY))
        return 0;
    Shoot("questionnaire-view");
    if (!session->Activate(main) || !key("alt+r") || !key("Down")) // "&Nouvelle question..."
        return 0;
    Shoot("writing-menu");
    if (!key("Return"))
        return 0;
    Shoot("answers-exist");
    if (!key("Return")) // "Des réponses ont déjà été saisies..." yes
        return 0;
    const unsigned long dialog = ActivateWhenShown("^Question n");
    if (dialog == 0)
        return 0;
    // The label field, "Fermée (&unique)", the categories field, then OK.
    if (!session->ClickInWindow(dialog, LabelX, LabelY) || !session->Type("Fruit") ||
        !session->ClickInWindow(dialog, UniqueX, UniqueY) ||
        !session->ClickInWindowAndAnswer(dialog, CategoriesX, CategoriesY))
        return 0;
    if (!session->TypeAndAnswer("Pomme;Poire;pomme"))
        return 0;
    Shoot("question-typed");
    if (required)
    {
        // "Cont&rôles...", then "Réponse &obligatoire" on the closed question's page and its OK.
        if (!session->ClickInWindow(dialog, ControlsX, ControlsY))
            return 0;
        const unsigned long controls = ActivateWhenShown("^Contr.*les de saisie$");
        if (controls == 0)
            return 0;
        (void)session->WaitScreenStill();
        if (!session->ClickInWindowAndAnswer(controls, RequiredX, RequiredY))
            return 0;
        Shoot("entry-controls");
        if (!session->ClickInWindow(controls, ControlsOkX, ControlsOkY) ||
            !session->WaitWindowGone("^Contr.*les de saisie$"))
            return 0;
        (void)session->WaitScreenStill();
    }
    if (!session->ClickInWindow(dialog, OkX, OkY) || !session->WaitWindowGone("^Question n"))
        return 0;
    if (!session->Activate(main) || !key("ctrl+s"))
        return 0;
    (void)session->WaitScreenStill();
    Shoot("saved");
    return main;
}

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
    const unsigned long main = DefineFruit(false);
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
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

// "Fruit" defined as above and marked "Réponse obligatoire" (which turns the
// entry controls on), then the entry stage's "Consulter / Modifier" in direct
// mode on the first observation: leaving Fruit empty is refused with the
// message line shown and nothing written; answered "Poire" (2), the
// observation is written, and the answers file read back holds it.
TEST_P(QuorinQuestionRoad, ARequiredQuestionRefusesAnEmptyAnswerInTheEntryWindow)
{
    int questionsBefore = 0, recordsBefore = 0;
    {
        DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        questionsBefore = survey.GetQuestionCount();
        recordsBefore = survey.GetRecordCount();
    }
    const unsigned long main = DefineFruit(true);
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const std::string savedAnswers = ReadWholeFile(surveyFolder + "/enquete.rep");
    auto key = [this](const std::string& name) { ASSERT_TRUE(session->KeysAndAnswer(name)); };
    ASSERT_TRUE(session->Activate(main));
    key("ctrl+2");
    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no home panel";
    ASSERT_TRUE(ClickInPanel(panel, EntryTabX, EntryTabY));
    Shoot("entry-tab");
    ASSERT_TRUE(ClickInPanel(panel, ConsultX, ConsultY));
    const unsigned long mode = ActivateWhenShown("^Mode de Consultation");
    ASSERT_NE(mode, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("consultation-mode");
    key("space"); // "Mode direct...", which has the focus
    const unsigned long entry = ActivateWhenShown("REPONSES");
    ASSERT_NE(entry, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("entry-window");
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(entry, box));
    auto fromCorner = [&](int dx, int dy)
    { ASSERT_TRUE(session->ClickAndAnswer(box.x + box.width + dx, box.y + box.height + dy)); };
    // The message line's band, between the instruction line and the observation line: dark
    // (smoothed) text only while a message shows.
    auto messagePixels = [&] {
        return CountInkPixels(box.x + 10, box.y + box.height + MessageBandDy, box.width - 20, MessageBandHeight);
    };
    // The question combo opened, its last question, the combo closed by a second click.
    fromCorner(QuestionComboDx, QuestionComboDy);
    key("End");
    fromCorner(QuestionComboDx, QuestionComboDy);
    Shoot("fruit");
    EXPECT_EQ(messagePixels(), 0) << "no message yet";
    key("Return"); // "-&>" with Fruit empty
    Shoot("refused");
    EXPECT_GT(messagePixels(), 20) << "\"Saisie obligatoire !\" in the message line";
    EXPECT_EQ(ReadWholeFile(surveyFolder + "/enquete.rep"), savedAnswers) << "nothing written";
    key("2"); // "Poire"
    key("Return");
    Shoot("answered");
    EXPECT_EQ(messagePixels(), 0) << "the answer is accepted";
    fromCorner(FinishDx, FinishDy);
    EXPECT_TRUE(session->WaitWindowGone("REPONSES"));
    Shoot("finished");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    {
        DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        ASSERT_EQ(survey.GetQuestionCount(), questionsBefore + 1);
        ASSERT_EQ(survey.GetRecordCount(), recordsBefore);
        EXPECT_NE(survey.GetQuestion(questionsBefore)->GetRecord().Attributs & 0x01, 0) << "Réponse obligatoire";
    }
    // The first observation's Fruit field (its last byte) holds 2, the others stay empty.
    const std::string answers = ReadWholeFile(surveyFolder + "/enquete.rep");
    ASSERT_EQ(answers.size(), savedAnswers.size());
    const std::size_t record = (answers.size() - HeaderBytes) / static_cast<std::size_t>(recordsBefore);
    for (int i = 0; i < recordsBefore; i++)
        EXPECT_EQ(static_cast<int>(answers[HeaderBytes + (static_cast<std::size_t>(i) + 1) * record - 1]), i == 0 ? 2 : 0)
            << "observation " << i;
    EXPECT_EQ(answers.substr(HeaderBytes + record), savedAnswers.substr(HeaderBytes + record)) << "the other observations are unchanged";
}

// The questionnaire view of the sample survey: Return on its first question
// ("sexe") opens the question dialog, whose "Variable :" field takes "SEXE",
// the same name in capitals; OK, Ctrl+S and Ctrl+Q. The questionnaire read
// back names the question "SEXE", and the study file beside it, which named
// "sexe" for its entry object, names "SEXE".
TEST_P(QuorinQuestionRoad, ARenameOfTheCaseAloneIsSavedWithTheStudyFile)
{
    ASSERT_NE(ReadWholeFile(surveyFolder + "/enquete.hyp").find("Variable=sexe\r"), std::string::npos);
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    auto key = [this](const std::string& name) {
        ASSERT_TRUE(session->KeysAndAnswer(name));
    };
    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no home panel";
    ASSERT_TRUE(ClickInPanel(panel, WriteQuestionnaireX, WriteQuestionnaireY));
    Shoot("questionnaire-view");
    // A double click on the first question's row, left of the home panel.
    std::string ignored;
    ASSERT_TRUE(session->XdoTool({"mousemove", std::to_string(FirstRowX), std::to_string(FirstRowY), "click",
                                  "--repeat", "2", "1"},
                                 ignored));
    const unsigned long dialog = ActivateWhenShown("^Question n");
    ASSERT_NE(dialog, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->ClickInWindow(dialog, NameX, NameY));
    ASSERT_TRUE(session->Keys("End"));
    // More than the name's letters: the field is empty whatever it held.
    key("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    ASSERT_TRUE(session->TypeAndAnswer("SEXE"));
    Shoot("renamed");
    ASSERT_TRUE(session->ClickInWindow(dialog, OkX, OkY));
    ASSERT_TRUE(session->WaitWindowGone("^Question n"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+s"));
    (void)WaitUntil(
        [&] { return ReadWholeFile(surveyFolder + "/enquete.hyp").find("Variable=SEXE\r") != std::string::npos; },
        "the study file saved");
    session->WaitScreenStill();
    Shoot("saved");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    {
        DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        EXPECT_EQ(std::string(survey.GetQuestion(0)->GetName().GetText()), "SEXE");
    }
    const std::string study = ReadWholeFile(surveyFolder + "/enquete.hyp");
    EXPECT_NE(study.find("Variable=SEXE\r"), std::string::npos);
    EXPECT_EQ(study.find("Variable=sexe\r"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinQuestionRoad, ::testing::Values(false), RoadName);

} // namespace roads
