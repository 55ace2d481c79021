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
    void Pause(int milliseconds = 400) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    [[nodiscard]] bool ClickInFrame(unsigned long frame, int x, int y)
    {
        WindowBox box;
        if (!session->GetWindowBox(frame, box))
            return false;
        const bool clicked = session->ClickAt(box.x + FrameBorder + x, box.y + FrameCaption + y);
        Pause();
        return clicked;
    }
    // "Recoder" > "Etudier les textes...", "Atelier lexical" on the text: the workshop.
    unsigned long OpenWorkshop(unsigned long main)
    {
        WindowBox home;
        if (FindHomePanel(home) == 0 || !ShowAnalysisTab())
            return 0;
        Pause(500);
        if (!session->Activate(main) || !session->ClickInWindow(main, RecodeMenuX, RecodeMenuY))
            return 0;
        Pause();
        if (!session->Keys("Up") || !session->Keys("Return") || ActivateWhenShown("^Etudier des textes$") == 0 ||
            !session->Keys("alt+l") || !session->Keys("Return") || !session->WaitWindowGone("^Etudier des textes$"))
            return 0;
        return session->FindWindow("^Analyse lexicale de ", 15000);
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
    Pause(800);
    // A double click on "chat", the lexicon's first word: its environment.
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(workshop, box));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"mousemove", std::to_string(box.x + FrameBorder + FirstWordX),
                                  std::to_string(box.y + FrameCaption + FirstWordY)},
                                 output));
    ASSERT_TRUE(session->XdoTool({"click", "--repeat", "2", "--delay", "80", "1"}, output));
    Pause(800);
    Shoot("concordance");
    std::string copied;
    unsigned long asked = 0;
    // The frame may take the first click for its activation.
    for (int attempt = 0; attempt < 3 && asked == 0; ++attempt)
    {
        ASSERT_TRUE(ClickInFrame(workshop, TransferX, TransferY));
        asked = session->FindWindow("^Verbatim \\(extraits\\) depuis l'environnement d'un mot$", 3000);
    }
    ASSERT_NE(asked, 0u) << "no selection of the environment";
    ASSERT_NE(ActivateWhenShown("^Verbatim \\(extraits\\) depuis"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long shown = ActivateWhenShown("^Verbatim \\(extraits\\)$");
    ASSERT_NE(shown, 0u);
    Shoot("verbatim");
    ASSERT_TRUE(session->Keys("alt+t"));
    ASSERT_NE(ActivateWhenShown("^Transf.*rer vers"), 0u);
    ASSERT_TRUE(session->Keys("alt+s"));
    Pause(500);
    copied = ReadClipboardText(session->GetDisplayName());
    ASSERT_TRUE(session->Activate(shown));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^Verbatim \\(extraits\\)$"));
    EXPECT_NE(copied.find("Textes extraits de 'AVIS'"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Lexiques relatifs du mot 'chat' (2 occ.)"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Concordance du mot 'chat' (2 occurrences)"), std::string::npos) << copied;
    EXPECT_NE(copied.find("le\tchat\tdort\r\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("mon\tchat\tnoir\r\n"), std::string::npos) << copied;
    // Escape twice: back to the observations, then the workshop closes.
    ASSERT_TRUE(session->Activate(workshop));
    ASSERT_TRUE(session->Keys("Escape"));
    Pause();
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

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinConcordanceVerbatimRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
