#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadScreenshot.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace roads
{
namespace
{

// In the main window of the analysis stage: the "Analyser" menu's item
// "Tableaux de moyennes..." (command 70), two rows under "Tableaux croisés...".
constexpr int MeansItemY = 113;
// In "Tableaux de moyennes" (3/2 pixels a template unit across, 13/8 down
// under a 22-pixel caption): the combo of the closed question, the line of
// "loisirs" in its list (sexe, region, loisirs, note), the numeric
// questions' list (note, age, revenu) and OK.
constexpr int ComboX = 294, ComboY = 40;
constexpr int LeisureLineY = ComboY + 18 + 2 * 13;
constexpr int ListX = 100, FirstItemY = 91, ItemHeight = 13;
constexpr int OkX = 316, OkY = 22 + 215 * 13 / 8;
// In the analysis window: "AFC".
constexpr int FactorialButtonX = 156, FactorialButtonY = 58;

class QuorinMeansMapRoad : public QuorinRoad
{
protected:
    // R's eigenvalues of the correlations of the means of note, age and
    // revenu by leisure (each observation in every leisure it chose, those
    // that chose none in the non-responses' row; each mean over the
    // observations that answered the criterion).
    bool ReferenceFromR(std::vector<double>& values)
    {
        DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        if (!survey.Open(0, false, nullptr))
            return false;
        const std::string csv = root + "/means.csv";
        {
            std::ofstream out(csv);
            out << "loisir,note,age,revenu\n";
            std::vector<const Question*> columns;
            for (const char* name : {"loisirs", "note", "age", "revenu"})
                for (int q = 0; q < survey.GetQuestionCount(); q++)
                    if (ToStdString(survey.GetQuestion(q)->GetName()) == name)
                        columns.push_back(survey.GetQuestion(q));
            if (columns.size() != 4)
                return false;
            for (int o = 0; o < survey.GetRecordCount(); o++)
            {
                std::vector<int> codes;
                for (int code : columns[0]->GetAnswerCodes(o))
                    if (code > 0 && std::find(codes.begin(), codes.end(), code) == codes.end())
                        codes.push_back(code);
                if (codes.empty())
                    codes.push_back(0);
                for (int code : codes)
                {
                    out << code;
                    for (std::size_t c = 1; c < 4; c++)
                        out << "," << (columns[c]->IsMissing(o, false) ? std::string("NA")
                                                                       : std::to_string(columns[c]->GetNumericValue(o, 0)));
                    out << "\n";
                }
            }
        }
        const std::string script =
            "d <- read.csv('" + csv + "'); "
            "X <- sapply(d[, 2:4], function(v) tapply(v, d[['loisir']], mean, na.rm = TRUE)); "
            "cat(sprintf('%.10f', eigen(cor(X))[['values']]))";
        const std::string result = root + "/r.txt";
        if (std::system(("Rscript -e \"" + script + "\" > " + result).c_str()) != 0)
            return false;
        std::ifstream in(result);
        double v = 0;
        while (in >> v)
            values.push_back(v);
        return values.size() == 3;
    }
    // The blue pixels (the criteria's circle and loadings) of the window on the screen.
    int BluePixels(unsigned long window) const
    {
        ScreenImage image;
        WindowBox box;
        if (!session->GetWindowBox(window, box) || !GrabScreen(session->GetDisplayName(), image))
            return -1;
        int count = 0;
        for (int y = box.y; y < box.y + box.height; y++)
            for (int x = box.x; x < box.x + box.width; x++)
            {
                const unsigned long p = PixelAt(image, x, y);
                const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
                count += p != 0xFFFFFFFFul && b >= 200 && b - std::max(r, g) >= 80 ? 1 : 0;
            }
        return count;
    }
};

} // namespace

// The map of a table of means as a user reaches it: Ctrl+3, "Analyser" >
// "Tableaux de moyennes...", the leisures in rows, note, age and revenu in
// columns, OK; "AFC" in the analysis window draws the principal components
// map of the table; "Axes" opens the components' choice, "Calculer" shows
// the listing of the table, headed by loisirs, whose eigenvalues are R's
// for the leisures' means:
//   X <- sapply(d[, 2:4], function(v) tapply(v, d$loisir, mean, na.rm = TRUE))
//   eigen(cor(X))$values (the sample's: 2.9944145326 0.0055854674 0) (By region the sample's means lie on one line:
// a single eigenvalue 3 would prove little.)
TEST_P(QuorinMeansMapRoad, TheMapOfATableOfMeansAndItsListing)
{
    std::vector<double> reference;
    ASSERT_TRUE(ReferenceFromR(reference)) << "Rscript";
    ASSERT_GT(reference[1], 0.001) << "a table of one dimension";
    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, MeansItemY));
    const unsigned long dialog = ActivateWhenShown("^Tableaux de moyennes$");
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(session->ClickInWindowAndAnswer(dialog, ComboX, ComboY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(dialog, ComboX, LeisureLineY));
    ASSERT_TRUE(session->ClickInWindow(dialog, ListX, FirstItemY));
    std::string ignored;
    for (int item = 1; item < 3; item++)
    {
        ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, ignored));
        ASSERT_TRUE(session->ClickInWindow(dialog, ListX, FirstItemY + item * ItemHeight));
        ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, ignored));
    }
    (void)session->WaitScreenStill();
    Shoot("variables");
    ASSERT_TRUE(session->ClickInWindowAndAnswer(dialog, OkX, OkY));
    Shoot("table");
    const std::string title = session->GetActiveWindowTitle();
    ASSERT_TRUE(session->WaitWindowGone("^Tableaux de moyennes$")) << "the choice stayed";
    const unsigned long table = session->FindWindow("^MOYENNES CROISEES DE loisirs");
    ASSERT_NE(table, 0u) << title;
    EXPECT_LT(BluePixels(table), 300) << "the table is no map";

    ASSERT_TRUE(session->ClickInWindow(table, FactorialButtonX, FactorialButtonY));
    int blue = 0;
    (void)WaitUntil([&] { return (blue = BluePixels(table)) >= 300; }, "the blue marks of the map", 5000);
    Shoot("map");
    EXPECT_GE(blue, 300) << "no map of the criteria";
    const std::string listing = ListingFromMapAxes(table, "^Choix des composantes sur les axes$");
    ASSERT_FALSE(listing.empty()) << "no listing written";
    EXPECT_NE(listing.find("Analyse en composantes principales\r\nloisirs, note, age, revenu\r\n"), std::string::npos)
        << listing;
    // The first two: the third is 0 up to its sign, which rounding decides.
    std::string line = "Valeur propre\t";
    for (double v : {reference[0], reference[1]})
    {
        char cell[32];
        std::snprintf(cell, sizeof cell, "% .3f\t", v);
        line += cell;
    }
    std::string withComma = line;
    std::replace(withComma.begin(), withComma.end(), '.', ',');
    EXPECT_TRUE(listing.find(line) != std::string::npos || listing.find(withComma) != std::string::npos)
        << line << "\n" << listing;
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^R.*sultats$"));

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinMeansMapRoad, ::testing::Bool(), RoadName);

} // namespace roads
