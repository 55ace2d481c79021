/*
 * Prints the tables of a generated survey through an AutomaticPrintJob into PDF files and reads
 * those files back with poppler's tools to judge the pages. The fixture builds the survey, empties
 * an output folder and installs a PDF print dialog. A test sets that dialog's output file, and
 * where needed its page range, before calling Print, then compares the return value, the range
 * recorded in dialog.asked and the extracted text. The print setup, the current result table, the
 * display profiles and the installed printer are shared state, which the code resets, closes or
 * puts back around its checks.
 */
#include "analysis/analyses/output/AutomaticPrintJob.h"

#include "analysis/analyses/output/PrintLayout.h"
#include "analysis/analyses/output/PrintProgress.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Windows.h"
#include "tests/analysis/analyses/means/MeansFixture.h"
#include "tests/analysis/analyses/output/OutputTools.h"
#include "tests/analysis/document/PdfPrintSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace quorin;

namespace
{

// The number of names matters: with one crossed pair they make the seven tables expected below,
// and the header check looks for "6 questions".
constexpr const char* Names[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT"};

class AutomaticPrintJobTest : public MeansFixture
{
protected:
    void SetUp() override
    {
        MeansFixture::SetUp();
        std::string categories;
        for (int c = 1; c <= 20; c++)
            categories += (c > 1 ? ";modalite" : "modalite") + std::to_string(c);
        // Questions are added before Open, and answers only after it. Twenty categories each make
        // the tables long enough for the job to need more than one page.
        for (const char* name : Names)
            questions.push_back(AddQuestion({.type = 1, .name = name, .categories = categories.c_str(), .categoryCount = 20}));
        Open();
        for (int i = 0; i < 40; ++i)
        {
            // Codes run from 1 to 20, and the step grows with the question. ALPHA gets each code
            // twice, while DELTA (q = 3) gets 4i % 20 + 1, so only 1, 5, 9, 13 and 17, eight times
            // each. That mix gives both even and uneven distributions for the commentary test.
            std::vector<std::vector<unsigned char>> answers;
            for (std::size_t q = 0; q < questions.size(); q++)
                answers.push_back({static_cast<unsigned char>((i * (q + 1)) % 20 + 1)});
            Append(answers);
        }
        // The answers have just changed under the selection, so its counts are marked as no longer
        // valid.
        doc.selection.countsValid = false;
        output = testsupport::PerTestOutput("automatic_print");
        // The folder is emptied first, so a PDF left by an earlier run can neither stand in for a
        // new one nor upset the checks that no file was made.
        std::filesystem::remove_all(output);
        std::filesystem::create_directories(output);
        ThePrintSetup() = PrintSetup{};
    }
    void TearDown() override
    {
        // The result table goes before the base fixture takes down the survey it was made from.
        FreeResultTable();
        MeansFixture::TearDown();
    }
    // Each table's title, its lines in the batch's order.
    std::vector<std::vector<std::string>> Titles(int families)
    {
        // The titles are read by preparing each listed table directly, not through the job, which
        // gives the PDF checks an independent reference in list order. Closing the table at the
        // end leaves none current before a test prints.
        std::vector<std::vector<std::string>> titles;
        for (const AutomaticElement& e : ListAutomaticElements(families))
        {
            EXPECT_TRUE(PrepareAnalysisTable(e.index, e.kind));
            titles.push_back(Lines(Utf8(CurrentResult()->Title)));
        }
        CloseResultTable();
        return titles;
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        // Cuts at line feeds, trims blanks, carriage returns and form feeds, and drops what is
        // then empty, so titles and extracted pages compare alike: "A \r\n\n B" gives "A" and "B".
        // The form feed matters because pdftotext ends a page with one. A last line without a line
        // feed is kept.
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start <= text.size())
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            line.erase(0, line.find_first_not_of(" \r\f"));
            line.erase(line.find_last_not_of(" \r\f") + 1);
            if (!line.empty())
                lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
    // Whether the title's lines stand one under the other, alone on their lines.
    static bool HoldsTitle(const std::string& page, const std::vector<std::string>& title)
    {
        // The title must match a consecutive run of whole lines. A title that merely appears
        // inside a longer line, such as a table row, does not count.
        const std::vector<std::string> lines = Lines(page);
        return std::search(lines.begin(), lines.end(), title.begin(), title.end()) != lines.end();
    }
    int PdfPages(const std::string& pdf)
    {
        // Gives -1 when pdfinfo fails too, since RunAndRead then returns an empty text. The 6
        // skips the length of "Pages:", and atoi passes over the blanks that follow.
        const std::string info = outputtools::RunAndRead("pdfinfo '" + pdf + "'", output / "info.txt");
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }
    std::string PageText(const std::string& pdf, int page)
    {
        // Pages count from 1. Giving the same number as first and last extracts that page alone,
        // and -layout keeps its text lines as they stand on the paper.
        const std::string p = std::to_string(page);
        return outputtools::RunAndRead("pdftotext -f " + p + " -l " + p + " -layout '" + pdf + "' -",
                                       output / "page.txt");
    }
    // The page each title is found on (0 when on none, -1 when on several).
    std::vector<int> PagesOfTitles(const std::string& pdf, int pages, const std::vector<std::vector<std::string>>& titles)
    {
        std::vector<int> found(titles.size(), 0);
        for (int page = 1; page <= pages; page++)
        {
            const std::string text = PageText(pdf, page);
            // The first hit stores the page and any later one turns it into -1, which then stays,
            // because only 0 is replaced by a page number.
            for (std::size_t i = 0; i < titles.size(); i++)
                if (HoldsTitle(text, titles[i]))
                    found[i] = found[i] == 0 ? page : -1;
        }
        return found;
    }

    std::vector<int> questions;
    std::filesystem::path output;
    PdfPrintDialog dialog;
    AutomaticPrintJob job;
    // Declared after dialog, so it is destroyed before the dialog it points to.
    ScopedService<PrintDialog> dialogInstalled{&dialog};
};

} // namespace

TEST_F(AutomaticPrintJobTest, TheTablesFollowOneAnotherOverThePagesTheJobOffers)
{
    if (!outputtools::HasTool("pdftotext") || !outputtools::HasTool("pdfinfo"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    // One crossed pair adds a single table to the six flat ones, hence the seven titles expected.
    ASSERT_EQ(0, ProgramCrossPair(questions[0], questions[1]));
    const std::vector<std::vector<std::string>> titles = Titles(FamilyFlat | FamilyCross);
    ASSERT_EQ(7u, titles.size());
    dialog.output = (output / "automatique.pdf").string();
    const int pages = job.Print(FamilyFlat | FamilyCross, false);
    ASSERT_GE(pages, 2) << "seven tables of twenty rows do not fit on one page";
    EXPECT_LT(pages, 7) << "the tables are not one a page";
    EXPECT_EQ(1, dialog.asked.minPage);
    EXPECT_EQ(pages, dialog.asked.maxPage) << "the print question offers the pages of the job";
    EXPECT_EQ(pages, PdfPages(dialog.output));
    EXPECT_EQ(nullptr, CurrentResult()) << "no table is left current";

    // Four checks together fix the layout: each title on exactly one page, page numbers that never
    // go down, the first title on page 1 and the last on the final page. The count per page then
    // rules out a page without a title in the middle.
    const std::vector<int> on = PagesOfTitles(dialog.output, pages, titles);
    for (std::size_t i = 0; i < on.size(); i++)
    {
        SCOPED_TRACE(titles[i].front());
        ASSERT_GE(on[i], 1) << "each title is on exactly one page";
        if (i > 0)
        {
            EXPECT_GE(on[i], on[i - 1]) << "the tables keep the batch's order";
        }
    }
    EXPECT_EQ(1, on.front());
    EXPECT_EQ(pages, on.back()) << "no page is left blank";
    for (int page = 1; page <= pages; page++)
    {
        EXPECT_NE(std::count(on.begin(), on.end(), page), 0) << "page " << page << " holds a table";
    }
    EXPECT_NE(std::string::npos, PageText(dialog.output, 1).find("Le Quorin")) << "the header opens the job";
    EXPECT_EQ(std::string::npos, PageText(dialog.output, 2).find("Le Quorin")) << "and only the job";

    // From page 2 to beyond the last: the pages 2 to the end, holding what they held.
    dialog.output = (output / "suite.pdf").string();
    // The upper bound lies past the end on purpose: the job must stop at its last page and return
    // the number of pages printed, not the number asked for.
    dialog.from = 2;
    dialog.to = pages + 5;
    const int printed = job.Print(FamilyFlat | FamilyCross, false);
    EXPECT_EQ(pages - 1, printed);
    EXPECT_EQ(pages - 1, PdfPages(dialog.output));
    const std::vector<int> later = PagesOfTitles(dialog.output, pages - 1, titles);
    // Choosing a range must not lay the tables out afresh. A title first found on page 3 is now on
    // page 2 of the shorter file, and one from page 1 is absent, which PagesOfTitles reports as 0.
    for (std::size_t i = 0; i < on.size(); i++)
        EXPECT_EQ(on[i] == 1 ? 0 : on[i] - 1, later[i]) << titles[i].front();
}

// Unless the titles are left out, each table goes with its title lines
// (the question's label, which no cell shows) above it and its commentary
// under it.
TEST_F(AutomaticPrintJobTest, EachTableGoesWithItsTitleAndItsCommentaryUnlessTheTitlesAreLeftOut)
{
    if (!outputtools::HasTool("pdftotext"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    doc.Question(questions[0]).Libelle.Set("Le premier des libelles");
    // Every flat table tests its distribution: "chi2 = " in its commentary.
    std::int32_t& tests = DisplayProfileTables()[18][1];
    // tests refers straight into the shared profile table, so the old value is kept and written
    // back at the end of the test.
    const std::int32_t before = tests;
    tests |= 0x10;
    std::size_t tested = 0; // the tables whose distribution is not even
    for (const AutomaticElement& e : ListAutomaticElements(FamilyFlat))
    {
        ASSERT_TRUE(PrepareAnalysisTable(e.index, e.kind));
        // Counted from the prepared tables, this is the number of commentaries the PDF must show.
        // It has to be above zero, or the printed comparison would hold even with no commentary at
        // all.
        tested += CurrentResult()->Notes.find("chi2 = ") != std::string::npos ? 1 : 0;
    }
    CloseResultTable();
    ASSERT_GT(tested, 0u);
    for (const bool omit : {false, true})
    {
        SCOPED_TRACE(omit);
        dialog.output = (output / (omit ? "sans-titres.pdf" : "titres.pdf")).string();
        ASSERT_GE(job.Print(FamilyFlat, omit), 1);
        const std::string text = outputtools::RunAndRead("pdftotext '" + dialog.output + "' -", output / "all.txt");
        std::size_t labels = 0, comments = 0;
        // After the first hit the search uses only "Le premier", which also finds a label broken
        // across lines after those words. Starting at at + 1 keeps the same hit from being counted
        // twice.
        for (std::size_t at = text.find("Le premier des libelles"); at != std::string::npos; at = text.find("Le premier", at + 1))
            ++labels;
        for (std::size_t at = text.find("chi2 = "); at != std::string::npos; at = text.find("chi2 = ", at + 1))
            ++comments;
        // The table's corner shows the title as well.
        EXPECT_EQ(omit ? 1u : 2u, labels) << text;
        EXPECT_EQ(omit ? 0u : tested, comments) << text;
    }
    tests = before;
}

// With the legends the job's header describes the survey (its questions and
// observations); without them it does not.
TEST_F(AutomaticPrintJobTest, TheHeaderDescribesTheSurveyWithTheLegends)
{
    if (!outputtools::HasTool("pdftotext"))
        GTEST_FAIL() << "poppler-utils is a test dependency";
    // Each phrase must be present with the legends and absent without them. The numbers come from
    // SetUp: six names and forty appended answers.
    for (const bool omit : {false, true})
    {
        SCOPED_TRACE(omit);
        dialog.output = (output / (omit ? "sans.pdf" : "avec.pdf")).string();
        ASSERT_GE(job.Print(FamilyFlat, omit), 1);
        const std::string text = PageText(dialog.output, 1);
        EXPECT_EQ(text.find("comporte 6 questions") != std::string::npos, !omit) << text;
        EXPECT_EQ(text.find("représente 40 observations") != std::string::npos, !omit) << text;
    }
}

TEST_F(AutomaticPrintJobTest, NothingToPrintCancelledOrAFileThatCannotBeMade)
{
    struct Case
    {
        int families;
        std::string file;
        int result;
        bool asked;
    };
    // SetUp creates only the output folder, so "absent" does not exist and the file cannot be
    // opened there.
    const std::string missing = (output / "absent" / "x.pdf").string();
    // No family gives 0 before the dialog is reached, whereas an impossible file gives -1 only
    // after the question has been put.
    for (const Case& c : {Case{0, (output / "rien.pdf").string(), 0, false}, Case{FamilyFlat, missing, -1, true}})
    {
        SCOPED_TRACE(c.families);
        dialog.asked = {};
        // Zero serves as the mark for "not asked", since a job that reaches the dialog offers at
        // least one page.
        dialog.asked.maxPage = 0;
        dialog.output = c.file;
        EXPECT_EQ(c.result, job.Print(c.families, false));
        EXPECT_EQ(c.asked, dialog.asked.maxPage > 0);
        EXPECT_FALSE(std::filesystem::exists(c.file));
    }
}

TEST_F(AutomaticPrintJobTest, AStopBetweenPagesDropsTheJob)
{
    ASSERT_EQ(0, ProgramCrossPair(questions[0], questions[1]));
    dialog.output = (output / "interrompu.pdf").string();
    // The progress window needs a display and registered control classes before its text and its
    // Stop button can be looked up.
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    std::vector<std::string> shown;
    // Returning true asks the job to stop. The texts are collected to show that the question came
    // once, after page one, while the progress window was still up.
    job.stopRequested = [&shown] {
        // The page's progress: its text and its "Stop".
        const platform::HWND progress = PrintProgressWindow();
        std::string text;
        if (progress != nullptr)
            (void)GetDlgItemString(progress, PrintProgressTextControl, &text, 256);
        shown.push_back(text);
        EXPECT_TRUE(progress != nullptr &&
                    platform::IsWindowVisible(platform::GetDlgItem(progress, PrintProgressStopButton)));
        return true;
    };
    // A stop returns 0, as an empty job does, and keeps -1 for failure. The unfinished PDF, the
    // progress window and the current table must all be gone afterwards.
    EXPECT_EQ(0, job.Print(FamilyFlat | FamilyCross, false)) << "stopped, not failed";
    ASSERT_EQ(1u, shown.size()) << "asked after the first page";
    EXPECT_NE(std::string::npos, shown[0].find("1 sur")) << shown[0];
    EXPECT_EQ(PrintProgressWindow(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dialog.output));
    EXPECT_EQ(nullptr, CurrentResult());
}

TEST_F(AutomaticPrintJobTest, StartUpInstallsTheJobAsTheBatchsPrinter)
{
    // Emptying the slot first means that Find can only return what InstallAutomaticPrinting put
    // there. The previous printer is kept and installed again at the end.
    AutomaticPrinter* before = Service<AutomaticPrinter>::Install(nullptr);
    InstallAutomaticPrinting();
    EXPECT_NE(nullptr, dynamic_cast<AutomaticPrintJob*>(Service<AutomaticPrinter>::Find()));
    Service<AutomaticPrinter>::Install(before);
}
