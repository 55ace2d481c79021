/*
 * Checks how a compound card is written as keyed text and as XML, and how both forms are read
 * back. Each test builds a fixture whose sheet knows a default card, fills or reads another card,
 * then searches the written text or compares fields. The default steers the writing, since groups
 * that match it are left out of a definition. The reading tests pass a version string along with
 * the body, because the same lines give different fields from one version to the next.
 */
#include "objects/cards/compound/CompoundObject.h"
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

struct CompoundFilesFixture
{
    // Runs after the members are built, so the address handed to the sheet is that of a finished
    // card. The sheet then points inside its own fixture, so a copied fixture would still refer to
    // the first one.
    CompoundFilesFixture() { sheet.defaults[KindCompoundTable] = &standard; }

    // Built first and destroyed last, so the services are in place for the whole life of the sheet
    // and the default card.
    cardstest::CardServices services;
    cardstest::CardSheet sheet;
    CompoundObject standard{&sheet};
};

std::string WriteKeyed(CompoundObject& card, bool style)
{
    // The style flag picks the word that opens the block and is also passed on to the writer; the
    // two have to agree.
    return cardstest::WriteCardKeyed(card, style ? Literal("StyleComposés") : Literal("Composé"), style);
}

std::string WriteXml(CompoundObject& card, bool style)
{
    return cardstest::WriteCardXml(card, style);
}

void ReadKeyed(CompoundObject& card, const std::string& version, const std::string& body)
{
    // The opening line and the closing "Fin" are added here, so a body holds the inner lines
    // alone. It must end with its own line break, or "Fin" would run on from its last line.
    cardstest::ReadCardKeyed(card, version, "Compose\r\n" + body + "Fin\r\n");
}

void ReadXml(CompoundObject& card, const std::string& version, const std::string& element)
{
    cardstest::ReadCardXml(card, version, element, "compound");
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(CompoundFiles, ACardLikeTheDefaultWritesItsDefinitionOnly)
{
    CompoundFilesFixture f;
    CompoundObject card(&f.sheet);
    card.SetTitle("T");
    card.rect = {10, 20, 300, 400};
    const std::string keyed = WriteKeyed(card, false);
    for (const char* key : {"ID=", "Nom=T", "Lignes", "Colonnes", "Cellules=", "Options=0", "Rectangle="})
        EXPECT_TRUE(Has(keyed, key)) << key << "\n" << keyed;
    for (const char* key : {"Police", "Affichage", "Alignement", "Valeurs", "Tableau", "Graphique", "Bord"})
        EXPECT_FALSE(Has(keyed, key)) << key << "\n" << keyed;
    const std::string xml = WriteXml(card, false);
    // Has is a plain substring search, so "<graph" would also be found in "<graphpos".
    for (const char* element : {"<font", "<content", "<table", "<graph", "<graphpos"})
        EXPECT_FALSE(Has(xml, element)) << element << "\n" << xml;
    // One differing group is written alone.
    card.percentMode = 2;
    const std::string changed = WriteKeyed(card, false);
    EXPECT_TRUE(Has(changed, "Tableau")) << changed;
    // The 2 just set comes second on the line, after the table options, which are still 0.
    EXPECT_TRUE(Has(changed, "Options=0 2")) << changed;
    EXPECT_FALSE(Has(changed, "Tronquer")) << changed;
    EXPECT_FALSE(Has(changed, "Graphique")) << changed;
}

TEST(CompoundFiles, ChartKindsOfOlderFiles)
{
    struct Case
    {
        const char* version;
        const char* graph;
        const char* model;
        int byName;
    };
    const Case cases[] = {
        {"1.4.2.13", "Affichage=7\r\n", "area0", 0},
        {"1.4.2.14", "Affichage=7\r\n", "vcurve0", 0},
        {"5.0.0.95", "Modèle=pie0\r\nAffichage=3\r\n", "bar0", 0},
        {"5.0.0.96", "Modèle=pie0\r\nAffichage=3\r\n", "pie0", 1},
        {"5.0.0.96", "Affichage=9 0\r\n", "radar0", 1},
    };
    for (const Case& c : cases)
    {
        CompoundFilesFixture f;
        CompoundObject card(&f.sheet);
        // None of the cases expects col0, so a read that left the model alone would fail.
        card.model = "col0";
        ReadKeyed(card, c.version, Text(Literal("Graphique\r\n")) + Text(Literal(c.graph)) + "Fin\r\n");
        EXPECT_EQ(Text(card.model), c.model) << c.version << " " << c.graph;
        EXPECT_EQ(card.modelByName, c.byName) << c.version;
    }
}

TEST(CompoundFiles, StyleModeWithoutANameWritesTheStyleGroupsOnly)
{
    CompoundFilesFixture f;
    CompoundObject card(&f.sheet);
    // Without a row profile, the missing "<rows>" below could just mean that there was nothing to
    // write.
    card.rowProfiles.Add(new Profile());
    const std::string xml = WriteXml(card, true);
    EXPECT_TRUE(Has(xml, "<compound style=\"1\">")) << xml;
    for (const char* element : {"<rows>", "<columns>", "<cells", "<rect", "<compound id"})
        EXPECT_FALSE(Has(xml, element)) << element << "\n" << xml;
    // Nothing in these groups differs from the default card, yet style mode writes them; a
    // definition would leave them out.
    for (const char* element : {"<font1", "<font6", "<content", "<table", "<graph"})
        EXPECT_TRUE(Has(xml, element)) << element;
    card.SetTitle("Nom");
    // Once the card has a title, the same row profile is written and the style attribute is gone.
    const std::string named = card.MakeDefinitionXML().GetText();
    EXPECT_TRUE(Has(named, "<rows>")) << named;
    EXPECT_FALSE(Has(named, "<compound style=")) << named;
}

TEST(CompoundFiles, RowProfilesAndAColumnQuestionRoundTrip)
{
    for (bool xml : {false, true})
    {
        CompoundFilesFixture f;
        CompoundObject card(&f.sheet);
        card.SetTitle("Ventes");
        auto* p = card.rowProfiles.Add(new Profile());
        p->SetName("Hommes");
        p->expression = "Sexe=1";
        card.rowProfiles.Add(new Profile())->expression = "Sexe=2";
        card.columnMode = 1;
        card.columnVariable = "Region";
        card.columnRules.sortMode = 4;
        // The line break inside the cells is the hard case for the keyed form, which is itself
        // made of lines.
        card.cells = "v=1;v=2\r\nv=3";
        card.content = 1;
        card.tableOptions = 3;
        card.model = "pie0";
        card.transpose = 1;
        card.parts[ResultsObject::ChartPart] = 1;
        CompoundObject back(&f.sheet);
        if (xml)
            ReadXml(back, "5.0.1.0", WriteXml(card, false));
        else
        {
            std::string keyed = WriteKeyed(card, false);
            // ReadKeyed adds its own first line and "Fin", so both are cut from the written text.
            // The last "Fin" is the one to look for, because inner blocks such as the profiles end
            // with the same word.
            const std::size_t body = keyed.find("\r\n") + 2;
            ReadKeyed(back, "5.0.1.0", keyed.substr(body, keyed.rfind("Fin") - body));
        }
        ASSERT_EQ(back.rowProfiles.GetCount(), 2) << xml;
        EXPECT_EQ(Text(back.rowProfiles.GetAt(0)->expression), "Sexe=1");
        EXPECT_EQ(Text(back.rowProfiles.GetAt(1)->expression), "Sexe=2");
        EXPECT_EQ(back.rowMode, 0);
        EXPECT_EQ(back.columnMode, 1) << xml;
        EXPECT_EQ(Text(back.columnVariable), "Region") << xml;
        EXPECT_EQ(back.columnRules.sortMode, 4) << xml;
        EXPECT_EQ(Text(back.cells), "v=1;v=2\r\nv=3") << xml;
        EXPECT_EQ(back.content, 1);
        EXPECT_EQ(back.tableOptions, 3);
        EXPECT_EQ(Text(back.model), "pie0");
        EXPECT_EQ(back.transpose, 1);
        EXPECT_EQ(back.parts[ResultsObject::ChartPart], 1);
        EXPECT_EQ(Text(back.GetName()), "Ventes");
    }
}

TEST(CompoundFiles, OlderKeyedFilesHoldProfilesAloneAndThreeTableOptions)
{
    CompoundFilesFixture f;
    CompoundObject card(&f.sheet);
    // The profiles stand directly inside "Lignes" and "Colonnes". The three numbers of "Options=3
    // 2 1" are the table options, the sort mode of the rows and the percent mode, in that order.
    ReadKeyed(card, "5.0.0.4",
              "Lignes\r\nProfil\r\nExpression=A=1\r\nFin\r\nProfil\r\nExpression=A=2\r\nFin\r\nFin\r\n"
              "Colonnes\r\nProfil\r\nExpression=B=1\r\nFin\r\nFin\r\n"
              "Tableau\r\nOptions=3 2 1\r\nFin\r\n");
    ASSERT_EQ(card.rowProfiles.GetCount(), 2);
    EXPECT_EQ(Text(card.rowProfiles.GetAt(1)->expression), "A=2");
    ASSERT_EQ(card.columnProfiles.GetCount(), 1);
    EXPECT_EQ(card.tableOptions, 3);
    EXPECT_EQ(card.rowRules.sortMode, 2);
    EXPECT_EQ(card.percentMode, 1);
}

TEST(CompoundFiles, TheTableFontOfOlderFilesGivesTheLaterFonts)
{
    struct Case
    {
        const char* version;
        bool chart;
        bool totals;
    };
    for (const Case& c : {Case{"5.0.0.73", true, true}, Case{"5.0.0.88", true, false}, Case{"5.0.0.89", false, false}})
    {
        CompoundFilesFixture f;
        CompoundObject card(&f.sheet);
        // The cases that expect false count on the chart and totals fonts not being Verdana to
        // begin with.
        ReadKeyed(card, c.version, "Police3=Verdana 12 1 0 255 65280\r\n");
        EXPECT_EQ(Text(card.groups[ResultsObject::TableGroup].font.face), "Verdana") << c.version;
        EXPECT_EQ(Text(card.groups[ResultsObject::ChartGroup].font.face) == "Verdana", c.chart) << c.version;
        EXPECT_EQ(Text(card.groups[ResultsObject::TotalsGroup].font.face) == "Verdana", c.totals) << c.version;
    }
}

TEST(CompoundFiles, TheDefaultCardProbesCompoundElements)
{
    CompoundFilesFixture f;
    const std::string bytes = "<compound id=\"A\"><cells>v=1</cells></compound>";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    // The reader has to stand on the compound element before the default card is asked about it.
    ASSERT_TRUE(reader.ReadNode());
    // The result is a separate object that the test owns, not the default card itself.
    std::unique_ptr<Object> made(f.standard.ReadXML(reader, true));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), static_cast<unsigned>(KindCompoundTable));
}
