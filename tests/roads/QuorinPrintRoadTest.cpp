#include "tests/roads/QuorinRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace roads
{
namespace
{

// Reads the events waiting on an inotify descriptor: true once one names the file.
bool SawRemoval(int watch, const char* name)
{
    alignas(inotify_event) char buffer[4096];
    bool seen = false;
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            seen = seen || (event->len > 0 && std::strcmp(event->name, name) == 0);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    return seen;
}

struct FirstQuestion
{
    std::string name;
    std::vector<std::string> categories; // those of plain ASCII, as the PDF's text shows them unchanged
};

FirstQuestion ReadFirstQuestion(const std::string& questionnaire)
{
    FirstQuestion first;
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr) || survey.GetQuestionCount() == 0)
        return first;
    const Question& question = *survey.GetQuestion(0);
    first.name = question.GetName().GetText();
    const Strings categories = question.GetModalities();
    for (int c = 0; c < question.GetModalityCount(); ++c)
    {
        const std::string label = categories[c]->GetText();
        bool plain = !label.empty();
        for (const unsigned char ch : label)
            plain = plain && ch >= 0x20 && ch < 0x7F;
        if (plain)
            first.categories.push_back(label);
    }
    return first;
}

class QuorinPrintRoad : public QuorinRoad
{
};

} // namespace

// The sample survey: Ctrl+K on its first question shows the flat table;
// Ctrl+P on it (never through an opened menu) asks where to print ("Fichier
// PDF" with no print system), then the PDF's name; the file, read back by
// pdftotext, holds one page with the table's question and its categories in
// order; the printer chosen is kept in the program's settings, the table in
// the survey's history (its own files saved).
TEST_P(QuorinPrintRoad, CtrlPPrintsTheFlatTableToAPdfFile)
{
    if (std::system("command -v pdftotext > /dev/null") != 0)
        GTEST_FAIL() << "poppler-utils is a test dependency (scripts/deps.txt)";
    const FirstQuestion first = ReadFirstQuestion(surveyFolder + "/enquete.que");
    ASSERT_FALSE(first.name.empty());
    ASSERT_FALSE(first.categories.empty()) << "the first question has categories of plain text";

    const std::string pdf = root + "/tableau.pdf";
    std::filesystem::remove(pdf);
    // No print system answers (nothing can reach a real printer): the list
    // of printers is empty and "Fichier PDF" is the choice.
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}, {"CUPS_SERVER=" + root + "/no-print-system"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const unsigned long table = ShowFirstFlatTable(main);
    ASSERT_NE(table, 0u);
    Shoot("flat-table");

    ASSERT_NO_FATAL_FAILURE(PrintToPdf(table, pdf));
    Shoot("printed");

    const std::string text = root + "/tableau.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + text + "' 2>/dev/null").c_str()));
    const std::string read = ReadWholeFile(text);
    EXPECT_EQ(std::string::npos, read.find('\f', read.find('\f') + 1)) << "one page:\n" << read;
    std::size_t at = read.find(first.name);
    ASSERT_NE(std::string::npos, at) << first.name << " in\n" << read;
    for (const std::string& category : first.categories)
    {
        at = read.find(category, at);
        ASSERT_NE(std::string::npos, at) << category << " in\n" << read;
    }
    // The choice is kept for the next print, in the program's own section.
    bool kept = false;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root + "/home", ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->path().filename() == "Quorin.ini")
            kept = kept || ReadWholeFile(it->path().string()).find("[Imprimante]") != std::string::npos;
    EXPECT_TRUE(kept) << "the printer chosen is kept in Quorin.ini";

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^TABLEAU A PLAT"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinPrintRoad, ::testing::Values(false), RoadName);

class QuorinPrintStopRoad : public QuorinRoad
{
};

// Ctrl+P on the flat table, "Fichier PDF" and its name confirmed with
// Escape pressed at once, while the page prints: the job stops, leaving no
// PDF and no failure message, and the table takes input again: a second
// Ctrl+P prints it whole, and Escape then closes it.
TEST_P(QuorinPrintStopRoad, EscapeWhileTheTablePrintsStopsThePrintAndGivesTheTableBack)
{
    const std::string stopped = root + "/arrete.pdf", printed = root + "/imprime.pdf";
    std::filesystem::remove(stopped);
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}, {"CUPS_SERVER=" + root + "/no-print-system"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const unsigned long table = ShowFirstFlatTable(main);
    ASSERT_NE(table, 0u);

    ASSERT_NO_FATAL_FAILURE(AskPdfName(table));
    ASSERT_TRUE(session->Type(stopped));
    // The job creates its file when it starts and removes it when stopped:
    // that removal, watched from before the name is confirmed, is the sign
    // that the job has seen Escape, however late a loaded machine runs it.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, root.c_str(), IN_DELETE), 0);
    // The name confirmed and Escape pressed at once, held until the job has
    // stopped: the progress dialog drops the keys typed before it opened, but
    // its job looks at the keys' state before the page goes out. The display
    // has no key repeat, so the held key presses once. The program is held
    // still while the two keys go out, so that both are struck before it
    // takes the first, as a user's are, however a loaded machine delays
    // xdotool between them (the page would be out before the second).
    std::string ignored;
    ASSERT_EQ(0, kill(quorin.GetPid(), SIGSTOP));
    const bool struck = session->XdoTool({"key", "--delay", "0", "Return", "keydown", "Escape"}, ignored);
    ASSERT_EQ(0, kill(quorin.GetPid(), SIGCONT));
    ASSERT_TRUE(struck);
    const bool removed = WaitUntil([&] { return SawRemoval(watch, "arrete.pdf"); }, "the stopped print's file removed");
    close(watch);
    ASSERT_TRUE(session->XdoTool({"keyup", "Escape"}, ignored));
    EXPECT_TRUE(removed) << "the print did not stop on Escape";
    EXPECT_TRUE(session->WaitWindowGone("^Imprimer"));
    EXPECT_NE(session->FindWindow("^TABLEAU A PLAT", 5000), 0u) << "Escape went to the table, not to the print";
    session->WaitScreenStill();
    Shoot("stopped");
    EXPECT_FALSE(std::filesystem::exists(stopped)) << "the stopped print left its file";

    // The table is usable again (a failure message would hold the keys): it prints, then closes.
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(table, printed));
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^TABLEAU A PLAT"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinPrintStopRoad, ::testing::Bool(), RoadName);

} // namespace roads
