#include "objects/cards/variable/VariableObject.h"
#include "tests/objects/cards/CardsTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

#include <gtest/gtest.h>

using cardstest::Text;

namespace
{

struct FilesFixture
{
    FilesFixture() { sheet.defaults[KindVariableCard] = &standard; }

    cardstest::CardServices services;
    cardstest::CardSheet sheet;
    VariableObject standard{&sheet, ""};
};

std::string WriteKeyed(VariableObject& card, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    card.WriteProperties(stream, style ? "StyleVariables" : "Variable", style, false);
    return Text(bytes);
}

std::string WriteXml(VariableObject& card, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    card.WriteXML(writer, style, false);
    return Text(bytes);
}

void ReadKeyed(VariableObject& card, const std::string& version, const std::string& body)
{
    const std::string bytes = "Version=" + version + "\r\nVariable\r\n" + body + "Fin\r\n";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    card.ReadProperties(stream);
}

void ReadXml(VariableObject& card, const std::string& version, const std::string& element)
{
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n<talvek version=\"" + version + "\">" + element + "</talvek>";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    String read;
    while (reader.ReadNode() && reader.GetStartName().Compare("talvek", false) != 0)
    {
    }
    ASSERT_TRUE(reader.ReadVersion(read));
    while (reader.ReadNode() && reader.GetStartName().Compare("variable", false) != 0)
    {
    }
    EXPECT_EQ(card.ReadXML(reader, false), nullptr);
}

} // namespace

TEST(VariableFiles, CardEqualToTheDefaultWritesItsIdentityOnly)
{
    FilesFixture f;
    VariableObject card(&f.sheet, "Q1");
    card.id = "ABC";
    const std::string keyed = WriteKeyed(card, false);
    EXPECT_EQ(keyed.rfind("Variable\r\n\tID=ABC\r\n\tVariable=Q1\r\n", 0), 0u) << keyed;
    EXPECT_NE(keyed.find("\tFormats\r\n"), std::string::npos) << keyed;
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
    VariableObject read(&f.sheet, "");
    const std::size_t body = keyed.find("\r\n") + 2;
    ReadKeyed(read, "5.0.0.100", keyed.substr(body, keyed.size() - body - 5));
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
    ReadXml(card, "5.0.0.96", "<variable id=\"A\"><graph f=\"\" n=\"col0\"></graph></variable>");
    EXPECT_EQ(card.nominalChart, "ring0");
    EXPECT_EQ(card.numericChart, "col0");
}
