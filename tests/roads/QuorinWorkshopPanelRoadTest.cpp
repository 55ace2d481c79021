#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"

#include "core/io/File.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <csignal>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// Four observations: a closed question (1 "H", 2 "F") first, then a text
// whose most frequent word is "chien" (4), then "chat" (3).
constexpr int Sexes[] = {2, 1, 2, 1};
constexpr const char* Texts[] = {"chien chat chien", "chat oiseau", "chien chien", "chat"};

bool WriteWorkshopSurvey(const std::string& path)
{
    Survey survey;
    survey.GetHeader().Version = 5000;
    auto append = [&survey](unsigned type, const char* name, const char* modalities)
    {
        auto* q = new Question(&survey);
        q->SetNameText(name);
        q->SetLabel(name);
        q->SetType(type);
        if (*modalities)
            q->SetModalities(SplitDistinctTokens(modalities));
        survey.InsertQuestion(q, -1);
        return q;
    };
    Question* sex = append(TypeClosed, "SEXE", "H;F");
    Question* text = append(TypeText, "TEXTE", "");
    survey.SetRecordCount(4);
    for (int o = 0; o < 4; o++)
    {
        sex->SetClosedAnswer(o, Sexes[o], 0);
        text->SetText(o, Texts[o]);
    }
    return survey.WriteQuestionnaireFile(File(path.c_str()), true);
}

// The frames the program draws itself (no window manager): caption and border.
constexpr int FrameCaption = 21, FrameBorder = 2;
// The text-analysis side panel's first button, "Atelier lexical", in its template's units (420 x 300).
constexpr int WorkshopButtonX = 75, WorkshopButtonY = 59;
// In the workshop's client area: the first row of the lexicon list; then,
// counted from the client area's lower edge (the rows under the list stay
// there whatever the frame's size), "Supprimer", "@" (mark every word) and
// "Terminer".
constexpr int FirstRowX = 20, FirstRowY = 31, DeleteX = 92, MarkAllX = 41, FinishX = 174;
constexpr int ButtonRowAboveBottom = 104, FinishAboveBottom = 8;
// The condition editor "Définir une strate" (380 x 250 dialog units): its question combo.
constexpr int ProfileUnitsWide = 380, ProfileUnitsHigh = 250, QuestionComboX = 150, QuestionComboY = 46;

class QuorinWorkshopPanelRoad : public QuorinRoad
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
        // The panel may take the first click for its activation.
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
    // "Supprimer" on the marked words, confirmed.
    [[nodiscard]] bool DeleteMarkedWords(unsigned long workshop)
    {
        if (!ClickAboveBottom(workshop, DeleteX, ButtonRowAboveBottom) ||
            ActivateWhenShown("^Supprimer des mots dans le lexique$") == 0 || !session->Keys("Return") ||
            !session->WaitWindowGone("^Supprimer des mots dans le lexique$"))
            return false;
        (void)session->WaitScreenStill();
        return true;
    }
    // The side panel's "Atelier lexical" (the panel may take the first click
    // for its activation): the workshop, 0 when it never shows.
    unsigned long OpenWorkshop(const WindowBox& panel)
    {
        unsigned long workshop = 0;
        for (int attempt = 0; attempt < 3 && workshop == 0; ++attempt)
        {
            if (!ClickInPanel(panel, WorkshopButtonX, WorkshopButtonY))
                return 0;
            workshop = session->FindWindow("^Analyse lexicale de TEXTE", 4000);
        }
        (void)session->WaitScreenStill();
        return workshop;
    }
    // Ctrl+G on the main window, "Nouvelle..." and, in the condition editor,
    // the text question whose answers hold the word, applied: the program's
    // selection becomes the new stratum.
    [[nodiscard]] bool ApplyStratumOnWord(unsigned long main, const std::string& word)
    {
        if (!session->Activate(main) || !session->Keys("ctrl+g") ||
            ActivateWhenShown("^Strates de population$") == 0 || !session->Keys("alt+n"))
            return false;
        const unsigned long editor = ActivateWhenShown("finir une strate$");
        WindowBox box;
        if (editor == 0 || !session->GetWindowBox(editor, box))
            return false;
        (void)session->WaitScreenStill();
        const int wide = box.width - 2 * FrameBorder, high = box.height - FrameCaption - FrameBorder;
        // The combo lists SEXE then TEXTE: the second line.
        if (!ClickInFrame(editor, QuestionComboX * wide / ProfileUnitsWide, QuestionComboY * high / ProfileUnitsHigh) ||
            !session->KeysAndAnswer("Down Down"))
            return false;
        Shoot("stratum-question");
        if (!session->TypeAndAnswer(word))
            return false;
        Shoot("stratum-condition");
        return session->Keys("alt+p") && session->WaitWindowGone("finir une strate$") &&
               session->WaitWindowGone("^Strates de population$");
    }
    // The frame's pixels as the screen shows them.
    [[nodiscard]] bool GrabFrame(unsigned long frame, std::vector<unsigned long>& pixels)
    {
        WindowBox box;
        ScreenImage screen;
        if (!session->GetWindowBox(frame, box) || !GrabScreen(session->GetDisplayName(), screen))
            return false;
        pixels.clear();
        for (int y = box.y; y < box.y + box.height; y++)
            for (int x = box.x; x < box.x + box.width; x++)
                pixels.push_back(PixelAt(screen, x, y));
        return true;
    }
};

} // namespace

// The side panel's "Atelier lexical" opens the workshop through the hook the
// program installs, over the main window's client area. The lexicon's first
// row is its most frequent word: a double click on it shows its concordance
// and marks it; deleted and the workshop closed, the question's lexicon file
// holds "(chien)". A new stratum chosen while the workshop is open rebuilds
// its lexicon from the stratum's observations alone.
TEST_P(QuorinWorkshopPanelRoad, TheSidePanelsWorkshopListsByFrequencyAndKeepsItsEdits)
{
    const std::string folder = root + "/atelier";
    ASSERT_TRUE(MakeEmptyFolder(folder));
    const std::string questionnaire = folder + "/atelier.que";
    ASSERT_TRUE(WriteWorkshopSurvey(questionnaire));
    ASSERT_TRUE(StartQuorin({questionnaire}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(WaitForFile(folder + "/atelier.lck"));
    WindowBox panel;
    ASSERT_TRUE(OpenTextPanel(panel)) << ReadWholeFile(root + "/quorin.log");
    Shoot("text-panel");
    unsigned long workshop = OpenWorkshop(panel);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("workshop");
    // Over the main window's client area, which is wider than the smallest workshop.
    WindowBox mainBox, frameBox;
    ASSERT_TRUE(session->GetWindowBox(main, mainBox));
    ASSERT_TRUE(session->GetWindowBox(workshop, frameBox));
    EXPECT_GT(mainBox.width, 640);
    // Within the main window's sizing border (a few pixels each side).
    EXPECT_GE(frameBox.width, mainBox.width - 12) << mainBox.width;
    EXPECT_LE(frameBox.width, mainBox.width) << mainBox.width;
    EXPECT_GE(frameBox.x, mainBox.x) << mainBox.x;
    EXPECT_LE(frameBox.x, mainBox.x + 6) << mainBox.x;
    EXPECT_GT(frameBox.y, mainBox.y + FrameCaption);
    EXPECT_GT(frameBox.height, 415);

    // A double click on the first row: the concordance pane takes the frame.
    std::vector<unsigned long> before;
    ASSERT_TRUE(session->Activate(workshop));
    ASSERT_TRUE(GrabFrame(workshop, before));
    std::string ignored;
    ASSERT_TRUE(ClickInFrame(workshop, FirstRowX, FirstRowY));
    ASSERT_TRUE(session->DoubleClickAndAnswer());
    Shoot("concordance");
    std::vector<unsigned long> after;
    ASSERT_TRUE(GrabFrame(workshop, after));
    ASSERT_EQ(before.size(), after.size());
    std::size_t changed = 0;
    for (std::size_t k = 0; k < before.size(); k++)
        changed += before[k] != after[k] ? 1 : 0;
    EXPECT_GT(changed, before.size() / 20) << "the concordance pane shown instead of the lexicon";

    // Back to the observations, the marked word deleted, the workshop closed.
    ASSERT_TRUE(session->KeysAndAnswer("Escape"));
    ASSERT_TRUE(DeleteMarkedWords(workshop));
    Shoot("deleted");
    ASSERT_TRUE(ClickAboveBottom(workshop, FinishX, FinishAboveBottom));
    ASSERT_TRUE(session->WaitWindowGone("^Analyse lexicale de "));
    const std::string lexiconFile = folder + "/TEXTE.dic";
    ASSERT_TRUE(WaitForSettledFile(lexiconFile));
    std::string written = ReadWholeFile(lexiconFile);
    EXPECT_NE(written.find("\r\n(chien)\r\n"), std::string::npos) << "the most frequent word first: " << written;
    EXPECT_EQ(written.find("(chat)"), std::string::npos) << written;

    // Opened afresh, then a stratum on the text itself: the observations
    // whose answer holds "oiseau", the second only. The open workshop
    // builds its lexicon again from them: every word it lists, marked and
    // deleted, is one of "chat oiseau", and "chien" is no longer there.
    ASSERT_TRUE(std::filesystem::remove(lexiconFile));
    workshop = OpenWorkshop(panel);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(ApplyStratumOnWord(main, "oiseau")) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    ASSERT_NE(session->FindWindow("^Analyse lexicale de TEXTE", 2000), 0u) << "the workshop stays open";
    Shoot("stratum-lexicon");
    ASSERT_TRUE(session->Activate(workshop));
    ASSERT_TRUE(ClickAboveBottom(workshop, MarkAllX, FinishAboveBottom));
    ASSERT_TRUE(DeleteMarkedWords(workshop));
    ASSERT_TRUE(ClickAboveBottom(workshop, FinishX, FinishAboveBottom));
    ASSERT_TRUE(session->WaitWindowGone("^Analyse lexicale de "));
    ASSERT_TRUE(WaitForSettledFile(lexiconFile));
    written = ReadWholeFile(lexiconFile);
    EXPECT_NE(written.find("\r\n\r\n\r\n(chat)\r\n(oiseau)\r\n\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("(chien)"), std::string::npos) << written;

    ASSERT_EQ(kill(quorin.GetPid(), SIGTERM), 0);
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_EQ(ReadWholeFile(lexiconFile), written);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinWorkshopPanelRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
