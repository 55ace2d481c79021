#include "tests/roads/QuorinRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// In the main window of the analysis stage: the "Dépouiller" menu, the
// "Analyser" menu and its second item "Tableaux croisés..." (command 64).
constexpr int ProcessMenuX = 188, ProcessMenuY = 31;
constexpr int PlanItemX = 236, PlanItemY = 113;
constexpr int CrossItemY = 67;
// On the screen, in the cross tables' dialog: its question combos V1 and V2,
// and once a combo's list is open, its first entry and the height of an entry.
constexpr int FirstComboX = 806, FirstComboY = 498, SecondComboY = 526;
constexpr int FirstEntryBelow = 17, EntryHeight = 13;

struct ClosedQuestion
{
    std::string name;
    std::vector<std::string> categories;
};

// The survey's closed questions (single or multiple answers) in order.
std::vector<ClosedQuestion> ReadClosedQuestions(const std::string& questionnaire)
{
    std::vector<ClosedQuestion> closed;
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return closed;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
    {
        const Question& question = *survey.GetQuestion(q);
        if (question.GetType() != 1 && question.GetType() != 2)
            continue;
        ClosedQuestion c{question.GetName().GetText(), {}};
        const Strings categories = question.GetModalities();
        for (int k = 0; k < question.GetModalityCount(); ++k)
            c.categories.push_back(categories[k]->GetText());
        closed.push_back(c);
    }
    return closed;
}

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class QuorinPlanReportRoad : public QuorinRoad
{
protected:
    // The plan dialog from the "Dépouiller" menu (command 85, "Plan de
    // dépouillement...").
    unsigned long OpenPlanDialog(unsigned long main)
    {
        unsigned long dialog = 0;
        for (int attempt = 0; attempt < 3 && dialog == 0; ++attempt)
        {
            if (!session->Activate(main) ||
                !ChooseMenuItemAt(main, ProcessMenuX, ProcessMenuY, PlanItemX, PlanItemY, "process-menu"))
                return 0;
            dialog = session->FindWindow("^Plans de d.*pouillement$", 5000);
        }
        return dialog;
    }
};

} // namespace

// The sample survey: the plan dialog ("Dépouiller" > "Plan de
// dépouillement...") makes the survey's first plan; the recap tables are
// taken out of it, its flat tables keep only the first two closed questions,
// each with its table and its chart (the item's first chart type, bars);
// "&Exécuter" runs it into an RTF report whose file is given. LibreOffice
// reads the report back: the plan's heading, both tables with their
// categories in order, and one picture per chart. Then a cross table of the
// same two questions ("Analyser" > "Tableaux croisés...") printed with
// Ctrl+P to a PDF file: pdftotext finds its heading (the two questions and
// the columns' categories) and its rows.
TEST_P(QuorinPlanReportRoad, APlanRunsIntoTheReportAndACrossTablePrintsToPdf)
{
    for (const char* tool : {"soffice", "pdftotext"})
        if (std::system((std::string("command -v ") + tool + " > /dev/null").c_str()) != 0)
            GTEST_FAIL() << tool << " is a test dependency (scripts/deps.txt)";
    const std::vector<ClosedQuestion> closed = ReadClosedQuestions(surveyFolder + "/enquete.que");
    ASSERT_GE(closed.size(), 2u);
    const ClosedQuestion& first = closed[0];
    const ClosedQuestion& second = closed[1];

    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}, {"CUPS_SERVER=" + root + "/no-print-system"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(ShowAnalysisTab()) << "no home panel";

    const unsigned long plans = OpenPlanDialog(main);
    ASSERT_NE(plans, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Activate(plans));
    Shoot("plan-dialog");
    // The new plan shows its last enabled item, the recap tables: "T&ableau"
    // takes the focus (its click is undone with the item), two stops back is
    // the item list; the item switched off, the flat tables shown.
    ASSERT_TRUE(session->KeysAndAnswer("alt+a shift+Tab shift+Tab alt+m Home"));
    // Their elements: none, then the first two.
    ASSERT_TRUE(session->Keys("Tab alt+0 Home space Down space"));
    // Table and chart wanted: "T&ableau" clicked back on, the chart box next;
    // then nine stops back, the results' titles ("Titre").
    ASSERT_TRUE(session->Keys("alt+a space Tab space"));
    for (int stop = 0; stop < 9; ++stop)
        ASSERT_TRUE(session->Keys("shift+Tab"));
    ASSERT_TRUE(session->KeysAndAnswer("space"));
    Shoot("plan-made");
    ASSERT_TRUE(session->Keys("alt+e"));

    // The report's target (the first, tables as text), then its file.
    ASSERT_NE(ActivateWhenShown("^Inclure dans le rapport$"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Enregistrer le d.*pouillement$"), 0u);
    const std::string report = root + "/plan.rtf";
    std::filesystem::remove(report);
    ASSERT_TRUE(session->Type(report));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForSettledFile(report)) << "the report is not saved";
    EXPECT_TRUE(session->WaitWindowGone("^Plan de d.*pouillement$", 20000)) << "the progress window stays";
    Shoot("plan-run");

    // Read back by LibreOffice: its text in order, and its pictures in the
    // flat document it makes of the report.
    const std::string converted = root + "/converted";
    ASSERT_TRUE(MakeEmptyFolder(converted));
    const std::string soffice = "HOME='" + root + "/home' soffice --headless --convert-to ";
    ASSERT_EQ(0, std::system((soffice + "txt:Text --outdir '" + converted + "' '" + report + "' > /dev/null 2>&1").c_str()));
    ASSERT_EQ(0, std::system((soffice + "fodt --outdir '" + converted + "' '" + report + "' > /dev/null 2>&1").c_str()));
    const std::string text = ReadWholeFile(converted + "/plan.txt");
    std::size_t at = text.find("logiciel Le Quorin.");
    ASSERT_NE(std::string::npos, at) << text;
    for (const ClosedQuestion* q : {&first, &second})
        for (const std::string& category : q->categories)
        {
            at = text.find(category, at);
            ASSERT_NE(std::string::npos, at) << category << " in\n" << text;
        }
    EXPECT_EQ(std::string::npos, text.find(closed.size() > 2 ? closed[2].categories.front() : "\x01", at))
        << "only the two questions are in the plan:\n" << text;
    const std::string content = ReadWholeFile(converted + "/plan.fodt");
    EXPECT_EQ(2, CountOf(content, "<draw:image ")) << "one picture a chart";
    // The plan is kept with the survey, saved when it ran.
    EXPECT_NE(std::string::npos, ReadWholeFile(surveyFolder + "/enquete.que").find("NomPlan="));

    // A cross table of the two questions, programmed and analysed.
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(ChooseAnalyseItem(main, CrossItemY));
    ASSERT_NE(ActivateWhenShown("^Programmer des tris crois.*s$"), 0u);
    // V1 the first question offered, V2 the second; "&Croiser V1 et V2",
    // then "&Analyser".
    for (const auto& [comboY, entry] : {std::pair{FirstComboY, 0}, std::pair{SecondComboY, 1}})
    {
        ASSERT_TRUE(session->ClickAndAnswer(FirstComboX, comboY));
        ASSERT_TRUE(session->ClickAndAnswer(FirstComboX, comboY + FirstEntryBelow + entry * EntryHeight));
    }
    Shoot("cross-programming");
    ASSERT_TRUE(session->KeysAndAnswer("alt+c"));
    ASSERT_TRUE(session->Keys("alt+a"));
    const unsigned long table = session->FindWindow("^TABLEAU CROISE : ", 15000);
    ASSERT_NE(table, 0u) << "no cross table";
    Shoot("cross-table");

    const std::string pdf = root + "/croise.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(table, pdf));
    const std::string printed = root + "/croise.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + printed + "' 2>/dev/null").c_str()));
    const std::string read = ReadWholeFile(printed);
    // The table's heading (the column question and its categories, the row
    // question), then its rows in order.
    at = read.find(second.name);
    ASSERT_NE(std::string::npos, at) << second.name << " in\n" << read;
    for (const std::string& category : second.categories)
    {
        at = read.find(category, at);
        ASSERT_NE(std::string::npos, at) << category << " in\n" << read;
    }
    at = read.find(first.name, at);
    ASSERT_NE(std::string::npos, at) << first.name << " in\n" << read;
    for (const std::string& category : first.categories)
    {
        at = read.find(category, at);
        ASSERT_NE(std::string::npos, at) << category << " in\n" << read;
    }
    EXPECT_NE(std::string::npos, read.find("TOTAL", at)) << read;

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^TABLEAU CROISE"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    // The survey keeps its plan and its programmed cross table; its answers
    // are those it had (the answers file's header gets its signature when
    // the survey is saved, its records stay).
    ExpectExitWithoutLock();
    const std::string questionnaire = ReadWholeFile(surveyFolder + "/enquete.que");
    EXPECT_NE(std::string::npos, questionnaire.find("NomPlan="));
    EXPECT_NE(std::string::npos, questionnaire.find("TriCrois"));
    const std::string samples = std::string(SUITE_SOURCE_DIR) + "/data/samples/";
    EXPECT_EQ(ReadWholeFile(surveyFolder + "/enquete.ouv"), ReadWholeFile(samples + "enquete.ouv"));
    const std::string answers = ReadWholeFile(surveyFolder + "/enquete.rep");
    const std::string original = ReadWholeFile(samples + "enquete.rep");
    ASSERT_EQ(answers.size(), original.size());
    // Past its header (signature, count and version), within the records.
    constexpr std::size_t WithinRecords = 400;
    ASSERT_GT(answers.size(), WithinRecords);
    EXPECT_EQ(answers.substr(WithinRecords), original.substr(WithinRecords));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinPlanReportRoad, ::testing::Values(false), RoadName);

} // namespace roads
