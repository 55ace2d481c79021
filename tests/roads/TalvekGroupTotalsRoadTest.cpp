#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadScreenshot.h"


#include <thread>

namespace roads
{
namespace
{

// The views' "Insertion" menu (1600 x 1000, no window manager) and its "Groupe".
constexpr int InsertMenuX = 202, InsertMenuY = 31, GroupItemX = 215, GroupItemY = 73;
// An empty place of the page.
constexpr int EmptyX = 700, EmptyY = 500;
// The new card, top left of the page.
constexpr int CardX = 291, CardY = 190;
// Painted as a table: its title, its body rows (the first's text band under
// its top border, the band's height, the rows' pitch) and its sides.
constexpr int CardTitleX = 340, CardTitleY = 161;
constexpr int FirstTextY = 217, TextHeight = 10, RowHeight = 19, TableLeft = 270, TableRight = 412;
// Its property sheet, from its top left corner: "Tableau" on "Contenu", the
// "Tableau" tab and its "Afficher les totaux :", OK.
constexpr int TableBoxX = 32, TableBoxY = 174, TableTabX = 173, TableTabY = 41;
constexpr int TotalsBoxX = 32, TotalsBoxY = 78, SheetOkX = 309, SheetOkY = 455;
constexpr int TotalsKindX = 202, TotalsPlaceX = 319, SecondEntryY = 104;
// The group dialog, from its top left corner: its first question (below the
// filter box and the column captions) and OK.
constexpr int FirstQuestionX = 60, FirstQuestionY = 88, GroupOkX = 369, GroupOkY = 426;
constexpr const char* GroupDialog = "^Ins.*rer une analyse / groupe$";
constexpr const char* GroupSheet = "^Propri.*t.*s des groupes$";

// The totals of the saved study's first group card: its "Tableau" section's
// "Options" line.
std::string SavedGroupTotals(const std::string& study)
{
    const std::size_t card = study.find("Nom=Groupe n");
    const std::size_t table = card == std::string::npos ? card : study.find("Tableau", card);
    const std::size_t options = table == std::string::npos ? table : study.find("Options=", table);
    if (options == std::string::npos)
        return {};
    const std::size_t start = options + 8;
    return study.substr(start, study.find_first_of("\r\n", start) - start);
}

class TalvekGroupTotalsRoad : public TalvekRoad
{
protected:
    // The clicks are placed on the standard style's title buttons.
    void SetUp() override
    {
        TalvekRoad::SetUp();
        UseStandardStyles();
    }

    [[nodiscard]] bool ControlClickAt(int x, int y)
    {
        std::string output;
        if (!session->XdoTool({"mousemove", std::to_string(x), std::to_string(y)}, output))
            return false;
        const std::size_t mark = session->MarkScreen();
        const bool clicked = session->XdoTool({"keydown", "ctrl"}, output) && session->XdoTool({"click", "1"}, output);
        const bool released = session->XdoTool({"keyup", "ctrl"}, output);
        (void)session->WaitScreenAnswer(mark);
        return clicked && released;
    }

    // The black pixels of a body row's texts in the card's table (0 the
    // first under the headings), inside the cells' borders.
    long RowPixels(int row) const
    {
        return CountScreenPixels(session->GetDisplayName(), TableLeft, FirstTextY + row * RowHeight,
                                 TableRight - TableLeft, TextHeight, 0x000000);
    }
};

} // namespace

// The sample study's view: "Insertion > Groupe" makes a card of sexe, region
// and loisirs; its properties show the table with the column totals, first at
// the end of each block, then "Au début": the painted total row (saved as a
// PNG) moves above the categories, and the study saved on quitting holds
// totals 6 (columns, at the start).
TEST_P(TalvekGroupTotalsRoad, ColumnTotalsAtTheStartComeFirstAndAreSaved)
{
    ASSERT_NE(OpenViewsStage(), 0u);
    // Nothing selected (a click on the empty page makes sure of it), so
    // "Groupe" asks for the questions.
    ASSERT_TRUE(ClickAndWait(EmptyX, EmptyY));
    ASSERT_TRUE(ClickAndWait(InsertMenuX, InsertMenuY));
    ASSERT_TRUE(ClickAndWait(GroupItemX, GroupItemY));
    ASSERT_NE(session->FindWindow(GroupDialog), 0u);
    ASSERT_TRUE(ClickInDialogAndWait(GroupDialog, FirstQuestionX, FirstQuestionY));
    ASSERT_TRUE(session->Keys("shift+Down"));
    ASSERT_TRUE(session->Keys("shift+Down"));
    Shoot("three-questions");
    ASSERT_TRUE(ClickInDialogAndWait(GroupDialog, GroupOkX, GroupOkY));
    ASSERT_TRUE(session->WaitWindowGone(GroupDialog));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(DoubleClickAt(CardX, CardY));
    ASSERT_NE(session->FindWindow(GroupSheet), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TableBoxX, TableBoxY));
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TableTabX, TableTabY));
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TotalsBoxX, TotalsBoxY));
    // "Colonnes" (after "Lignes"), left "A la fin" first.
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TotalsKindX, TotalsBoxY));
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TotalsKindX, SecondEntryY));
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, SheetOkX, SheetOkY));
    ASSERT_TRUE(session->WaitWindowGone(GroupSheet));
    (void)session->WaitScreenStill();
    Shoot("totals-at-end");
    // The region block: its four categories, then its total row.
    const long firstAtEnd = RowPixels(0);
    const long totalAtEnd = RowPixels(4);
    ASSERT_GT(totalAtEnd, 0);
    ASSERT_NE(firstAtEnd, totalAtEnd);

    // Again, "Au début" (after "A la fin").
    ASSERT_TRUE(DoubleClickAt(CardTitleX, CardTitleY));
    ASSERT_NE(session->FindWindow(GroupSheet), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TableTabX, TableTabY));
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TotalsPlaceX, TotalsBoxY));
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, TotalsPlaceX, SecondEntryY));
    Shoot("table-page");
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, SheetOkX, SheetOkY));
    ASSERT_TRUE(session->WaitWindowGone(GroupSheet));
    (void)session->WaitScreenStill();
    // The same total row, now above the categories.
    EXPECT_EQ(RowPixels(0), totalAtEnd);
    EXPECT_EQ(RowPixels(1), firstAtEnd);
    Shoot("card");

    // The view changed: "Oui" saves the study.
    ASSERT_NO_FATAL_FAILURE(QuitViewsAnswering(true));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "enquete.hyp changed; ");
    EXPECT_EQ(SavedGroupTotals(ReadWholeFile(studyFolder + "/enquete.hyp")), "6");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekGroupTotalsRoad, ::testing::Values(false), RoadName);

} // namespace roads
