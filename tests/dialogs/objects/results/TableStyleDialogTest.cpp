/*
 * Tests the table style dialog, the picker that offers the styles and the sample table painted as
 * their preview. SetUp adds a style of two colours to the fixture's settings, and the dialog and
 * the picker items are expected to find it there. Run passes a style name and five colour
 * overrides by reference, lets a step work on the open dialog, and the test then reads what OK or
 * Cancel left in them. The preview tests need no dialog: they paint the sample into a measuring or
 * bitmap context and examine the texts or pixels.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"
#include "tests/objects/MeasuringDC.h"

#include "dialogs/objects/results/TableStyleDialog.h"
#include "objects/results/cells/Cells.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Styles = TableStyleDialog;
using DrivenStyles = dialogtest::Driven<TableStyleDialog>;
using dialogtest::IsShown;

// Colour values have red in the low byte, so 0x0000C0 is a pure red of 0xC0.
constexpr int TitleColour = 0x0000C0;  // dark red
constexpr int BodyColour = 0xC08000;   // dark blue

// A style whose titles take table colour 1 and whose body takes colour 2.
TableStyle TwoColourStyle()
{
    // Colours are numbered from 1 in a cell style but from 0 in the array: a background of 1 *
    // TableColourUnit takes colours[0], and 2 * TableColourUnit takes colours[1].
    TableStyle style;
    style.id = "Deux";
    style.name = "Deux couleurs";
    style.colours[0] = TitleColour;
    style.colours[1] = BodyColour;
    style.title.row = std::make_unique<CellStyle>();
    style.title.row->background = 1 * TableColourUnit;
    style.title.col = std::make_unique<CellStyle>();
    style.title.col->background = 1 * TableColourUnit;
    // Even and odd rows share colour 2, so the body is one flat area that ColourBox can measure.
    style.even.row = std::make_unique<CellStyle>();
    style.even.row->background = 2 * TableColourUnit;
    style.odd.row = std::make_unique<CellStyle>();
    style.odd.row->background = 2 * TableColourUnit;
    return style;
}

class TableStyleDialogTest : public objectsheettest::ResultCardTest
{
protected:
    void SetUp() override
    {
        ResultCardTest::SetUp();
        // The base SetUp runs first, and this style then stands first in the list: the picker
        // tests find it right after the no-style entry, and the preview test takes it as
        // styles[0].
        before.resultSettings.styles.push_back(TwoColourStyle());
    }
    // Both name and colours go in and out: they give the dialog its starting state and hold its
    // result after DoModal. A second Run on the same variables starts from what the first one
    // left.
    int Run(Variant& name, Styles::Colours& colours, const std::function<void(DrivenStyles&, Window&)>& step,
            int button = platform::IDOK)
    {
        DrivenStyles dialog(name, colours);
        // The wrapper hands the step the typed dialog as well as its window, for calls such as
        // GetPicker and ChooseStyle. It captures by reference, which holds because DoModal returns
        // before this function does.
        dialog.step = [&](Window& window) { step(dialog, window); };
        dialog.press = button;
        return static_cast<int>(dialog.DoModal(nullptr));
    }
    // An override of -1 means none, so the style's own colour applies.
    static Styles::Colours Overrides(int a, int b, int c = -1, int d = -1, int e = -1)
    {
        return {Variant(a), Variant(b), Variant(c), Variant(d), Variant(e)};
    }
};

TEST_F(TableStyleDialogTest, AStyleOfTwoColoursShowsTwoPickersAndUntickedWritesNoOverride)
{
    Variant name("Deux");
    // The style uses two colours, yet overrides are also set in the three slots beyond them.
    // Unticking must clear those as well, not just the two with a visible picker.
    Styles::Colours colours = Overrides(0x00FF00, -1, 0x123456, 7, 8);
    EXPECT_EQ(Run(name, colours,
                  [&](DrivenStyles& dialog, Window& window) {
                      EXPECT_EQ(dialog.GetColourCount(), 2);
                      EXPECT_EQ(window.GetCheckState(Styles::ModifyId), platform::BST_CHECKED);
                      for (int i = 0; i < 5; ++i)
                          EXPECT_EQ(IsShown(window, Styles::FirstPickerId + i), i < 2) << i;
                      // The first override is a real colour, so the box starts ticked and the
                      // pickers can be used.
                      EXPECT_TRUE(platform::IsWindowEnabled(window.GetItem(Styles::FirstPickerId).GetHandle()));
                      window.SetCheckState(Styles::ModifyId, platform::BST_UNCHECKED);
                      DrivenStyles::Click(window, Styles::ModifyId);
                      EXPECT_FALSE(platform::IsWindowEnabled(window.GetItem(Styles::FirstPickerId).GetHandle()));
                      int shown = 0;
                      EXPECT_TRUE(dialog.GetPicker(1).GetColor(shown));
                      // Override 1 was -1 from the start, so this picker shows colours[1] of the
                      // style.
                      EXPECT_EQ(shown, BodyColour) << "the style's own colour";
                  }),
              platform::IDOK);
    for (const Variant& colour : colours)
        EXPECT_EQ(colour.ToInt(), -1);
    EXPECT_EQ(name.ToString(), String("Deux"));
}

TEST_F(TableStyleDialogTest, TickedTakesThePickersAndIndeterminateKeepsTheOverrides)
{
    Variant name("Deux");
    // An override the cards disagree on makes the box indeterminate.
    Styles::Colours colours = {Variant(), Variant(-1), Variant(-1), Variant(-1), Variant(-1)};
    EXPECT_EQ(Run(name, colours,
                  [&](DrivenStyles&, Window& window) {
                      EXPECT_EQ(window.GetCheckState(Styles::ModifyId), platform::BST_INDETERMINATE);
                  }),
              platform::IDOK);
    // The empty value marks a disagreement between cards. It must survive OK as empty, since -1
    // would remove the override from every card.
    EXPECT_TRUE(colours[0].IsEmpty());
    EXPECT_EQ(colours[1].ToInt(), -1);
    // Overrides now start known, with one real colour among them, so the second run begins ticked.
    colours = Overrides(0x00FF00, -1);
    EXPECT_EQ(Run(name, colours,
                  [&](DrivenStyles& dialog, Window&) {
                      dialog.GetPicker(1).SetColor(0x0000FF);
                      int first = 0;
                      EXPECT_TRUE(dialog.GetPicker(0).GetColor(first));
                      // Picker 0 shows the override 0x00FF00 and not the style's first colour
                      // 0x0000C0.
                      EXPECT_EQ(first, 0x00FF00);
                  }),
              platform::IDOK);
    EXPECT_EQ(colours[0].ToInt(), 0x00FF00);
    // The second slot went from -1 to the picked colour, while the first was written back from its
    // untouched picker.
    EXPECT_EQ(colours[1].ToInt(), 0x0000FF);
}

TEST_F(TableStyleDialogTest, NoStyleDisablesTheBoxAndHidesThePickersAndCancelKeepsThePagesValues)
{
    Variant name("Deux");
    Styles::Colours colours = Overrides(0x00FF00, 0x0000FF);
    EXPECT_EQ(Run(
                  name, colours,
                  [&](DrivenStyles& dialog, Window& window) {
                      // An empty name is the choice of no style. It has no colours, so there is
                      // nothing to modify and no picker to show.
                      dialog.ChooseStyle(String(""));
                      EXPECT_EQ(dialog.GetColourCount(), 0);
                      EXPECT_EQ(window.GetCheckState(Styles::ModifyId), platform::BST_UNCHECKED);
                      EXPECT_FALSE(platform::IsWindowEnabled(window.GetItem(Styles::ModifyId).GetHandle()));
                      for (int i = 0; i < 5; ++i)
                          EXPECT_FALSE(IsShown(window, Styles::FirstPickerId + i)) << i;
                      EXPECT_EQ(dialog.GetPreview().GetStyle(), nullptr);
                  },
                  platform::IDCANCEL),
              platform::IDCANCEL);
    // The step had already emptied the choice inside the dialog, so the old name and colour show
    // that the variables are written on OK and not while choosing.
    EXPECT_EQ(name.ToString(), String("Deux"));
    EXPECT_EQ(colours[0].ToInt(), 0x00FF00);
    // Chosen and OK: no style and no override.
    EXPECT_EQ(Run(name, colours, [&](DrivenStyles& dialog, Window&) { dialog.ChooseStyle(String("")); }),
              platform::IDOK);
    EXPECT_EQ(name.ToString(), String(""));
    // The override 0x0000FF of the second slot goes with the style, since it has no colour left to
    // replace.
    EXPECT_EQ(colours[1].ToInt(), -1);
}

// No style first, in row 0, then every style in the row of its catalogue
// line (line 1 is row 0; a line below 1 stays in row 0).
TEST_F(TableStyleDialogTest, TheStylePickerOffersNoStyleThenEveryStyleInTheRowOfItsLine)
{
    struct Case
    {
        const char* id;
        int line;
        int row;
        int column; // in the picker: after the items before it in its row
    };
    const Case cases[] = {
        {"Trois", 3, 2, 0}, {"Deuxieme", 2, 1, 0}, {"Premiere", 1, 0, 2}, {"Zero", 0, 0, 3}, {"Moins", -4, 0, 4}};
    for (const Case& c : cases)
    {
        TableStyle style = TwoColourStyle();
        style.id = c.id;
        style.line = c.line;
        before.resultSettings.styles.push_back(style);
    }
    const std::vector<SelectMenuIcon::Item> items = BuildTableStyleItems();
    // Two entries come before the five cases, which makes seven. The size is asserted because the
    // indexes below rely on it.
    ASSERT_EQ(items.size(), 2U + std::size(cases));
    EXPECT_EQ(items[0].name, String(""));
    EXPECT_EQ(items[0].row, 0);
    EXPECT_NE(items[0].image, nullptr) << "the no-style picture";
    EXPECT_EQ(items[1].name, String("Deux"));
    EXPECT_EQ(items[1].row, 0) << "the default line 1";
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].id);
        // Items keep the order of the catalogue, not that of the rows: "Trois" comes before
        // "Deuxieme" although it is shown lower.
        EXPECT_EQ(items[2 + i].name, String(cases[i].id));
        EXPECT_EQ(items[2 + i].row, cases[i].row);
    }
    // The picker lays the cells out by those rows.
    SelectMenuIcon grid(items);
    const platform::Rect first = grid.GetItemRect(0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].id);
        const platform::Rect cell = grid.GetItemRect(static_cast<int>(2 + i));
        // All cells have the size of the first, so offsets are whole multiples of it. "Trois" in
        // row 2 lies two cell heights down and at the left edge.
        EXPECT_EQ(cell.top - first.top, cases[i].row * first.Height());
        EXPECT_EQ(cell.left - first.left, cases[i].column * first.Width());
    }
}

// A style without a picture file is shown by the sample table drawn in its
// colours, as large as the picture for no style; clicking its thumbnail in
// the picker chooses it as choosing it by its name does.
TEST_F(TableStyleDialogTest, AThumbnailOfThePickerChoosesItsStyleAsItsNameDoes)
{
    const std::vector<SelectMenuIcon::Item> items = BuildTableStyleItems();
    ASSERT_EQ(items.size(), 2U);
    ASSERT_NE(items[1].image, nullptr) << "drawn from the style";
    EXPECT_EQ(items[1].image->Width(), items[0].image->Width());
    EXPECT_EQ(items[1].image->Height(), items[0].image->Height());
    int titled = 0;
    for (int y = 0; y < items[1].image->Height(); ++y)
        for (int x = 0; x < items[1].image->Width(); ++x)
        {
            // Bitmap pixels are ARGB with red in bits 16 to 23, the reverse of the colour values
            // above. The title red 0xC0 passes the limit 0x90, and its zero green and blue stay
            // under 0x40; the limits leave room for blended pixels.
            const std::uint32_t argb = items[1].image->GetPixel(x, y);
            // TitleColour is 0x00BBGGRR: dark red.
            titled += (argb >> 16 & 0xFF) > 0x90 && (argb >> 8 & 0xFF) < 0x40 && (argb & 0xFF) < 0x40 ? 1 : 0;
        }
    EXPECT_GT(titled, 0) << "the titles in the style's first colour";

    // Both runs start from no style, so a name of "Deux" afterwards can only come from the choice
    // made.
    Variant byThumbnail(String(""));
    Styles::Colours colours = Overrides(-1, -1);
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    EXPECT_EQ(Run(byThumbnail, colours,
                  [&](DrivenStyles&, Window& window) {
                      // The step must be queued before the button is clicked, because it acts on
                      // the picker window which that click opens.
                      screen.QueueStep([&] {
                          // A second grid built from the same items serves only to work out where
                          // the thumbnail lies; the click itself goes to the active window.
                          SelectMenuIcon grid(BuildTableStyleItems());
                          const platform::Rect cell = grid.GetItemRect(1);
                          platform::HeadlessDisplay::ClickWindow(platform::GetActiveWindow(),
                                                                 {cell.left + cell.Width() / 2,
                                                                  cell.top + cell.Height() / 2});
                      });
                      DrivenStyles::Click(window, Styles::StyleButtonId);
                  }),
              platform::IDOK);
    Variant byName(String(""));
    Styles::Colours named = Overrides(-1, -1);
    EXPECT_EQ(Run(byName, named, [&](DrivenStyles& dialog, Window&) { dialog.ChooseStyle(String("Deux")); }),
              platform::IDOK);
    EXPECT_EQ(byThumbnail.ToString(), String("Deux"));
    EXPECT_EQ(byThumbnail.ToString(), byName.ToString());
    // The overrides are compared too, so both ways of choosing must leave the same colours and not
    // just the same name.
    for (std::size_t k = 0; k < colours.size(); ++k)
        EXPECT_TRUE(colours[k].Equals(named[k])) << k;
}

TEST_F(TableStyleDialogTest, ThePreviewIsTheSampleTableWithItsTotals)
{
    Cells table(0);
    FillTableStyleSample(table);
    // Five rows of five cells: a heading row, three regions and the totals.
    ASSERT_EQ(table.GetCellCount(), 25);
    MeasuringDC dc;
    // The frame is larger than the sample needs, so it is drawn at its own size and the returned
    // scale is exactly 1.
    EXPECT_EQ(PaintTableStylePreview(dc, {0, 0, 2000, 1000}, table), 1.0);
    std::vector<std::string> texts;
    for (const MeasuringDC::Drawn& drawn : dc.drawn)
        if (!drawn.text.empty())
            texts.push_back(drawn.text);
    // There are 24 texts for 25 cells because the top left corner is empty. The totals add up both
    // ways: 19 + 17 + 24 and 21 + 18 + 21 both give 60. The accented letter is a single byte,
    // \xE9, as the drawn text is not UTF-8.
    const std::vector<std::string> expected = {
        "Janvier", "F\xE9vrier", "Mars", "Total", "Est",   "7",  "7",  "5",  "19", "Ouest", "6",  "4",
        "7",       "17",         "Sud",  "8",     "7",     "9",  "24", "Total", "21", "18", "21", "60"};
    EXPECT_EQ(texts, expected);
}

// The box of the pixels nearer that colour than white (empty when none):
// a reduced picture blends its edges.
platform::Rect ColourBox(const platform::Bitmap& image, int bgr)
{
    const int want[3] = {bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF}; // red, green, blue
    // Starts inside out, so the first matching pixel sets all four sides. With no match, right
    // stays at -1 and below left, which is what the callers test.
    platform::Rect box{image.Width(), image.Height(), -1, -1};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            const std::uint32_t argb = image.GetPixel(x, y);
            const int got[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                                static_cast<int>(argb & 0xFF)};
            int toColour = 0;
            int toWhite = 0;
            for (int i = 0; i < 3; ++i)
            {
                toColour += std::abs(got[i] - want[i]);
                toWhite += 255 - got[i];
            }
            // Being nearer than white is not enough. A title pixel (192, 0, 0) is 512 away from
            // the body colour (0, 128, 192) and 573 from white, so only the limit of 120 keeps it
            // out. Black text, 320 away, is left out the same way.
            if (toColour >= toWhite || toColour > 120)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            // Right and bottom lie one past the last pixel, so Width() counts the pixels covered.
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

TEST_F(TableStyleDialogTest, ThePreviewIsReducedInASmallFrameAndNeverEnlarged)
{
    Cells table(0);
    // The table is given the address of an element of the vector, so no style may be added to the
    // list while the table is in use.
    table.SetStyle(&before.resultSettings.styles[0]);
    FillTableStyleSample(table);
    // Large frame: the table at its size, centred.
    DC large(900, 600);
    EXPECT_EQ(PaintTableStylePreview(large, {0, 0, 900, 600}, table), 1.0);
    // The size is read after the first painting at scale 1, and serves below as the unreduced
    // size.
    const int width = table.rect.Width();
    const int height = table.rect.Height();
    ASSERT_GT(width, 100);
    const platform::Rect full = ColourBox(*large.GetBitmap(), BodyColour);
    ASSERT_GT(full.right, full.left);
    EXPECT_LE(full.Width(), width);
    // The body colour leaves out the title column but must still span more than half of the table.
    EXPECT_GT(full.Width(), width / 2);
    // Small frame: the whole table shrunk inside it.
    const platform::Rect frame{10, 10, 10 + width / 2, 10 + height};
    DC small(width + 40, height + 40);
    const double scale = PaintTableStylePreview(small, frame, table);
    // The frame is half as wide as the table and loses 5 pixels on each side. A width of 400
    // leaves 190, a ratio of 0.475, which is well under 0.6.
    EXPECT_LT(scale, 0.6);
    // The expected rectangle is the frame with that 5 pixel margin taken off: 10 + 5 = 15 at the
    // left and top.
    EXPECT_DOUBLE_EQ(scale, TableStyleScale({15, 15, frame.right - 5, frame.bottom - 5}, width, height));
    const platform::Rect reduced = ColourBox(*small.GetBitmap(), BodyColour);
    ASSERT_GT(reduced.right, reduced.left) << "the body shows";
    EXPECT_GE(reduced.left, frame.left + 5);
    EXPECT_LE(reduced.right, frame.right - 5);
    // The reduced body must keep its share of the table, which a clipped one would not. The 3
    // pixels allow for rounding and blended edges.
    EXPECT_NEAR(reduced.Width(), full.Width() * scale, 3.0) << "all columns, reduced";
}

} // namespace
