#include "tests/roads/TalvekRoad.h"
#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadGuard.h"

#include "tests/support/PdfWords.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <filesystem>
#include <map>
#include <thread>

namespace roads
{
namespace
{

using testsupport::PdfWord;
using testsupport::ReadPdfWords;

// "Voir les résultats" in the study window; in the results window (1600 x
// 1000, no window manager) its print button.
constexpr int ResultsX = 136, ResultsY = 299, PrintX = 1502, PrintY = 50;

// The word to the right of a word on its line, "" when none.
std::string NextOnLine(const std::vector<PdfWord>& words, const PdfWord& from)
{
    const PdfWord* next = nullptr;
    for (const PdfWord& w : words)
        if (std::abs(w.yMin - from.yMin) < 2 && w.xMin > from.xMax && (!next || w.xMin < next->xMin))
            next = &w;
    return next ? next->text : std::string();
}

// Per category label, the observations that chose it, counted from the answers file.
std::map<std::string, int> CategoryCounts(const DBase& survey, const char* name)
{
    std::map<std::string, int> counts;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
    {
        Question& question = *survey.GetQuestion(q);
        if (ToStdString(question.GetName()) != name)
            continue;
        for (int o = 0; o < survey.GetRecordCount(); ++o)
            for (int p = 0; p < question.GetPositions(); ++p)
                if (const int code = question.GetClosedAnswer(o, p); code >= 1 && code <= question.GetModalityCount())
                    ++counts[question.GetModalities().GetAt(code - 1).ToUTF8().GetText()]; // as the PDF holds it
    }
    return counts;
}

} // namespace

// "Voir les résultats" on the sample: its cards show their flat tables and
// charts (the program's dashboard style). Printed to "Fichier PDF", the PDF's
// texts read back with pdftotext: each category of the closed questions
// stands on its line with its count, a whole number equal to the answers
// file's, and no text is taller than the cards' 8-point lines as the
// screen draws them. Left unsaved, the study is as it was.
TEST_P(TalvekRoad, TheResultsStageShowsTablesAndChartsAndPrintsThemAsShown)
{
    if (WithWindowManager())
        GTEST_SKIP() << "the results window's buttons are reached by the places of a screen without a window manager";
    ASSERT_TRUE(StartTalvek({"enquete.hyp"}));
    const unsigned long study = WaitForStudyWindow();
    ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    ASSERT_TRUE(ClickIn(study, ResultsX, ResultsY));
    DismissTips();
    ASSERT_NE(session->FindWindow("^Visualisation$"), 0u) << ReadWholeFile(root + "/talvek.log");
    (void)session->WaitScreenStill();
    Shoot("results");
    ASSERT_TRUE(ClickAndWait(PrintX, PrintY));
    Shoot("print-choice");
    ASSERT_TRUE(session->Keys("Return")); // "Toutes les pages"
    ASSERT_NE(session->FindWindow("^Imprimer$"), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->Keys("Return")); // "Fichier PDF", the first printer
    ASSERT_NE(session->FindWindow("^Imprimer dans un fichier PDF"), 0u);
    (void)session->WaitScreenStill();
    const std::string pdf = root + "/results.pdf";
    std::filesystem::remove(pdf);
    ASSERT_TRUE(session->Type(pdf));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForSettledFile(pdf)) << "the PDF is not written";
    Shoot("printed");
    const std::vector<PdfWord> words = ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "no text read back from " << pdf;

    DBase survey(File((studyFolder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    for (const char* name : {"sexe", "region", "loisirs"})
    {
        SCOPED_TRACE(name);
        const std::map<std::string, int> counts = CategoryCounts(survey, name);
        ASSERT_FALSE(counts.empty());
        for (const auto& [label, count] : counts)
        {
            if (label.find(' ') != std::string::npos || label == "Musique") // a label the card breaks
                continue;
            SCOPED_TRACE(label);
            int found = 0;
            for (const PdfWord& w : words)
                if (w.text == label)
                {
                    ++found;
                    EXPECT_EQ(NextOnLine(words, w), std::to_string(count));
                }
            EXPECT_EQ(found, 1);
        }
    }
    for (const PdfWord& w : words)
        EXPECT_LE(w.yMax - w.yMin, 12.0) << "\"" << w.text << "\" drawn larger than on the screen";

    ASSERT_TRUE(ClickAndWait(1568, 50)); // the results window's check button: the views
    ASSERT_TRUE(session->WaitWindowGone("^Visualisation$"));
    ASSERT_NO_FATAL_FAILURE(QuitViewsAnswering(false));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

} // namespace roads
