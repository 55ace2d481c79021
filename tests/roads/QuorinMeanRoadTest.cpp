#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace roads
{
namespace
{

// In "Créer une variable 'MOYENNE'": the first row of the question list and
// the rows' height, in the dialog's window.
constexpr int FirstRowX = 60, FirstRowY = 40, RowHeight = 13;
// The menu "Recoder" of the main window (1600 x 1000, no window manager) and
// its item "Transformer / Combiner...".
constexpr int RecodeMenuX = 252, RecodeMenuY = 31, CombineItemX = 300, CombineItemY = 52;
// In the analysis window: "Tests".
constexpr int TestsX = 94, TestsY = 35;
// In "Eléments à transférer": the boxes "Titre de l'analyse", "T&ableau" and "Légende".
constexpr int ElementBoxX = 22, TitleBoxY = 41, TableBoxY = 87, LegendBoxY = 132;

int FindQuestion(const DBase& survey, const char* name)
{
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        if (ToStdString(survey.GetQuestion(q)->GetName()) == name)
            return q;
    return -1;
}

// The row of a question in the dialog's list, which shows the numeric and scale questions.
int RowOf(const DBase& survey, int question)
{
    int row = 0;
    for (int q = 0; q < question; ++q)
    {
        const int type = survey.GetQuestion(q)->GetRecord().Type;
        row += type == 4 || type == 5 ? 1 : 0;
    }
    return row;
}

// The number after "Moyenne = " in a table's text and its decimals (a comma
// or a point before them); false when there is none.
bool ShownMean(const std::string& text, double& mean, int& decimals)
{
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("Moyenne = (-?[0-9]+)(?:[.,]([0-9]+))?")))
        return false;
    const std::string fraction = found[2].matched ? found[2].str() : std::string();
    decimals = static_cast<int>(fraction.size());
    mean = std::stod(found[1].str() + (fraction.empty() ? "" : "." + fraction));
    return true;
}

class QuorinMeanRoad : public QuorinRoad
{
protected:
    // F3 in a dialog (the flat-table choice of Ctrl+K), "Structure
    // détaillée", "Transférer ..." to the clipboard: the structure report's
    // text ("" when none came).
    std::string CopyStructureReport(unsigned long main)
    {
        const unsigned long chooser = OpenQuestionChooser(main);
        // F3 is read from the keyboard's state when its press arrives: it
        // is held until the program has read it.
        std::string output;
        if (chooser == 0 || !session->XdoTool({"keydown", "F3"}, output))
            return "";
        // The press was read once its window shows.
        (void)session->FindWindow("^Structure du questionnaire$");
        if (!session->XdoTool({"keyup", "F3"}, output))
            return "";
        const unsigned long viewer = ActivateWhenShown("^Structure du questionnaire$");
        if (viewer == 0 || !session->KeysAndAnswer("alt+s"))
            return "";
        Shoot("structure");
        if (!session->Keys("alt+t") || ActivateWhenShown("^Transf.*rer vers") == 0 || !session->KeysAndAnswer("alt+s"))
            return "";
        const std::string text = ReadClipboardText(session->GetDisplayName());
        if (!session->Activate(viewer) || !session->Keys("Escape") ||
            !session->WaitWindowGone("^Structure du questionnaire$"))
            return "";
        if (!session->Activate(chooser) || !session->Keys("Escape") ||
            !session->WaitWindowGone("^Analyser une variable$"))
            return "";
        return text;
    }

    // Ctrl+K, the last question of the list (the one added), its mean asked
    // in "Tests": the flat table's text with its legend, copied as text
    // ("" when none came).
    std::string CopyLastFlatTable(unsigned long main)
    {
        const unsigned long table = ChooseFlatTable(main, "End");
        if (table == 0)
            return "";
        Shoot("flat-table");
        // "M&oyenne" switched on (it was off when the table shows no mean).
        std::string text;
        for (int attempt = 0; attempt < 2 && text.find("Moyenne = ") == std::string::npos; ++attempt)
        {
            if (!session->Activate(table) || !session->ClickInWindow(table, TestsX, TestsY) ||
                ActivateWhenShown("^Tests statistiques pour un tableau") == 0 || !session->Keys("alt+o"))
                return "";
            Shoot("flat-tests");
            if (!session->Keys("Return") || !session->WaitWindowGone("^Tests statistiques pour un tableau"))
                return "";
            (void)session->WaitScreenStill();
            if (!session->Activate(table) || !session->Keys("ctrl+shift+c"))
                return "";
            const unsigned long elements = ActivateWhenShown("^El.*ments .* transf.*rer$");
            if (elements == 0)
                return "";
            if (attempt == 0)
                for (const int y : {TitleBoxY, TableBoxY, LegendBoxY})
                    if (!session->ClickInWindow(elements, ElementBoxX, y))
                        return "";
            Shoot("flat-elements");
            if (!session->Keys("Return") || !session->WaitWindowGone("^El.*ments .* transf.*rer$"))
                return "";
            (void)session->WaitScreenStill();
            text = ReadClipboardText(session->GetDisplayName());
        }
        if (!session->Activate(table) || !session->Keys("Escape") || !session->WaitWindowGone("^TABLEAU A PLAT : "))
            return "";
        return text;
    }
};

} // namespace

// The sample survey, analysis stage: "Recoder" > "Transformer / Combiner..."
// (command 76), "Combiner des variables", "MO&YENNE" on "age" and "revenu",
// named "M". The structure report (F3) lists M; the survey saved holds M,
// whose values are each observation's mean of its answered values; their
// mean, and the mean M's flat table shows, are R's mean of the row means of
// the same records (exported as CSV for R).
TEST_P(QuorinMeanRoad, TheMeanOfTwoNumericQuestionsIsAddedAsM)
{
    const std::string questionnaire = surveyFolder + "/enquete.que";
    int age = -1, income = -1, count = 0;
    std::string structure, flat;
    {
        DBase sample(File(questionnaire.c_str()), "enquete");
        ASSERT_TRUE(sample.Open(0, false, nullptr));
        age = FindQuestion(sample, "age");
        income = FindQuestion(sample, "revenu");
        ASSERT_GE(age, 0);
        ASSERT_GE(income, 0);
        count = sample.GetQuestionCount();
        const unsigned long main = StartAtAnalysisStage();
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(ChooseMenuItemAt(main, RecodeMenuX, RecodeMenuY, CombineItemX, CombineItemY, "recode-menu"));
        ASSERT_NE(ActivateWhenShown("^Transformer / Combiner$"), 0u);
        (void)session->WaitScreenStill();
        ASSERT_TRUE(session->Keys("Tab"));
        ASSERT_TRUE(session->Keys("space"));
        ASSERT_NE(ActivateWhenShown("^Combiner des variables$"), 0u);
        (void)session->WaitScreenStill();
        ASSERT_TRUE(session->Keys("alt+y"));
        Shoot("chooser");
        ASSERT_TRUE(session->Keys("Return"));
        const unsigned long mean = ActivateWhenShown("^Cr.*er une variable 'MOYENNE'$");
        ASSERT_NE(mean, 0u);
        (void)session->WaitScreenStill();
        for (const int question : {age, income})
        {
            ASSERT_TRUE(
                session->ClickInWindowAndAnswer(mean, FirstRowX, FirstRowY + RowOf(sample, question) * RowHeight));
        }
        Shoot("mean-questions");
        ASSERT_TRUE(session->Keys("Return"));
        ASSERT_NE(ActivateWhenShown("^Nom et description de nouvelle variable calcul.*e$"), 0u);
        (void)session->WaitScreenStill();
        ASSERT_TRUE(session->Keys("alt+n"));
        ASSERT_TRUE(session->Keys("End shift+Home"));
        ASSERT_TRUE(session->Type("M"));
        Shoot("name");
        ASSERT_TRUE(session->Keys("Return"));
        EXPECT_TRUE(session->WaitWindowGone("^Nom et description"));
        (void)session->WaitScreenStill();
        Shoot("added");
        structure = CopyStructureReport(main);
        flat = CopyLastFlatTable(main);
        std::ofstream(root + "/structure.txt", std::ios::binary) << structure;
        std::ofstream(root + "/flat-m.txt", std::ios::binary) << flat;
        ASSERT_TRUE(session->Activate(main));
        ASSERT_TRUE(session->Keys("ctrl+q"));
        EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    }
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
    const std::string changes = DescribeChanges(before, ReadFolder(surveyFolder));
    EXPECT_NE(changes.find("enquete.que changed; "), std::string::npos) << changes;
    EXPECT_NE(changes.find("enquete.rep changed; "), std::string::npos) << changes;

    DBase survey(File(questionnaire.c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetQuestionCount(), count + 1);
    const Question& m = *survey.GetQuestion(count);
    EXPECT_EQ(ToStdString(m.GetName()), "M");
    EXPECT_EQ(m.GetRecord().Type, 4);
    const std::string csv = root + "/values.csv";
    double sum = 0;
    int answered = 0;
    {
        std::ofstream out(csv);
        out << "a,b\n";
        for (int o = 0; o < survey.GetRecordCount(); o++)
        {
            for (const int q : {age, income})
            {
                const Question& question = *survey.GetQuestion(q);
                out << (question.IsMissing(o, false) ? std::string("NA")
                                                     : std::to_string(question.GetNumericValue(o, 0)))
                    << (q == age ? "," : "\n");
            }
            if (!m.IsMissing(o, false))
            {
                sum += m.GetNumericValue(o, 0);
                answered++;
            }
        }
    }
    ASSERT_GT(answered, 0);
    const std::string script =
        "d <- read.csv('" + csv + "'); cat(sprintf('%.10f', mean(rowMeans(d, na.rm = TRUE), na.rm = TRUE)))";
    const std::string result = root + "/r.txt";
    ASSERT_EQ(std::system(("Rscript -e \"" + script + "\" > " + result).c_str()), 0);
    std::ifstream in(result);
    double reference = 0;
    in >> reference;
    EXPECT_NEAR(sum / answered, reference, 1e-6);

    EXPECT_TRUE(std::regex_search(structure, std::regex("(^|\n)M : ")))
        << "the structure report lists M:\n" << structure;
    double shown = 0;
    int decimals = 0;
    ASSERT_TRUE(ShownMean(flat, shown, decimals)) << "no mean in M's flat table:\n" << flat;
    EXPECT_NEAR(shown, reference, 0.5 * std::pow(10.0, -decimals) + 1e-9) << flat;
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinMeanRoad, ::testing::Values(false), RoadName);

} // namespace roads
