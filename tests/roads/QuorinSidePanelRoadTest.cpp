#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"

#include "core/io/File.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <cstdlib>
#include <thread>

namespace roads
{
namespace
{

// The text-analysis side panel's "Tableau croisé lexical" and "Mots
// spécifiques" in its template's units (420 x 300); the lexical results
// window's "Autre..." (it fills the main window).
constexpr int CrossTableX = 57, CrossTableY = 118;
constexpr int SpecificWordsX = 360, SpecificWordsY = 118;
constexpr int OtherX = 249, OtherY = 60;

// Two observations: a text and a closed question (1 "H", 2 "F").
bool WriteTextSurvey(const std::string& path)
{
    Survey survey;
    survey.GetHeader().Version = 5000;
    auto* text = new Question(&survey);
    text->SetNameText("TEXTE");
    text->SetLabel("TEXTE");
    text->SetType(TypeText);
    survey.InsertQuestion(text, -1);
    auto* sex = new Question(&survey);
    sex->SetNameText("SEXE");
    sex->SetLabel("SEXE");
    sex->SetType(TypeClosed);
    sex->SetModalities(SplitDistinctTokens("H;F"));
    survey.InsertQuestion(sex, -1);
    survey.SetRecordCount(2);
    text->SetText(0, "chat chien");
    text->SetText(1, "chien");
    sex->SetClosedAnswer(0, 1, 0);
    sex->SetClosedAnswer(1, 2, 0);
    return survey.WriteQuestionnaireFile(File(path.c_str()), true);
}

class QuorinSidePanelRoad : public QuorinRoad
{
protected:
    // The home panel's analysis tab, "Etudier les textes", "Panneau de
    // commandes" on the text question: the text-analysis side panel.
    [[nodiscard]] bool OpenTextPanel(WindowBox& panel)
    {
        WindowBox home;
        if (FindHomePanel(home) == 0 || !ShowAnalysisTab())
            return false;
        unsigned long chooser = 0;
        for (int attempt = 0; attempt < 3 && chooser == 0; ++attempt)
        {
            if (!session->ClickAt(home.x + home.width * 121 / 1000, home.y + home.height * 495 / 1000))
                return false;
            chooser = session->FindWindow("^Etudier des textes$", 3000);
        }
        if (chooser == 0 || ActivateWhenShown("^Etudier des textes$") == 0 || !session->Keys("alt+p") ||
            !session->Keys("Return") || !session->WaitWindowGone("^Etudier des textes$"))
            return false;
        (void)session->WaitScreenStill();
        return FindHomePanel(panel) != 0;
    }
    // A result of the panel, its options confirmed: the results window, 0 when it never shows.
    unsigned long OpenResult(const WindowBox& panel, int x, int y)
    {
        if (!ClickInPanel(panel, x, y) || ActivateWhenShown("^Lexiques$", 5000) == 0 || !session->Keys("Return") ||
            ActivateWhenShown("^R.*sultats en fonction du contexte$") == 0 || !session->Keys("Return"))
            return 0;
        const unsigned long results = ActivateWhenShown("^R.*sultat de l'analyse lexicale");
        (void)session->WaitScreenStill();
        return results;
    }
};

} // namespace

// Without a window manager: once a result of the text-analysis side panel
// has closed ("Autre..."), the panel shown again takes the next click.
TEST_P(QuorinSidePanelRoad, ThePanelTakesClicksAgainOnceAResultHasClosed)
{
    const std::string questionnaire = root + "/textes/textes.que";
    ASSERT_TRUE(MakeEmptyFolder(root + "/textes"));
    ASSERT_TRUE(WriteTextSurvey(questionnaire));
    ASSERT_TRUE(StartQuorin({questionnaire}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(WaitForFile(root + "/textes/textes.lck"));
    WindowBox panel;
    ASSERT_TRUE(OpenTextPanel(panel));
    const unsigned long first = OpenResult(panel, CrossTableX, CrossTableY);
    ASSERT_NE(first, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("first-result");
    ASSERT_TRUE(session->ClickAt(OtherX, OtherY));
    ASSERT_TRUE(session->WaitWindowGone("^R.*sultat de l'analyse lexicale"));
    (void)session->WaitScreenStill();
    ASSERT_NE(FindHomePanel(panel), 0u) << "the panel is not shown again";
    Shoot("panel-again");
    const unsigned long second = OpenResult(panel, SpecificWordsX, SpecificWordsY);
    Shoot("second-result");
    EXPECT_NE(second, 0u) << "the panel took no click";
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

// Ctrl+P with the text-analysis panel's "Tableau crois� lexical" in front
// prints that window's text (its words crossed with SEXE, read back from the
// PDF by pdftotext), not the page of the current result.
TEST_P(QuorinSidePanelRoad, CtrlPPrintsTheTextResultsWindowsText)
{
    if (std::system("command -v pdftotext > /dev/null") != 0)
        GTEST_FAIL() << "poppler-utils is a test dependency (scripts/deps.txt)";
    const std::string questionnaire = root + "/textes/textes.que";
    ASSERT_TRUE(MakeEmptyFolder(root + "/textes"));
    ASSERT_TRUE(WriteTextSurvey(questionnaire));
    ASSERT_TRUE(StartQuorin({questionnaire}, {"CUPS_SERVER=" + root + "/no-print-system"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(WaitForFile(root + "/textes/textes.lck"));
    WindowBox panel;
    ASSERT_TRUE(OpenTextPanel(panel));
    const unsigned long results = OpenResult(panel, CrossTableX, CrossTableY);
    ASSERT_NE(results, 0u) << ReadWholeFile(root + "/quorin.log");
    const std::string pdf = root + "/lexical.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(results, pdf));
    const std::string text = root + "/lexical.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + text + "' 2>/dev/null").c_str()));
    const std::string printed = ReadWholeFile(text);
    for (const char* word : {"chat", "chien"})
        EXPECT_NE(printed.find(word), std::string::npos) << word << " in\n" << printed;
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinSidePanelRoad, ::testing::Values(false), RoadName);

} // namespace roads
