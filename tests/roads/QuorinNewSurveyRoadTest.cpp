#include "tests/roads/QuorinRoad.h"

#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// Places in the main window (1600 x 1000, no window manager): the item
// "Utiliser la bibliothèque..." of the "Rédiger" menu and "Faire une
// sauvegarde / Exporter..." of the "Fichier" menu; in the dialog "Enregistrer
// sous...", the radio "Faire une copie du questionnaire", its list and the
// list's item "Dans un fichier texte".
constexpr int LibraryItemX = 236, LibraryItemY = 266;
constexpr int SaveAsItemX = 112, SaveAsItemY = 132;
constexpr int CopyRadioX = 21, CopyRadioY = 76;
constexpr int CopyKindX = 469, CopyKindY = 76;
constexpr int TextCopyX = 287, TextCopyY = 132;

class QuorinNewSurveyRoad : public QuorinRoad
{
protected:
    void SetUp() override
    {
        QuorinRoad::SetUp();
        // The desktop's opener is a stub that records what it was given.
        openerPath = InstallOpenerStub();
        ASSERT_FALSE(openerPath.empty());
    }

    [[nodiscard]] bool StartWithoutSurvey() { return StartQuorin({}, {openerPath}); }

    std::string openerPath;

    // A menu of the main window opened by its letter, then its item clicked.
    [[nodiscard]] bool ChooseMenuItem(unsigned long main, const std::string& letter, int x, int y)
    {
        if (!session->Activate(main) || !session->KeysAndAnswer("alt+" + letter))
            return false;
        return session->ClickInWindow(main, x, y);
    }
};

} // namespace

// With no survey open, the start screen's "Nouvelle enquête" runs the
// program's wizard: a title, then "Terminer" makes the survey "Enquete1" and
// asks its first question (left). Two questions come from a library (the
// sample questionnaire saved as "questions.bib"); Ctrl+S saves Enquete1.que
// in the folder typed, which reads back with its title and both questions;
// "Faire une copie du questionnaire" "Dans un fichier texte" writes the text
// form; Ctrl+W, the stage's "Inclure dans le rapport...", lays it out into
// Enquete1.rtf beside it, hands that file to the desktop's opener, and unrtf
// reads its title, labels and categories back in order.
TEST_P(QuorinNewSurveyRoad, ANewSurveyFromTheWizardTakesLibraryQuestionsAndIsWrittenOut)
{
    if (std::system("command -v unrtf > /dev/null") != 0)
        GTEST_FAIL() << "unrtf is a test dependency (scripts/deps.txt)";
    const std::string folder = root + "/new";
    ASSERT_TRUE(MakeEmptyFolder(folder));
    ASSERT_TRUE(MakeEmptyFolder(root + "/library"));
    const std::string library = root + "/library/questions.bib";
    std::filesystem::copy_file(surveyFolder + "/enquete.que", library);

    ASSERT_TRUE(StartWithoutSurvey());
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const unsigned long start = FindStartScreen();
    ASSERT_NE(start, 0u) << "no start screen";
    Shoot("start-screen");
    ASSERT_TRUE(session->Activate(start));
    // "Nouvelle enquête" has the focus.
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Nouvelle enqu.*te - .*tape 1$"), 0u);
    ASSERT_TRUE(session->Keys("alt+s"));
    ASSERT_NE(ActivateWhenShown("^Nouvelle enqu.*te - .*tape 3$"), 0u);
    ASSERT_TRUE(session->Type("Enquete de route"));
    Shoot("wizard-title");
    ASSERT_TRUE(session->Keys("alt+s"));
    ASSERT_NE(ActivateWhenShown("^Nouvelle enqu.*te - .*tape 4$"), 0u);
    ASSERT_TRUE(session->Keys("alt+t"));
    ASSERT_NE(ActivateWhenShown("^Question n.* 1$"), 0u);
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^Question n.* 1$"));

    ASSERT_TRUE(ChooseMenuItem(main, "r", LibraryItemX, LibraryItemY));
    ASSERT_NE(ActivateWhenShown("^Ouvrir une biblioth"), 0u);
    ASSERT_TRUE(session->Type(library));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Utiliser la biblioth"), 0u);
    // "Insérer" twice: the first entry, then the next, which the list selects.
    ASSERT_TRUE(session->KeysAndAnswer("alt+i"));
    ASSERT_TRUE(session->KeysAndAnswer("alt+i"));
    Shoot("library");
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^Utiliser la biblioth"));

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+s"));
    ASSERT_NE(ActivateWhenShown("^Enregistrer l'enqu"), 0u);
    ASSERT_TRUE(session->Type(folder + "/Enquete1.que"));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForFile(folder + "/Enquete1.que"));
    ASSERT_TRUE(session->WaitWindowGone("^Enregistrer l'enqu"));
    // Under load the file is there before quorin has written all of it.
    ASSERT_TRUE(WaitForSettledFile(folder + "/Enquete1.que"));
    {
        DBase survey(File((folder + "/Enquete1.que").c_str()), "Enquete1");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        EXPECT_EQ(std::string(survey.GetTitle().GetText()), "Enquete de route");
        ASSERT_EQ(survey.GetQuestionCount(), 2);
        EXPECT_EQ(std::string(survey.GetQuestion(0)->GetName().GetText()), "sexe");
        EXPECT_EQ(std::string(survey.GetQuestion(1)->GetName().GetText()), "region");
        EXPECT_EQ(survey.GetRecordCount(), 0);
    }

    ASSERT_TRUE(ChooseMenuItem(main, "f", SaveAsItemX, SaveAsItemY));
    const unsigned long saveAs = ActivateWhenShown("^Enregistrer sous");
    ASSERT_NE(saveAs, 0u);
    ASSERT_TRUE(session->ClickInWindowAndAnswer(saveAs, CopyRadioX, CopyRadioY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(saveAs, CopyKindX, CopyKindY));
    Shoot("copy-kinds");
    ASSERT_TRUE(session->ClickInWindowAndAnswer(saveAs, TextCopyX, TextCopyY));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Exporter le questionnaire"), 0u);
    const std::string textForm = folder + "/Enquete1.txt";
    ASSERT_TRUE(session->Type(textForm));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForSettledFile(textForm));
    ASSERT_TRUE(session->WaitWindowGone("^Exporter le questionnaire"));
    std::string text;
    (void)WaitUntil([&] { return (text = ReadWholeFile(textForm)).find("Ouest") != std::string::npos; },
                    "the text form's last category", 5000);
    EXPECT_EQ(text.rfind("Enquete de route\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n1.\xCAtes-vous\r\n|__|  1. Homme\r\n|__|  2. Femme\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n2.R\xE9gion\r\n|__|  1. Nord\r\n|__|  2. Sud\r\n|__|  3. Est\r\n|__|  4. Ouest\r\n"),
              std::string::npos)
        << text;

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+w"));
    const std::string rtf = folder + "/Enquete1.rtf";
    // The document goes where the user says.
    ASSERT_NE(ActivateWhenShown("^Inclure dans le rapport"), 0u);
    ASSERT_TRUE(session->Type(rtf));
    ASSERT_TRUE(session->Keys("Return"));
    (void)WaitUntil([&] { return !ReadWholeFile(root + "/opened.txt").empty(); }, "the opener's call");
    EXPECT_EQ(ReadWholeFile(root + "/opened.txt"), rtf + "\n");
    ASSERT_TRUE(std::filesystem::exists(rtf));
    Shoot("laid-out");
    const std::string read = root + "/Enquete1.rtf.txt";
    ASSERT_EQ(0, std::system(("unrtf --text '" + rtf + "' > '" + read + "' 2>/dev/null").c_str()));
    const std::string layout = ReadWholeFile(read);
    std::size_t at = 0;
    for (const char* piece : {"Enquete de route", "tes-vous", "Homme", "Femme", "gion", "Nord", "Sud", "Est", "Ouest"})
    {
        at = layout.find(piece, at);
        ASSERT_NE(std::string::npos, at) << piece << " in\n" << layout;
    }

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEnd();
    EXPECT_FALSE(std::filesystem::exists(folder + "/Enquete1.lck"));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinNewSurveyRoad, ::testing::Values(false), RoadName);

} // namespace roads
