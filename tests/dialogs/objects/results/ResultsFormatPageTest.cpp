/*
 * Drives the "Affichage" page of variable cards and checks that each part of a card is formatted
 * on its own, through the style, background and text colour properties of that part. The steps run
 * while the page is open, and the card or sheet is read once it has closed, because changes reach
 * them on OK. Colour pickers and the table style dialog open on top of the page, so their answers
 * are queued on the headless display before the click that opens them. Control ids and property
 * numbers are separate series: 25 is a button in one test and a property in another.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/results/ResultsFormatPage.h"
#include "dialogs/objects/results/TableStyleDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"

namespace {

using Page = ResultsFormatPage;
using Click = dialogtest::Driven<Dialog>;
using dialogtest::IsShown;

class ResultsFormatPageTest : public objectsheettest::ResultCardTest
{
protected:
    void SetUp() override
    {
        ResultCardTest::SetUp();
        // The remembered part is static, so a part chosen in one test would otherwise be the one
        // the next test opens on.
        Page::RememberedPart() = 0;
    }
    int RunFormat(const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        return RunPage(KindVariableCard, "Affichage", step, button);
    }
    static platform::HeadlessDisplay& Display()
    {
        // The cast is unchecked: these tests need the headless display to be the one installed.
        return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    }
    // Presses the picker button and chooses the grid's first colour (black).
    static void PickFirstColour(Window& page, int button)
    {
        // Queued before the click because the step needs the picker to be open. It finds the
        // picker as the window holding the mouse capture and turns the point (9, 9) inside it into
        // screen coordinates.
        Display().QueueStep([] {
            platform::Point p{9, 9};
            platform::ClientToScreen(platform::GetCapture(), &p);
            platform::HeadlessDisplay::Click(p);
        });
        Click::Click(page, button);
    }
};

TEST_F(ResultsFormatPageTest, EachPartShowsItsBlockAndWritesItsOwnProperties)
{
    // The part, its block's first control, and its style, background and text colour properties.
    struct Case
    {
        int part;
        int base;
        int style;
        int background;
        int text;
    } cases[] = {
        {Page::NamePart, 17, 20, 23, 22},   {Page::DescriptionPart, 6, 7, 10, 9}, {Page::TablePart, 27, 26, 29, 28},
        {Page::ChartPart, 37, 32, 35, 34},  {Page::ValuesPart, 47, 38, 41, 40},  {Page::TotalsPart, 57, 44, 46, 45},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.part);
        VariableObject* card = AddCard("SEXE");
        // Every part starts plain, with colours other than black. Black is 0, so a colour that
        // reads 0 afterwards was written by the page.
        for (const Case& other : cases)
        {
            card->SetProperty(other.style, Variant(0));
            card->SetProperty(other.background, Variant(0x00FFFF));
            card->SetProperty(other.text, Variant(0x00FF00));
        }
        EXPECT_EQ(RunFormat([&](Window& page) {
                      Choose(page, Page::PartId, c.part);
                      for (const Case& other : cases)
                          EXPECT_EQ(IsShown(page, other.base), other.part == c.part) << other.part;
                      // These ids are 57 + 5 to 57 + 7, in the range after the totals' first
                      // control, and must stay hidden whichever part is chosen.
                      for (int id = 62; id <= 64; ++id)
                          EXPECT_FALSE(IsShown(page, id)) << "the totals have no alignment";
                      // The blocks share one layout, so a control is found by its offset from the
                      // first one: for the names, 17 + 2 = 19 is bold, 17 + 8 = 25 the background
                      // and 17 + 9 = 26 the text colour.
                      Click::Click(page, c.base + 2); // bold
                      PickFirstColour(page, c.base + 8);
                      PickFirstColour(page, c.base + 9);
                  }),
                  platform::IDOK);
        for (const Case& other : cases)
        {
            // The chosen part gets style 1 and two black colours; the five others must keep their
            // starting values.
            const bool own = other.part == c.part;
            EXPECT_EQ(card->GetProperty(other.style).ToInt(), own ? 1 : 0) << other.part;
            EXPECT_EQ(card->GetProperty(other.background).ToInt(), own ? 0 : 0x00FFFF) << other.part;
            EXPECT_EQ(card->GetProperty(other.text).ToInt(), own ? 0 : 0x00FF00) << other.part;
        }
        EXPECT_EQ(Page::RememberedPart(), c.part);
        // Removed so that the next round's page works on its own new card alone.
        sheet.RemoveObject(card);
    }
}

TEST_F(ResultsFormatPageTest, TheNamesBackgroundTurnsTheSheetsColouringOffOnlyWhenApplied)
{
    (void)AddCard("SEXE");
    // Both settings are set again in each round, so the result of Cancel cannot carry over into
    // the round that presses OK.
    for (const unsigned button : {platform::IDCANCEL, platform::IDOK})
    {
        SCOPED_TRACE(button);
        sheet.colourVariablesBy = 2;
        sheet.colourTreesBy = 3;
        EXPECT_EQ(RunFormat(
                      [&](Window& page) {
                          // Button 25 is the names' background, 17 + 8.
                          PickFirstColour(page, 25);
                          EXPECT_EQ(sheet.colourVariablesBy, 2) << "not before the page applies";
                      },
                      button),
                  static_cast<int>(button));
        // OK turns the variables' colouring from 2 to 0, while Cancel leaves 2. The trees'
        // colouring stays 3 both times.
        EXPECT_EQ(sheet.colourVariablesBy, button == platform::IDOK ? 0 : 2);
        EXPECT_EQ(sheet.colourTreesBy, 3);
    }
}

TEST_F(ResultsFormatPageTest, TheTableStyleDialogChangesThePagesStyleAndColours)
{
    TableStyle style;
    style.id = "Deux";
    style.colours[0] = 0x0000FF;
    style.title.row = std::make_unique<CellStyle>();
    style.title.row->background = 1 * TableColourUnit;
    // The style must be in the settings before the page opens, as the card refers to it by its id
    // in property 52.
    before.resultSettings.styles.push_back(style);
    VariableObject* card = AddCard("SEXE");
    card->SetProperty(52, Variant("Deux"));
    // A colour of the card's own, so that the -1 expected later shows a real change.
    card->SetProperty(53, Variant(0x00FF00));
    EXPECT_EQ(RunFormat([&](Window& page) {
                  Display().QueueStep([] {
                      Window shown(platform::GetActiveWindow());
                      EXPECT_EQ(shown.GetCheckState(TableStyleDialog::ModifyId), platform::BST_CHECKED);
                      // With the box unticked, OK in the style dialog drops the card's own
                      // colours. They reach the card when the page itself is closed with OK.
                      shown.SetCheckState(TableStyleDialog::ModifyId, platform::BST_UNCHECKED);
                      Click::Click(shown, platform::IDOK);
                  });
                  Click::Click(page, Page::TableStyleId);
              }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(52).ToString(), String("Deux"));
    // Property 53 goes from 0x00FF00 to -1, the value for no colour of its own, and 54 to 57 read
    // -1 as well.
    for (int number = 53; number <= 57; ++number)
        EXPECT_EQ(card->GetProperty(number).ToInt(), -1) << number;
}

TEST_F(ResultsFormatPageTest, AFontTheCardsDisagreeOnIsKeptUntilChanged)
{
    VariableObject* first = AddCard("SEXE");
    VariableObject* second = AddCard("AGE");
    first->SetProperty(25, Variant(9));
    second->SetProperty(25, Variant(12));
    first->SetProperty(52, Variant("A"));
    second->SetProperty(52, Variant("B"));
    EXPECT_EQ(RunFormat([&](Window& page) {
                  Choose(page, Page::PartId, Page::TablePart);
                  // Control 28 is the table block's size box, 27 + 1. Sizes 9 and 12 differ, so it
                  // is empty, and OK must not write that empty text to either card.
                  EXPECT_EQ(page.GetItemText(28), String("")) << "no common size";
              }),
              platform::IDOK);
    EXPECT_EQ(first->GetProperty(25).ToInt(), 9);
    EXPECT_EQ(second->GetProperty(25).ToInt(), 12);
    EXPECT_EQ(first->GetProperty(52).ToString(), String("A"));
    EXPECT_EQ(second->GetProperty(52).ToString(), String("B"));
}

} // namespace
