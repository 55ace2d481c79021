#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadScreenshot.h"

#include <thread>

namespace roads
{
namespace
{

// In the views (1600 x 1000, no window manager): an empty place of the page; the views' "Insertion" menu and its "Légende",
// then the place of the new text box and its context menu's "Modifier le format...".
constexpr int EmptyX = 700, EmptyY = 500;
constexpr int InsertMenuX = 202, InsertMenuY = 31, LegendItemX = 220, LegendItemY = 93;
constexpr int BoxX = 700, BoxY = 400, BoxTextX = 720, BoxTextY = 409;
constexpr int FormatItemDX = 70, FormatItemDY = 138;
// The legends' sheet, from its top left corner: its tabs "Contenu" and
// "Affichage", the "Libellé" edit of the first, the face list of the second
// (its arrow, "Courier New" after the installed families), OK and "Annuler".
constexpr int ContentTabX = 40, AppearanceTabX = 185, TabsY = 42;
constexpr int LabelX = 200, LabelY = 170;
constexpr int FaceArrowX = 245, FaceArrowY = 96, CourierX = 60, CourierY = 256;
constexpr int SheetOkX = 204, SheetCancelX = 285, SheetButtonsY = 403;
constexpr const char* LegendSheet = "^Propri.*t.*s des l.*gendes$";
// A band of the sheet's page under the tabs (from the sheet's corner): inside
// the white "Libellé" edit on "Contenu", the grey page on "Affichage".
constexpr int BandX = 40, BandY = 230, BandWidth = 320, BandHeight = 20;

// The "Police" line of the saved study's first legend.
std::string SavedLegendFont(const std::string& study)
{
    const std::size_t legend = study.find("\tL\xE9gende\r\n");
    const std::size_t end = legend == std::string::npos ? legend : study.find("\tFin", legend);
    const std::size_t font = legend == std::string::npos ? legend : study.find("Police=", legend);
    if (font == std::string::npos || font > end)
        return {};
    const std::size_t start = font + 7;
    return study.substr(start, study.find_first_of("\r\n", start) - start);
}

class TalvekTextBoxFaceRoad : public TalvekRoad
{
protected:
    // The clicks are placed on the standard style's title buttons.
    void SetUp() override
    {
        TalvekRoad::SetUp();
        UseStandardStyles();
    }

    // The text box's properties through its context menu.
    [[nodiscard]] bool OpenBoxSheet()
    {
        return ClickAndWait(BoxTextX, BoxTextY, 3) && ClickAndWait(BoxTextX + FormatItemDX, BoxTextY + FormatItemDY) &&
               session->FindWindow(LegendSheet) != 0;
    }

    // Where the sheet opened: -1 when it shows nowhere.
    int WhiteInBand() const
    {
        WindowBox sheet;
        const unsigned long window = session->FindWindow(LegendSheet);
        if (window == 0 || !session->GetWindowBox(window, sheet))
            return -1;
        return CountScreenPixels(session->GetDisplayName(), sheet.x + BandX, sheet.y + BandY, BandWidth, BandHeight,
                                 0xFFFFFF);
    }
};

} // namespace

// The sample study's view: "Insertion > Légende" places a text box; its
// properties give it a text on "Contenu" and the face "Courier New" on
// "Affichage"; OK. Opened again, the sheet shows "Affichage" first; the
// study saved on quitting holds the text box with the new face.
TEST_P(TalvekTextBoxFaceRoad, TheNewFaceIsSavedAndTheSheetReopensOnItsTab)
{
    ASSERT_NE(OpenViewsStage(), 0u);
    ASSERT_TRUE(ClickAndWait(EmptyX, EmptyY));
    ASSERT_TRUE(ClickAndWait(InsertMenuX, InsertMenuY));
    ASSERT_TRUE(ClickAndWait(LegendItemX, LegendItemY));
    ASSERT_TRUE(ClickAndWait(BoxX, BoxY));
    Shoot("text-box");

    // A first sheet opens on "Contenu"; a text box left without text would
    // be removed when its sheet closes.
    ASSERT_TRUE(OpenBoxSheet());
    (void)session->WaitScreenStill();
    EXPECT_GT(WhiteInBand(), BandWidth * BandHeight / 2);
    ASSERT_TRUE(ClickInDialogAndWait(LegendSheet, ContentTabX, TabsY));
    ASSERT_TRUE(ClickInDialogAndWait(LegendSheet, LabelX, LabelY));
    ASSERT_TRUE(session->Type("Bonjour"));
    ASSERT_TRUE(ClickInDialogAndWait(LegendSheet, AppearanceTabX, TabsY));
    ASSERT_TRUE(ClickInDialogAndWait(LegendSheet, FaceArrowX, FaceArrowY));
    Shoot("faces");
    ASSERT_TRUE(ClickInDialogAndWait(LegendSheet, CourierX, CourierY));
    Shoot("appearance");
    ASSERT_TRUE(ClickInDialogAndWait(LegendSheet, SheetOkX, SheetButtonsY));
    ASSERT_TRUE(session->WaitWindowGone(LegendSheet));
    Shoot("box");

    // Again: the sheet opens on "Affichage", where it was left.
    ASSERT_TRUE(OpenBoxSheet());
    (void)session->WaitScreenStill();
    Shoot("reopened");
    EXPECT_EQ(WhiteInBand(), 0);
    ASSERT_TRUE(ClickInDialogAndWait(LegendSheet, SheetCancelX, SheetButtonsY));
    ASSERT_TRUE(session->WaitWindowGone(LegendSheet));

    // The view changed: "Oui" saves the study.
    ASSERT_NO_FATAL_FAILURE(QuitViewsAnswering(true));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "enquete.hyp changed; ");
    const std::string saved = ReadWholeFile(studyFolder + "/enquete.hyp");
    EXPECT_NE(saved.find("TexteFR=Bonjour"), std::string::npos);
    EXPECT_EQ(SavedLegendFont(saved).substr(0, 12), "Courier_New ");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekTextBoxFaceRoad, ::testing::Values(false), RoadName);

} // namespace roads
