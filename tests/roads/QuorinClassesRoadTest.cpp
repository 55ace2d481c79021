#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadScreenshot.h"
#include "tests/roads/RoadTables.h"

#include "core/text/StdString.h"
#include "core/text/String.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

namespace roads
{
namespace
{

constexpr int SampleQuestions = 9;
// In the "Analyser" menu of the main window (1600 x 1000, no window
// manager): "Classification automatique..." (command 75).
constexpr int ClassifyItemY = 240;

// In "Choix des critères pour la classification automatique": its list (note,
// age, revenu), the radio "Recherche de" and its count of classes.
constexpr int CriteriaRowX = 605, FirstCriterionY = 335, CriterionHeight = 13, AgeRow = 1, IncomeRow = 2;
constexpr int ClassCountRadioX = 593, ClassCountEditX = 717, ClassCountY = 596;

// In the classification window: "Variable...", and the name given to the variable.
constexpr int VariableX = 63, VariableY = 510;
constexpr const char* ClassVariableName = "GROUPES";
// The menu "Recoder" and its item "Mettre les numériques en classes..." (command 54).
constexpr int RecodeMenuX = 252, RecodeMenuY = 31, NumericItemX = 333, NumericItemY = 99;
// In "ANALYSE QUANTITATIVE": "Tableau des classes..." and "Recoder sur une échelle".
constexpr int ClassesTableX = 1026, RecodeX = 1374, NumericButtonsY = 967;

// A table's counts in their order.
std::vector<int> Counts(const std::string& text)
{
    std::vector<int> counts;
    for (const auto& row : CountedRows(text))
        counts.push_back(row.second);
    return counts;
}

// The bars of the numeric classes' histogram on the screen: the runs of the
// bar colour along a row a few pixels above the lowest one holding it (the
// bars stand on one baseline; the limit lines, which stop just above it,
// part neighbouring bars).
int HistogramBars(const ScreenImage& screen)
{
    const auto isBar = [&](int x, int y)
    {
        const unsigned char* p = &screen.rgb[static_cast<std::size_t>((y * screen.width + x) * 3)];
        return p[0] == 0 && p[1] == 90 && p[2] == 200;
    };
    int lowest = -1;
    for (int y = screen.height - 1; y >= 0 && lowest < 0; --y)
        for (int x = 0; x < screen.width && lowest < 0; ++x)
            if (isBar(x, y))
                lowest = y;
    const int row = lowest - 4;
    if (row < 0)
        return 0;
    int runs = 0;
    for (int x = 0; x < screen.width; ++x)
        if (isBar(x, row) && (x == 0 || !isBar(x - 1, row)))
            ++runs;
    return runs;
}

// The observations of each category of a closed question.
std::vector<int> AnswerCounts(const DBase& survey, const Question& question)
{
    std::vector<int> counts(static_cast<std::size_t>(question.GetModalityCount()), 0);
    for (int o = 0; o < survey.GetRecordCount(); ++o)
        if (const int code = question.GetClosedAnswer(o, 0); code >= 1 && code <= static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(code - 1)];
    return counts;
}

} // namespace

class QuorinClassesRoad : public QuorinRoad
{
protected:
    // Ctrl+K, the last question of the list: its flat table exported into
    // the file of that name; the text ("" when none came).
    std::string LastFlatTable(unsigned long main, const std::string& name)
    {
        const unsigned long flat = ChooseFlatTable(main, "End");
        if (flat == 0)
            return "";
        (void)session->WaitScreenStill();
        Shoot("flat-" + name);
        const std::string text = ExportShownTable(flat, name);
        if (!session->Activate(flat) || !session->Keys("Escape") || !session->WaitWindowGone("^TABLEAU A PLAT : "))
            return "";
        return text;
    }
};

// The sample survey, analysis stage: "Classification automatique..." on age
// and revenu into 3 classes, its class table copied (Ctrl+C) and
// "Variable..." with a name typed: the new question's flat table and its
// answers count as the class sizes shown. Then "Mettre les numériques en classes..." on age,
// whose histogram shows a bar per counted class, "Recoder sur une échelle"
// and "Tableau des classes...": the new "age_C" question (a scale) counts as
// the table of the window's classes.
TEST_P(QuorinClassesRoad, ClassesBecomeQuestionsCountedAsShown)
{
    const std::string questionnaire = surveyFolder + "/enquete.que";
    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, ClassifyItemY));
    const unsigned long criteria = ActivateWhenShown("^Choix des crit");
    ASSERT_NE(criteria, 0u);
    (void)session->WaitScreenStill();
    // age and revenu, "Recherche de" 3 classes.
    ASSERT_TRUE(session->ClickAt(CriteriaRowX, FirstCriterionY + CriterionHeight * AgeRow));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, output));
    ASSERT_TRUE(session->ClickAt(CriteriaRowX, FirstCriterionY + CriterionHeight * IncomeRow));
    ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, output));
    ASSERT_TRUE(session->ClickAt(ClassCountRadioX, ClassCountY));
    ASSERT_TRUE(session->ClickAt(ClassCountEditX, ClassCountY));
    ASSERT_TRUE(session->Keys("End shift+Home"));
    ASSERT_TRUE(session->TypeAndAnswer("3"));
    Shoot("criteria");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Choix des crit"));
    const unsigned long classes = ActivateWhenShown("^CLASSIFICATION AUTOMATIQUE");
    ASSERT_NE(classes, 0u);
    (void)session->WaitScreenStill();
    Shoot("classification");
    ASSERT_TRUE(session->KeysAndAnswer("ctrl+c"));
    Shoot("copied");
    std::ofstream(root + "/classes.txt", std::ios::binary) << ReadClipboardText(session->GetDisplayName());
    ASSERT_TRUE(session->Activate(classes));
    // The class variable is added (and the survey saved) under the name typed.
    ASSERT_TRUE(session->ClickAt(VariableX, VariableY));
    ASSERT_NE(ActivateWhenShown("^Quorin$"), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->Type(ClassVariableName));
    Shoot("variable-name");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Quorin$"));
    (void)session->WaitScreenStill();
    Shoot("variable");
    ASSERT_TRUE(session->Activate(classes));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^CLASSIFICATION AUTOMATIQUE"));
    const std::string classFlat = LastFlatTable(main, "class-flat.txt");
    // The numeric classes of age: "Recoder" > "Mettre les numériques en classes...".
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(ChooseMenuItemAt(main, RecodeMenuX, RecodeMenuY, NumericItemX, NumericItemY));
    const unsigned long numeric = ActivateWhenShown("^ANALYSE QUANTITATIVE");
    ASSERT_NE(numeric, 0u);
    (void)session->WaitScreenStill();
    Shoot("numeric");
    ScreenImage screen;
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), screen));
    const int bars = HistogramBars(screen);
    ASSERT_TRUE(session->ClickAt(RecodeX, NumericButtonsY));
    ASSERT_NE(ActivateWhenShown("^Recodage d'apr"), 0u);
    (void)session->WaitScreenStill();
    Shoot("recoding");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Recodage d'apr"));
    // The new variable's name is asked: "age_C" offered and kept.
    ASSERT_NE(ActivateWhenShown("^Quorin$"), 0u);
    (void)session->WaitScreenStill();
    Shoot("recoded-name");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Quorin$"));
    (void)session->WaitScreenStill();
    // "Tableau des classes...": the window gives way to the table of its classes.
    ASSERT_TRUE(session->Activate(numeric));
    ASSERT_TRUE(session->ClickAt(ClassesTableX, NumericButtonsY));
    ASSERT_TRUE(session->WaitWindowGone("^ANALYSE QUANTITATIVE"));
    const unsigned long classesTable = ActivateWhenShown("^TABLEAU A PLAT : age$");
    ASSERT_NE(classesTable, 0u);
    (void)session->WaitScreenStill();
    Shoot("classes-table");
    const std::string classesText = ExportShownTable(classesTable, "classes-table.txt");
    ASSERT_TRUE(session->Activate(classesTable));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^TABLEAU A PLAT : age$"));
    const std::string recodedFlat = LastFlatTable(main, "recoded-flat.txt");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();

    // The class sizes of the window, the class variable's flat table and its
    // answers in the survey opened again.
    const std::vector<int> sizes = Counts(ToStdString(String(ReadWholeFile(root + "/classes.txt").c_str()).FromUTF8()));
    ASSERT_EQ(sizes.size(), 3u) << ReadWholeFile(root + "/classes.txt");
    EXPECT_EQ(Counts(classFlat), sizes) << classFlat;
    // The recoded age: its flat table and its answers count as the classes shown.
    const std::vector<int> shown = Counts(classesText);
    ASSERT_GE(shown.size(), 2u) << classesText;
    EXPECT_EQ(Counts(recodedFlat), shown) << recodedFlat;
    // The window's histogram showed a bar for each class holding an observation.
    EXPECT_EQ(bars, static_cast<int>(shown.size() - static_cast<std::size_t>(std::count(shown.begin(), shown.end(), 0))));
    DBase survey(File(questionnaire.c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetQuestionCount(), SampleQuestions + 2);
    const Question& classVariable = *survey.GetQuestion(SampleQuestions);
    const Question& recoded = *survey.GetQuestion(SampleQuestions + 1);
    EXPECT_EQ(ToStdString(classVariable.GetName()), ClassVariableName);
    EXPECT_EQ(ToStdString(recoded.GetName()), "age_C");
    EXPECT_EQ(recoded.GetRecord().Type, 5);
    EXPECT_EQ(AnswerCounts(survey, classVariable), sizes);
    EXPECT_EQ(AnswerCounts(survey, recoded), shown);
}

// The classification of age and revenu into 3 classes, then Ctrl+P with
// its window in front: the PDF, read back by pdftotext, holds the
// classification's text (its class lines over the two criteria).
TEST_P(QuorinClassesRoad, CtrlPPrintsTheClassificationsText)
{
    if (std::system("command -v pdftotext > /dev/null") != 0)
        GTEST_FAIL() << "poppler-utils is a test dependency (scripts/deps.txt)";
    const unsigned long main = StartAtHomePanel({"CUPS_SERVER=" + root + "/no-print-system"});
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->KeysAndAnswer("ctrl+3"));
    ASSERT_TRUE(ChooseAnalyseItem(main, ClassifyItemY));
    ASSERT_NE(ActivateWhenShown("^Choix des crit"), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->ClickAt(CriteriaRowX, FirstCriterionY + CriterionHeight * AgeRow));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, output));
    ASSERT_TRUE(session->ClickAt(CriteriaRowX, FirstCriterionY + CriterionHeight * IncomeRow));
    ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, output));
    ASSERT_TRUE(session->ClickAt(ClassCountRadioX, ClassCountY));
    ASSERT_TRUE(session->ClickAt(ClassCountEditX, ClassCountY));
    ASSERT_TRUE(session->Keys("End shift+Home"));
    ASSERT_TRUE(session->TypeAndAnswer("3"));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Choix des crit"));
    const unsigned long classes = ActivateWhenShown("^CLASSIFICATION AUTOMATIQUE");
    ASSERT_NE(classes, 0u);
    (void)session->WaitScreenStill();
    const std::string pdf = root + "/classification.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(classes, pdf));
    const std::string text = root + "/classification.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + text + "' 2>/dev/null").c_str()));
    const std::string printed = ReadWholeFile(text);
    for (const char* word : {"age", "revenu", "Classe n"})
        EXPECT_NE(printed.find(word), std::string::npos) << word << " in\n" << printed;
    ASSERT_TRUE(session->Activate(classes));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^CLASSIFICATION AUTOMATIQUE"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinClassesRoad, ::testing::Values(false), RoadName);

} // namespace roads
