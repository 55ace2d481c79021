#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadScreenshot.h"

#include "core/io/File.h"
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
// "Tableau croisé lexical", "Bilan par catégorie", "Mots spécifiques" and
// "Segments répétés".
constexpr int CrossTableX = 57, CrossTableY = 118;
constexpr int SummaryX = 157, SummaryY = 118;
constexpr int SpecificWordsX = 360, SpecificWordsY = 118;
constexpr int SegmentsX = 257, SegmentsY = 98;
// In the workshop's client area (its frame drawn by the program: caption
// and border): the "Vue :" combo and its "Tableau lexical" line; then,
// counted from the client area's lower edge (the rows under the list stay
// there whatever the frame's size), "Compter" on the fourth row of buttons
// (rows of 16 pixels, the first 104 above the edge) and "Terminer".
constexpr int FrameCaption = 21, FrameBorder = 2;
constexpr int ViewComboX = 110, ViewComboY = 10, TableViewLineY = 68;
constexpr int CountX = 125, FourthButtonRowAboveBottom = 104 - 3 * 16, FinishX = 175, FinishAboveBottom = 8;
// The lexical results window fills the main window: its "Transférer..." and
// "Autre..."; the main window's "Recoder" menu.
constexpr int TransferX = 57, TransferY = 60, OtherX = 249, OtherY = 60;
constexpr int RecodeMenuX = 252, RecodeMenuY = 31;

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

// The texts first, or the second text alone before the closed question.
bool WriteLexicalSurvey(const std::string& path, bool opinionOnly)
{
    Survey survey;
    survey.GetHeader().Version = 5000;
    Question* text = opinionOnly ? nullptr : Append(survey, TypeText, "TEXTE");
    Question* opinion = opinionOnly ? Append(survey, TypeText, "AVIS") : nullptr;
    Question* sex = Append(survey, TypeClosed, "SEXE", "H;F");
    if (!opinionOnly)
        opinion = Append(survey, TypeText, "AVIS");
    survey.SetRecordCount(4);
    for (int o = 0; o < 4; o++)
    {
        if (text != nullptr)
            text->SetText(o, Texts[o]);
        sex->SetClosedAnswer(o, Sexes[o], 0);
        opinion->SetText(o, Opinions[o]);
    }
    return survey.WriteQuestionnaireFile(File(path.c_str()), true);
}

class QuorinLexicalResultsRoad : public QuorinRoad
{
protected:
    // The home panel's analysis tab, "Etudier les textes", "Panneau de
    // commandes" on the first text question: the text-analysis side panel.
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
    // "Recoder" > "Etudier les textes...", then the kind of study (its
    // mnemonic), confirmed on the first text question.
    [[nodiscard]] bool StudyTextsFromTheMenu(unsigned long main, const char* kind)
    {
        if (!session->Activate(main) || !session->ClickInWindowAndAnswer(main, RecodeMenuX, RecodeMenuY))
            return false;
        if (!session->Keys("Up") || !session->Keys("Return") || ActivateWhenShown("^Etudier des textes$") == 0 ||
            !session->Keys(kind) || !session->Keys("Return"))
            return false;
        return session->WaitWindowGone("^Etudier des textes$");
    }
    // A panel button whose click opens the window of that title: the panel
    // may take the first click for its activation once another window had the focus.
    [[nodiscard]] bool ClickPanelButton(const WindowBox& panel, int x, int y, const std::string& opened)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (!ClickInPanel(panel, x, y) || session->FindWindow(opened, 3000) != 0)
                return true;
        return false;
    }
    // A result of the panel with its word options and its context variable
    // (SEXE, the only closed question) confirmed: the results window.
    unsigned long OpenContextResult(const WindowBox& panel, int x, int y)
    {
        if (!ClickPanelButton(panel, x, y, "^Lexiques$") || ActivateWhenShown("^Lexiques$") == 0 || !session->Keys("Return") ||
            ActivateWhenShown("^R.*sultats en fonction du contexte$") == 0 || !session->Keys("Return"))
            return 0;
        const unsigned long results = ActivateWhenShown("^R.*sultat de l'analyse lexicale");
        (void)session->WaitScreenStill();
        return results;
    }
    // "Transférer..." of the results window, then the button of that
    // mnemonic in "Transférer vers...".
    [[nodiscard]] bool Transfer(unsigned long results, const char* choice)
    {
        // The window may take the first click for its activation (the panel had the focus).
        bool asked = false;
        for (int attempt = 0; attempt < 3 && !asked; ++attempt)
        {
            if (!session->Activate(results) || !session->ClickAt(TransferX, TransferY))
                return false;
            asked = session->FindWindow("^Transf.*rer vers", 2000) != 0;
            // Else its mnemonic.
            if (!asked && session->Activate(results) && session->Keys("alt+t"))
                asked = session->FindWindow("^Transf.*rer vers", 2000) != 0;
        }
        if (!asked || ActivateWhenShown("^Transf.*rer vers") == 0 || !session->KeysAndAnswer(choice))
            return false;
        return true;
    }
    // The result copied through "Transférer..." to the clipboard, then
    // "Autre..." closes the window: the panel offers another result.
    // quorin on the survey, its text-analysis side panel shown; the main window.
    unsigned long StartOnTextPanel(const std::string& questionnaire, WindowBox& panel)
    {
        if (!StartQuorin({questionnaire}))
            return 0;
        const unsigned long main = WaitForMainWindow();
        const std::string lock = questionnaire.substr(0, questionnaire.size() - 4) + ".lck";
        if (main == 0 || !WaitForFile(lock) || !OpenTextPanel(panel))
            return 0;
        return main;
    }
    // Ctrl+Q: the run ends cleanly. Each result of the panel is asked in a
    // run of its own: once a result has taken the panel's place, the panel
    // shown again takes no click in a run without a window manager.
    void Quit(unsigned long main)
    {
        // On a loaded machine a Ctrl+Q pressed while a window was still closing may be lost: again.
        int code = -1;
        for (int attempt = 0; attempt < 3 && code == -1; ++attempt)
        {
            (void)session->Activate(main);
            ASSERT_TRUE(session->Keys("ctrl+q"));
            code = quorin.WaitForExit(attempt == 2 ? 20000 : 6000);
        }
        EXPECT_EQ(code, 0) << ReadWholeFile(root + "/quorin.log");
    }
    // One result of the panel against SEXE in a run of its own, copied.
    std::string ResultInItsOwnRun(const std::string& questionnaire, int x, int y, const std::string& step)
    {
        WindowBox panel;
        const unsigned long main = StartOnTextPanel(questionnaire, panel);
        if (main == 0)
            return "no text-analysis side panel";
        const unsigned long results = OpenContextResult(panel, x, y);
        if (results == 0)
            return "no results window";
        Shoot(step);
        const std::string text = CopyResult(results);
        Quit(main);
        return text;
    }
    std::string CopyResult(unsigned long results, bool close = true)
    {
        const std::string text = Transfer(results, "alt+s") ? ReadClipboardText(session->GetDisplayName()) : std::string();
        if (!close)
            return text;
        if (!session->Activate(results) || !session->ClickAt(OtherX, OtherY) ||
            !session->WaitWindowGone("^R.*sultat de l'analyse lexicale"))
            ADD_FAILURE() << "\"Autre...\" did not close the results";
        (void)session->WaitScreenStill();
        return text;
    }
};

} // namespace

// A survey with a text, a closed question and a second text. The side
// panel's "Tableau croisé lexical" against SEXE shows the counts of each
// word by category (category 0, without observations, has no column), and
// its transfer to the report lands in the report document, read back by a
// real reader; "Mots spécifiques" shows the specificities: chat exclusive
// to H ("*"), chien 0.67 in H and 1.33 in F; "Bilan par catégorie" the
// figures of each category; the repeated segments of the second text open
// in the same window; the workshop's "Compter" in its "Tableau lexical"
// view asks the values of the table.
TEST_P(QuorinLexicalResultsRoad, ThePanelCrossesTheTextWithAClosedQuestionAndReportsIt)
{
    const std::string folder = root + "/lexique";
    ASSERT_TRUE(MakeEmptyFolder(folder));
    const std::string questionnaire = folder + "/lexique.que";
    ASSERT_TRUE(WriteLexicalSurvey(questionnaire, false));
    const std::string opinions = folder + "/avis.que";
    ASSERT_TRUE(WriteLexicalSurvey(opinions, true));

    // The cross table: the counts (the value kind as it starts), then sent to the report.
    const std::string report = folder + "/rapport.rtf";
    std::string table;
    {
        WindowBox panel;
        const unsigned long main = StartOnTextPanel(questionnaire, panel);
        ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
        const unsigned long results = OpenContextResult(panel, CrossTableX, CrossTableY);
        ASSERT_NE(results, 0u) << ReadWholeFile(root + "/quorin.log");
        Shoot("cross-table");
        table = CopyResult(results, false);
        ASSERT_TRUE(Transfer(results, "alt+p"));
        ASSERT_NE(ActivateWhenShown("^Inclure dans le rapport$"), 0u);
        Shoot("report-target");
        ASSERT_TRUE(session->Keys("Return"));
        ASSERT_NE(ActivateWhenShown("^Enregistrer le d.*pouillement$"), 0u);
        ASSERT_TRUE(session->Type(report));
        ASSERT_TRUE(session->Keys("Return"));
        ASSERT_TRUE(session->WaitWindowGone("^Enregistrer le d.*pouillement$"));
        ASSERT_NO_FATAL_FAILURE(Quit(main));
    }
    EXPECT_NE(table.find("'TEXTE' x 'SEXE' : Tableau lexical crois"), std::string::npos) << table;
    EXPECT_NE(table.find("MOTS / CAT\tH\tF\tTOTAL\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("chat\t   2\t   0\t2"), std::string::npos) << table;
    EXPECT_NE(table.find("chien\t   1\t   2\t3"), std::string::npos) << table;
    EXPECT_NE(table.find("oiseau\t   0\t   1\t1"), std::string::npos) << table;
    // The report document, read back by a real reader: the title, the header, the rows.
    ASSERT_TRUE(WaitForSettledFile(report)) << "the report is not saved";
    const std::string reportText = root + "/rapport.txt";
    ASSERT_EQ(0, std::system(("unrtf --text '" + report + "' > '" + reportText + "' 2>/dev/null").c_str()));
    const std::string read = ReadWholeFile(reportText);
    EXPECT_NE(read.find("Tableau lexical crois"), std::string::npos) << read;
    std::size_t at = read.find("MOTS / CAT");
    ASSERT_NE(at, std::string::npos) << read;
    for (const char* cell : {"chien", "chat", "oiseau", "TOTAL"})
    {
        at = read.find(cell, at + 1);
        ASSERT_NE(at, std::string::npos) << cell << " in\n" << read;
    }

    // The specific words of each category with their counts and specificities.
    const std::string specific = ResultInItsOwnRun(questionnaire, SpecificWordsX, SpecificWordsY, "specific-words");
    EXPECT_NE(specific.find("Liste des mots sp"), std::string::npos) << specific;
    EXPECT_NE(specific.find("H\tNb.\tF\tNb.\r\n"), std::string::npos) << specific;
    // H lists chat (2, exclusive) then chien (1, 0.67); F chien (2, 1.33) then oiseau (1, exclusive).
    const bool comma = specific.find("0,67") != std::string::npos;
    const std::string low = comma ? "0,67" : "0.67", high = comma ? "1,33" : "1.33";
    EXPECT_NE(specific.find("chat\t  2 (*)\tchien\t  2 (" + high + ")"), std::string::npos) << specific;
    EXPECT_NE(specific.find("chien\t  1 (" + low + ")\toiseau\t  1 (*)"), std::string::npos) << specific;

    // The summary by category.
    const std::string summary = ResultInItsOwnRun(questionnaire, SummaryX, SummaryY, "summary");
    EXPECT_NE(summary.find("Bilan pour chaque modalit"), std::string::npos) << summary;
    EXPECT_NE(summary.find(" \tH\tF\tEnsemble\r\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\t2\t2\t4\r\n"), std::string::npos) << summary;

    // The repeated segments of AVIS open in the same window.
    {
        WindowBox panel;
        const unsigned long main = StartOnTextPanel(opinions, panel);
        ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
        ASSERT_TRUE(ClickPanelButton(panel, SegmentsX, SegmentsY, "^Segments r.*p.*t.*s$"));
        ASSERT_NE(ActivateWhenShown("^Segments r.*p.*t.*s$"), 0u);
        ASSERT_TRUE(session->Keys("Return"));
        const unsigned long results = ActivateWhenShown("^R.*sultat de l'analyse lexicale");
        ASSERT_NE(results, 0u) << ReadWholeFile(root + "/quorin.log");
        (void)session->WaitScreenStill();
        Shoot("segments");
        const std::string segments = CopyResult(results);
        // Every ':' of the text is a TAB: the title's too.
        EXPECT_NE(segments.find("'AVIS' \t 1 Principaux"), std::string::npos) << segments;
        EXPECT_NE(segments.find("service rapide \t 4"), std::string::npos) << segments;
        Quit(main);
    }

    // "Recoder" > "Etudier les textes...", "Atelier lexical": in the
    // workshop's "Tableau lexical" view (the choice of its words asked first and
// confirmed), "Compter" opens the table's values,
    // "Indice de spécificité" chosen; "Terminer".
    WindowBox panel;
    const unsigned long main = StartOnTextPanel(questionnaire, panel);
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(StudyTextsFromTheMenu(main, "alt+l"));
    const unsigned long workshop = session->FindWindow("^Analyse lexicale de ", 15000);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInFrame(workshop, ViewComboX, ViewComboY));
    ASSERT_TRUE(ClickInFrame(workshop, ViewComboX, TableViewLineY));
    // The first table of words asks once which words it keeps.
    ASSERT_NE(ActivateWhenShown("lection des mots du tableau$"), 0u);
    Shoot("table-words");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("lection des mots du tableau$"));
    (void)session->WaitScreenStill();
    Shoot("workshop-table");
    ASSERT_TRUE(ClickAboveBottom(workshop, CountX, FourthButtonRowAboveBottom));
    ASSERT_NE(ActivateWhenShown("^Valeurs du tableau lexical$"), 0u);
    ASSERT_TRUE(session->Keys("alt+i"));
    Shoot("table-values");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Valeurs du tableau lexical$"));
    (void)session->WaitScreenStill();
    Shoot("workshop-specificities");
    ASSERT_TRUE(ClickAboveBottom(workshop, FinishX, FinishAboveBottom));
    ASSERT_TRUE(session->WaitWindowGone("^Analyse lexicale de "));
    ASSERT_NO_FATAL_FAILURE(Quit(main));
    EXPECT_FALSE(std::filesystem::exists(folder + "/lexique.lck"));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinLexicalResultsRoad, ::testing::Values(false), RoadName);

} // namespace roads
