#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadScreenshot.h"

#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// The text-analysis side panel's buttons in its template's units (420 x 300):
// the question combo, "Tableau croisé lexical", "Bilan par catégorie",
// "Mots spécifiques" and "Segments répétés".
constexpr int QuestionComboX = 270, QuestionComboY = 16;
constexpr int CrossTableX = 57, CrossTableY = 118;
constexpr int SummaryX = 157, SummaryY = 118;
constexpr int SpecificWordsX = 360, SpecificWordsY = 118;
constexpr int SegmentsX = 257, SegmentsY = 98;
constexpr int WorkshopX = 75, WorkshopY = 59;
// In the workshop's client area (its frame drawn by the program: caption
// and border): the "Vue :" combo and its "Tableau lexical" line, "Compter"
// on the second row of buttons, "Terminer".
constexpr int FrameCaption = 21, FrameBorder = 2;
constexpr int ViewComboX = 110, ViewComboY = 10, TableViewLineY = 68;
constexpr int CountX = 180, CountY = 357, FinishX = 174, FinishY = 386;
// The lexical results window fills the main window: its "Transférer...".
constexpr int TransferX = 57, TransferY = 60;

// Four observations: a text, a closed question (1 "H", 2 "F") and a second
// text whose answers share one repeated segment.
constexpr const char* Texts[] = {"chat chien", "chat", "chien chien", "oiseau"};
constexpr int Sexes[] = {1, 1, 2, 2};
constexpr const char* Opinions[] = {"service rapide", "un service rapide", "service rapide ici",
                                    "vraiment service rapide"};

Question* Append(Survey& survey, unsigned type, const char* name, const char* modalities = "")
{
    auto* q = new Question(&survey);
    q->SetNameText(name);
    q->SetLabel(name);
    q->SetType(type);
    if (*modalities)
        q->SetModalities(SplitDistinctTokens(modalities));
    survey.InsertQuestion(q, -1);
    return q;
}

bool WriteLexicalSurvey(const std::string& path)
{
    Survey survey;
    survey.GetHeader().Version = 5000;
    Question* text = Append(survey, TypeText, "TEXTE");
    Question* sex = Append(survey, TypeClosed, "SEXE", "H;F");
    Question* opinion = Append(survey, TypeText, "AVIS");
    survey.SetRecordCount(4);
    for (int o = 0; o < 4; o++)
    {
        text->SetText(o, Texts[o]);
        sex->SetClosedAnswer(o, Sexes[o], 0);
        opinion->SetText(o, Opinions[o]);
    }
    return survey.WriteQuestionnaireFile(File(path.c_str()), true);
}

class QuorinLexicalResultsRoad : public QuorinRoad
{
protected:
    void Pause(int milliseconds = 400) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    // The home panel's analysis tab, "Etudier les textes", "Panneau de
    // commandes" on the first text question: the text-analysis side panel.
    [[nodiscard]] bool OpenTextPanel(WindowBox& panel)
    {
        WindowBox home;
        if (FindHomePanel(home) == 0 || !ShowAnalysisTab())
            return false;
        Pause(500);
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
        Pause(800);
        return FindHomePanel(panel) != 0;
    }
    // A result of the panel with its word options and its context variable
    // (SEXE, the only closed question) confirmed: the results window.
    unsigned long OpenContextResult(const WindowBox& panel, int x, int y)
    {
        if (!ClickInPanel(panel, x, y) || ActivateWhenShown("^Lexiques$") == 0 || !session->Keys("Return") ||
            ActivateWhenShown("^R.*sultats en fonction du contexte$") == 0 || !session->Keys("Return"))
            return 0;
        const unsigned long results = ActivateWhenShown("^R.*sultat de l'analyse lexicale");
        Pause();
        return results;
    }
    // "Transférer..." of the results window, then the button of that
    // mnemonic in "Transférer vers...".
    [[nodiscard]] bool Transfer(unsigned long results, const char* choice)
    {
        if (!session->Activate(results) || !session->ClickAt(TransferX, TransferY) ||
            ActivateWhenShown("^Transf.*rer vers") == 0 || !session->Keys(choice))
            return false;
        Pause(500);
        return true;
    }
    // A point of the workshop's client area.
    [[nodiscard]] bool ClickInFrame(unsigned long frame, int x, int y)
    {
        WindowBox box;
        if (!session->GetWindowBox(frame, box))
            return false;
        const bool clicked = session->ClickAt(box.x + FrameBorder + x, box.y + FrameCaption + y);
        Pause();
        return clicked;
    }
    std::string CopyResult(unsigned long results)
    {
        return Transfer(results, "alt+s") ? ReadClipboardText(session->GetDisplayName()) : std::string();
    }
};

} // namespace

// A survey with a text, a closed question and a second text. The side
// panel's "Tableau croisé lexical" against SEXE shows the counts of each
// word by category (category 0, without observations, has no column); its
// "Mots spécifiques" the specificities: chat exclusive to H ("*"), chien
// 0.67 in H and 1.33 in F; "Bilan par catégorie" the figures of each
// category; the repeated segments of the second text open in the same
// window; a report transfer lands in the report document, read back by a
// real reader.
TEST_P(QuorinLexicalResultsRoad, ThePanelCrossesTheTextWithAClosedQuestionAndReportsIt)
{
    const std::string folder = root + "/lexique";
    ASSERT_TRUE(MakeEmptyFolder(folder));
    const std::string questionnaire = folder + "/lexique.que";
    ASSERT_TRUE(WriteLexicalSurvey(questionnaire));
    ASSERT_TRUE(StartQuorin({questionnaire}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(WaitForFile(folder + "/lexique.lck")) << "the survey is not open";
    WindowBox panel;
    ASSERT_TRUE(OpenTextPanel(panel)) << "no text-analysis side panel";
    Shoot("text-panel");

    // The cross table: the counts (the value kind as it starts).
    unsigned long results = OpenContextResult(panel, CrossTableX, CrossTableY);
    ASSERT_NE(results, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("cross-table");
    const std::string table = CopyResult(results);
    EXPECT_NE(table.find("'TEXTE' x 'SEXE' : Tableau lexical crois"), std::string::npos) << table;
    EXPECT_NE(table.find("MOTS / CAT\tH\tF\tTOTAL\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("chat\t   2\t   0\t2"), std::string::npos) << table;
    EXPECT_NE(table.find("chien\t   1\t   2\t3"), std::string::npos) << table;
    EXPECT_NE(table.find("oiseau\t   0\t   1\t1"), std::string::npos) << table;

    // The specific words of each category with their counts and specificities.
    results = OpenContextResult(panel, SpecificWordsX, SpecificWordsY);
    ASSERT_NE(results, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("specific-words");
    const std::string specific = CopyResult(results);
    EXPECT_NE(specific.find("Liste des mots sp"), std::string::npos) << specific;
    EXPECT_NE(specific.find("H\tNb.\tF\tNb.\r\n"), std::string::npos) << specific;
    // H lists chat (2, exclusive) then chien (1, 0.67); F chien (2, 1.33) then oiseau (1, exclusive).
    const bool comma = specific.find("0,67") != std::string::npos;
    const std::string low = comma ? "0,67" : "0.67", high = comma ? "1,33" : "1.33";
    EXPECT_NE(specific.find("chat\t  2 (*)\tchien\t  2 (" + high + ")"), std::string::npos) << specific;
    EXPECT_NE(specific.find("chien\t  1 (" + low + ")\toiseau\t  1 (*)"), std::string::npos) << specific;

    // The summary by category.
    results = OpenContextResult(panel, SummaryX, SummaryY);
    ASSERT_NE(results, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("summary");
    const std::string summary = CopyResult(results);
    EXPECT_NE(summary.find("Bilan pour chaque modalit"), std::string::npos) << summary;
    EXPECT_NE(summary.find(" \tH\tF\tEnsemble\r\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\t2\t2\t4\r\n"), std::string::npos) << summary;

    // The repeated segments of AVIS, in the same window.
    ASSERT_TRUE(ClickInPanel(panel, QuestionComboX, QuestionComboY));
    Pause();
    ASSERT_TRUE(session->Keys("End"));
    ASSERT_TRUE(session->Keys("Return"));
    Pause();
    ASSERT_TRUE(ClickInPanel(panel, SegmentsX, SegmentsY));
    ASSERT_NE(ActivateWhenShown("^Segments r.*p.*t.*s$"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    results = ActivateWhenShown("^R.*sultat de l'analyse lexicale");
    ASSERT_NE(results, 0u) << ReadWholeFile(root + "/quorin.log");
    Pause();
    Shoot("segments");
    const std::string segments = CopyResult(results);
    EXPECT_NE(segments.find("'AVIS' : 1 Principaux"), std::string::npos) << segments;
    EXPECT_NE(segments.find("service rapide \t 4"), std::string::npos) << segments;

    // Back to TEXTE: the workshop's "Tableau lexical" view, its "Compter"
    // with "Indice de spécificité", "Terminer".
    ASSERT_TRUE(ClickInPanel(panel, QuestionComboX, QuestionComboY));
    Pause();
    ASSERT_TRUE(session->Keys("Home"));
    ASSERT_TRUE(session->Keys("Return"));
    Pause();
    ASSERT_TRUE(ClickInPanel(panel, WorkshopX, WorkshopY));
    const unsigned long workshop = session->FindWindow("^Analyse lexicale de ", 15000);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    Pause(800);
    ASSERT_TRUE(ClickInFrame(workshop, ViewComboX, ViewComboY));
    ASSERT_TRUE(ClickInFrame(workshop, ViewComboX, TableViewLineY));
    Pause(600);
    Shoot("workshop-table");
    ASSERT_TRUE(ClickInFrame(workshop, CountX, CountY));
    ASSERT_NE(ActivateWhenShown("^Valeurs du tableau lexical$"), 0u);
    ASSERT_TRUE(session->Keys("alt+i"));
    Shoot("table-values");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Valeurs du tableau lexical$"));
    Pause(600);
    Shoot("workshop-specificities");
    ASSERT_TRUE(ClickInFrame(workshop, FinishX, FinishY));
    ASSERT_TRUE(session->WaitWindowGone("^Analyse lexicale de "));

    // The panel's cross table now shows the specificities, and goes to the report.
    results = OpenContextResult(panel, CrossTableX, CrossTableY);
    ASSERT_NE(results, 0u);
    Shoot("cross-table-specificities");
    const std::string indices = CopyResult(results);
    EXPECT_NE(indices.find("chien\t" + low + "\t" + high + "\t1"), std::string::npos) << indices;
    EXPECT_NE(indices.find("chat\t*\t-\t1"), std::string::npos) << indices;
    EXPECT_NE(indices.find("oiseau\t-\t*\t1"), std::string::npos) << indices;
    ASSERT_TRUE(Transfer(results, "alt+p"));
    ASSERT_NE(ActivateWhenShown("^Inclure dans le rapport$"), 0u);
    Shoot("report-target");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Enregistrer le d.*pouillement$"), 0u);
    const std::string report = folder + "/rapport.rtf";
    ASSERT_TRUE(session->Type(report));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Enregistrer le d.*pouillement$"));
    Shoot("reported");

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(20000), 0) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(WaitForFile(report)) << "the report is not saved";
    const std::string text = root + "/rapport.txt";
    ASSERT_EQ(0, std::system(("unrtf --text '" + report + "' > '" + text + "' 2>/dev/null").c_str()));
    const std::string read = ReadWholeFile(text);
    EXPECT_NE(read.find("Tableau lexical crois"), std::string::npos) << read;
    std::size_t at = read.find("MOTS / CAT");
    ASSERT_NE(at, std::string::npos) << read;
    for (const char* cell : {"chien", "chat", "oiseau"})
    {
        at = read.find(cell, at + 1);
        ASSERT_NE(at, std::string::npos) << cell << " in\n" << read;
    }
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinLexicalResultsRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
