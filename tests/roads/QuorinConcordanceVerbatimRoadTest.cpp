#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"

#include "core/io/File.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// In the workshop's client area (its frame drawn by the program: caption and
// border): the first word of the lexicon list; over the concordance, its
// "Transférer".
constexpr int FrameCaption = 21, FrameBorder = 2;
constexpr int FirstWordX = 60, FirstWordY = 32;
constexpr int TransferX = 592, TransferY = 10;
// Over the concordance, its pole combo (the edit, the arrow and the first
// line of its dropped list) and "Trouver".
constexpr int PoleY = 10, PoleEditX = 300, PoleArrowX = 380, FirstPoleItemY = 30;
constexpr int FindPoleX = 418;
// The main window's "Recoder" menu.
constexpr int RecodeMenuX = 252, RecodeMenuY = 31;

constexpr const char* Texts[] = {"le chat dort", "un chien", "mon chat noir"};

bool WriteTextSurvey(const std::string& path)
{
    Survey survey;
    survey.GetHeader().Version = 5000;
    auto* text = new Question(&survey);
    text->SetNameText("AVIS");
    text->SetLabel("AVIS");
    text->SetType(TypeText);
    survey.InsertQuestion(text, -1);
    survey.SetRecordCount(3);
    for (int o = 0; o < 3; o++)
        text->SetText(o, Texts[o]);
    return survey.WriteQuestionnaireFile(File(path.c_str()), true);
}

class QuorinConcordanceVerbatimRoad : public QuorinRoad
{
protected:
    // "Recoder" > "Etudier les textes...", "Atelier lexical" on the text: the workshop.
    unsigned long OpenWorkshop(unsigned long main)
    {
        WindowBox home;
        if (FindHomePanel(home) == 0 || !ShowAnalysisTab())
            return 0;
        if (!session->Activate(main) || !session->ClickInWindowAndAnswer(main, RecodeMenuX, RecodeMenuY))
            return 0;
        if (!session->Keys("Up") || !session->Keys("Return") || ActivateWhenShown("^Etudier des textes$") == 0 ||
            !session->Keys("alt+l") || !session->Keys("Return") || !session->WaitWindowGone("^Etudier des textes$"))
            return 0;
        return session->FindWindow("^Analyse lexicale de ", 15000);
    }
    // A double click on the lexicon's first word: its environment.
    [[nodiscard]] bool DoubleClickFirstWord(unsigned long workshop)
    {
        WindowBox box;
        std::string output;
        if (!session->GetWindowBox(workshop, box) ||
            !session->XdoTool({"mousemove", std::to_string(box.x + FrameBorder + FirstWordX),
                               std::to_string(box.y + FrameCaption + FirstWordY)},
                              output) ||
            !session->DoubleClickAndAnswer())
            return false;
        return true;
    }
    // The concordance's "Transférer" on the environment's own selection: the
    // verbatim window's text copied through its "Transférer..." ("" when a
    // step failed), the window closed again.
    std::string TransferConcordance(unsigned long workshop)
    {
        unsigned long asked = 0;
        // The frame may take the first click for its activation.
        for (int attempt = 0; attempt < 3 && asked == 0; ++attempt)
        {
            if (!ClickInFrame(workshop, TransferX, TransferY))
                return std::string();
            asked = session->FindWindow("^Verbatim \\(extraits\\) depuis l'environnement d'un mot$", 3000);
        }
        if (asked == 0 || ActivateWhenShown("^Verbatim \\(extraits\\) depuis") == 0 || !session->Keys("Return"))
            return std::string();
        const unsigned long shown = ActivateWhenShown("^Verbatim \\(extraits\\)$");
        if (shown == 0)
            return std::string();
        Shoot("verbatim");
        if (!session->Keys("alt+t") || ActivateWhenShown("^Transf.*rer vers") == 0 || !session->KeysAndAnswer("alt+s"))
            return std::string();
        const std::string copied = ReadClipboardText(session->GetDisplayName());
        if (!session->Activate(shown) || !session->Keys("Escape") || !session->WaitWindowGone("^Verbatim \\(extraits\\)$"))
            return std::string();
        return copied;
    }
    // Escape twice (back to the observations, then the workshop closes), then Ctrl+Q: exit code 0.
    void CloseWorkshopAndQuit(unsigned long main, unsigned long workshop)
    {
        ASSERT_TRUE(session->Activate(workshop));
        ASSERT_TRUE(session->KeysAndAnswer("Escape"));
        ASSERT_TRUE(session->Keys("Escape"));
        (void)session->WaitWindowGone("^Analyse lexicale de ");
        int code = -1;
        for (int attempt = 0; attempt < 3 && code == -1; ++attempt)
        {
            (void)session->Activate(main);
            ASSERT_TRUE(session->Keys("ctrl+q"));
            code = quorin.WaitForExit(attempt == 2 ? 20000 : 6000);
        }
        EXPECT_EQ(code, 0) << ReadWholeFile(root + "/quorin.log");
    }
};

} // namespace

// The workshop's "Environnement" view on "chat", double-clicked in the lexicon;
// the concordance's "Transférer" asks the environment's own selection, and
// the verbatim window shows the relative lexicons and the concordance lines,
// copied through its "Transférer..." to the clipboard.
TEST_P(QuorinConcordanceVerbatimRoad, TheConcordancesTransferShowsTheWordsEnvironment)
{
    const std::string folder = root + "/concordance";
    ASSERT_TRUE(MakeEmptyFolder(folder));
    const std::string questionnaire = folder + "/avis.que";
    ASSERT_TRUE(WriteTextSurvey(questionnaire));
    ASSERT_TRUE(StartQuorin({questionnaire}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(WaitForFile(folder + "/avis.lck"));
    const unsigned long workshop = OpenWorkshop(main);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    // A double click on "chat", the lexicon's first word: its environment.
    ASSERT_TRUE(DoubleClickFirstWord(workshop));
    Shoot("concordance");
    const std::string copied = TransferConcordance(workshop);
    EXPECT_NE(copied.find("Textes extraits de 'AVIS'"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Lexiques relatifs du mot 'chat' (2 occ.)"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Concordance du mot 'chat' (2 occurrences)"), std::string::npos) << copied;
    EXPECT_NE(copied.find("le\tchat\tdort\r\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("mon\tchat\tnoir\r\n"), std::string::npos) << copied;
    CloseWorkshopAndQuit(main, workshop);
}

// The pole typed into the concordance's combo and found with "Trouver", then
// the first pole picked again from the combo's list (which keeps the poles
// searched): each time the concordance's lines are those of the new pole.
TEST_P(QuorinConcordanceVerbatimRoad, ThePoleComboTypedAndPickedChangesTheLines)
{
    const std::string folder = root + "/pole";
    ASSERT_TRUE(MakeEmptyFolder(folder));
    const std::string questionnaire = folder + "/avis.que";
    ASSERT_TRUE(WriteTextSurvey(questionnaire));
    ASSERT_TRUE(StartQuorin({questionnaire}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(WaitForFile(folder + "/avis.lck"));
    const unsigned long workshop = OpenWorkshop(main);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    ASSERT_TRUE(DoubleClickFirstWord(workshop));
    std::string lines = TransferConcordance(workshop);
    EXPECT_NE(lines.find("Concordance du mot 'chat' (2 occurrences)"), std::string::npos) << lines;

    // "chien" typed over the pole shown, then "Trouver".
    ASSERT_TRUE(ClickInFrame(workshop, PoleEditX, PoleY));
    ASSERT_TRUE(session->Keys("End"));
    ASSERT_TRUE(session->Keys("shift+Home"));
    ASSERT_TRUE(session->TypeAndAnswer("chien"));
    Shoot("pole-typed");
    ASSERT_TRUE(ClickInFrame(workshop, FindPoleX, PoleY));
    Shoot("pole-found");
    lines = TransferConcordance(workshop);
    EXPECT_NE(lines.find("Concordance du mot 'chien' (1 occurrences)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("un\tchien\t\r\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("chat\t"), std::string::npos) << lines;

    // The combo's list: "chat" first, "chien" under it; "chat" picked, then "Trouver".
    ASSERT_TRUE(ClickInFrame(workshop, PoleArrowX, PoleY));
    Shoot("pole-list");
    ASSERT_TRUE(ClickInFrame(workshop, PoleEditX, FirstPoleItemY));
    Shoot("pole-picked");
    ASSERT_TRUE(ClickInFrame(workshop, FindPoleX, PoleY));
    lines = TransferConcordance(workshop);
    EXPECT_NE(lines.find("Concordance du mot 'chat' (2 occurrences)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("le\tchat\tdort\r\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("chien"), std::string::npos) << lines;
    CloseWorkshopAndQuit(main, workshop);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinConcordanceVerbatimRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
