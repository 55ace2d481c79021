#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"

#include "core/io/File.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <algorithm>
#include <filesystem>

namespace roads
{
namespace
{

// Four observations: a closed question (1 "H", 2 "F"), then a text whose
// most frequent word is "chien" (5 occurrences), then "chat" (3), "oiseau" (1).
constexpr int Sexes[] = {2, 1, 2, 1};
constexpr const char* Texts[] = {"chien chat chien", "chat oiseau", "chien chien chien", "chat"};

bool WriteSurvey(const std::string& path)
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

// The main window's "Recoder" menu; its "Edition" menu and "Copier".
constexpr int RecodeMenuX = 252, RecodeMenuY = 31;
constexpr int EditMenuX = 82, EditMenuY = 31, CopyItemX = 120, CopyItemY = 187;
// In the workshop's client area: the combos "Lexique :" and "Vue :", the
// lines of their dropped lists (the first one under the combo, then one
// every 13 pixels), the expression entry and "Ajouter"; counted from the
// client area's lower edge, the first row of buttons and "Regrouper" on it.
constexpr int KindComboX = 35, ViewComboX = 117, ComboY = 10, FirstItemY = 29, ItemHeight = 13;
constexpr int EntryX = 75, EntryY = 44, AddX = 176, AddY = 34;
constexpr int ButtonRowAboveBottom = 104, GroupX = 14;
constexpr int ExpressionsItem = 1, SummaryViewItem = 5;

// The lines of a text without their ends.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end > at && text[end - 1] == '\r' ? end - at - 1 : end - at));
    if (at < text.size())
        lines.push_back(text.substr(at));
    return lines;
}

bool HasLine(const std::string& text, const std::string& line)
{
    const std::vector<std::string> lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class QuorinWorkshopReturnRoad : public QuorinRoad
{
protected:
    // quorin on a survey of the texts above: its main window, 0 with a failure.
    unsigned long Start(const std::string& name)
    {
        const std::string folder = root + "/" + name;
        if (!MakeEmptyFolder(folder) || !WriteSurvey(folder + "/atelier.que") || !StartQuorin({folder + "/atelier.que"}))
        {
            ADD_FAILURE() << "no survey";
            return 0;
        }
        const unsigned long main = WaitForMainWindow();
        if (main == 0 || !WaitForFile(folder + "/atelier.lck"))
        {
            ADD_FAILURE() << ReadWholeFile(root + "/quorin.log");
            return 0;
        }
        return main;
    }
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
        const unsigned long workshop = session->FindWindow("^Analyse lexicale de TEXTE", 15000);
        session->WaitScreenStill();
        return workshop;
    }
    // A line of a combo's dropped list in the workshop.
    [[nodiscard]] bool PickFromCombo(unsigned long workshop, int comboX, int item)
    {
        return ClickInFrame(workshop, comboX, ComboY) && ClickInFrame(workshop, comboX, FirstItemY + item * ItemHeight);
    }
    // The expression typed in the entry and added.
    [[nodiscard]] bool AddExpression(unsigned long workshop, const std::string& expression)
    {
        return ClickInFrame(workshop, EntryX, EntryY) && session->Keys("ctrl+a BackSpace") &&
               session->Type(expression) && ClickInFrame(workshop, AddX, AddY);
    }
    // The table of counts that opens in the workshop's place: the shown
    // table exported (Ctrl+E) and read back; "" when it never shows.
    std::string CountTableOpened(const std::string& name)
    {
        if (!session->WaitWindowGone("^Analyse lexicale de ", 15000))
            return "workshop still open";
        const unsigned long table = session->FindWindow("EFFECTIFS|NOMBRES", 15000);
        if (table == 0)
            return "no table of counts; in front: " + session->GetActiveWindowTitle();
        session->WaitScreenStill();
        Shoot("count-table-" + name);
        return ExportShownTable(table, name + ".txt");
    }
    void Quit(unsigned long main)
    {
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

// Ctrl held on "Regrouper": the workshop closes and the analysis window of a
// table of counts of the lexicon's words opens in its place; its export
// gives each word with its occurrences, the most frequent first.
TEST_P(QuorinWorkshopReturnRoad, CtrlOnGroupOpensTheTableOfCountsOfTheWords)
{
    const unsigned long main = Start("mots");
    ASSERT_NE(main, 0u);
    const unsigned long workshop = OpenWorkshop(main);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("workshop");
    std::string ignored;
    ASSERT_TRUE(session->Activate(workshop));
    ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, ignored));
    const bool clicked = ClickAboveBottom(workshop, GroupX, ButtonRowAboveBottom);
    ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, ignored));
    ASSERT_TRUE(clicked);
    const std::string exported = CountTableOpened("mots");
    const std::vector<std::string> lines = Lines(exported);
    const std::vector<std::string> rows = {"chien\t5", "chat\t3", "oiseau\t1", "TOTAL\t9"};
    const auto first = std::find(lines.begin(), lines.end(), rows[0]);
    ASSERT_NE(first, lines.end()) << exported;
    EXPECT_EQ(std::vector<std::string>(first, first + std::min<std::ptrdiff_t>(4, lines.end() - first)), rows)
        << "the most frequent word first: " << exported;
    Quit(main);
}

// The expression mode: two expressions typed and added, "Bilan par contexte"
// shows their lexical table crossed with SEXE (the combo then reads "Tableau
// lexical"), which the program's "Copier" puts on the clipboard; "Analyser"
// then opens it as a table of counts.
TEST_P(QuorinWorkshopReturnRoad, TheExpressionTableIsCopiedAndAnalysedAsCounts)
{
    const unsigned long main = Start("expressions");
    ASSERT_NE(main, 0u);
    const unsigned long workshop = OpenWorkshop(main);
    ASSERT_NE(workshop, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Activate(workshop));
    ASSERT_TRUE(PickFromCombo(workshop, KindComboX, ExpressionsItem));
    ASSERT_TRUE(AddExpression(workshop, "chien chat"));
    ASSERT_TRUE(AddExpression(workshop, "chat oiseau"));
    Shoot("expressions");
    ASSERT_TRUE(PickFromCombo(workshop, ViewComboX, SummaryViewItem));
    session->WaitScreenStill();
    Shoot("expression-table");

    // "chien chat" in the first answer (F), "chat oiseau" in the second (H).
    ASSERT_TRUE(ChooseMenuItemAt(main, EditMenuX, EditMenuY, CopyItemX, CopyItemY, "edit-menu"));
    std::string copied;
    (void)WaitUntil([&] { return !(copied = ReadClipboardText(session->GetDisplayName())).empty(); },
                    "the table on the clipboard", 5000);
    EXPECT_NE(copied.find("'TEXTE' x 'SEXE' : Tableau lexical crois"), std::string::npos) << copied;
    for (const char* line : {"MOTS / CAT\tH\tF\tTOTAL", "chien chat\t   0\t   1\t1", "chat oiseau\t   1\t   0\t1",
                             "TOTAL\t   1\t   1\t2"})
        EXPECT_TRUE(HasLine(copied, line)) << line << " in\n" << copied;

    ASSERT_TRUE(session->Activate(workshop));
    ASSERT_TRUE(ClickAboveBottom(workshop, GroupX, ButtonRowAboveBottom));
    const std::string exported = CountTableOpened("expressions");
    // The counts read back, the table's own total row and column recognised as totals.
    for (const char* line : {"chien chat\t0\t1\t1", "chat oiseau\t1\t0\t1", "TOTAL\t1\t1\t2"})
        EXPECT_TRUE(HasLine(exported, line)) << line << " in\n" << exported;
    Quit(main);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinWorkshopReturnRoad, ::testing::Values(false, true), RoadName);

} // namespace roads
