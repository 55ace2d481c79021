#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadSurveyData.h"

#include "core/text/StdString.h"
#include "platform/display/X11Keys.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

// The output road on the sample survey: a plan run into an RTF report read
// back by LibreOffice, then a cross table printed to a PDF file read back by
// pdftotext, each cell against R's counts of the same records.
namespace roads
{
namespace
{

struct CrossedQuestion
{
    std::string name;
    std::string label; // as pdftotext gives it (UTF-8)
    std::vector<std::string> categories;
};

// The survey's texts are in the code page; pdftotext and LibreOffice write UTF-8.
std::string Utf8Of(const std::string& text) { return platform::CodePageToUtf8(text); }

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

CrossedQuestion ReadQuestion(const std::string& questionnaire, const std::string& name)
{
    CrossedQuestion read;
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return read;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
    {
        const Question& question = *survey.GetQuestion(q);
        if (ToStdString(question.GetName()) != name)
            continue;
        read.name = name;
        read.label = Utf8Of(Trimmed(ToStdString(question.GetLabel())));
        const Strings categories = question.GetModalities();
        for (int k = 0; k < question.GetModalityCount(); ++k)
            read.categories.push_back(Utf8Of(categories[k]->GetText()));
    }
    return read;
}

// The line of the text that starts (past its blanks) with the label.
std::string LineStartingWith(const std::string& text, const std::string& label)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (Trimmed(line).rfind(label + " ", 0) == 0)
            return line;
    return {};
}

class QuorinPrintedCrossTableRoad : public QuorinRoad
{
};


// In the main window of the analysis stage: the "Dépouiller" menu and its
// item "Plan de dépouillement..." (command 85).
constexpr int ProcessMenuX = 188, ProcessMenuY = 31;
constexpr int PlanItemX = 236, PlanItemY = 113;

struct ClosedQuestion
{
    std::string name;
    std::vector<std::string> categories; // as LibreOffice writes them (UTF-8)
};

// The survey's first two closed questions (single or multiple answers).
std::vector<ClosedQuestion> FirstTwoClosedQuestions(const std::string& questionnaire)
{
    std::vector<ClosedQuestion> closed;
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return closed;
    for (int q = 0; q < survey.GetQuestionCount() && closed.size() < 2; ++q)
    {
        const Question& question = *survey.GetQuestion(q);
        if (question.GetType() != 1 && question.GetType() != 2)
            continue;
        ClosedQuestion c{ToStdString(question.GetName()), {}};
        const Strings categories = question.GetModalities();
        for (int k = 0; k < question.GetModalityCount(); ++k)
            c.categories.push_back(Utf8Of(categories[k]->GetText()));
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

// The text's lines, blanks around them removed, empty ones left out.
std::vector<std::string> NonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        line.erase(0, line.find_first_not_of(" \t\r\xEF\xBB\xBF"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

class QuorinPlanReportCellsRoad : public QuorinRoad
{
protected:
    // From the analysis stage: "Dépouiller" > "Plan de dépouillement...",
    // again while its dialog does not come (a click lost while the stage's
    // menu bar is being made).
    unsigned long OpenPlanDialog(unsigned long main)
    {
        unsigned long dialog = 0;
        for (int attempt = 0; attempt < 3 && dialog == 0; ++attempt)
        {
            if (!session->Activate(main) || !ChooseMenuItemAt(main, ProcessMenuX, ProcessMenuY, PlanItemX, PlanItemY))
                return 0;
            dialog = session->FindWindow("^Plans de d.*pouillement$", 5000);
        }
        return dialog;
    }
};

} // namespace

// The sample's cross table region x note (Analyser > Tableaux croisés...),
// printed with Ctrl+P to a PDF file with the print options as they are at
// start: pdftotext reads the table's title (its first line and both
// questions' labels, which no cell shows) and, on each region's row, the
// counts R's table() gives for the same records, then the total.
TEST_P(QuorinPrintedCrossTableRoad, CtrlPPrintsTheTitleAndTheCellsOfTheCrossTable)
{
    if (std::system("command -v pdftotext > /dev/null") != 0)
        GTEST_FAIL() << "poppler-utils is a test dependency (scripts/deps.txt)";
    const std::string questionnaire = surveyFolder + "/enquete.que";
    const CrossedQuestion region = ReadQuestion(questionnaire, "region");
    const CrossedQuestion note = ReadQuestion(questionnaire, "note");
    ASSERT_FALSE(region.categories.empty());
    ASSERT_FALSE(note.categories.empty());
    ASSERT_FALSE(region.label.empty());
    ASSERT_FALSE(note.label.empty());
    const std::string csv = root + "/records.csv";
    ASSERT_TRUE(WriteQuestionsCsv(questionnaire, {"region", "note"}, csv));
    // Row by row, every category of note in its order.
    const std::vector<double> counts = NumbersFromR(
        "d <- read.csv('" + csv + "'); t <- table(factor(d[['region']], levels = 1:" +
            std::to_string(region.categories.size()) + "), factor(d[['note']], levels = 1:" +
            std::to_string(note.categories.size()) + ")); cat(t(t))",
        root + "/r.txt");
    ASSERT_EQ(counts.size(), region.categories.size() * note.categories.size()) << ReadWholeFile(csv);

    const unsigned long main = StartAtHomePanel({"CUPS_SERVER=" + root + "/no-print-system"});
    ASSERT_NE(main, 0u);
    const unsigned long table = OpenRegionByNoteTable(main);
    ASSERT_NE(table, 0u);
    Shoot("cross-table");

    const std::string pdf = root + "/croise.pdf";
    PrintToPdf(table, pdf);
    ASSERT_FALSE(HasFatalFailure());
    Shoot("printed");

    const std::string printed = root + "/croise.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + printed + "' 2>/dev/null").c_str()));
    const std::string read = ReadWholeFile(printed);
    EXPECT_EQ(std::string::npos, read.find('\f', read.find('\f') + 1)) << "one page:\n" << read;
    // The title: its first line, then both labels.
    const std::size_t title = read.find("region x note");
    ASSERT_NE(std::string::npos, title) << read;
    EXPECT_NE(std::string::npos, read.find(region.label, title)) << region.label << " in\n" << read;
    EXPECT_NE(std::string::npos, read.find(note.label, title)) << note.label << " in\n" << read;
    // The cells: each row's counts, then its total.
    double all = 0;
    for (std::size_t r = 0; r < region.categories.size(); ++r)
    {
        SCOPED_TRACE(region.categories[r]);
        const std::string line = LineStartingWith(read, region.categories[r]);
        ASSERT_FALSE(line.empty()) << read;
        const std::vector<double> shown = NumbersIn(line.substr(line.find(region.categories[r]) + region.categories[r].size()));
        double total = 0;
        for (std::size_t c = 0; c < note.categories.size(); ++c)
        {
            const double expected = counts[r * note.categories.size() + c];
            ASSERT_GT(shown.size(), c) << line;
            EXPECT_EQ(shown[c], expected) << "column " << note.categories[c] << ": " << line;
            total += expected;
        }
        all += total;
        ASSERT_GT(shown.size(), note.categories.size()) << line;
        EXPECT_EQ(shown[note.categories.size()], total) << "the row's total: " << line;
    }
    const std::string totals = LineStartingWith(read, "TOTAL");
    ASSERT_FALSE(totals.empty()) << read;
    const std::vector<double> column = NumbersIn(totals);
    ASSERT_EQ(column.size(), note.categories.size() + 1) << totals;
    EXPECT_EQ(column.back(), all) << totals;

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^TABLEAU CROISE"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinPrintedCrossTableRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });


// The plan of the sample's first two closed questions (tables and bar
// charts) run with command 85 into an RTF report: LibreOffice reads two
// tables and two pictures in it, and in the text it makes of the report
// each category of each table with its count, which R's table() gives for
// the same records, then the table's total.
TEST_P(QuorinPlanReportCellsRoad, ThePlansReportHoldsTwoTablesWithRsCountsAndTwoPictures)
{
    if (std::system("command -v soffice > /dev/null") != 0)
        GTEST_FAIL() << "soffice is a test dependency (scripts/deps.txt)";
    const std::string questionnaire = surveyFolder + "/enquete.que";
    const std::vector<ClosedQuestion> closed = FirstTwoClosedQuestions(questionnaire);
    ASSERT_EQ(closed.size(), 2u);
    const std::string csv = root + "/records.csv";
    ASSERT_TRUE(WriteQuestionsCsv(questionnaire, {closed[0].name, closed[1].name}, csv));
    std::vector<std::vector<double>> counts;
    for (const ClosedQuestion& q : closed)
    {
        counts.push_back(NumbersFromR("d <- read.csv('" + csv + "'); cat(table(factor(d[['" + q.name + "']], levels = 1:" +
                                          std::to_string(q.categories.size()) + ")))",
                                      root + "/r-" + q.name + ".txt"));
        ASSERT_EQ(counts.back().size(), q.categories.size()) << ReadWholeFile(csv);
    }

    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    const unsigned long plans = OpenPlanDialog(main);
    ASSERT_NE(plans, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Activate(plans));
    // The new plan shows its recap tables: switched off; the flat tables
    // shown, none of their elements then the first two; table and chart
    // wanted; nine stops back, the results' titles.
    ASSERT_TRUE(session->KeysAndAnswer("alt+a shift+Tab shift+Tab alt+m Home"));
    ASSERT_TRUE(session->Keys("Tab alt+0 Home space Down space"));
    ASSERT_TRUE(session->Keys("alt+a space Tab space"));
    for (int stop = 0; stop < 9; ++stop)
        ASSERT_TRUE(session->Keys("shift+Tab"));
    ASSERT_TRUE(session->KeysAndAnswer("space"));
    Shoot("plan-made");
    ASSERT_TRUE(session->Keys("alt+e"));
    ASSERT_NE(ActivateWhenShown("^Inclure dans le rapport$"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Enregistrer le d.*pouillement$"), 0u);
    const std::string report = root + "/plan.rtf";
    std::filesystem::remove(report);
    ASSERT_TRUE(session->Type(report));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForSettledFile(report)) << "the report is not saved";
    EXPECT_TRUE(session->WaitWindowGone("^Plan de d.*pouillement$", 20000)) << "the progress window stays";

    const std::string converted = root + "/converted";
    ASSERT_TRUE(MakeEmptyFolder(converted));
    const std::string soffice = "HOME='" + root + "/home' soffice --headless --convert-to ";
    ASSERT_EQ(0, std::system((soffice + "txt:Text --outdir '" + converted + "' '" + report + "' > /dev/null 2>&1").c_str()));
    ASSERT_EQ(0, std::system((soffice + "fodt --outdir '" + converted + "' '" + report + "' > /dev/null 2>&1").c_str()));
    const std::string content = ReadWholeFile(converted + "/plan.fodt");
    EXPECT_EQ(2, CountOf(content, "<table:table ")) << "one table a question";
    EXPECT_EQ(2, CountOf(content, "<draw:image ")) << "one picture a chart";
    // Each cell of the tables on its own line: a category, its count, its share.
    const std::vector<std::string> lines = NonEmptyLines(ReadWholeFile(converted + "/plan.txt"));
    std::size_t at = 0;
    for (std::size_t q = 0; q < closed.size(); ++q)
    {
        double total = 0;
        for (std::size_t k = 0; k < closed[q].categories.size(); ++k)
        {
            SCOPED_TRACE(closed[q].categories[k]);
            while (at < lines.size() && lines[at] != closed[q].categories[k])
                ++at;
            ASSERT_LT(at + 1, lines.size()) << "the category's cell";
            const std::vector<double> shown = NumbersIn(lines[at + 1]);
            ASSERT_EQ(shown.size(), 1u) << lines[at + 1];
            EXPECT_EQ(shown[0], counts[q][k]);
            total += counts[q][k];
        }
        while (at < lines.size() && lines[at].rfind("TOTAL", 0) != 0)
            ++at;
        ASSERT_LT(at + 1, lines.size()) << "the total's cell";
        EXPECT_EQ(NumbersIn(lines[at + 1]), std::vector<double>{total}) << lines[at + 1];
    }

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    // The plan is kept with the survey.
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_NE(std::string::npos, ReadWholeFile(questionnaire).find("NomPlan="));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinPlanReportCellsRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
