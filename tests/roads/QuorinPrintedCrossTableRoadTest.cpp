/*
 * Prints a cross table to PDF from the running program and compares the page with figures worked
 * out apart from it. The questions' texts are read from the questionnaire and the expected counts
 * come from R over a CSV of the same two questions, all before the program starts. Keys and
 * windows then lead from the table to the PDF, which pdftotext turns into text. The title, cells,
 * row totals and grand total are looked up in that text, so the survey's Latin-1 strings are
 * turned into UTF-8 first.
 */
#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadSurveyData.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace roads
{
namespace
{

// Its fields stay empty when the survey does not open or has no question of that name; this is the
// only sign of failure the caller gets.
struct CrossedQuestion
{
    std::string name;
    std::string label; // as pdftotext gives it (UTF-8)
    std::vector<std::string> categories;
};

// The survey's texts are Latin-1; pdftotext writes UTF-8.
std::string Utf8Of(const std::string& latin1)
{
    std::string out;
    // Unsigned, so that bytes from 0x80 up do not turn negative in the test and the shift. Each of
    // them becomes two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    for (const unsigned char c : latin1)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    // A text of blanks only has no first position, and substr would throw on npos.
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
    // The blank added to the label keeps "Est" from matching a line that starts with "Estimation";
    // a line holding the label alone does not match either. The line is returned with its leading
    // blanks.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (Trimmed(line).rfind(label + " ", 0) == 0)
            return line;
    return {};
}

// A fixture type of its own makes a suite of its own, which the instantiation at the end can name.
class QuorinPrintedCrossTableRoad : public QuorinRoad
{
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
    // An empty label must stop the test here: find() on an empty string succeeds at once, and the
    // title checks would pass without proof.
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
    // The factor levels keep categories nobody chose as zeros, so the size is the full product. R
    // stores a table column by column; the transpose makes cat() write it region by region.
    ASSERT_EQ(counts.size(), region.categories.size() * note.categories.size()) << ReadWholeFile(csv);

    ASSERT_TRUE(StartQuorin({questionnaire}, {"CUPS_SERVER=" + root + "/no-print-system"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    WindowBox panel;
    ASSERT_NE(FindHomePanel(panel), 0u) << "no home panel";
    const unsigned long table = OpenRegionByNoteTable(main);
    ASSERT_NE(table, 0u);
    Shoot("cross-table");

    unsigned long print = 0;
    // The loop ends as soon as the dialog is found, so no further Ctrl+P is sent once it is open.
    for (int attempt = 0; attempt < 3 && print == 0; ++attempt)
    {
        ASSERT_TRUE(session->Activate(table));
        ASSERT_TRUE(session->Keys("ctrl+p"));
        print = session->FindWindow("^Imprimer$", 5000);
    }
    ASSERT_NE(print, 0u) << "Ctrl+P asks where to print";
    ASSERT_TRUE(session->Activate(print));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Imprimer dans un fichier PDF$"), 0u);
    const std::string pdf = root + "/croise.pdf";
    // A PDF left by an earlier run would satisfy the wait below.
    std::filesystem::remove(pdf);
    ASSERT_TRUE(session->Type(pdf));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForFile(pdf)) << "the PDF is not written";
    // Without a closing "$" the pattern covers both titles, "Imprimer" and "Imprimer dans un
    // fichier PDF".
    EXPECT_TRUE(session->WaitWindowGone("^Imprimer"));
    Shoot("printed");

    const std::string printed = root + "/croise.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + printed + "' 2>/dev/null").c_str()));
    const std::string read = ReadWholeFile(printed);
    // pdftotext ends each page with a form feed, so a second one means a second page. With none at
    // all, npos + 1 wraps to 0 and the search still finds nothing.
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
        // Numbers are read from past the label, so that digits in a category's own text are not
        // taken for counts.
        const std::vector<double> shown = NumbersIn(line.substr(line.find(region.categories[r]) + region.categories[r].size()));
        double total = 0;
        for (std::size_t c = 0; c < note.categories.size(); ++c)
        {
            // With 5 notes, region 1 and note 2 (both from 0) are at 1 * 5 + 2 = 7.
            const double expected = counts[r * note.categories.size() + c];
            ASSERT_GT(shown.size(), c) << line;
            EXPECT_EQ(shown[c], expected) << "column " << note.categories[c] << ": " << line;
            total += expected;
        }
        // Summed from R's counts, not from the printed ones, so the grand total below is checked
        // independently.
        all += total;
        ASSERT_GT(shown.size(), note.categories.size()) << line;
        EXPECT_EQ(shown[note.categories.size()], total) << "the row's total: " << line;
    }
    const std::string totals = LineStartingWith(read, "TOTAL");
    ASSERT_FALSE(totals.empty()) << read;
    const std::vector<double> column = NumbersIn(totals);
    // One number per note and the grand total, no more: this is what makes back() the grand total.
    ASSERT_EQ(column.size(), note.categories.size() + 1) << totals;
    EXPECT_EQ(column.back(), all) << totals;

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^TABLEAU CROISE"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

// The single value false gives one run, named "bare".
INSTANTIATE_TEST_SUITE_P(Quorin, QuorinPrintedCrossTableRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
