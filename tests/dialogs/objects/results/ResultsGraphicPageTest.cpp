/*
 * Checks the "Graphique" page of result cards with its two helper dialogs, one for the series
 * colours and one for the chart options. A series colour has two forms: the real colour shown in a
 * picker, and the stored number, which is either an index in the settings' colour list or a
 * literal colour; the tests follow it through encoding, decoding and the chart. Others count the
 * swatches drawn for a palette, and check that a value on which several cards disagree stays empty
 * in the dialogs and unchanged on the cards. The fixture supplies its own colour list and
 * palettes.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/results/GraphicColorsDialog.h"
#include "dialogs/objects/results/GraphicOptionsDialog.h"
#include "dialogs/objects/results/ResultsGraphicPage.h"
#include "objects/results/SeriesColours.h"
#include "tests/dialogs/objects/OwnerDrawnItemBitmap.h"
#include "ui/draw/PlatformObjects.h"

namespace {

using Options = GraphicOptionsDialog;
using Page = ResultsGraphicPage;
using dialogtest::IsShown;

// A list of 56 colours none of which is below 56, and two palettes.
class PaletteResultSettings : public dialogtest::PlainResultSettings
{
public:
    PaletteResultSettings()
    {
        // Each step adds 1, 2 and 3 to the three bytes, so no two colours are equal. The last, for
        // k = 55, is 0x477EB5: no byte overflows into the next.
        for (std::uint32_t k = 0; k < 56; ++k)
            colours.push_back(0x101010 + k * 0x010203);
    }
    int GetPaletteCount() const override { return static_cast<int>(palettes.size()); }
    std::vector<std::uint32_t> GetPaletteColours(int p) const override
    {
        // An index outside the palettes gives an empty list; the drawing test uses this with index
        // 2.
        return p >= 0 && p < GetPaletteCount() ? palettes[static_cast<std::size_t>(p)] : std::vector<std::uint32_t>();
    }
    String GetPaletteName(int) const override { return String("Jeu"); }
    std::vector<std::vector<std::uint32_t>> palettes;
};

class ResultsGraphicPageTest : public objectsheettest::ResultCardTest
{
protected:
    // Declared before the service that holds its address, so it is built first and destroyed last.
    PaletteResultSettings settings;
    ScopedService<ResultSettings> settingsService{&settings};
};

TEST_F(ResultsGraphicPageTest, SeriesColoursKeepTheirDefaultsListEntriesAndLiteralColoursApart)
{
    const int list3 = static_cast<int>(settings.colours[3]);
    const int list7 = static_cast<int>(settings.colours[7]);
    struct Case
    {
        int series;
        int chosen;
        // A colour found in the list is stored as its index, any other as itself. A literal colour
        // below 56 would look like an index, so it carries the flag: 5 becomes 5 |
        // LiteralColourFlag, and black, 0, becomes the flag alone.
        int stored;
    };
    const Case cases[] = {
        {3, list3, 3},                  // its own default
        {3, list7, 7},                  // found elsewhere in the list
        {3, 0x00ABCDEF, 0x00ABCDEF},    // a colour of its own
        {3, 5, 5 | LiteralColourFlag},  // RGB(5, 0, 0), not the list's entry 5
        {0, 0, LiteralColourFlag},      // black
    };
    for (const Case& c : cases)
    {
        const int stored = Page::EncodeSeriesColour(c.series, c.chosen);
        EXPECT_EQ(stored, c.stored) << c.chosen;
        // Decoding must give back the exact colour chosen, whichever form was stored.
        EXPECT_EQ(Page::DecodeSeriesColour(stored), c.chosen) << c.chosen;
    }
    // A stored 5 still stands for the list's entry 5.
    EXPECT_EQ(Page::DecodeSeriesColour(5), static_cast<int>(settings.colours[5]));
    // The card's chart reads the literal colour back, not the entry.
    VariableObject* card = AddCard("SEXE");
    card->SetProperty(81, Variant(1));
    // The literal colour 5 goes through the card's property and the chart's palette, which must
    // read the flag as the page does.
    card->SetProperty(86, Variant(Page::EncodeSeriesColour(0, 5)));
    PaletteSettings palette;
    palette.mode = 1;
    palette.custom = {card->GetProperty(86).ToInt()};
    EXPECT_EQ(SeriesColour(palette, 0, 2), 5);
}

TEST_F(ResultsGraphicPageTest, TheColoursDialogStoresTheChosenColoursAndRestoresTheDefaults)
{
    std::vector<int> colours(Page::SeriesCount);
    for (int k = 0; k < Page::SeriesCount; ++k)
        colours[static_cast<std::size_t>(k)] = 0x00ABCDEF;
    {
        dialogtest::Driven<GraphicColorsDialog> dialog(colours);
        // One picker is changed, so colour 0 shows that the others are written back as they were.
        dialog.step = [&](Window&) { dialog.Picker(1).SetColor(5); };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    }
    EXPECT_EQ(colours[0], 0x00ABCDEF);
    EXPECT_EQ(colours[1], 5);
    {
        dialogtest::Driven<GraphicColorsDialog> dialog(colours);
        // Restoring changes the pickers alone: with Cancel the caller's colours stay, and entry 1
        // is still 5.
        dialog.step = [](Window& window) { dialogtest::Driven<Dialog>::Click(window, GraphicColorsDialog::RestoreId); };
        dialog.press = platform::IDCANCEL;
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    }
    EXPECT_EQ(colours[1], 5);
    {
        dialogtest::Driven<GraphicColorsDialog> dialog(colours);
        dialog.step = [](Window& window) { dialogtest::Driven<Dialog>::Click(window, GraphicColorsDialog::RestoreId); };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    }
    // The default of series k is entry k of the list, so each restored colour encodes to its own
    // series number.
    for (int k = 0; k < Page::SeriesCount; ++k)
        EXPECT_EQ(Page::EncodeSeriesColour(k, colours[static_cast<std::size_t>(k)]), k);
}

// The swatches of the right half: runs of a palette colour along the middle row.
int Swatches(const platform::Bitmap& surface, int width, int row, const std::vector<std::uint32_t>& colours)
{
    int runs = 0;
    bool inside = false;
    // Starts at the middle, where the swatches are, so nothing in the left half is counted.
    for (int x = width / 2; x < width; ++x)
    {
        const std::uint32_t pixel = surface.GetPixel(x, row) & 0xFFFFFF;
        bool coloured = false;
        // For example, the palette's 0x0000FF is red and becomes 0xFF0000 before it is compared
        // with the pixel.
        for (const std::uint32_t colour : colours)
        {
            // Windows colours are BGR; the bitmap is RGB.
            const std::uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
            coloured = coloured || pixel == rgb;
        }
        // A run counts once, at its first pixel. Swatches count separately because pixels of
        // another colour lie between them.
        runs += coloured && !inside ? 1 : 0;
        inside = coloured;
    }
    return runs;
}

TEST_F(ResultsGraphicPageTest, APaletteDrawsItsColoursUpToSevenOutlinedSwatches)
{
    settings.palettes = {{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF},
                         {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000080, 0x008000, 0x800000}};
    StartDrawingObjects(96);
    constexpr int Width = 170;
    constexpr int Height = 16;
    // Four colours give four swatches, nine are cut to seven, and index 2 lies past the last
    // palette.
    const struct
    {
        int palette;
        int swatches;
    } cases[] = {{0, 4}, {1, 7}, {2, 0}};
    for (const auto& c : cases)
    {
        const auto surface = objectsheettest::DrawOnGrey(Page::DrawPaletteItem, c.palette, Width, Height);
        const std::vector<std::uint32_t> colours =
            c.palette < 2 ? settings.palettes[static_cast<std::size_t>(c.palette)] : std::vector<std::uint32_t>();
        EXPECT_EQ(Swatches(*surface, Width, Height / 2, colours), c.swatches) << c.palette;
        // The item is shrunk by a pixel at the top: the outline stays inside.
        EXPECT_EQ(Swatches(*surface, Width, 0, colours), 0) << c.palette;
    }
}

TEST_F(ResultsGraphicPageTest, TheOptionsKeepDisagreementsAndTheSeriesModesExcludeEachOther)
{
    dialogtest::Driven<Options> dialog;
    // Values 1 and 3 are left empty, which stands for cards that disagree.
    dialog.Value(0) = Variant(1);
    dialog.Value(2) = Variant(String("10"));
    dialog.Value(6) = Variant(1);
    dialog.Value(7) = Variant(0);
    dialog.Value(8) = Variant(String("2"));
    dialog.step = [](Window& window) {
        // An empty value shows as "###" in a text box and as the third state in a check box. Left
        // alone, both must come back empty after OK.
        EXPECT_EQ(window.GetItemText(Options::LowerId), String("###"));
        EXPECT_EQ(window.GetItemText(Options::UpperId), String("10"));
        EXPECT_EQ(window.GetCheckState(Options::TargetId), platform::BST_INDETERMINATE);
        EXPECT_TRUE(IsShown(window, Options::DeviationsId));
        window.CheckItem(Options::SideBySideId, true);
        dialogtest::Driven<Dialog>::Click(window, Options::SideBySideId);
        // Ticking one series mode unticks the other, so value 6 goes from 1 to 0.
        EXPECT_FALSE(window.IsItemChecked(Options::DeviationsId));
        window.CheckItem(Options::SideBySideId, false);
        dialogtest::Driven<Dialog>::Click(window, Options::SideBySideId);
        // With both modes off the median has no meaning left, so its box is disabled and value 8
        // goes from "2" to 0.
        EXPECT_FALSE(platform::IsWindowEnabled(window.GetItem(Options::MedianId).GetHandle()));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(dialog.Value(1).IsEmpty());
    EXPECT_EQ(dialog.Value(2).ToString(), String("10"));
    EXPECT_TRUE(dialog.Value(3).IsEmpty());
    EXPECT_EQ(dialog.Value(6).ToInt(), 0);
    EXPECT_EQ(dialog.Value(7).ToInt(), 0);
    // The emptiness is tested first, because an empty value means disagreement and must not pass
    // for a stored 0.
    EXPECT_TRUE(!dialog.Value(8).IsEmpty() && dialog.Value(8).ToInt() == 0);
    // Without multiple series the group is hidden.
    dialogtest::Driven<Options> plain;
    // Set before DoModal, so the group is already hidden when the step looks at it.
    plain.ShowMultipleSeries(false);
    plain.step = [](Window& window) {
        for (const int id : {Options::SeriesLabelId, Options::DeviationsId, Options::SideBySideId})
            EXPECT_FALSE(IsShown(window, id)) << id;
    };
    EXPECT_EQ(plain.DoModal(nullptr), platform::IDOK);
}

TEST_F(ResultsGraphicPageTest, CardsThatDisagreeKeepTheirOwnValues)
{
    VariableObject* first = AddCard("SEXE");
    VariableObject* second = AddCard("REGION");
    first->SetProperty(71, Variant(String("1")));
    second->SetProperty(71, Variant(String("2")));
    first->SetProperty(81, Variant(0));
    second->SetProperty(81, Variant(3));
    first->SetProperty(62, Variant(1));
    second->SetProperty(62, Variant(1));
    EXPECT_EQ(RunPage(KindVariableCard, "Graphique",
                      [](Window& page) {
                          // The modes 0 and 3 differ, so the list has no selection, and the series
                          // colours stay hidden for want of a common mode.
                          EXPECT_EQ(page.GetComboSelection(Page::ColourModeId), -1);
                          EXPECT_FALSE(IsShown(page, Page::SeriesColoursId));
                          EXPECT_TRUE(page.IsItemChecked(Page::TicksId));
                          // Both cards agree on the ticks, so the box shows their value, and
                          // unticking it writes 0 to both.
                          page.CheckItem(Page::TicksId, false);
                      }),
              platform::IDOK);
    // OK writes to both cards, but the values on which they differ were not touched and each card
    // keeps its own.
    EXPECT_EQ(first->GetProperty(71).ToString(), String("1"));
    EXPECT_EQ(second->GetProperty(71).ToString(), String("2"));
    EXPECT_EQ(first->GetProperty(81).ToInt(), 0);
    EXPECT_EQ(second->GetProperty(81).ToInt(), 3);
    EXPECT_EQ(first->GetProperty(62).ToInt(), 0);
    EXPECT_EQ(second->GetProperty(62).ToInt(), 0);
}

} // namespace
