/*
 * Checks how a palette setting and a series index become a colour, and how palette settings are
 * read and written. The fixture installs settings with ten known list colours and one palette of
 * three, against which the colour tests compare each mode. The file tests need no settings: they
 * parse short XML and keyed texts, then write settings in both forms and read them back. The last
 * test builds numeric summaries and checks the colours that depend on a category's value against a
 * reference.
 */
#include "objects/results/SeriesColours.h"

#include "tests/objects/results/ResultsTestSupport.h"

#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticN.h"
#include "stats/numeric/StatisticNNN.h"
#include "stats/StatisticRules.h"
#include "stats/hooks/Sample.h"

#include <gtest/gtest.h>

#include <vector>

using namespace resultstest;

namespace
{

class SeriesColours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entry k is 0x010000 times k + 1, from 0x010000 to 0x0A0000, so the entries are distinct
        // and a wrong index shows in the failure message.
        for (std::uint32_t k = 0; k < 10; ++k)
            settings.colours.push_back(0x010000 * (k + 1));
        settings.palettes = {{0x11, 0x22, 0x33}};
    }

    // k has to lie within the list, 0 to 9 after SetUp, because the subscript is not checked.
    int Entry(int k) const { return static_cast<int>(settings.colours[static_cast<std::size_t>(k)]); }

    FakeResultSettings settings;
    // Declared after settings and so destroyed first: the service is released while the object it
    // points to still exists.
    ScopedService<ResultSettings> installed{&settings};
};

TEST_F(SeriesColours, ModeZeroCyclesOverEntriesOneToNine)
{
    PaletteSettings palette;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SeriesColour(palette, i, 0), Entry(i));
    // Past the ten entries the cycle leaves out entry 0: 10 gives entry 1, 18 gives entry 9, and
    // 19 is back at entry 1.
    for (int i = 10; i <= 18; ++i)
        EXPECT_EQ(SeriesColour(palette, i, 0), Entry(i - 9)) << i;
    EXPECT_EQ(SeriesColour(palette, 19, 0), Entry(1));
    // A negative index counts by its size: -3 gives the same entry as 3.
    EXPECT_EQ(SeriesColour(palette, -3, 0), Entry(3));
}

TEST_F(SeriesColours, TwoColoursInThreeBands)
{
    PaletteSettings palette;
    palette.mode = 5;
    palette.colour1 = 0x0000AA; // not an index of the list: a colour
    // Small enough to be an index of the ten-entry list, so it stands for entry 2 and not for the
    // colour 0x000002.
    palette.colour2 = 2;
    const int c1 = 0x0000AA;
    const int c2 = Entry(2);
    // 0xFFFFFF, the white of the middle band.
    const int w = 16777215;
    struct Case
    {
        int n;
        std::vector<int> colours; // i = 1 .. n
    };
    // Each outer band takes a third of n rounded up and white gets the rest: 2, 2 and 2 for six,
    // 3, 1 and 3 for seven. With four, the outer bands of 2 leave no white at all.
    const Case cases[] = {
        {6, {c1, c1, w, w, c2, c2}},
        {7, {c1, c1, c1, w, c2, c2, c2}},
        {4, {c1, c1, c2, c2}},
    };
    for (const Case& c : cases)
        for (int i = 1; i <= c.n; ++i)
            EXPECT_EQ(SeriesColour(palette, i, c.n), c.colours[static_cast<std::size_t>(i - 1)])
                << "n " << c.n << " i " << i;
    // Index 0 lies outside the bands and keeps the first list colour.
    EXPECT_EQ(SeriesColour(palette, 0, 6), Entry(0));
}

TEST_F(SeriesColours, GradientsReachTheirEnds)
{
    PaletteSettings palette;
    palette.mode = 5;
    palette.continuous = 1;
    palette.colour1 = 0x000000 + 0x100000; // colours, not indexes
    palette.colour2 = 0xFF8040;
    // The last index gives exactly the second colour, even with n = 1, where first and last are
    // the same.
    for (int n : {1, 3, 7})
        EXPECT_EQ(SeriesColour(palette, n, n), 0xFF8040) << n;
    // A count of 0 must not upset the division: the result is the first colour.
    EXPECT_EQ(SeriesColour(palette, 1, 0), 0x100000);
    PaletteSettings shades;
    shades.mode = 4;
    shades.colour1 = 0x000000 + 0x400000;
    // x + trunc(i / (n + 1) * (255 - x)) on each byte: 0x40 gives 0x6F, 0x9F, 0xCF; 0 gives 63, 127, 191.
    EXPECT_EQ(SeriesColour(shades, 1, 3), 0x6F3F3F);
    EXPECT_EQ(SeriesColour(shades, 2, 3), 0x9F7F7F);
    EXPECT_EQ(SeriesColour(shades, 3, 3), 0xCFBFBF);
    EXPECT_EQ(SeriesColour(shades, 0, 3), Entry(0));
}

TEST_F(SeriesColours, CustomOneColourAndPaletteModes)
{
    PaletteSettings custom;
    custom.mode = 1;
    // Mixes both kinds of entry: 3 is an index of the list, 0x123456 a colour of its own.
    custom.custom = {3, 0x123456};
    EXPECT_EQ(SeriesColour(custom, 0, 5), Entry(3));
    EXPECT_EQ(SeriesColour(custom, 1, 5), 0x123456);
    // Past the two custom entries the list's own colour at that index is used, not the start of
    // the custom ones.
    EXPECT_EQ(SeriesColour(custom, 2, 5), Entry(2));
    EXPECT_EQ(SeriesColour(custom, 10, 5), Entry(3)); // i mod L
    PaletteSettings one;
    one.mode = 3;
    one.colour1 = 4;
    // With a single colour, index 0 still keeps the first list colour and the later ones share
    // colour1.
    EXPECT_EQ(SeriesColour(one, 0, 5), Entry(0));
    EXPECT_EQ(SeriesColour(one, 3, 5), Entry(4));
    PaletteSettings named;
    named.mode = 6;
    EXPECT_EQ(SeriesColour(named, 1, 5), 0x22);
    // Cycling leaves out the palette's first colour: with three colours, index 3 becomes (3 - 1)
    // mod 2 + 1 = 1, hence 0x22 and not 0x11.
    EXPECT_EQ(SeriesColour(named, 3, 5), 0x22);
    named.palette = 7;
    EXPECT_EQ(SeriesColour(named, 3, 5), Entry(3));
    // Two entries are enough here: the colour for index 0 and the one shared by the rest.
    EXPECT_EQ(SeriesColourList(one), (std::vector<int>{Entry(0), Entry(4)}));
    named.palette = 0;
    // The palette's colours for the series colours' length, cycled as
    // SeriesColour cycles them; an unknown palette gives the series colours.
    const std::vector<int> listed = SeriesColourList(named);
    ASSERT_EQ(listed.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(listed[static_cast<std::size_t>(i)], SeriesColour(named, i, 5)) << i;
    EXPECT_EQ(listed[3], 0x22);
    named.palette = 7;
    EXPECT_EQ(SeriesColourList(named)[3], Entry(3));
    EXPECT_EQ(SeriesColourList(custom).size(), 10u);
    EXPECT_EQ(SeriesColourList(custom)[1], 0x123456);
}

TEST_F(SeriesColours, ShortListsGiveAColourForEveryIndex)
{
    // One entry leaves nothing to cycle over once entry 0 is left out, so this guards against a
    // remainder by zero.
    settings.colours = {0xABCDEF};
    PaletteSettings palette;
    for (int i : {0, 1, 2, 57})
        EXPECT_EQ(SeriesColour(palette, i, 3), 0xABCDEF);
    // With no list colours at all, the built-in table answers instead.
    settings.colours.clear();
    for (int i : {0, 1, 20})
        EXPECT_EQ(SeriesColour(palette, i, 3), GetBuiltInColour(i));
    palette.mode = 1;
    palette.custom = {1};
    // Index 4 is past the only custom entry and the list is empty, so it too ends at the built-in
    // table.
    EXPECT_EQ(SeriesColour(palette, 4, 3), GetBuiltInColour(4));
    // A number that is no index of the list comes back unchanged, as a colour.
    EXPECT_EQ(GetListColour(3), 3);
}

// Wraps the attributes in a colors element and offers nodes to ReadPaletteXML until it accepts one
// or the input ends. The palette passed in supplies the starting values, so a test can see which
// ones a missing attribute leaves alone.
PaletteSettings ReadXML(const char* attributes, PaletteSettings palette = {})
{
    String source = String("<?xml version=\"1.0\"?>\r\n<colors ") + attributes + "/>";
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    while (reader.ReadNode() && !ReadPaletteXML(reader, palette))
    {
    }
    return palette;
}

PaletteSettings ReadKeyed(const char* value)
{
    String source = String("Version=5.0.0.100\r\nCouleurs=") + value + "\r\n";
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String version;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_TRUE(stream.ReadVersion(version));
    // The version has to be read first; this then moves on to the line that holds the palette.
    stream.NextLine();
    PaletteSettings palette;
    EXPECT_TRUE(ReadPaletteKeyed(stream, palette));
    return palette;
}

TEST(PaletteFiles, NegativeModesNameAPalette)
{
    // A negative mode -k stands for mode 6 with palette k - 1, so -3 gives palette 2.
    const PaletteSettings xml = ReadXML("mode=\"-3\"");
    EXPECT_EQ(xml.mode, 6);
    EXPECT_EQ(xml.palette, 2);
    const PaletteSettings keyed = ReadKeyed("-3 0");
    EXPECT_EQ(keyed.mode, 6);
    EXPECT_EQ(keyed.palette, 2);
    PaletteSettings kept;
    kept.palette = 4;
    // Without a palette attribute the earlier number 4 stays; an empty one gives -1, and digits
    // are read as hexadecimal, 00000A being 10.
    EXPECT_EQ(ReadXML("mode=\"6\"", kept).palette, 4);
    EXPECT_EQ(ReadXML("mode=\"6\" palette=\"\"", kept).palette, -1);
    EXPECT_EQ(ReadXML("mode=\"6\" palette=\"00000A\"", kept).palette, 10);
    EXPECT_EQ(ReadKeyed("6 0").palette, 0);
}

TEST(PaletteFiles, BothFormsRoundTripEachMode)
{
    PaletteSettings custom;
    custom.mode = 1;
    custom.colour1 = 0;
    custom.custom = {3, 1, 7};
    PaletteSettings emptyCustom;
    // Mode 1 with no custom colours: reading it back has to give an empty list too.
    emptyCustom.mode = 1;
    PaletteSettings two;
    two.mode = 5;
    two.colour1 = 0x00FF00;
    two.colour2 = 3;
    two.continuous = 1;
    PaletteSettings shades;
    shades.mode = 4;
    shades.colour1 = 7;
    PaletteSettings named;
    named.mode = 6;
    named.palette = 12;
    for (const PaletteSettings* palette : {&custom, &emptyCustom, &two, &shades, &named})
    {
        String xml;
        String keyed;
        {
            BufferOutputStream output(xml);
            XMLPropertyWriter writer(output, false);
            WritePaletteXML(writer, *palette);
        }
        {
            BufferOutputStream output(keyed);
            PropertyOutputStream stream(output);
            String version;
            stream.WriteVersion(version);
            WritePaletteKeyed(stream, *palette);
        }
        BufferInputStream xmlInput(xml);
        XMLPropertyReader reader(xmlInput);
        PaletteSettings fromXML;
        // Left over on purpose: reading mode 1 has to replace this list, which shows best with the
        // empty custom palette.
        fromXML.custom = {9};
        while (reader.ReadNode() && !ReadPaletteXML(reader, fromXML))
        {
        }
        BufferInputStream keyedInput(keyed);
        PropertyInputStream stream(keyedInput);
        String version;
        ASSERT_TRUE(stream.ReadVersion(version));
        stream.NextLine();
        PaletteSettings fromKeyed;
        ASSERT_TRUE(ReadPaletteKeyed(stream, fromKeyed));
        SCOPED_TRACE(S(keyed));
        // Outside mode 1 the custom colours are not compared, so the leftover 9 is overwritten
        // with the expected list before the whole settings are.
        if (palette->mode != 1)
            fromXML.custom = palette->custom;
        EXPECT_EQ(fromXML, *palette) << S(xml);
        EXPECT_EQ(fromKeyed, *palette);
    }
}

} // namespace

namespace
{
// Numeric summaries owning one summary per group of values.
void FillSeriesColourGroups(StatisticNNN& list, const std::vector<std::vector<double>>& groups)
{
    // Set before the summaries are handed over: they are allocated here and nothing in this
    // function deletes them.
    list.SetOwns(true);
    Samples none;
    for (const std::vector<double>& group : groups)
    {
        auto* summary = new StatisticN(nullptr, KindN, none, nullptr, StatisticRules());
        for (double v : group)
            summary->Add(v, 1);
        // All groups get the same label, so a category can only be told apart by its position.
        list.AddCategory(summary, "g");
    }
}
} // namespace

TEST_F(SeriesColours, CrossedAndValueColoursCompareWithTheirReference)
{
    // Means 2, 5 and 3.5 (overall 3.5 over nine values); maxima 3, 6, 4.
    StatisticNNN values;
    FillSeriesColourGroups(values, {{1, 2, 3}, {4, 5, 6}, {3, 3.5, 4}});
    PaletteSettings reference;
    reference.mode = 2;
    // The three outcomes in reference mode: no such category, above the reference and below it.
    const int neutral = GetBuiltInColour(7), above = GetBuiltInColour(8), below = GetBuiltInColour(9);
    struct Case
    {
        int category;
        int crossed;
        int maximum; // value kind 3: against the mean of the maxima, 13 / 3
        int mean;    // value kind 0: against the overall mean
    };
    const Case cases[] = {
        {0, below, below, below},
        {1, above, above, above},
        {2, below, below, above}, // equal means: not above for the crossed colour, at most for the value one
        {3, neutral, neutral, neutral},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(CrossedCategoryColour(reference, values, c.category), c.crossed);
        EXPECT_EQ(ValueCategoryColour(reference, values, nullptr, c.category, 3, 0, 1), c.maximum);
        EXPECT_EQ(ValueCategoryColour(reference, values, nullptr, c.category, 0, 0, 1), c.mean);
        EXPECT_EQ(DistributionCategoryColour(reference, StatisticF(nullptr, 0, Samples(), nullptr, StatisticRules()),
                                             &values, c.category),
                  c.crossed);
    }
    PaletteSettings series;
    // In a series mode the category's position decides instead: category 1 takes entry 2.
    EXPECT_EQ(CrossedCategoryColour(series, values, 1), Entry(2));
    // Several values charted: the value's position decides, whatever the mode.
    EXPECT_EQ(ValueCategoryColour(reference, values, nullptr, 1, 0, 2, 3), Entry(3));
    // A single value outside reference mode gets no series colour but 0.
    EXPECT_EQ(ValueCategoryColour(series, values, nullptr, 1, 0, 0, 1), 0);
}
