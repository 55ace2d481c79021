#include "tests/roads/QuorinRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

namespace roads
{
namespace
{

// In the main window of the analysis stage: the "Analyser" menu and its item
// "Tableaux multiples..." (command 65), the row under "Tableaux croisés...".
constexpr int AnalyseMenuX = 313, AnalyseMenuY = 31;
constexpr int MultipleItemX = 375, MultipleItemY = 93;
// In "Tableaux multiples" (pixels of its template's units): the kind buttons
// "A plat accolés" and "Tableau composé", the first line of the row
// questions' list and the lines' height, OK.
constexpr int KindButtonX = 84, JoinedButtonY = 97, CompoundButtonY = 227;
constexpr int RowListX = 218, RowListFirstY = 110, ListLine = 13;
constexpr int MultipleOkX = 496, MultipleOkY = 429;
// In "Tableaux composés": the question and category combos of a line, the
// kind combo, the buttons "Ajouter" and "Dupliquer", OK; in an open combo
// list, the first line under the combo.
constexpr int QuestionComboX = 170, CategoryComboX = 490, LineCombosY = 352;
constexpr int KindComboX = 132, KindComboY = 291;
constexpr int LineButtonsX = 604, AddLineY = 104, DuplicateLineY = 208;
constexpr int CompoundOkX = 526, CompoundOkY = 471;
constexpr int ComboFirstLine = 18;
// The closed questions in the editor's question combo: sexe, region, ...;
// the line kinds in their combo: "Sous-total" is the seventh.
constexpr int RegionLine = 1, SubtotalLine = 6;

// How many observations chose each pair of categories (row, column) of two
// closed questions, read from the survey's files with the program's reader.
std::map<std::pair<int, int>, int> PairCounts(const std::string& questionnaire, const char* row, const char* column)
{
    std::map<std::pair<int, int>, int> counts;
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return counts;
    const Question* r = nullptr;
    const Question* c = nullptr;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
    {
        const std::string name = survey.GetQuestion(q)->GetName().GetText();
        if (name == row)
            r = survey.GetQuestion(q);
        if (name == column)
            c = survey.GetQuestion(q);
    }
    for (int o = 0; r && c && o < survey.GetRecordCount(); ++o)
        counts[{r->GetClosedAnswer(o, 0), c->GetClosedAnswer(o, 0)}]++;
    return counts;
}

// The exported line that starts with the title, split at its tabs.
std::vector<std::string> LineOf(const std::string& text, const std::string& title)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(title, 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');)
            cells.push_back(cell);
        return cells;
    }
    return {};
}

class QuorinMultipleTablesRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickAndWait(unsigned long window, int x, int y)
    {
        return session->ClickInWindowAndAnswer(window, x, y);
    }
    // A line of a drop-down combo of the window: the combo opened, the line clicked.
    [[nodiscard]] bool ChooseInCombo(unsigned long window, int x, int y, int line)
    {
        return ClickAndWait(window, x, y) && ClickAndWait(window, x, y + ComboFirstLine + ListLine * line);
    }
    // The analysis window of a summary or compound table: the widest window
    // captioned by a table heading (or untitled), 0 when none shows.
    unsigned long UntitledTableWindow()
    {
        unsigned long found = 0;
        (void)WaitUntil([&] { return (found = WidestTableWindow()) != 0; }, "a table's analysis window");
        return found;
    }
    // The widest such window now, brought to the front; 0 when there is none.
    unsigned long WidestTableWindow()
    {
        std::string output;
        (void)session->XdoTool({"search", "--onlyvisible", "--name", "^($|TABLEAU)"}, output);
        std::istringstream in(output);
        unsigned long best = 0;
        int widest = 0;
        for (unsigned long id = 0; in >> id;)
        {
            WindowBox box;
            if (session->GetWindowBox(id, box) && box.width > 1000 && box.width > widest)
            {
                widest = box.width;
                best = id;
            }
        }
        return best != 0 && session->Activate(best) ? best : 0;
    }
    // "Analyser" > "Tableaux multiples..." from the main window; the dialog, 0 when it never shows.
    unsigned long OpenMultipleTables(unsigned long main)
    {
        // Under load a key or a click while the stage or the menu is
        // changing is lost: the menu is closed, the stage asked for and the
        // menu opened again until the dialog shows.
        unsigned long dialog = 0;
        for (int attempt = 0; attempt < 4 && dialog == 0; ++attempt)
        {
            // The analysis stage (Ctrl+3 is taken again at no cost).
            if (!session->Activate(main) || (attempt > 0 && !session->Keys("Escape")) ||
                !session->KeysAndAnswer("ctrl+3"))
                return 0;
            if (!ClickAndWait(main, AnalyseMenuX, AnalyseMenuY) || !ClickAndWait(main, MultipleItemX, MultipleItemY))
                return 0;
            dialog = session->FindWindow("^Tableaux multiples$", 5000);
        }
        return dialog != 0 && session->Activate(dialog) ? dialog : ActivateWhenShown("^Tableaux multiples$", 1000);
    }
    // The compound tables' editor through the dialog's "Tableau composé".
    unsigned long OpenCompoundEditor(unsigned long main)
    {
        const unsigned long multiple = OpenMultipleTables(main);
        if (multiple == 0 || !ClickAndWait(multiple, KindButtonX, CompoundButtonY) ||
            !ClickAndWait(multiple, MultipleOkX, MultipleOkY))
            return 0;
        return ActivateWhenShown("^Tableaux compos");
    }
};

} // namespace

// The sample survey in the real program: "Tableaux multiples" (command 65)
// joins sexe, region and loisirs in one table ("A plat accolés": their sizes
// differ, so it is the table of their most and least cited categories); then its "Tableau composé" (the
// compound tables' command 69) defines, in a new table, the lines "Nord" and
// "Sud" of region and their subtotal, saved with the survey in enquete.tc.
// The shown cells are the flat counts of those categories. Opened again, the
// survey reloads the same table, which shows the same cells.
TEST_P(QuorinMultipleTablesRoad, AJoinedTableThenACompoundTableKeptInTheSurveysTcFile)
{
    // The new table is crossed by the first closed question, sexe.
    std::map<std::pair<int, int>, int> pairs = PairCounts(surveyFolder + "/enquete.que", "region", "sexe");
    const std::vector<int> northBySex = {pairs[{1, 1}], pairs[{1, 2}]}, southBySex = {pairs[{2, 1}], pairs[{2, 2}]};
    const int north = northBySex[0] + northBySex[1], south = southBySex[0] + southBySex[1];
    ASSERT_GT(north + south, 0);

    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    unsigned long multiple = OpenMultipleTables(main);
    ASSERT_NE(multiple, 0u);
    ASSERT_TRUE(ClickAndWait(multiple, KindButtonX, JoinedButtonY));
    ASSERT_TRUE(ClickAndWait(multiple, RowListX, RowListFirstY));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, output));
    const bool second = ClickAndWait(multiple, RowListX, RowListFirstY + ListLine);
    const bool third = ClickAndWait(multiple, RowListX, RowListFirstY + 2 * ListLine);
    ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, output));
    ASSERT_TRUE(second && third);
    Shoot("joined-questions");
    ASSERT_TRUE(ClickAndWait(multiple, MultipleOkX, MultipleOkY));
    ASSERT_TRUE(session->WaitWindowGone("^Tableaux multiples$"));
    unsigned long table = UntitledTableWindow();
    ASSERT_NE(table, 0u) << "no joined table";
    Shoot("joined-table");
    const std::string joined = ExportShownTable(table, "joined.txt");
    // One line per question, headed by its name; region's two most cited
    // categories with their counts.
    std::istringstream lines(joined);
    int questions = 0;
    for (std::string line; std::getline(lines, line);)
        for (const char* name : {"sexe\t", "region\t", "loisirs\t"})
            questions += line.rfind(name, 0) == 0 ? 1 : 0;
    EXPECT_EQ(questions, 3) << joined;
    EXPECT_NE(joined.find("Nord  " + std::to_string(north)), std::string::npos) << joined;
    EXPECT_NE(joined.find("Sud  " + std::to_string(south)), std::string::npos) << joined;
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->KeysAndAnswer("Escape"));

    unsigned long editor = OpenCompoundEditor(main);
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(ChooseInCombo(editor, QuestionComboX, LineCombosY, RegionLine));
    ASSERT_TRUE(ClickAndWait(editor, LineButtonsX, DuplicateLineY));
    ASSERT_TRUE(ClickAndWait(editor, LineButtonsX, AddLineY));
    ASSERT_TRUE(ChooseInCombo(editor, KindComboX, KindComboY, SubtotalLine));
    Shoot("compound-lines");
    ASSERT_TRUE(ClickAndWait(editor, CompoundOkX, CompoundOkY));
    ASSERT_TRUE(session->WaitWindowGone("^Tableaux compos"));
    table = UntitledTableWindow();
    ASSERT_NE(table, 0u) << "no compound table";
    Shoot("compound-table");
    const std::string compound = ExportShownTable(table, "compound.txt");
    // Columns Homme, Femme, TOTAL; the subtotal sums the two lines.
    const std::vector<std::vector<int>> expected = {{northBySex[0], northBySex[1], north},
                                                    {southBySex[0], southBySex[1], south},
                                                    {northBySex[0] + southBySex[0], northBySex[1] + southBySex[1],
                                                     north + south}};
    int row = 0;
    for (const char* title : {"Nord", "Sud", " Sous-total"})
    {
        const std::vector<std::string> cells = LineOf(compound, title);
        ASSERT_EQ(cells.size(), 4u) << title << " in\n" << compound;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(cells[static_cast<std::size_t>(k + 1)], std::to_string(expected[row][k])) << title << "\n" << compound;
        ++row;
    }
    EXPECT_TRUE(std::filesystem::exists(surveyFolder + "/enquete.tc"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ASSERT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    const std::string saved = ReadWholeFile(surveyFolder + "/enquete.tc");

    // The survey opened again: the editor shows the kept table, and OK the
    // same cells.
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    editor = OpenCompoundEditor(main);
    ASSERT_NE(editor, 0u);
    Shoot("compound-reloaded");
    ASSERT_TRUE(ClickAndWait(editor, CompoundOkX, CompoundOkY));
    ASSERT_TRUE(session->WaitWindowGone("^Tableaux compos"));
    table = UntitledTableWindow();
    ASSERT_NE(table, 0u) << "no reloaded compound table";
    EXPECT_EQ(ExportShownTable(table, "reloaded.txt"), compound);
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_EQ(ReadWholeFile(surveyFolder + "/enquete.tc"), saved);
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinMultipleTablesRoad, ::testing::Values(false), RoadName);

} // namespace roads
