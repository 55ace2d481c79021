#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// The sample's first text question's name, read from its files ("" when none).
std::string FirstTextQuestion(const std::string& questionnaire)
{
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return std::string();
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        if (survey.GetQuestion(q)->GetRecord().Type == 6)
            return survey.GetQuestion(q)->GetName().GetText();
    return std::string();
}

// The home panel's "Etudier les textes" in thousandths of the panel's width and height.
constexpr int StudyTextsAcross = 121, StudyTextsDown = 495;
// The frames the program draws itself (no window manager): caption and border.
constexpr int FrameCaption = 21, FrameBorder = 2;
// In the workshop's client area: the lexicon list's first row; then,
// counted from the client area's lower edge (the rows under the list stay
// there whatever the frame's size), the first row of buttons (six rows of
// 16 pixels, each button as wide as its label) with "Regrouper" and
// "Supprimer" on it, the second with "Remplacer", and "Terminer".
constexpr int FirstRowY = 31, RowHeight = 13, ExpressionsItemY = 42;
constexpr int FinishX = 174, FinishAboveBottom = 8;
constexpr int ButtonRowAboveBottom = 104, GroupX = 14, DeleteX = 92;
constexpr int SecondButtonRowAboveBottom = ButtonRowAboveBottom - 16, ReplaceX = 30;

class QuorinWorkshopRoad : public QuorinRoad
{
protected:
    // A point of a dialog given in its template's units (width x height).
    [[nodiscard]] bool ClickInDialog(unsigned long dialog, int unitsWide, int unitsHigh, int x, int y)
    {
        WindowBox box;
        if (!session->GetWindowBox(dialog, box))
            return false;
        const int clientHeight = box.height - FrameCaption - FrameBorder;
        return session->ClickAndAnswer(box.x + FrameBorder + x * (box.width - 2 * FrameBorder) / unitsWide,
                                       box.y + FrameCaption + y * clientHeight / unitsHigh);
    }
    // The home panel's analysis tab, its "Etudier les textes", then "Atelier lexical" confirmed (1).
    [[nodiscard]] unsigned long OpenWorkshopFromThePanel()
    {
        WindowBox panel;
        if (FindHomePanel(panel) == 0 || !ShowAnalysisTab())
            return 0;
        // The panel may take the first click for its activation.
        unsigned long chooser = 0;
        for (int attempt = 0; attempt < 3 && chooser == 0; ++attempt)
        {
            if (!session->ClickAt(panel.x + panel.width * StudyTextsAcross / 1000,
                                  panel.y + panel.height * StudyTextsDown / 1000))
                return 0;
            chooser = session->FindWindow("^Etudier des textes$", 3000);
        }
        if (chooser == 0 || ActivateWhenShown("^Etudier des textes$") == 0)
            return 0;
        Shoot("study-texts");
        if (!session->Keys("alt+l") || !session->Keys("Return"))
            return 0;
        return session->WaitWindowGone("^Etudier des textes$") ? 1 : 0;
    }
};

} // namespace

TEST_P(QuorinWorkshopRoad, TheWorkshopKeepsItsEditsInTheLexiconFile)
{
    std::string ignored;
    const std::string variable = FirstTextQuestion(surveyFolder + "/enquete.que");
    ASSERT_FALSE(variable.empty()) << "the sample has no text question";
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_NE(OpenWorkshopFromThePanel(), 0u);
    const unsigned long workshop = session->FindWindow("^Analyse lexicale de ", 15000);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    Shoot("workshop");

    // "Regrouper": the automatic grouping is preset; by a root of 2 characters.
    ASSERT_TRUE(ClickAboveBottom(workshop, GroupX, ButtonRowAboveBottom));
    ASSERT_NE(ActivateWhenShown("^Grouper des mots dans le lexique$"), 0u);
    Shoot("grouping");
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long automatic = ActivateWhenShown("^Grouper automatiquement des mots$");
    ASSERT_NE(automatic, 0u);
    (void)session->WaitScreenStill();
    // The root box comes ticked: its length typed.
    ASSERT_TRUE(ClickInDialog(automatic, 300, 130, 174, 13));
    ASSERT_TRUE(session->Keys("ctrl+a BackSpace"));
    ASSERT_TRUE(session->Type("2"));
    Shoot("automatic");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Modifier les groupes de mots$"), 0u);
    Shoot("groups");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Modifier les groupes de mots$"));

    // A double click on the second word marks it and shows its environment;
    // Escape comes back to the observations, where "Supprimer" deletes it.
    ASSERT_TRUE(session->Activate(workshop));
    ASSERT_TRUE(ClickInFrame(workshop, 20, FirstRowY + RowHeight));
    ASSERT_TRUE(session->DoubleClickAndAnswer());
    Shoot("environment");
    ASSERT_TRUE(session->KeysAndAnswer("Escape"));
    Shoot("marked");
    ASSERT_TRUE(ClickAboveBottom(workshop, DeleteX, ButtonRowAboveBottom));
    ASSERT_NE(ActivateWhenShown("^Supprimer des mots dans le lexique$"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Supprimer des mots dans le lexique$"));
    (void)session->WaitScreenStill();
    Shoot("deleted");

    // "Lexique :" on "Expressions"; an expression typed and added.
    ASSERT_TRUE(ClickInFrame(workshop, 35, 10));
    ASSERT_TRUE(ClickInFrame(workshop, 35, ExpressionsItemY));
    ASSERT_TRUE(ClickInFrame(workshop, 75, 44));
    ASSERT_TRUE(session->Type("Pas mal"));
    ASSERT_TRUE(ClickInFrame(workshop, 176, 34));
    Shoot("expression");

    // "Terminer" closes the workshop, which writes the lexicon file.
    const std::string lexiconFile = surveyFolder + "/" + variable + ".dic";
    ASSERT_TRUE(ClickAboveBottom(workshop, FinishX, FinishAboveBottom));
    ASSERT_TRUE(session->WaitWindowGone("^Analyse lexicale de "));
    ASSERT_TRUE(WaitForSettledFile(lexiconFile));
    const std::string written = ReadWholeFile(lexiconFile);
    EXPECT_NE(written.find("\r\n#Tr\xE8s"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n(bien)\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\nPas mal\r\n"), std::string::npos) << written;

    // The program ends and starts again; the workshop opened again takes the
    // file up: the same groups, deletion and expression. "Remplacer" then
    // rewrites the answers: "long" becomes "court".
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ASSERT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long second = WaitForMainWindow();
    ASSERT_NE(second, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_NE(OpenWorkshopFromThePanel(), 0u);
    (void)session->WaitScreenStill();
    Shoot("resume-question");
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long again = ActivateWhenShown("^Analyse lexicale de ");
    ASSERT_NE(again, 0u);
    (void)session->WaitScreenStill();
    Shoot("reopened");
    ASSERT_TRUE(ClickAboveBottom(again, ReplaceX, SecondButtonRowAboveBottom));
    ASSERT_NE(ActivateWhenShown("^Remplacer dans le texte$"), 0u);
    ASSERT_TRUE(session->Keys("ctrl+a BackSpace"));
    ASSERT_TRUE(session->Type("long"));
    ASSERT_TRUE(session->Keys("Tab"));
    ASSERT_TRUE(session->Type("court"));
    Shoot("replace");
    ASSERT_TRUE(session->Keys("alt+o"));
    ASSERT_TRUE(session->WaitWindowGone("^Remplacer dans le texte$"));
    (void)session->WaitScreenStill();
    Shoot("replaced");
    // "2 occurrences de 'long' remplacées par 'court'" is confirmed.
    ASSERT_TRUE(session->KeysAndAnswer("Return"));
    Shoot("rebuilt");
    ASSERT_TRUE(ClickAboveBottom(again, FinishX, FinishAboveBottom));
    ASSERT_TRUE(session->WaitWindowGone("^Analyse lexicale de "));
    (void)session->WaitScreenStill();
    EXPECT_EQ(ReadWholeFile(lexiconFile), written) << "the edits read back and written again";

    // The rewritten answers are on disk: "long" is gone, "Trop court" there.
    const std::string answers = ReadWholeFile(surveyFolder + "/enquete.ouv");
    EXPECT_EQ(answers.find("long"), std::string::npos) << answers;
    EXPECT_NE(answers.find("Trop court"), std::string::npos) << answers;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '*'), std::count(before.at("enquete.ouv").begin(),
                                                                           before.at("enquete.ouv").end(), '*'))
        << "every observation's texts kept";

    // Ctrl+Q ends it cleanly, the rewritten answers left as they are.
    ASSERT_TRUE(session->Activate(second));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    EXPECT_EQ(ReadWholeFile(surveyFolder + "/enquete.ouv"), answers);
    EXPECT_EQ(ReadWholeFile(lexiconFile), written);
}

// Ctrl+P with the text workshop in front prints the workshop's text (the
// answers it lists, read back from the PDF by pdftotext), not the page of
// the current result.
TEST_P(QuorinWorkshopRoad, CtrlPPrintsTheWorkshopsText)
{
    if (std::system("command -v pdftotext > /dev/null") != 0)
        GTEST_FAIL() << "poppler-utils is a test dependency (scripts/deps.txt)";
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}, {"CUPS_SERVER=" + root + "/no-print-system"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_NE(OpenWorkshopFromThePanel(), 0u);
    const unsigned long workshop = session->FindWindow("^Analyse lexicale de ", 15000);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    const std::string pdf = root + "/atelier.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(workshop, pdf));
    const std::string text = root + "/atelier.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + text + "' 2>/dev/null").c_str()));
    const std::string printed = ReadWholeFile(text);
    for (const char* answer : {"Pas mal du tout", "Trop long", "Clair"})
        EXPECT_NE(printed.find(answer), std::string::npos) << answer << " in\n" << printed;
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinWorkshopRoad, ::testing::Values(false), RoadName);

} // namespace roads
