// The report of a card's factorial analysis: its sections, its numbers
// against R, its one-line message, the list's columns, and the transfers
// (a text file written whole, a printed PDF read back).
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/Service.h"
#include "core/MissingValue.h"
#include "core/io/FileSystem.h"
#include "core/text/NumberText.h"
#include "dialogs/objects/results/CardResultsDialog.h"
#include "dialogs/objects/results/CardResultsReport.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/dialogs/FileDialog.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Windows.h"
#include "ui/sys/DesktopPrintDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "SuiteResources.h"
#include "tests/dialogs/DrivenDialog.h"
#include "ui/window/ControlFunctions.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/CellCodes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/sys/RichTextPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The report's text is single-byte, while the accented literals in these tests are UTF-8, so texts
// are converted here before they are compared.
std::string CardResultsUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Returns what the command writes to its standard output, read in blocks until fread gives 0. The
// exit status is dropped and a pipe that cannot be opened gives an empty string, so a caller has
// to check the text itself.
std::string CardResultsCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        (void)pclose(pipe);
    }
    return out;
}

// Prints to a PDF file of this run.
class CardResultsPdf : public PrintDialog
{
public:
    // Answers as a user who accepts the dialog: true lets the printing go on, and the output file
    // sends it to a PDF. The other settings stay as the caller filled them in, and output must be
    // set before the dialog prints.
    bool Ask(PrintQuestion& question) override
    {
        question.settings.outputFile = output;
        return true;
    }
    std::string output;
};

// The 3 x 3 table of the reference: rows A, columns B.
const std::vector<std::vector<int>> CardResultsTable = {{10, 20, 30}, {30, 20, 10}, {5, 5, 40}};

class CardResultsDialogTest : public ::testing::Test
{
protected:
    // Builds a survey of two closed questions whose crossing is CardResultsTable. The cells add up
    // to 60 + 60 + 50 = 170 answers, one record each, so the record count is set before the codes
    // are stored.
    void SetUp() override
    {
        // One folder per test name, emptied first, so that a file left by an earlier run cannot
        // make an existence check or a comparison pass.
        folder = std::filesystem::path(SUITE_OUTPUT_DIR) /
                 ("card-results-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::SetMessageBoxEcho(false);
        // The log is shared by the whole process. It is cleared here because the saving test
        // counts the messages in it exactly.
        platform::ClearMessageBoxLog();
        study.database = std::make_unique<DBase>(File(""), String(""));
        const testsupport::CellCodes codes = testsupport::CodesOfCells(CardResultsTable);
        study.database->SetRecordCount(static_cast<int>(codes.rows.size()));
        // B is added before A, which makes it question 1 and A question 2. The numbered names "1.
        // B, 2. A" depend on this order.
        columns = studytest::AddQuestion(*study.database, TypeClosed, "B", "b1;b2;b3");
        rows = studytest::AddQuestion(*study.database, TypeClosed, "A", "a1;a2;a3");
        studytest::SetCodes(*rows, codes.rows);
        studytest::SetCodes(*columns, codes.columns);
    }
    void TearDown() override
    {
        rules.RemoveAll();
        platform::SetMessageBoxEcho(true);
    }
    // Analyses B by A with default options, which gives a simple correspondence analysis. The
    // result belongs to study.statistics: the tests use the pointer and do not delete it.
    const StatisticXXX* Analysis()
    {
        // Both lists are emptied first so that a second call does not add to the first one's
        // content. They run in parallel, with one rules object per question at the same index.
        questions.SetCount(0);
        rules.RemoveAll();
        // The first question supplies the columns and the second the rows, hence the title "B, A"
        // and the column sections placed before the row sections.
        for (Question* q : {columns, rows})
        {
            questions.Add(q);
            rules.Add(new StatisticRules());
        }
        return study.statistics.GetStatisticXXX(none, questions, rules, FactorAnalysisOptions());
    }
    // Splits a report at CR LF and keeps the empty lines, so an index here is also the row number
    // in the dialog's list. A last line without CR LF fails the test and is left out.
    static std::vector<std::string> Lines(const String& report)
    {
        std::vector<std::string> lines;
        const std::string text = CardResultsUtf8(report);
        std::size_t start = 0;
        while (start < text.size())
        {
            const std::size_t end = text.find("\r\n", start);
            // The loop must stop when no line end is found: npos + 2 wraps round to 1, and the
            // search would start again near the beginning without end.
            EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    // Picks the lines that start with "* " and drops these two characters. rfind with position 0
    // can match at the start of the line only, so a "* " further on is not taken for a title.
    static std::vector<std::string> Titles(const String& report)
    {
        std::vector<std::string> titles;
        for (const std::string& line : Lines(report))
            if (line.rfind("* ", 0) == 0)
                titles.push_back(line.substr(2));
        return titles;
    }

    std::filesystem::path folder;
    PlainStudySettings studySettings;
    // Members are built in this order and destroyed in reverse, so the settings service is in
    // place before study is built and stays until study is gone.
    ScopedService<StudySettings> studyService{&studySettings};
    Study study;
    Question* rows = nullptr;
    Question* columns = nullptr;
    Samples none;
    Questions questions;
    ArrayList<StatisticRules> rules;
};

// R: the singular values of the standardised residuals give the eigenvalues,
// chi-square / n the total inertia.
std::vector<double> CardResultsREigenvalues(const std::string& out)
{
    // R fills a matrix by columns, so 10, 30, 5 is column b1 of the table. The squares of the
    // first two singular values are printed because a 3 x 3 table has at most 3 - 1 = 2 factors,
    // then chi-square / n. Twelve significant digits leave room for the 1e-9 tolerance of the
    // comparison. The program stands between single quotes for the shell and the path between
    // double quotes for R, so the path may contain neither.
    const std::string call =
        "Rscript -e 't <- matrix(c(10,30,5,20,20,5,30,10,40), nrow = 3); p <- t / sum(t); r <- rowSums(p); "
        "c <- colSums(p); s <- (p - r %o% c) / sqrt(r %o% c); d <- svd(s)$d; "
        "cat(sprintf(\"%.12g\", c(d[1:2]^2, unname(chisq.test(t)$statistic) / sum(t))), file = \"" +
        out + "\")' 2>/dev/null";
    std::vector<double> values;
    // A failed run, for instance when Rscript is not installed, gives an empty vector. The
    // caller's check that there are 3 values then reports it.
    if (std::system(call.c_str()) != 0)
        return values;
    std::ifstream in(out);
    double v = 0;
    while (in >> v)
        values.push_back(v);
    return values;
}

} // namespace

// The analysed variables are named as the survey's lists name them: numbered
// while the settings number question names.
TEST_F(CardResultsDialogTest, TheVariablesLineFollowsTheNumberedNames)
{
    const StatisticXXX* analysis = Analysis();
    ASSERT_NE(analysis, nullptr);
    // Only the last argument differs between the two reports. The calls with two arguments
    // elsewhere also expect "B, A", so plain names are the default.
    const std::vector<std::string> plain = Lines(BuildCardResultsReport(analysis, false, false));
    const std::vector<std::string> numbered = Lines(BuildCardResultsReport(analysis, false, true));
    ASSERT_GE(plain.size(), 2u);
    ASSERT_GE(numbered.size(), 2u);
    EXPECT_EQ(plain[1], "* B, A");
    EXPECT_EQ(numbered[1], "* 1. B, 2. A");
}

// Checks the report in two steps: its titles in order, then its figures. The eigenvalues of the
// analysis are compared with those R computes from the same table, and the expected lines are
// built from R's values, not from the analysis.
TEST_F(CardResultsDialogTest, ACorrespondenceAnalysisReportsItsSectionsAndTheNumbersOfR)
{
    const StatisticXXX* analysis = Analysis();
    ASSERT_NE(analysis, nullptr);
    ASSERT_EQ(analysis->GetKind(), KindAFC);
    const String report = BuildCardResultsReport(analysis, false);
    EXPECT_EQ(Titles(report),
              (std::vector<std::string>{"Analyse factorielle des correspondances", "B, A",
                                        "Variance expliquée par les facteurs",
                                        "Coordonnées des modalités en colonnes",
                                        "Cosinus carrés des modalités en colonnes",
                                        "Contributions des modalités en colonnes",
                                        "Coordonnées des modalités en lignes",
                                        "Cosinus carrés des modalités en lignes",
                                        "Contributions des modalités en lignes"}))
        << "no Burt table, correlations or observations";
    const std::vector<std::string> lines = Lines(report);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "* Analyse factorielle des correspondances");
    EXPECT_EQ(lines[1], "* B, A") << "the first two titles have no empty line before them";
    // From the third title on, an empty line comes before the section. The Burt test relies on
    // this to find where its table ends.
    EXPECT_EQ(lines[2], "");

    const std::vector<double> r = CardResultsREigenvalues((folder / "r.txt").string());
    ASSERT_EQ(r.size(), 3u) << "Rscript";
    // These constants check the R call itself, so that a mistake in its program is not taken for
    // an error of the analysis. The tolerance is 1e-7 because they are written with seven
    // decimals.
    EXPECT_NEAR(r[0], 0.2725616, 1e-7);
    EXPECT_NEAR(r[1], 0.0246606, 1e-7);
    EXPECT_NEAR(r[0] + r[1], r[2], 1e-9) << "the total inertia is chi-square / n";
    const Vector& eigen = analysis->GetEigenvalues();
    ASSERT_EQ(eigen.GetCount(), 2);
    EXPECT_NEAR(eigen[0], r[0], 1e-9);
    EXPECT_NEAR(eigen[1], r[1], 1e-9);
    EXPECT_NEAR(eigen[0] + eigen[1], r[2], 1e-9);
    // The first factor's part of the total inertia: 100 * 0.2725616 / 0.2972222 = 91.703. With two
    // factors the second one has the rest, 8.297, and the cumulated line ends at 100.
    const double share = 100 * r[0] / r[2];
    EXPECT_NEAR(share, 91.70, 0.005);
    // Compares whole lines, so a label, its tabs and its formatted values must match together. The
    // position in the report is not checked.
    auto find = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(find("\tF1\tF2"));
    EXPECT_TRUE(find("Valeur propre\t" + CardResultsUtf8(CardResultsValue(r[0], false)) + "\t" +
                     CardResultsUtf8(CardResultsValue(r[1], false))));
    EXPECT_TRUE(find("% expliqué\t" + CardResultsUtf8(CardResultsPercent(share)) + "\t" +
                     CardResultsUtf8(CardResultsPercent(100 - share))));
    EXPECT_TRUE(find("% cumulé\t" + CardResultsUtf8(CardResultsPercent(share)) + "\t" +
                     CardResultsUtf8(CardResultsPercent(100))));
    // The lines above are built with the formatting functions themselves and would follow any
    // change in them. This literal fixes the format: three decimals, the local separator and no
    // space before the percent sign.
    EXPECT_EQ(CardResultsUtf8(CardResultsPercent(share)), std::string("91") + GetDecimalChar() + "703%") << "3 decimals";
}

// A multiple correspondence analysis of three questions opens with its Burt
// table: one line per category, the crossing of B and A is the table the
// answers were made from, each question's own block its counts on the
// diagonal and "-" elsewhere.
TEST_F(CardResultsDialogTest, AMultipleAnalysisReportsItsBurtTableFirst)
{
    // C alternates c1, c2 from the first record on, so with 170 records each category has 85. It
    // is independent of the way A and B were filled.
    Question* third = studytest::AddQuestion(*study.database, TypeClosed, "C", "c1;c2");
    std::vector<int> codes;
    for (int i = 0; i < study.database->GetRecordCount(); ++i)
        codes.push_back(i % 2 + 1);
    studytest::SetCodes(*third, codes);
    // Analysis() handles two questions with default options, so the lists are filled here instead.
    // The order B, A, C fixes the lines of the Burt table: 0 to 2 for B, 3 to 5 for A, 6 and 7 for
    // C.
    questions.SetCount(0);
    rules.RemoveAll();
    for (Question* q : {columns, rows, third})
    {
        questions.Add(q);
        rules.Add(new StatisticRules());
    }
    FactorAnalysisOptions options;
    // Asks for the multiple analysis, which gives KindAFCm where the default options of Analysis()
    // give KindAFC.
    options.multiple = true;
    const StatisticXXX* analysis = study.statistics.GetStatisticXXX(none, questions, rules, options);
    ASSERT_NE(analysis, nullptr);
    ASSERT_EQ(analysis->GetKind(), KindAFCm);
    const String report = BuildCardResultsReport(analysis, false);
    const std::vector<std::string> titles = Titles(report);
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(titles[2], "Tableau de Burt");
    EXPECT_EQ(titles[3], "Variance expliquée par les facteurs");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Contributions des variables"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Observations"), titles.end());

    const std::vector<std::string> lines = Lines(report);
    const auto burt = std::find(lines.begin(), lines.end(), "* Tableau de Burt");
    ASSERT_NE(burt, lines.end());
    // Reads the lines after the title up to the next empty line and cuts each at its tabs. Field 0
    // is the category's name, so category k is in field 1 + k and a line has 1 + 8 = 9 fields.
    std::vector<std::vector<std::string>> table;
    for (auto line = burt + 1; line != lines.end() && !line->empty(); ++line)
    {
        std::vector<std::string> fields;
        std::stringstream in(*line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        table.push_back(fields);
    }
    ASSERT_EQ(table.size(), 8u) << "3 + 3 + 2 categories, no header";
    int total = 0;
    for (int a = 0; a < 3; ++a)
    {
        total = 0;
        for (int b = 0; b < 3; ++b)
        {
            const int count = CardResultsTable[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            total += count;
            ASSERT_EQ(table[static_cast<std::size_t>(3 + a)].size(), 9u);
            EXPECT_EQ(table[static_cast<std::size_t>(3 + a)][static_cast<std::size_t>(1 + b)], std::to_string(count))
                << "A row " << a << " by B column " << b;
            EXPECT_EQ(table[static_cast<std::size_t>(b)][static_cast<std::size_t>(1 + 3 + a)], std::to_string(count))
                << "both halves";
        }
        EXPECT_EQ(table[static_cast<std::size_t>(3 + a)][static_cast<std::size_t>(4 + a)], std::to_string(total));
        for (int other = 0; other < 3; ++other)
        {
            if (other == a)
                continue;
            // A closed question gives one answer per record, so two categories of A never meet.
            // Fields 5 and 6 of a1's line show "-" and not 0.
            EXPECT_EQ(table[static_cast<std::size_t>(3 + a)][static_cast<std::size_t>(4 + other)], "-");
        }
    }
    EXPECT_EQ(table[0][0], "b1");
    EXPECT_EQ(table[6][0], "c1");
    const int records = study.database->GetRecordCount();
    // c1 takes the first record and so has one more than c2 when the number of records is odd,
    // which is why the half is rounded up here and down for c2.
    EXPECT_EQ(table[6][7], std::to_string((records + 1) / 2));
    EXPECT_EQ(table[7][8], std::to_string(records / 2));
}

// The drawn rows: a title spans the row in bold from its third character;
// the first column is left-aligned, a text starting with a letter centred
// in its column (accented letters too), a number right-aligned; a text too
// wide loses characters from its end until it fits.
TEST(CardResultsRows, TitlesSpanTheRowAndFieldsAlignByTheirFirstCharacter)
{
    // With the row starting at 10, the columns start at 10, 60 and 100.
    const std::vector<int> widths = {50, 40, 40};
    const platform::Rect row{10, 0, 160, 16};
    // A fixed width per character replaces a real font: 6, or 7 in bold. The positions can then be
    // worked out by hand, and the layout is tested without a window.
    const auto measure = [](const String& text, bool bold) { return text.GetLength() * (bold ? 7 : 6); };
    struct Case
    {
        std::vector<const char*> fields;
        std::vector<CardResultsDialog::Cell> cells;
        const char* why;
    };
    // "Valeur propre" takes 13 * 6 = 78 of 50, so it is cut to 8 characters, 48 wide. "0,272" is
    // 30 wide and starts at 60 + 40 - 30 = 70; "F2" is 12 wide and starts at 100 + 14 = 114. The
    // title takes 12 * 7 = 84, more than the first column, and is still whole because it spans the
    // row.
    const Case cases[] = {
        {{"* Observations"}, {{"Observations", 10, true}}, "a title, bold from the row's left"},
        {{"Valeur propre", "0,272", "F2"},
         {{"Valeur p", 10, false}, {"0,272", 60 + 40 - 30, false}, {"F2", 100 + (40 - 12) / 2, false}},
         "first column left and cut to its width, a number right, a letter centred"},
        {{"", "\xC9t\xE9", "-"}, {{"\xC9t\xE9", 60 + (40 - 18) / 2, false}, {"-", 100 + 40 - 6, false}},
         "an empty field is skipped; an accented letter is a letter"},
        {{"x", "123456789"}, {{"x", 10, false}, {"123456", 60 + 40 - 36, false}}, "a number too wide is cut"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        std::vector<String> fields;
        for (const char* field : c.fields)
            fields.emplace_back(field);
        // An empty field gives no cell, so the number of cells can be smaller than the number of
        // fields. The size is therefore checked before the cells are compared by index.
        const std::vector<CardResultsDialog::Cell> cells = CardResultsDialog::LayoutRow(fields, widths, row, measure);
        ASSERT_EQ(cells.size(), c.cells.size());
        for (std::size_t k = 0; k < cells.size(); ++k)
        {
            EXPECT_EQ(CardResultsUtf8(cells[k].text), CardResultsUtf8(c.cells[k].text)) << k;
            EXPECT_EQ(cells[k].x, c.cells[k].x) << k;
            EXPECT_EQ(cells[k].bold, c.cells[k].bold) << k;
        }
    }
}

TEST_F(CardResultsDialogTest, SmallAndMissingValuesAndTheMessageOnlyReport)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // "," stands for the local decimal separator.
    const Case cases[] = {{0.0004, "<0,001"}, {-0.0004, ">-0,001"}, {0, "0,000"}, {MissingValue, ""}, {1.23456, "1,235"}};
    // A value that would round to 0,000 without being zero is shown as a bound with its sign, so
    // only a true zero reads "0,000". A missing value is left empty, and others are rounded to
    // three decimals.
    for (const Case& c : cases)
    {
        std::string expected = c.text;
        std::replace(expected.begin(), expected.end(), ',', GetDecimalChar());
        EXPECT_EQ(CardResultsUtf8(CardResultsValue(c.value, false)), expected) << c.value;
    }
    EXPECT_EQ(CardResultsUtf8(CardResultsPercent(MissingValue)), "");

    // Without an analysis the report is one title line holding the message. This local name hides
    // the fixture's samples of the same name.
    const String none = BuildCardResultsReport(nullptr, false);
    EXPECT_EQ(CardResultsUtf8(none), "* L'analyse factorielle n'a pas de sens sur un tel groupe de variables.\r\n");
    // The title alone: the first column takes the whole list.
    EXPECT_EQ(CardResultsDialog::ColumnWidths(none, 512, [](const String&) { return 30; }), std::vector<int>{512});
    // Each column gets 4 more than its widest text: "x" is 10 wide and gives 14, "long" is 40 and
    // gives 44. The second column needs just 24 for "bb" but takes 44 too, so the value columns
    // are equal.
    const String two = Literal("x\ta\tlong\r\n\tbb\r\n");
    EXPECT_EQ(CardResultsDialog::ColumnWidths(two, 512, [](const String& t) { return 10 * t.GetLength(); }),
              (std::vector<int>{14, 44, 44}))
        << "every column from the second takes the widest of them";
}

// Calls SaveReport directly, without showing the dialog. The chooser service answers with a path
// in the user's place, first one that can be written, then one in a folder that does not exist.
TEST_F(CardResultsDialogTest, SavingWritesTheReportWholeAndAFailureIsSaid)
{
    const StatisticXXX* analysis = Analysis();
    CardResultsDialog dialog(analysis, study);
    dialogtest::AnsweringChooser chooser;
    ScopedService<FileChooser> chooserService{&chooser};
    chooser.answer = (folder / "rapport.txt").string();
    dialog.SaveReport();
    EXPECT_EQ(CardResultsUtf8(chooser.asked.title), "Exporter");
    // Opened in binary so that CR LF is compared as it was written, without any translation of
    // line ends.
    std::ifstream in(chooser.answer, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), std::string(dialog.GetReport().GetText())) << "the report exactly, single-byte";
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());

    // SetUp creates the test's folder but not "absent" in it, so the file cannot be created. The
    // log was empty just before, so the one message found afterwards comes from this call.
    chooser.answer = (folder / "absent" / "rapport.txt").string();
    dialog.SaveReport();
    EXPECT_FALSE(std::filesystem::exists(chooser.answer));
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u) << "a file that cannot be created is said";
}

TEST_F(CardResultsDialogTest, PrintingMakesAPdfThatStartsWithTheHeading)
{
    const StatisticXXX* analysis = Analysis();
    CardResultsDialog dialog(analysis, study);
    CardResultsPdf pdf;
    pdf.output = (folder / "rapport.pdf").string();
    ScopedService<PrintDialog> printService{&pdf};
    ASSERT_TRUE(dialog.PrintReport());
    // The final "-" makes pdftotext write to standard output, where CardResultsCommand reads it.
    // With -layout it keeps the page's arrangement, hence the blanks and page breaks skipped
    // before the heading is compared.
    const std::string text = CardResultsCommand("pdftotext -layout '" + pdf.output + "' -");
    const std::size_t first = text.find_first_not_of(" \n\f");
    ASSERT_NE(first, std::string::npos) << "pdftotext read nothing";
    // 41 is the length of the heading in bytes, so just the start of the text is compared and what
    // follows it does not matter.
    EXPECT_EQ(text.compare(first, 41, "* Analyse factorielle des correspondances"), 0) << text.substr(0, 200);
    EXPECT_NE(text.find("Variance expliquée par les facteurs"), std::string::npos);
}

// "Imprimer..." of the "Transférer" menu goes through the program's own
// print dialog: with "Fichier PDF" and a file name, the report is in the PDF.
TEST_F(CardResultsDialogTest, ImprimerOfTheTransferMenuPrintsTheReportToAPdfFile)
{
    ASSERT_TRUE(platform::RegisterStandardControls());
    resources::RegisterSuiteResources();
    auto display = std::make_unique<platform::HeadlessDisplay>();
    display->SetStallLimit(10000);
    // Taken before the pointer is moved away. The display is the same object afterwards, now held
    // by the platform, and the steps below are queued through this reference.
    platform::HeadlessDisplay& screen = *display;
    platform::SetDisplay(std::move(display));
    // Only "Fichier PDF": the test does not depend on the machine's printers.
    platform::SetPrintDialogPrinters([] { return platform::PrinterChoice{}; });
    DesktopPrintDialog printing;
    ScopedService<PrintDialog> printService{&printing};
    const std::string output = (folder / "coordonnees").string();
    const StatisticXXX* analysis = Analysis();
    dialogtest::Driven<CardResultsDialog> dialog(analysis, study);
    dialog.press = platform::IDCANCEL;
    // The input is queued before the click because Click returns only after the menu and the
    // dialogs it opens have closed. The queue follows the order of the windows: Return in the
    // print dialog, the file name, Return in the file dialog.
    dialog.step = [&](Window& w) {
        screen.QueueKey(platform::VK_RETURN); // the print dialog, on "Fichier PDF"
        screen.QueueStep([&] {
            // Looked up when the step runs, not when it is queued: the file dialog does not exist
            // before, and it is the active window by then.
            const platform::HWND name = platform::GetDlgItem(platform::GetActiveWindow(), platform::FileDialogNameId);
            (void)platform::SetFocus(name);
            (void)platform::SetWindowText(name, output.c_str());
        });
        screen.QueueKey(platform::VK_RETURN);
        platform::QueuePopupMenuChoice(2); // "Imprimer..."
        dialogtest::Driven<CardResultsDialog>::Click(w, 4);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    platform::SetPrintDialogPrinters(nullptr);
    // No step is left over, so both dialogs really opened and took their input. The name was given
    // without an extension; the PDF is looked for with ".pdf" added.
    EXPECT_EQ(screen.PendingSteps(), 0u);
    ASSERT_TRUE(std::filesystem::exists(output + ".pdf"));
    const std::string text = CardResultsCommand("pdftotext -layout '" + output + ".pdf' -");
    EXPECT_NE(text.find("* Analyse factorielle des correspondances"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("Coordonnées des modalités en lignes"), std::string::npos);
}

// The list holds one row per line of the report (empty lines too) and as
// many columns as the longest line has fields.
TEST_F(CardResultsDialogTest, TheListShowsEveryLineOfTheReport)
{
    ASSERT_TRUE(platform::RegisterStandardControls());
    resources::RegisterSuiteResources();
    auto display = std::make_unique<platform::HeadlessDisplay>();
    display->SetStallLimit(10000);
    platform::SetDisplay(std::move(display));
    const StatisticXXX* analysis = Analysis();
    dialogtest::Driven<CardResultsDialog> dialog(analysis, study);
    const std::vector<std::string> lines = Lines(dialog.GetReport());
    // The window exists only while DoModal runs, so the step copies what it reads into these
    // variables and the checks come afterwards. The -1 makes the count fail if the step never ran.
    // The name hides the fixture's question.
    int rows = -1;
    std::string title;
    std::string eigenLabel;
    std::shared_ptr<platform::Bitmap> shot;
    int firstWidth = 0, secondWidth = 0;
    dialog.press = platform::IDCANCEL;
    dialog.step = [&](Window& w) {
        const platform::HWND list = w.GetItem(3).GetHandle();
        rows = static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
        title = CardResultsUtf8(GetListCtrlText(list, 0, 0));
        // A line's index in the report is its row in the list, so the eigenvalue is read in the
        // row of its label, in column 1, the first factor.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("Valeur propre", 0) == 0)
                eigenLabel = CardResultsUtf8(GetListCtrlText(list, static_cast<int>(i), 1));
        // The rows as drawn by the dialog.
        const std::string png = (folder / "list.png").string();
        // An ASSERT inside the lambda leaves the lambda only, not the test. The bitmap can
        // therefore still be null after DoModal, and it is checked again before its pixels are
        // read.
        ASSERT_TRUE(platform::HeadlessDisplay::SaveWindowPng(list, png));
        ASSERT_EQ(platform::ImageError::None, platform::LoadImageFile(png, shot));
        firstWidth = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 0, 0));
        secondWidth = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 1, 0));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_TRUE(dialog.shown);
    EXPECT_EQ(rows, static_cast<int>(lines.size()));
    EXPECT_EQ(title, "Analyse factorielle des correspondances") << "a title shows without its marker";
    EXPECT_EQ(eigenLabel, CardResultsUtf8(CardResultsValue(analysis->GetEigenvalues()[0], false)));
    ASSERT_NE(shot, nullptr);
    // Dark pixels of the list between two x positions, its border left out.
    const auto ink = [&](int from, int to) {
        int dark = 0;
        for (int y = 2; y < shot->Height() - 2; ++y)
            for (int x = std::max(from, 2); x < to; ++x)
                dark += (shot->GetPixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
        return dark;
    };
    // The list has three columns, the names and two factors, and the columns from the second on
    // have the same width, so measuring one of them is enough.
    const int columnsEnd = firstWidth + 2 * secondWidth;
    EXPECT_GT(ink(0, firstWidth), 0) << "the first column's names";
    EXPECT_GT(ink(firstWidth, columnsEnd), 0) << "the values";
    EXPECT_GT(ink(columnsEnd + 4, shot->Width() - 20), 0) << "titles run on past the columns";
}
