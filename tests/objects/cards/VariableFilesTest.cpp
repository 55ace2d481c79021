/*
 * Checks how variable cards are written to and read from two text forms, keyed lines and XML,
 * using cards built on a sheet that holds a default card. Small wrappers pass each card to the
 * shared card test helpers, adding the keyword or element name a variable card needs. Some tests
 * write a card and read it back into a fresh one, while others feed hand-written fragments with a
 * version string and check the resulting fields. The version matters because the same numbers can
 * land in different fields, or mean different chart types, depending on the file's age.
 */
#include "objects/cards/variable/VariableObject.h"
#include "tests/objects/cards/CardsTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/LanguageTexts.h"

#include <gtest/gtest.h>

using cardstest::Text;

namespace
{

// The order of the members matters: standard is built from the address of sheet, so sheet must be
// declared before it, and it is destroyed after it. The sheet then keeps a pointer to standard, so
// a copied fixture would still point at the default card of the original.
struct FilesFixture
{
    FilesFixture() { sheet.defaults[KindVariableCard] = &standard; }

    cardstest::CardServices services;
    cardstest::CardSheet sheet;
    VariableObject standard{&sheet, ""};
};

// The style flag does two jobs: it picks the opening keyword and is also passed on to the writer.
std::string WriteKeyed(VariableObject& card, bool style)
{
    return cardstest::WriteCardKeyed(card, style ? "StyleVariables" : "Variable", style);
}

std::string WriteXml(VariableObject& card, bool style)
{
    return cardstest::WriteCardXml(card, style);
}

// Adds the opening keyword and the closing Fin, so body must hold just the lines between them,
// each ended by CRLF. A last line without its CRLF would run into Fin.
void ReadKeyed(VariableObject& card, const std::string& version, const std::string& body)
{
    cardstest::ReadCardKeyed(card, version, "Variable\r\n" + body + "Fin\r\n");
}

void ReadXml(VariableObject& card, const std::string& version, const std::string& element)
{
    cardstest::ReadCardXml(card, version, element, "variable");
}

} // namespace

TEST(VariableFiles, CardEqualToTheDefaultWritesItsIdentityOnly)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    card.id = "ABC";
    const std::string keyed = WriteKeyed(card, false);
    // rfind with position 0 can match only at the start, so this is a "starts with" test that also
    // fixes the order of the first lines.
    EXPECT_EQ(keyed.rfind("Variable\r\n\tID=ABC\r\n\tVariable=Q1\r\n", 0), 0u) << keyed;
    EXPECT_NE(keyed.find("\tFormats\r\n"), std::string::npos) << keyed;
    // The words are searched in the whole output, so an id or variable name containing one of them
    // would make this test fail.
    for (const char* absent : {"Police", "Affichage", "Valeurs", "Tableau", "Graphique", "Carte"})
        EXPECT_EQ(keyed.find(absent), std::string::npos) << absent << "\n" << keyed;
    const std::string xml = WriteXml(card, false);
    EXPECT_NE(xml.find("<formats"), std::string::npos) << xml;
    for (const char* absent : {"<font", "<content", "<values", "<table", "<graph"})
        EXPECT_EQ(xml.find(absent), std::string::npos) << absent << "\n" << xml;
}

TEST(VariableFiles, ProfileReferenceAlwaysWritesTheTable)
{
    FilesFixture f;
    // The default gets the same mode as the card. A writer that compared the mode alone would see
    // no difference and drop the table section, and the profile's expression with it.
    f.standard.referenceMode = 3;
    VariableObject card(&f.sheet, "Q1");
    card.referenceMode = 3;
    card.referenceProfile.expression = "Q2 = 1";
    const std::string keyed = WriteKeyed(card, false);
    EXPECT_NE(keyed.find("\tTableau\r\n"), std::string::npos) << keyed;
    EXPECT_NE(keyed.find("Q2 = 1"), std::string::npos) << keyed;
}

TEST(VariableFiles, KeyedRoundTrip)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    card.parts[ResultsObject::TablePart] = 1;
    card.titleNumber = 1;
    card.values.showMedian = 1;
    card.values.highPercentile = 90;
    card.totalRow = 2;
    card.percentBar = 3;
    card.nominalChart = "bar0";
    card.chartLabels = 1;
    card.fixedWidthOn = 1;
    card.fixedWidth = 500;
    card.limitMax = 40;
    card.limitMin = 10;
    card.groups[ResultsObject::TotalsGroup].colour = 255;
    card.map.horizontalAxisTitle = "X";
    const std::string keyed = WriteKeyed(card, false);
    // Built on the same sheet as card, so a value the writer leaves out because it equals the
    // default still matches after reading.
    VariableObject read(&f.sheet, "");
    const std::size_t body = keyed.find("\r\n") + 2;
    // ReadKeyed adds the first and last lines itself, so both are cut off here: body starts after
    // the first CRLF, and the 5 characters dropped at the end are "Fin" plus CRLF.
    ReadKeyed(read, "5.0.0.100", keyed.substr(body, keyed.size() - body - 5));
    // Properties are compared by number and as text, so one loop covers fields of different types,
    // and the number in the failure message tells which one was lost.
    for (int n = 5; n <= 249; ++n)
        if (n != 51)
        {
            EXPECT_EQ(Text(read.GetProperty(n).ToString()), Text(card.GetProperty(n).ToString())) << n << "\n" << keyed;
        }
    EXPECT_EQ(read.variableName, "Q1");
    EXPECT_EQ(read.map.horizontalAxisTitle, "X");
}

TEST(VariableFiles, XmlRoundTrip)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    card.id = "XYZ";
    card.parts[ResultsObject::ChartPart] = 1;
    card.titleLabel = 2;
    card.showInterval = 1;
    card.numericChart = "col0";
    card.boxMean = 1;
    card.targetOn = 1;
    card.targetValue = 12.5;
    card.groups[ResultsObject::ChartGroup].background = 0x112233;
    const std::string xml = WriteXml(card, false);
    VariableObject read(&f.sheet, "");
    ReadXml(read, "5.0.0.100", xml);
    for (int n = 5; n <= 249; ++n)
        if (n != 51)
        {
            EXPECT_EQ(Text(read.GetProperty(n).ToString()), Text(card.GetProperty(n).ToString())) << n << "\n" << xml;
        }
    EXPECT_EQ(read.variableName, "Q1");
    EXPECT_EQ(read.id, "XYZ");
}

TEST(VariableFiles, SizeKeepsMaximumBeforeMinimum)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    // The numbers run width switch, width, height switch, height, limits switch, maximum, minimum.
    // Here 40 is the maximum and 10 the minimum; swapping the last two would still parse but turn
    // the limits round.
    ReadKeyed(card, "5.0.0.100", "\tGraphique\r\n\t\tTaille=1 500 0 300 1 40 10\r\n\tFin\r\n");
    EXPECT_EQ(card.fixedWidth, 500);
    EXPECT_DOUBLE_EQ(card.limitMax, 40);
    EXPECT_DOUBLE_EQ(card.limitMin, 10);
}

TEST(VariableFiles, OlderChartNumbers)
{
    struct Case
    {
        const char* version;
        int nominal;
        const char* expected;
    };
    const Case cases[] = {
        {"1.4.2.10", 6, "area0"},  {"1.4.2.14", 6, "vcurve0"}, {"1.3.0.30", 4, "boxplot0"},
        {"1.3.0.30", 5, "curve0"}, {"1.3.1.0", 4, "curve0"},   {"1.3.1.0", 5, "boxplot0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.version << " type " << c.nominal);
        FilesFixture f;
        VariableObject card(&f.sheet, "Q1");
        ReadKeyed(card, c.version,
                  "\tGraphique\r\n\t\tNominale=" + std::to_string(c.nominal) + " 0 1 0 0\r\n\tFin\r\n");
        EXPECT_EQ(card.nominalChart, c.expected);
    }
}

TEST(VariableFiles, BothChartNumbersZeroSwitchTheChartOff)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    // Switched on beforehand so that the 0 expected below can come only from reading the two zero
    // chart numbers.
    card.parts[ResultsObject::ChartPart] = 1;
    ReadKeyed(card, "1.4.2.14", "\tGraphique\r\n\t\tNominale=0 0 1 0 0\r\n\t\t" + std::string(Literal("Numérique").GetText()) + "=0 1 1 0 1\r\n\tFin\r\n");
    EXPECT_EQ(card.parts[ResultsObject::ChartPart], 0);
    EXPECT_EQ(card.nominalChart, "pie0");
}

TEST(VariableFiles, XmlGraphWithoutNominalNameKeepsIt)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    card.nominalChart = "ring0";
    // The empty f attribute must leave the name set above alone, while n is still taken from the
    // same element.
    ReadXml(card, "5.0.0.96", "<variable id=\"A\"><graph f=\"\" n=\"col0\"></graph></variable>");
    EXPECT_EQ(card.nominalChart, "ring0");
    EXPECT_EQ(card.numericChart, "col0");
}

TEST(VariableFiles, ChartSectionOfOlderLayouts)
{
    FilesFixture f;
    const std::string numeric = Text(Literal("Numérique"));
    // Before 1.4.1.8: sizes, then one section per chart with its type and display.
    VariableObject first(&f.sheet, "Q1");
    // Type 2 becomes col0 in the nominal section, and type 4 becomes 1bar0 in the numeric one. The
    // nominal display "1 0 1" turns on labels and percentages; its middle 0 does not leave the
    // values off, since they come on with the percentages.
    ReadKeyed(first, "1.4.0.5",
              "\tGraphique\r\n\t\tTaille=1 400 1 250\r\n\t\tNominale\r\n\t\t\tType=2\r\n\t\t\tAffichage=1 0 1\r\n"
              "\t\tFin\r\n\t\t" + numeric + "\r\n\t\t\tType=4\r\n\t\t\tAffichage=0 1 1 2.5\r\n\t\tFin\r\n\tFin\r\n");
    EXPECT_EQ(first.fixedWidthOn, 1);
    EXPECT_EQ(first.fixedWidth, 400);
    EXPECT_EQ(first.fixedHeightOn, 1);
    EXPECT_EQ(first.fixedHeight, 250);
    EXPECT_EQ(first.nominalChart, "col0");
    EXPECT_EQ(first.chartLabels, 1);
    EXPECT_EQ(first.chartValues, 1) << "set with the percentages";
    EXPECT_EQ(first.chartPercents, 1);
    EXPECT_EQ(first.numericChart, "1bar0");
    EXPECT_EQ(first.boxValues, 0);
    EXPECT_EQ(first.boxMean, 1);
    EXPECT_DOUBLE_EQ(first.deviationFactor, 2.5);

    struct Case
    {
        const char* version;
        int relief, filled, gradings, fixedWidth, limitsOn;
        double limitMax;
    };
    // An untouched card supplies the expected values for fields a layout does not read, so the
    // table below need not repeat the constructor's numbers.
    const VariableObject defaults(&f.sheet, "Q1");
    const Case cases[] = {
        // Before 1.4.1.18 "Options" held the sizes and limits.
        {"1.4.1.10", 1, defaults.filled, defaults.gradings, 300, 1, 40},
        // Then only the relief and the filling, until 1.4.1.33.
        {"1.4.1.20", 1, 1, defaults.gradings, defaults.fixedWidth, defaults.limitsOn, defaults.limitMax},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        VariableObject card(&f.sheet, "Q1");
        ReadKeyed(card, c.version, "\tGraphique\r\n\t\tOptions=1 1 300 0 200 1 40 10\r\n\tFin\r\n");
        EXPECT_EQ(card.relief, c.relief);
        EXPECT_EQ(card.filled, c.filled);
        EXPECT_EQ(card.gradings, c.gradings);
        EXPECT_EQ(card.fixedWidth, c.fixedWidth);
        EXPECT_EQ(card.limitsOn, c.limitsOn);
        EXPECT_DOUBLE_EQ(card.limitMax, c.limitMax);
    }
}

TEST(VariableFiles, KeysOfTheOldestFiles)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    // Fond spreads its three numbers over the card, the description group and the chart group, in
    // that order. In Options the sort mode 2 is stored as 3, and the last number, 5.5, is the
    // minimum percentage.
    ReadKeyed(card, "1.2.0.0",
              Text(Literal("\tLibellé=Ancien texte\r\n\tFond=1 2 3\r\n\tTableau\r\n\t\tOptions=1 2 0 1 5.5\r\n"
                           "\t\tModalité=a;b\r\n\tFin\r\n")));
    EXPECT_EQ(Text(GetLanguageText(card.texts, nullptr)), "Ancien texte");
    EXPECT_EQ(card.background, 1);
    EXPECT_EQ(card.groups[ResultsObject::DescriptionGroup].background, 2);
    EXPECT_EQ(card.groups[ResultsObject::ChartGroup].background, 3);
    EXPECT_EQ(card.totalRow, 1);
    EXPECT_EQ(card.percentBase, 1);
    EXPECT_EQ(card.rules.sortMode, 3) << "a sort mode of files before 1.3.0.20 grows by 1";
    EXPECT_EQ(card.rules.simplifyFlags, 4);
    EXPECT_DOUBLE_EQ(card.rules.minPercentage, 5.5);
    EXPECT_EQ(Text(card.rules.items), "a;b");

    VariableObject later(&f.sheet, "Q1");
    ReadKeyed(later, "1.3.1.4", "\tTableau\r\n\t\tOptions=2 1 0 1\r\n\tFin\r\n");
    EXPECT_EQ(later.totalRow, 2);
    EXPECT_EQ(later.cumulative, 1);
    EXPECT_EQ(later.rules.simplifyFlags, VariableObject(&f.sheet, "Q1").rules.simplifyFlags);
}

TEST(VariableFiles, OlderTableFontServesTheGroupsItStoodFor)
{
    struct Case
    {
        const char* version;
        bool chart, values, totals;
    };
    // The three versions stand for three stages: the table font also serves chart, values and
    // totals, then chart and totals, then the table group alone.
    for (const Case& c : {Case{"1.4.1.10", true, true, true}, Case{"5.0.0.73", true, false, true},
                          Case{"5.0.0.89", false, false, false}})
    {
        SCOPED_TRACE(c.version);
        FilesFixture f;
        VariableObject card(&f.sheet, "Q1");
        ReadKeyed(card, c.version, "\tPolice3=Verdana 12 1 0 255 65280\r\n");
        EXPECT_EQ(Text(card.groups[ResultsObject::TableGroup].font.face), "Verdana");
        EXPECT_EQ(Text(card.groups[ResultsObject::ChartGroup].font.face) == "Verdana", c.chart);
        EXPECT_EQ(Text(card.groups[ResultsObject::ValuesGroup].font.face) == "Verdana", c.values);
        EXPECT_EQ(Text(card.groups[ResultsObject::TotalsGroup].font.face) == "Verdana", c.totals);
    }
}

TEST(VariableFiles, OlderFifthNominalNumberSetsTheDifferenceDualMode)
{
    FilesFixture f;
    struct Case
    {
        bool xml;
        std::string body;
    };
    // Both bodies carry the same five numbers, once on a keyed line and once as the text of a
    // nested f element, so the two readers must agree on the last one.
    const Case cases[] = {
        {false, "\tGraphique\r\n\t\tNominale=2 1 1 0 1\r\n\tFin\r\n"},
        {true, "<variable id=\"A\"><graph><f>2 1 1 0 1</f></graph></variable>"},
    };
    for (const Case& c : cases)
    {
        VariableObject card(&f.sheet, "Q1");
        card.dualTwoParts = 1;
        if (c.xml)
            ReadXml(card, "5.0.0.90", c.body);
        else
            ReadKeyed(card, "5.0.0.90", c.body);
        EXPECT_EQ(card.GetDualMode(), 1) << (c.xml ? "XML" : "keyed");
    }
}
