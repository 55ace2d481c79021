#include "tests/objects/cards/GroupTestSupport.h"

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
    FilesFixture()
    {
        sheet.defaults[KindGroupCard] = &standard;
        standard.study = &study;
    }

    // A card of two variables equal to the sheet's style, named and placed.
    std::unique_ptr<GroupObject> Card()
    {
        auto card = std::make_unique<GroupObject>(&sheet);
        card->study = &study;
        card->id = "G1";
        card->AddVariable("A", StatisticRules());
        StatisticRules second;
        second.sortMode = 2;
        card->AddVariable("B", second);
        SetLanguageText(card->names, "Achats");
        card->rect = {0, 0, 0, 0};
        return card;
    }

    cardstest::CardServices services;
    cardstest::CardSheet sheet;
    cardstest::CardStudy study;
    GroupObject standard{&sheet};
};

std::string WriteKeyed(GroupObject& card, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    card.WriteProperties(stream, style ? "StyleGroupe" : "Groupe", style, false);
    return Text(bytes);
}

std::string WriteXml(GroupObject& card, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    card.WriteXML(writer, style, false);
    return Text(bytes);
}

void ReadKeyed(GroupObject& card, const std::string& body)
{
    const std::string bytes = "Version=5.0.0.99\r\n" + body;
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    card.ReadProperties(stream);
}

void ReadXml(GroupObject& card, const std::string& element)
{
    const std::string bytes =
        "<?xml version=\"1.0\"?>\r\n<talvek version=\"5.0.0.99\">" + element + "</talvek>";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    String read;
    while (reader.ReadNode() && reader.GetStartName().Compare("talvek", false) != 0)
    {
    }
    ASSERT_TRUE(reader.ReadVersion(read));
    while (reader.ReadNode() && reader.GetStartName().Compare("group", false) != 0)
    {
    }
    EXPECT_EQ(card.ReadXML(reader, false), nullptr);
}

// Where each text starts in the written form; npos when absent.
std::vector<std::size_t> Positions(const std::string& text, const std::vector<const char*>& keys)
{
    std::vector<std::size_t> at;
    for (const char* key : keys)
        at.push_back(text.find(key));
    return at;
}

} // namespace

TEST(GroupFiles, CardEqualToTheStyleWritesItsOwnValuesOnly)
{
    FilesFixture f;
    auto card = f.Card();
    // The first variable's rules in full, the second's difference only;
    // no profile (inactive, mode 0), no table and no chart section.
    const std::string keyed = WriteKeyed(*card, false);
    EXPECT_EQ(keyed, Text(Literal("Groupe\r\n"
                                  "\tID=G1\r\n"
                                  "\tNomFR=Achats\r\n"
                                  "\tNom=Achats\r\n"
                                  "\tVariable=A\r\n"
                                  "\tRègles\r\n"
                                  "\t\tOptions=1 0 1 0 0\r\n"
                                  "\t\tON=0 0 6 3 100 4\r\n"
                                  "\t\tOT=0 0 0\r\n"
                                  "\t\tOC=0 0 0\r\n"
                                  "\t\tOD=0 1\r\n"
                                  "\t\tSimplifier=8 0 0 0 0 255\r\n"
                                  "\tFin\r\n"
                                  "\tVariable=B\r\n"
                                  "\tRègles\r\n"
                                  "\t\tOptions=1 0 1 2 0\r\n"
                                  "\tFin\r\n"
                                  "\tRectangle=0 0 0 0\r\n"
                                  "\tFormats\r\n"
                                  "\tFin\r\n"
                                  "Fin\r\n")))
        << keyed;
    const std::string xml = WriteXml(*card, false);
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                   "<group id=\"G1\">\r\n"
                   "\t<namefr>Achats</namefr>\r\n"
                   "\t<name>Achats</name>\r\n"
                   "\t<variable>A</variable>\r\n"
                   "\t<rules>\r\n"
                   "\t\t<options>1 0 1 0 0</options>\r\n"
                   "\t\t<on>0 0 6 3 100 4</on>\r\n"
                   "\t\t<ot>0 0 0</ot>\r\n"
                   "\t\t<oc>0 0 0</oc>\r\n"
                   "\t\t<od>0 1</od>\r\n"
                   "\t\t<simplify>8 0 0 0 0 255</simplify>\r\n"
                   "\t</rules>\r\n"
                   "\t<variable>B</variable>\r\n"
                   "\t<rules>\r\n"
                   "\t\t<options>1 0 1 2 0</options>\r\n"
                   "\t</rules>\r\n"
                   "\t<rect x=\"0\" y=\"0\" w=\"0\" h=\"0\"/>\r\n"
                   "\t<formats>\r\n"
                   "\t</formats>\r\n"
                   "</group>\r\n")
        << xml;

    card->profile.active = 1;
    card->profile.expression = "A = 1";
    card->selected = 1;
    const std::string active = WriteKeyed(*card, false);
    const auto order = Positions(active, {"\tProfil\r\n", "\tRectangle=", "=1\r\n\tFormats"});
    ASSERT_NE(order[0], std::string::npos) << active;
    EXPECT_LT(order[0], order[1]);
    EXPECT_NE(active.find(Text(Literal("\tSélection=1\r\n"))), std::string::npos) << active;
    card->profile.active = 0;
    card->profileMode = 2;
    EXPECT_NE(WriteKeyed(*card, false).find("\tProfil\r\n"), std::string::npos) << "mode 2 keeps the profile";
}

TEST(GroupFiles, StyleCardWritesEverySectionButNoIdentity)
{
    FilesFixture f;
    f.standard.id = "S";
    f.standard.AddVariable("A", StatisticRules());
    f.standard.referenceProfile.expression = "A = 1";
    f.standard.nnReference = 3;
    const std::string keyed = WriteKeyed(f.standard, true);
    for (const char* present : {"\tBord=", "\tPolice1=", "\tPolice6=", "\tAffichage=1 1 0 0 0 0 0\r\n", "\tAlignement=",
                                "\tValeurs=0 0\r\n", "\tTableau\r\n", "\t\tFF=1 0 0 0 1 -1\r\n",
                                "\t\tFN=1 0 0 0 0 0 0 0 0 0 0\r\n", "\t\tNN=1 0 0 0 0 0 0 3 0\r\n", "\tGraphique\r\n",
                                "\t\tModèle=bar0\r\n", "\t\tType=3\r\n", "\t\tTranspose=0\r\n"})
        EXPECT_NE(keyed.find(Text(Literal(present))), std::string::npos) << present << "\n" << keyed;
    for (const char* absent : {"ID=S", "\tNom=", "\tVariable=", "Profil", "Rectangle", "A = 1"})
        EXPECT_EQ(keyed.find(absent), std::string::npos) << absent << "\n" << keyed;
    const std::string xml = WriteXml(f.standard, true);
    EXPECT_NE(xml.find("<group style=\"1\">"), std::string::npos) << xml;
    for (const char* absent : {"<name", "<variable>", "<profile", "<rect", "id=\"S\""})
        EXPECT_EQ(xml.find(absent), std::string::npos) << absent << "\n" << xml;
    EXPECT_NE(xml.find("<graph model=\"bar0\">"), std::string::npos) << xml;
}

TEST(GroupFiles, ListsAndFontsKeepTheirFileOrder)
{
    FilesFixture f;
    auto card = f.Card();
    card->fnMean = 11;
    card->fnStdDev = 12;
    card->fnMinMax = 13;
    card->fnSum = 14;
    card->fnShare = 15;
    card->fnMedian = 16;
    card->fnCount = 17;
    card->fnStudentT = 18;
    card->fnRank = 19;
    card->numericPlacement = 2;
    card->closedPlacement = 1;
    card->captionMode = 2;
    card->showVariables = 0;
    card->parts[ResultsObject::TablePart] = 1;
    for (int group : {ResultsObject::ValuesGroup, ResultsObject::TotalsGroup, ResultsObject::ChartGroup})
        card->groups[group].colour = 0x123456;
    const std::string keyed = WriteKeyed(*card, false);
    EXPECT_NE(keyed.find("\t\tFN=11 12 14 15 17 18 2 13 16 19 1\r\n"), std::string::npos) << keyed;
    EXPECT_NE(keyed.find("\tAffichage=1 0 0 0 1 0 2\r\n"), std::string::npos) << keyed;
    const auto fonts = Positions(keyed, {"Police4=", "Police5=", "Police6="});
    ASSERT_NE(fonts[0], std::string::npos) << keyed;
    EXPECT_LT(fonts[0], fonts[1]);
    EXPECT_LT(fonts[1], fonts[2]);
    const std::string xml = WriteXml(*card, false);
    EXPECT_NE(xml.find("<fn>11 12 14 15 17 18 2 13 16 19 1</fn>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<content name=\"1\" variables=\"0\" labels=\"2\" text=\"0\" values=\"0\" table=\"1\" "
                       "graph=\"0\"/>"),
              std::string::npos)
        << xml;
    const auto xmlFonts = Positions(xml, {"<font4", "<font5", "<font6"});
    ASSERT_NE(xmlFonts[0], std::string::npos) << xml;
    EXPECT_LT(xmlFonts[0], xmlFonts[1]);
    EXPECT_LT(xmlFonts[1], xmlFonts[2]);
}

TEST(GroupFiles, ChartSectionAndDualMedian)
{
    FilesFixture f;
    auto card = f.Card();
    card->chartTranspose = 1;
    std::string keyed = WriteKeyed(*card, false);
    EXPECT_NE(keyed.find("\tGraphique\r\n"), std::string::npos) << keyed;
    EXPECT_EQ(keyed.find(Text(Literal("Modèle"))), std::string::npos) << "equal to the style's";
    EXPECT_EQ(keyed.find(Text(Literal("SériesDoubleMédiane"))), std::string::npos) << keyed;
    std::string xml = WriteXml(*card, false);
    EXPECT_NE(xml.find("<graph model=\"bar0\">"), std::string::npos) << "model is always on the element\n" << xml;
    EXPECT_NE(xml.find("<transpose>1</transpose>"), std::string::npos) << xml;

    card->dualDifference = 1;
    keyed = WriteKeyed(*card, false);
    xml = WriteXml(*card, false);
    EXPECT_NE(keyed.find(Text(Literal("\t\tSériesDouble=1\r\n"))), std::string::npos) << keyed;
    EXPECT_EQ(keyed.find(Text(Literal("SériesDoubleMédiane"))), std::string::npos) << keyed;
    EXPECT_EQ(xml.find("median="), std::string::npos) << xml;
    card->dualSplit = 2;
    keyed = WriteKeyed(*card, false);
    xml = WriteXml(*card, false);
    EXPECT_NE(keyed.find(Text(Literal("\t\tSériesDoubleMédiane=2\r\n"))), std::string::npos) << keyed;
    EXPECT_NE(xml.find("median=\"2\""), std::string::npos) << xml;
}

TEST(GroupFiles, ReferenceProfileAndHiddenTextAreKept)
{
    struct Case
    {
        int reference;
        bool withExpression;
        bool table;
    };
    const Case cases[] = {{3, false, true}, {3, true, true}, {0, true, true}, {0, false, false}};
    for (const Case& c : cases)
    {
        FilesFixture f;
        auto card = f.Card();
        card->nnReference = c.reference;
        f.standard.nnReference = c.reference;
        if (c.withExpression)
            card->referenceProfile.expression = "A = 2";
        const std::string keyed = WriteKeyed(*card, false);
        EXPECT_EQ(keyed.find("\tTableau\r\n") != std::string::npos, c.table) << c.reference << "\n" << keyed;
        EXPECT_EQ(keyed.find("\t\tProfil\r\n") != std::string::npos, c.table) << keyed;
        EXPECT_EQ(keyed.find("A = 2") != std::string::npos, c.withExpression) << keyed;
        const std::string xml = WriteXml(*card, false);
        EXPECT_EQ(xml.find("<table>") != std::string::npos, c.table) << xml;
    }
    FilesFixture f;
    auto card = f.Card();
    card->SetText(Literal("Texte caché"));
    card->parts[ResultsObject::TextPart] = 0;
    f.standard.parts[ResultsObject::TextPart] = 0;
    EXPECT_NE(WriteKeyed(*card, false).find(Text(Literal("Texte caché"))), std::string::npos);
    EXPECT_NE(WriteXml(*card, false).find("Texte caché"), std::string::npos) << "XML is UTF-8";
}

TEST(GroupFiles, WhatIsWrittenReadsBack)
{
    FilesFixture f;
    auto card = f.Card();
    card->totals = 5;
    card->ffPercent = 3;
    card->ffColour = 255;
    card->fnMedian = 1;
    card->nnReference = 3;
    card->referenceProfile.expression = "A = 1";
    card->chartModel = "pie0";
    card->chartFFBasis = 1;
    card->chartNNDispersion = 1;
    card->captionMode = 3;
    card->showComment = 1;
    card->truncation = 4;
    card->SetText("Mon texte");
    card->SetSignificanceColouring(true);
    const std::string keyed = WriteKeyed(*card, false);
    const std::string xml = WriteXml(*card, false);

    GroupObject fromKeyed(&f.sheet);
    fromKeyed.study = &f.study;
    ReadKeyed(fromKeyed, keyed);
    EXPECT_EQ(WriteKeyed(fromKeyed, false), keyed);
    EXPECT_EQ(fromKeyed.rules.size(), 2u);
    EXPECT_EQ(fromKeyed.rules[1].sortMode, 2);
    EXPECT_EQ(Text(fromKeyed.GetName()), "Achats");

    GroupObject fromXml(&f.sheet);
    fromXml.study = &f.study;
    ReadXml(fromXml, xml);
    EXPECT_EQ(WriteXml(fromXml, false), xml);
    EXPECT_EQ(fromXml.totals, 5);
    EXPECT_EQ(Text(fromXml.chartModel), "pie0");
}
