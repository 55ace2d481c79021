#include "tests/roads/TalvekRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadScreenshot.h"

#include "tests/support/PdfWords.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <filesystem>
#include <map>
#include <sstream>

namespace roads
{
namespace
{

using testsupport::PdfWord;
using testsupport::ReadPdfWords;

// "Voir les résultats" in the study window. In the results window, from its
// right edge, its copy, print and check buttons on the band's middle line;
// the title of the view's first card ("sexe") from its left edge.
constexpr int ResultsX = 136, ResultsY = 299;
constexpr int CopyFromRight = 135, PrintFromRight = 98, CheckFromRight = 32, BandY = 50;
constexpr int FirstCardX = 487, FirstCardY = 106;
// Where the sheet starts below the window's band.
constexpr int CardsFromY = 92;
// In "Variable et profil": "Limiter au profil :", "Modifier", the question's list and OK.
constexpr int LimitX = 20, LimitY = 41, ModifyX = 316, ModifyY = 69, QuestionX = 180, QuestionY = 130, OkX = 233,
              OkY = 167;

// The word to the right of a word on its line, "" when none.
std::string NextOnLine(const std::vector<PdfWord>& words, const PdfWord& from)
{
    const PdfWord* next = nullptr;
    for (const PdfWord& w : words)
        if (std::abs(w.yMin - from.yMin) < 2 && w.xMin > from.xMax && (!next || w.xMin < next->xMin))
            next = &w;
    return next ? next->text : std::string();
}

// Per category label, the observations that chose it, counted from the
// answers file; with a filter, only those whose first answer to the
// filter's question is that code.
std::map<std::string, int> CategoryCounts(const DBase& survey, const char* name, const char* filter = nullptr,
                                          int filterCode = 0)
{
    const Question* by = nullptr;
    for (int q = 0; filter != nullptr && q < survey.GetQuestionCount(); ++q)
        if (ToStdString(survey.GetQuestion(q)->GetName()) == filter)
            by = survey.GetQuestion(q);
    std::map<std::string, int> counts;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
    {
        Question& question = *survey.GetQuestion(q);
        if (ToStdString(question.GetName()) != name)
            continue;
        for (int o = 0; o < survey.GetRecordCount(); ++o)
        {
            if (filter != nullptr && (by == nullptr || by->GetClosedAnswer(o, 0) != filterCode))
                continue;
            for (int p = 0; p < question.GetPositions(); ++p)
                if (const int code = question.GetClosedAnswer(o, p); code >= 1 && code <= question.GetModalityCount())
                    ++counts[question.GetModalities().GetAt(code - 1).ToUTF8().GetText()]; // as the PDF holds it
        }
    }
    return counts;
}

// The rows (label, count) of the first card of a copied page text whose
// title is that name and whose next line holds that text (its profile).
std::map<std::string, int> CopiedCardRows(const std::string& text, const std::string& title, const std::string& under)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::map<std::string, int> rows;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    {
        if (lines[i] != title || lines[i + 1].find(under) == std::string::npos)
            continue;
        for (std::size_t j = i + 2; j < lines.size() && !lines[j].empty(); ++j)
        {
            const std::size_t tab = lines[j].find('\t');
            if (tab != std::string::npos)
                rows[lines[j].substr(0, tab)] = std::atoi(lines[j].c_str() + tab + 1);
        }
        break;
    }
    return rows;
}

// The cards' title bands shown in the window below its own band: a grey run
// under a black edge, not under another grey band (a card's profile line).
// Each is counted, and those without the sheet's white just above their edge
// (a card drawn over another) are counted again as covering.
struct TitleBands
{
    int shown = 0;
    int covering = 0;
};

TitleBands FindTitleBands(const ScreenImage& image, const WindowBox& box, int fromY)
{
    constexpr unsigned long Band = 0xC0C0C0, Edge = 0x000000, Paper = 0xFFFFFF;
    constexpr int Shortest = 40;
    TitleBands bands;
    for (int y = box.y + fromY; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
        {
            if (PixelAt(image, x, y) != Band || PixelAt(image, x, y - 1) != Edge)
                continue;
            int end = x;
            while (PixelAt(image, end, y) == Band && PixelAt(image, end, y - 1) == Edge)
                ++end;
            bool inner = false, clear = true;
            for (int k = x; k < end; ++k)
            {
                inner = inner || PixelAt(image, k, y - 3) == Band;
                clear = clear && PixelAt(image, k, y - 3) == Paper;
            }
            if (end - x >= Shortest && !inner)
            {
                ++bands.shown;
                bands.covering += clear ? 0 : 1;
            }
            x = end;
        }
    return bands;
}

} // namespace

// "Voir les résultats" on the sample: its cards show their flat tables and
// charts (the program's dashboard style). Printed to "Fichier PDF", the PDF's
// texts read back with pdftotext: each category of the closed questions
// stands on its line with its count, a whole number equal to the answers
// file's, no text is taller than the cards' 8-point lines as the
// screen draws them, and none is printed over another. Then a click on the first card's title asks "Variable et
// profil": a profile chosen through "Modifier" (sexe = Homme) and another
// question (region), OK shows that question's table on that profile, read
// back through the window's "Copier texte" and equal to the answers file's
// counts; Return in the open question list takes region and leaves the dialog
// open, and the grown card covers no other. The window's buttons are found from its own place on the screen,
// with or without a window manager. Left unsaved, the study is as it was.
TEST_P(TalvekRoad, TheResultsStageShowsTablesAndChartsAndPrintsThemAsShown)
{
    ASSERT_TRUE(StartTalvek({"enquete.hyp"}));
    const unsigned long study = WaitForStudyWindow();
    ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    ASSERT_TRUE(ClickIn(study, ResultsX, ResultsY));
    DismissTips();
    const unsigned long results = session->FindWindow(SampleSheetDialogTitle);
    ASSERT_NE(results, 0u) << ReadWholeFile(root + "/talvek.log");
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(results, box));
    (void)session->WaitScreenStill();
    Shoot("results");
    ASSERT_TRUE(ClickIn(results, box.width - PrintFromRight, BandY));
    ASSERT_NE(session->FindWindow("^Imprimer les r"), 0u);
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
    // Each text readable: none printed over another (the numeric cards' box plot values among them).
    const std::vector<PdfWord> firstPage = ReadPdfWords(pdf, 1, 1);
    for (std::size_t i = 0; i < firstPage.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
        {
            const PdfWord& a = firstPage[i];
            const PdfWord& b = firstPage[j];
            EXPECT_FALSE(a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax)
                << "\"" << a.text << "\" printed over \"" << b.text << "\"";
        }

    // The first card's variable and profile.
    ASSERT_TRUE(session->WaitWindowGone("^Imprimer"));
    ASSERT_TRUE(ClickIn(results, FirstCardX, FirstCardY));
    const unsigned long card = session->FindWindow("^Variable et profil$");
    ASSERT_NE(card, 0u) << "no dialog on a click of the card";
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickIn(card, LimitX, LimitY));
    ASSERT_TRUE(ClickIn(card, ModifyX, ModifyY));
    (void)session->WaitScreenStill();
    Shoot("profile-menu");
    // "Définir un autre profil...", then the first question (sexe), its first category (Homme).
    ASSERT_TRUE(session->Keys("Down Down Right"));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->Keys("Return"));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickIn(card, QuestionX, QuestionY));
    (void)session->WaitScreenStill();
    // From sexe to region: Return in the open list takes it, and the dialog stays.
    ASSERT_TRUE(session->Keys("Down Return"));
    (void)session->WaitScreenStill();
    Shoot("variable-and-profile");
    ASSERT_NE(session->FindWindow("^Variable et profil$", 500), 0u) << "Return in the list ended the dialog";
    ASSERT_TRUE(ClickIn(card, OkX, OkY));
    ASSERT_TRUE(session->WaitWindowGone("^Variable et profil$")) << "OK refused";
    (void)session->WaitScreenStill();
    Shoot("card-on-profile");
    // The card grew (region and its profile): the sample's six cards are
    // placed again, none drawn over another.
    ScreenImage screen;
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), screen));
    const TitleBands bands = FindTitleBands(screen, box, CardsFromY);
    EXPECT_EQ(bands.shown, 6);
    EXPECT_EQ(bands.covering, 0) << "a card drawn over another";
    ASSERT_TRUE(ClickIn(results, box.width - CopyFromRight, BandY));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->Keys("Down Return")); // "Copier texte"
    (void)session->WaitScreenStill();
    const std::string copied = ReadClipboardText(session->GetDisplayName());
    const std::map<std::string, int> shown = CopiedCardRows(copied, "region", "Homme");
    const std::map<std::string, int> expected = CategoryCounts(survey, "region", "sexe", 1);
    ASSERT_FALSE(shown.empty()) << "no card of region on the profile in the copied text:\n" << copied;
    ASSERT_FALSE(expected.empty());
    int total = 0;
    for (const auto& [label, count] : shown)
    {
        SCOPED_TRACE(label);
        const auto found = expected.find(label);
        EXPECT_EQ(count, found == expected.end() ? 0 : found->second);
        total += count;
    }
    int men = 0;
    for (const auto& [label, count] : expected)
        men += count;
    EXPECT_EQ(total, men) << "a category of region missing from the card";

    ASSERT_TRUE(ClickIn(results, box.width - CheckFromRight, BandY)); // the check button: the views
    ASSERT_TRUE(session->WaitWindowGone(SampleSheetDialogTitle));
    ASSERT_NO_FATAL_FAILURE(QuitViewsAnswering(false));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

} // namespace roads
