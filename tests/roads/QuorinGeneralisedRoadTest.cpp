#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadTables.h"

#include "core/text/StdString.h"
#include "core/text/String.h"
#include "core/text/Strings.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace roads
{
namespace
{

// In the "Analyser" menu of the main window (1600 x 1000, no window
// manager): its optional item "Tableaux généralisés..." (command 691: the
// table of questions of any type; "Interpréter les codes..." offers coded
// ones only).
constexpr int GeneralisedItemY = 327;
// In "Choix des variables" (all types): the rows of its list, one per
// question of the sample; its open text question "avis" is the seventh.
constexpr int ChooserRowX = 620, ChooserFirstRowY = 368, ChooserRowHeight = 13, TextQuestion = 6;
constexpr int SampleQuestions = 9;
// In the table's window (over the main window): its rows, and the buttons
// "Regrouper", "Trans&férer" and "R&ecoder".
constexpr int RowX = 60, FirstRowY = 166, RowHeight = 17; // a row: the list font's text height and 4
constexpr int GroupX = 39, GroupY = 99, TransferX = 443, TransferY = 76, RecodeX = 327, RecodeY = 76;
// In "Simplifier le tableau": the group's name; in "Créer une nouvelle
// variable": the radio "&Ouverte texte". Both in the dialog's client area:
// the dialogs are centred on the table's window, whose height follows the
// main window's status line.
constexpr int GroupNameX = 180, GroupNameY = 68, OpenTextX = 20, OpenTextY = 66;
constexpr const char* GroupName = "Critique";
constexpr const char* NewName = "AVIS_G";
constexpr const char* TextName = "AVIS_T";

// A table's counts by label.
std::map<std::string, int> CountsByLabel(const std::string& text)
{
    std::map<std::string, int> counts;
    for (const auto& [label, count] : CountedRows(text))
        counts[label] = count;
    return counts;
}

} // namespace

class QuorinGeneralisedRoad : public QuorinRoad
{
};

// The sample survey, analysis stage: "Analyser" > "Tableaux généralisés...",
// its open text question "avis"; "Pas mal du tout" and "Trop long" selected
// and grouped ("Regrouper") as "Critique"; the simplified table transferred
// to the clipboard; "R&ecoder" as a closed question AVIS_G, then as an open
// text one AVIS_T. AVIS_G's flat table and its answers in the survey opened
// again count as the simplified table; AVIS_T holds each observation's
// grouped value beside its own text, kept as it was.
TEST_P(QuorinGeneralisedRoad, AGroupedTextTableBecomesAClosedQuestion)
{
    const std::string questionnaire = surveyFolder + "/enquete.que";
    {
        // The user's choice of the "Analyser" menu's item "Tableaux généralisés..." (command 691).
        std::ofstream ini(root + "/home/config/Quorin/Quorin.ini", std::ios::binary);
        ini << "[PARAMETRES]\r\narticletrigeneralise=1\r\n";
    }
    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, GeneralisedItemY));
    const unsigned long chooser = ActivateWhenShown("^Choix des variables$");
    ASSERT_NE(chooser, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->ClickAndAnswer(ChooserRowX, ChooserFirstRowY + ChooserRowHeight * TextQuestion));
    Shoot("chooser");
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long table = ActivateWhenShown("^TABLEAU GENERALISE");
    ASSERT_NE(table, 0u);
    (void)session->WaitScreenStill();
    Shoot("table");
    // "Pas mal du tout" and "Trop long" selected, "Regrouper" under a new name.
    ASSERT_TRUE(session->ClickAt(RowX, FirstRowY + RowHeight * 1));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, output));
    ASSERT_TRUE(session->ClickAt(RowX, FirstRowY + RowHeight * 2));
    ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, output));
    (void)session->WaitScreenStill();
    Shoot("selected");
    ASSERT_TRUE(session->ClickAt(GroupX, GroupY));
    const unsigned long simplify = ActivateWhenShown("^Simplifier le tableau$");
    ASSERT_NE(simplify, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInFrame(simplify, GroupNameX, GroupNameY));
    ASSERT_TRUE(session->Keys("End shift+Home"));
    ASSERT_TRUE(session->Type(GroupName));
    Shoot("simplify");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Simplifier le tableau$"));
    (void)session->WaitScreenStill();
    Shoot("simplified");
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->ClickAt(TransferX, TransferY));
    ASSERT_NE(ActivateWhenShown("^Transf.*rer vers"), 0u);
    (void)session->WaitScreenStill();
    Shoot("transfer");
    ASSERT_TRUE(session->Keys("alt+s"));
    ASSERT_TRUE(session->WaitWindowGone("^Transf.*rer vers"));
    (void)session->WaitScreenStill();
    const std::string simplified = ReadClipboardText(session->GetDisplayName());
    std::ofstream(root + "/simplified.txt", std::ios::binary) << simplified;
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->ClickAt(RecodeX, RecodeY));
    ASSERT_NE(ActivateWhenShown("^Cr.*er une nouvelle variable$"), 0u);
    (void)session->WaitScreenStill();
    Shoot("recode");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Cr.*er une nouvelle variable$"));
    (void)session->WaitScreenStill();
    ASSERT_NE(ActivateWhenShown("^Quorin$"), 0u);
    ASSERT_TRUE(session->Type(NewName));
    Shoot("name");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Quorin$"));
    (void)session->WaitScreenStill();
    // Then an open text variable of the same values.
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->ClickAt(RecodeX, RecodeY));
    const unsigned long recodeText = ActivateWhenShown("^Cr.*er une nouvelle variable$");
    ASSERT_NE(recodeText, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInFrame(recodeText, OpenTextX, OpenTextY));
    Shoot("recode-text");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Cr.*er une nouvelle variable$"));
    ASSERT_NE(ActivateWhenShown("^Quorin$"), 0u);
    ASSERT_TRUE(session->Type(TextName));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Quorin$"));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^TABLEAU GENERALISE"));
    // The closed question's flat table: the last but one of the list.
    const unsigned long flat = ChooseFlatTable(main, "End Up");
    ASSERT_NE(flat, 0u);
    (void)session->WaitScreenStill();
    Shoot("flat-table");
    const std::string flatText = ExportShownTable(flat, "flat.txt");
    ASSERT_TRUE(session->Activate(flat));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^TABLEAU A PLAT : "));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    {
        // Only the survey's own files changed, the open answers with them.
        FolderContents after = ReadFolder(surveyFolder);
        FolderContents kept = before;
        for (const char* name : {"enquete.que", "enquete.hyp", "enquete.rep", "enquete.ouv"})
            kept[name] = after[name];
        EXPECT_EQ(DescribeChanges(kept, after), "");
    }

    // The simplified table: the group and the two values left.
    const std::map<std::string, int> grouped = CountsByLabel(ToStdString(String(simplified.c_str()).FromUTF8()));
    const std::map<std::string, int> expected = {{GroupName, 4}, {"Tr\xE8s bien", 2}, {"Clair", 2}};
    EXPECT_EQ(grouped, expected) << simplified;
    EXPECT_EQ(CountsByLabel(flatText), grouped) << flatText;
    // The survey opened again holds the closed question, its categories in
    // the table's order, its answers counted as the table's.
    DBase survey(File(questionnaire.c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetQuestionCount(), SampleQuestions + 2);
    const Question& made = *survey.GetQuestion(SampleQuestions);
    EXPECT_EQ(ToStdString(made.GetName()), NewName);
    EXPECT_EQ(made.GetRecord().Type, 1);
    const Strings categories = made.GetModalities();
    ASSERT_EQ(categories.GetCount(), 3);
    std::map<std::string, int> answered;
    for (int o = 0; o < survey.GetRecordCount(); ++o)
        if (const int code = made.GetClosedAnswer(o, 0); code >= 1 && code <= 3)
            ++answered[ToStdString(categories.GetAt(code - 1))];
    EXPECT_EQ(ToStdString(categories.GetAt(0)), GroupName);
    EXPECT_EQ(answered, grouped);
    // The open text variable: each observation's value, grouped, beside the
    // question's own text, which stays as it was.
    const Question& avis = *survey.GetQuestion(TextQuestion);
    const Question& texts = *survey.GetQuestion(SampleQuestions + 1);
    EXPECT_EQ(ToStdString(texts.GetName()), TextName);
    EXPECT_EQ(texts.GetRecord().Type, 6);
    const std::map<std::string, std::string> groups = {{"Pas mal du tout", GroupName}, {"Trop long", GroupName}};
    int withText = 0;
    for (int o = 0; o < survey.GetRecordCount(); ++o)
    {
        const std::string own = ToStdString(avis.GetValueText(o, 0));
        const auto group = groups.find(own);
        EXPECT_EQ(ToStdString(texts.GetValueText(o, 0)), group != groups.end() ? group->second : own) << o;
        withText += own.empty() ? 0 : 1;
    }
    EXPECT_EQ(withText, 8);
}

// Ctrl+P with the generalised table of "avis" in front prints the table's
// own text (its values and TOTAL, read back from the PDF by pdftotext), not
// the page of the current result.
TEST_P(QuorinGeneralisedRoad, CtrlPPrintsTheGeneralisedTablesText)
{
    if (std::system("command -v pdftotext > /dev/null") != 0)
        GTEST_FAIL() << "poppler-utils is a test dependency (scripts/deps.txt)";
    {
        std::ofstream ini(root + "/home/config/Quorin/Quorin.ini", std::ios::binary);
        ini << "[PARAMETRES]\r\narticletrigeneralise=1\r\n";
    }
    // No print system answers: "Fichier PDF" is the choice.
    const unsigned long main = StartAtHomePanel({"CUPS_SERVER=" + root + "/no-print-system"});
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->KeysAndAnswer("ctrl+3"));
    ASSERT_TRUE(ChooseAnalyseItem(main, GeneralisedItemY));
    ASSERT_NE(ActivateWhenShown("^Choix des variables$"), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->ClickAndAnswer(ChooserRowX, ChooserFirstRowY + ChooserRowHeight * TextQuestion));
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long table = ActivateWhenShown("^TABLEAU GENERALISE");
    ASSERT_NE(table, 0u);
    (void)session->WaitScreenStill();
    const std::string pdf = root + "/generalise.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(table, pdf));
    const std::string text = root + "/generalise.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + text + "' 2>/dev/null").c_str()));
    const std::string printed = ReadWholeFile(text);
    for (const char* value : {"Pas mal du tout", "Trop long", "Clair", "TOTAL"})
        EXPECT_NE(printed.find(value), std::string::npos) << value << " in\n" << printed;
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^TABLEAU GENERALISE"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinGeneralisedRoad, ::testing::Values(false), RoadName);

} // namespace roads
