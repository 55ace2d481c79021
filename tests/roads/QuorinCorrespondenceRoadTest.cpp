#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadScreenshot.h"

#include <chrono>
#include <thread>

namespace roads
{
namespace
{

// In the analysis window (3/2 pixels a template unit across, 13/8 down under
// a 22-pixel caption): the button "AFC".
constexpr int FactorialButtonX = 156, FactorialButtonY = 58;
// The marks of the rows and of the columns: the first two palette colours.
constexpr unsigned long RowColour = 0x8080FF, ColumnColour = 0x802060;

class QuorinCorrespondenceRoad : public QuorinRoad
{
};

} // namespace

// The correspondence analysis as a user reaches it: "Tableaux croisés...",
// region crossed with note, "Analyser"; "AFC" in the analysis window (the
// dependence is weak: "Oui" to go on) draws the map, its rows and columns in
// their colours; "Axes", then "Calculer" computes every factor and shows the
// listing, whose first eigenvalue is R's for the same table:
//   m <- matrix(c(1,1,0,1,0, 1,0,1,1,0, 1,0,1,0,1, 0,1,1,0,1), 4, byrow=TRUE)
//   P <- m/sum(m); r <- rowSums(P); cc <- colSums(P)
//   svd(diag(1/sqrt(r)) %*% (P - r %o% cc) %*% diag(1/sqrt(cc)))$d[1]^2 = 0.3979043
// (the sample's 12 observations: region o %% 4 + 1, note (7 o) %% 5 + 1).
TEST_P(QuorinCorrespondenceRoad, TheMapOfACrossTableAndItsListing)
{
    const unsigned long main = StartAtHomePanel();
    ASSERT_NE(main, 0u);
    const unsigned long table = OpenRegionByNoteTable(main);
    ASSERT_NE(table, 0u);
    Shoot("table");
    EXPECT_EQ(WindowPixels(table, ColumnColour), 0);

    ASSERT_TRUE(session->ClickInWindowAndAnswer(table, FactorialButtonX, FactorialButtonY));
    Shoot("weak-dependence");
    // "Cette analyse factorielle n'est pas significative. Continuer cependant ?": its default "Oui".
    ASSERT_TRUE(session->Keys("Return"));
    int rows = 0, columns = 0;
    (void)WaitUntil(
        [&]
        {
            rows = WindowPixels(table, RowColour);
            columns = WindowPixels(table, ColumnColour);
            return rows >= 50 && columns >= 50;
        },
        "the marks of the rows and columns", 5000);
    Shoot("map");
    EXPECT_GE(rows, 50) << "no row marks";
    EXPECT_GE(columns, 50) << "no column marks";

    const std::string listing = ListingFromMapAxes(table, "^Choix des facteurs sur les axes$");
    ASSERT_FALSE(listing.empty()) << "no listing written";
    EXPECT_NE(listing.find("Analyse des correspondances"), std::string::npos) << listing;
    const bool point = listing.find("Valeur propre\t 0.398\t") != std::string::npos;
    const bool comma = listing.find("Valeur propre\t 0,398\t") != std::string::npos;
    EXPECT_TRUE(point || comma) << listing;
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^R.*sultats$"));

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinCorrespondenceRoad, ::testing::Bool(), RoadName);

} // namespace roads
