#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadScreenshot.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <thread>
#include <vector>

namespace roads
{
namespace
{

// On the screen (1600 x 1000, no window manager), in the views: the
// "Insertion" menu and its "Tableaux à plat"; in their dialog (from its top
// left corner) the variables list below its filter box and column captions
// (the first row and the rows' height) and OK.
constexpr int InsertMenuX = 202, InsertMenuY = 31, FlatTablesX = 233, FlatTablesY = 53;
constexpr int FirstVariableX = 70, FirstVariableY = 88, VariableHeight = 17;
constexpr int InsertOkX = 293, InsertOkY = 325;
constexpr const char* FlatTablesDialog = "^Ins.*rer un tableau .* plat$";
// The new card, placed below the view's buttons; its property sheet, from its
// top left corner: "Tableau à plat" on "Contenu", the "Tableau" tab, its
// "Mise en forme conditionnelle...", OK.
constexpr int NewCardX = 289, NewCardY = 180;
constexpr int FlatTableBoxX = 32, FlatTableBoxY = 177;
constexpr int TableTabX = 182, TableTabY = 42, FormatsButtonX = 115, FormatsButtonY = 411;
constexpr int SheetOkX = 308, SheetOkY = 455;
constexpr const char* VariableSheet = "^Propri.*t.*s des variables$";
// The formats dialog, from its top left corner: the mode list's arrow and
// its last mode "Les éléments vérifiant la condition", the condition's edit, OK.
constexpr int ModeArrowX = 582, ModeArrowY = 61, ConditionModeX = 335, ConditionModeY = 183;
constexpr int ConditionX = 443, ConditionY = 119, FormatsOkX = 473, FormatsOkY = 405;
constexpr const char* FormatsDialog = "^Mise en forme conditionnelle$";
// The card's count column on the screen (with its cells' borders), and its
// rows (centre of the first, height).
constexpr int CountLeft = 316, CountRight = 364;
constexpr int FirstRowY = 202, RowHeight = 19;
// The new rule's fill (0xC0FFFF as the program stores colours, blue in the
// high byte).
constexpr unsigned long RuleFill = 0xFFFFC0;

// The note question (the fourth) of the study's survey and its count by category.
std::vector<int> NoteCounts(const std::string& questionnaire)
{
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr) || survey.GetQuestionCount() < 4)
        return {};
    const Question& note = *survey.GetQuestion(3);
    std::vector<int> counts(static_cast<std::size_t>(note.GetModalityCount()), 0);
    for (int o = 0; o < survey.GetRecordCount(); ++o)
    {
        const int code = note.GetClosedAnswer(o, 0);
        if (code >= 1 && code <= static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(code - 1)];
    }
    return counts;
}

class TalvekCardFormatRoad : public TalvekRoad
{
protected:
    // The clicks are placed on the standard style's title buttons.
    void SetUp() override
    {
        TalvekRoad::SetUp();
        UseStandardStyles();
    }
};

} // namespace

// The sample study's view: "Tableaux à plat" inserts a card of "note"; its
// properties show the flat table and add a conditional format "effectif > 2"
// with the new rule's light yellow fill; OK. The card painted on the screen
// (saved as a PNG) has that fill in the count cells of exactly the
// categories counted more than twice in the answers file.
TEST_P(TalvekCardFormatRoad, AConditionalFormatFillsTheCountsAboveItsBound)
{
    const std::vector<int> counts = NoteCounts(studyFolder + "/enquete.que");
    ASSERT_GE(counts.size(), 2u);
    int above = 0;
    for (const int count : counts)
        above += count > 2 ? 1 : 0;
    ASSERT_GT(above, 0) << "the fixture has counts on both sides of the bound";
    ASSERT_LT(above, static_cast<int>(counts.size())) << "the fixture has counts on both sides of the bound";

    ASSERT_NE(OpenViewsStage(), 0u);
    Shoot("view");

    ASSERT_TRUE(ClickAndWait(InsertMenuX, InsertMenuY));
    ASSERT_TRUE(ClickAndWait(FlatTablesX, FlatTablesY));
    ASSERT_NE(session->FindWindow(FlatTablesDialog), 0u);
    ASSERT_TRUE(ClickInDialogAndWait(FlatTablesDialog, FirstVariableX, FirstVariableY + 3 * VariableHeight));
    Shoot("flat-tables");
    ASSERT_TRUE(ClickInDialogAndWait(FlatTablesDialog, InsertOkX, InsertOkY));
    // The view has a button of that variable already: inserted all the same ("Oui").
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone(FlatTablesDialog));
    (void)session->WaitScreenStill();

    ASSERT_TRUE(DoubleClickAt(NewCardX, NewCardY));
    ASSERT_NE(session->FindWindow(VariableSheet), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInDialogAndWait(VariableSheet, FlatTableBoxX, FlatTableBoxY));
    ASSERT_TRUE(ClickInDialogAndWait(VariableSheet, TableTabX, TableTabY));
    Shoot("table-page");
    ASSERT_TRUE(ClickInDialogAndWait(VariableSheet, FormatsButtonX, FormatsButtonY));
    ASSERT_NE(session->FindWindow(FormatsDialog), 0u);
    ASSERT_TRUE(ClickInDialogAndWait(FormatsDialog, ModeArrowX, ModeArrowY));
    ASSERT_TRUE(ClickInDialogAndWait(FormatsDialog, ConditionModeX, ConditionModeY));
    ASSERT_TRUE(ClickInDialogAndWait(FormatsDialog, ConditionX, ConditionY));
    ASSERT_TRUE(session->Type("effectif > 2"));
    Shoot("formats");
    ASSERT_TRUE(ClickInDialogAndWait(FormatsDialog, FormatsOkX, FormatsOkY));
    ASSERT_TRUE(session->WaitWindowGone(FormatsDialog));
    ASSERT_TRUE(ClickInDialogAndWait(VariableSheet, SheetOkX, SheetOkY));
    ASSERT_TRUE(session->WaitWindowGone(VariableSheet));

    // The card as painted: a loaded machine may paint it a little later.
    long filled = 0;
    (void)WaitUntil(
        [&]
        {
            filled = CountScreenPixels(session->GetDisplayName(), CountLeft, FirstRowY - RowHeight / 2,
                                       CountRight - CountLeft, RowHeight * static_cast<int>(counts.size()), RuleFill);
            return filled != 0;
        },
        "the card's rule fill", 5000);
    Shoot("card");
    long total = 0;
    for (std::size_t row = 0; row < counts.size(); ++row)
    {
        SCOPED_TRACE("category " + std::to_string(row + 1) + ", count " + std::to_string(counts[row]));
        const int top = FirstRowY + static_cast<int>(row) * RowHeight - RowHeight / 2;
        const int pixels = CountScreenPixels(session->GetDisplayName(), CountLeft, top, CountRight - CountLeft, RowHeight,
                                             RuleFill);
        if (counts[row] > 2)
            EXPECT_GT(pixels, 300);
        else
            EXPECT_EQ(pixels, 0);
        total += pixels;
    }
    // Nowhere else on the screen.
    EXPECT_EQ(CountScreenPixels(session->GetDisplayName(), 0, 0, 1600, 1000, RuleFill), total);

    // The view changed: the study asks to be saved, and "Non" leaves it as it was.
    ASSERT_NO_FATAL_FAILURE(QuitViewsAnswering(false));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekCardFormatRoad, ::testing::Values(false), RoadName);

} // namespace roads
