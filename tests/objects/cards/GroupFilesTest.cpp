/*
 * Checks how a group card is saved and loaded in two text forms, keyed lines and XML. The writing
 * tests build a card against a sheet whose default card serves as the style, change a few fields,
 * then compare the output as a whole or search it for sections. The reading tests feed
 * hand-written bodies to the readers together with a version number, because the version decides
 * how an old field is understood. One round trip joins both directions by writing, reading and
 * writing again. The tests share no state, since each builds its own fixture.
 */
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

// Ties a sheet, a study and the style card together. The sheet keeps a pointer to the fixture's
// own `standard` member, so a copied or moved fixture would still refer to the card of the first
// one; build it in place.
struct FilesFixture
{
    FilesFixture()
    {
        // What a card writes depends on this entry: values equal to those of the default card are
        // left out, so a test that wants a field written has to make the card differ from
        // `standard`.
        sheet.defaults[KindGroupCard] = &standard;
        standard.study = &study;
    }

    // A card of two variables equal to the sheet's style, named and placed.
    std::unique_ptr<GroupObject> Card()
    {
        // Only the sort mode of B departs from plain rules, which gives the writer one difference
        // to show between the first and the second variable.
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

    // The order of the members matters at the end of a test: `standard` comes last, so it is
    // destroyed before the sheet and the study it points to.
    cardstest::CardServices services;
    cardstest::CardSheet sheet;
    cardstest::CardStudy study;
    GroupObject standard{&sheet};
};

// The flag does two jobs here: it picks the heading of the section and it tells the writer to
// treat the card as the style. Both have to agree.
std::string WriteKeyed(GroupObject& card, bool style)
{
    return cardstest::WriteCardKeyed(card, style ? "StyleGroupe" : "Groupe", style);
}

std::string WriteXml(GroupObject& card, bool style)
{
    return cardstest::WriteCardXml(card, style);
}

// The default version is later than every format change tested below, so a test that names no
// version gets today's reading rules. The shared helper takes the version before the body, the
// reverse of this order.
void ReadKeyed(GroupObject& card, const std::string& body, const std::string& version = "5.0.0.99")
{
    cardstest::ReadCardKeyed(card, version, body);
}

// Takes the bare "group" element; the version is passed beside it, so the same element can be read
// as if it came from an older file.
void ReadXml(GroupObject& card, const std::string& element, const std::string& version = "5.0.0.99")
{
    cardstest::ReadCardXml(card, version, element, "group");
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

// Pins the whole text of a minimal card in both forms, so an added, dropped or reordered line
// shows up at once. The fourth number of the options is the sort mode: 0 for A and 2 for B, and
// B's other rule lines are missing because they equal A's.
TEST(GroupFiles, CardEqualToTheStyleWritesItsOwnValuesOnly)
{
    FilesFixture f;
    auto card = f.Card();
    // The first variable's rules in full, the second's difference only;
    // no profile (inactive, mode 0), no table and no chart section.
    const std::string keyed = WriteKeyed(*card, false);
    // The expected keyed text goes through Text(Literal(...)) because of its accented keys, which
    // must be compared in the bytes of the keyed form. The XML further down is compared with the
    // plain literal.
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

    // An active profile brings its section back, and it has to stand before the rectangle.
    card->profile.active = 1;
    card->profile.expression = "A = 1";
    card->selected = 1;
    const std::string active = WriteKeyed(*card, false);
    const auto order = Positions(active, {"\tProfil\r\n", "\tRectangle=", "=1\r\n\tFormats"});
    ASSERT_NE(order[0], std::string::npos) << active;
    EXPECT_LT(order[0], order[1]);
    EXPECT_NE(active.find(Text(Literal("\tSélection=1\r\n"))), std::string::npos) << active;
    // The expression is still set, but the profile is now inactive. The section must survive
    // through the mode alone, so either condition is enough to write it.
    card->profile.active = 0;
    card->profileMode = 2;
    EXPECT_NE(WriteKeyed(*card, false).find("\tProfil\r\n"), std::string::npos) << "mode 2 keeps the profile";
}

// The style is written in full, defaults included, because no other card supplies what it leaves
// out. Everything that belongs to one placed card stays out: id, name, variables, profiles and
// rectangle.
TEST(GroupFiles, StyleCardWritesEverySectionButNoIdentity)
{
    FilesFixture f;
    // These values are set so that their absence means something: without an id, a variable and an
    // expression on the card, the searches for missing text would pass on any output.
    f.standard.id = "S";
    f.standard.AddVariable("A", StatisticRules());
    f.standard.referenceProfile.expression = "A = 1";
    // The reference is the eighth number of the NN line, which is why "NN=1 0 0 0 0 0 0 3 0" is
    // expected below.
    f.standard.nnReference = 3;
    const std::string keyed = WriteKeyed(f.standard, true);
    for (const char* present : {"\tBord=", "\tPolice1=", "\tPolice6=", "\tAffichage=1 1 0 0 0 0 0\r\n", "\tAlignement=",
                                "\tValeurs=0 0\r\n", "\tTableau\r\n", "\t\tFF=1 0 0 0 1 -1\r\n",
                                "\t\tFN=1 0 0 0 0 0 0 0 0 0 0\r\n", "\t\tNN=1 0 0 0 0 0 0 3 0\r\n", "\tGraphique\r\n",
                                "\t\tModèle=bar0\r\n", "\t\tType=3\r\n", "\t\tTranspose=0\r\n"})
        EXPECT_NE(keyed.find(Text(Literal(present))), std::string::npos) << present << "\n" << keyed;
    // "Profil" is searched without leading tabs, so it covers the card's own profile as well as
    // the reference profile nested in the table section.
    for (const char* absent : {"ID=S", "\tNom=", "\tVariable=", "Profil", "Rectangle", "A = 1"})
        EXPECT_EQ(keyed.find(absent), std::string::npos) << absent << "\n" << keyed;
    const std::string xml = WriteXml(f.standard, true);
    EXPECT_NE(xml.find("<group style=\"1\">"), std::string::npos) << xml;
    for (const char* absent : {"<name", "<variable>", "<profile", "<rect", "id=\"S\""})
        EXPECT_EQ(xml.find(absent), std::string::npos) << absent << "\n" << xml;
    EXPECT_NE(xml.find("<graph model=\"bar0\">"), std::string::npos) << xml;
}

// Gives every number of the list its own value, so that a swap of two fields cannot go unnoticed.
// The file order is not the order of the assignments: 11 12 14 15 17 18 2 13 16 19 1 reads as
// mean, deviation, sum, share, count, Student, numeric placement, minimum and maximum, median,
// rank, closed placement.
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
    // The caption mode lands in different places: it is the last number of the keyed display line,
    // "1 0 0 0 1 0 2", but the third attribute, labels="2", of the XML element.
    card->captionMode = 2;
    card->showVariables = 0;
    card->parts[ResultsObject::TablePart] = 1;
    // A font line is written only where it differs from the style, so the three groups get a new
    // colour to make fonts 4 to 6 appear at all.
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

// One changed chart value is enough to open the chart section. The two forms then differ: the
// keyed one leaves out a model equal to the style's, while the XML one still carries it as an
// attribute.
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

    // The double series alone must not bring the median entry; it appears only once `dualSplit` is
    // given a value other than 0 as well.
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
    // One combination of reference number and expression, with `table` telling whether the table
    // section and its nested profile are expected.
    struct Case
    {
        int reference;
        bool withExpression;
        bool table;
    };
    // Either a reference of 3 or an expression is enough to write the section. Only the last row,
    // with 0 and no expression, leaves it out.
    const Case cases[] = {{3, false, true}, {3, true, true}, {0, true, true}, {0, false, false}};
    for (const Case& c : cases)
    {
        FilesFixture f;
        auto card = f.Card();
        card->nnReference = c.reference;
        // The style gets the same reference as the card, so the section cannot appear merely
        // because the two differ.
        f.standard.nnReference = c.reference;
        if (c.withExpression)
            card->referenceProfile.expression = "A = 2";
        const std::string keyed = WriteKeyed(*card, false);
        EXPECT_EQ(keyed.find("\tTableau\r\n") != std::string::npos, c.table) << c.reference << "\n" << keyed;
        // Two tabs mark the reference profile inside the table section; the card's own profile
        // would have one.
        EXPECT_EQ(keyed.find("\t\tProfil\r\n") != std::string::npos, c.table) << keyed;
        EXPECT_EQ(keyed.find("A = 2") != std::string::npos, c.withExpression) << keyed;
        const std::string xml = WriteXml(*card, false);
        EXPECT_EQ(xml.find("<table>") != std::string::npos, c.table) << xml;
    }
    // The text part is switched off on both the card and the style. The text has to be saved all
    // the same, otherwise hiding it and saving would lose it for good.
    FilesFixture f;
    auto card = f.Card();
    card->SetText(Literal("Texte caché"));
    card->parts[ResultsObject::TextPart] = 0;
    f.standard.parts[ResultsObject::TextPart] = 0;
    EXPECT_NE(WriteKeyed(*card, false).find(Text(Literal("Texte caché"))), std::string::npos);
    EXPECT_NE(WriteXml(*card, false).find("Texte caché"), std::string::npos) << "XML is UTF-8";
}

// Compares the text of a second writing with the first, which covers every written field without
// naming each one. The few direct checks on fields guard against a value that the writer and the
// reader might both drop.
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

    // The card read back hangs on the same sheet, so the second writing leaves out the same style
    // values as the first.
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

namespace
{

// A keyed section of the given lines, in the file's Latin-1 bytes.
std::string GroupSection(const std::vector<std::string>& lines)
{
    // The lines bring their own tabs and get only the line ends here. The literals of this source
    // are UTF-8, so the finished body is decoded before Text turns it into the bytes of the file.
    std::string body = "Groupe\r\n";
    for (const std::string& line : lines)
        body += line + "\r\n";
    body += "Fin\r\n";
    return Text(String::FromBytes(body.data(), static_cast<int>(body.size())).FromUTF8());
}

} // namespace

// The chart of older files: the old type number, renumbered by version,
// names the model; from 5.0.0.95 the name read does, unless empty.
TEST(GroupFiles, OlderChartTypesBecomeModelNames)
{
    // One old chart section with the model, visibility and gap setting expected after reading it
    // under the given version.
    struct Case
    {
        const char* version;
        std::vector<std::string> chart;
        const char* model;
        int graphShown;
        int joinNaN;
    };
    const Case cases[] = {
        {"1.4.1.10", {"\t\tType=5"}, "curve0", 1, 1},
        {"1.4.1.20", {"\t\tType=5"}, "barometer", 1, 1},
        {"1.4.1.40", {"\t\tType=10"}, "mapping0", 1, 1},
        {"1.4.2.0", {"\t\tType=7"}, "area0", 1, 1},
        {"1.4.2.20", {"\t\tType=0"}, "pie0", 0, 1},
        {"1.4.2.20", {"\t\tType=13", "\t\tXGraph", "\t\t\tModèle=Radar3D", "\t\tFin"}, "Radar3D", 1, 1},
        {"5.0.0.90", {"\t\tType=14"}, "XGraph", 1, 1},
        {"5.0.0.95", {"\t\tModèle=", "\t\tType=3", "\t\tRelierNaN=0"}, "pie0", 1, 1},
        {"5.0.0.96", {"\t\tModèle=radar0", "\t\tRelierNaN=0"}, "radar0", 1, 0},
    };
    for (const Case& c : cases)
    {
        // The trace below takes the first line of the section, which must exist.
        ASSERT_FALSE(c.chart.empty());
        SCOPED_TRACE(std::string(c.version) + " " + c.chart.front());
        FilesFixture f;
        GroupObject card(&f.sheet);
        // The presets make a change visible: the chart part starts at 1 so that type 0 can be seen
        // to clear it, and `joinNaN` starts at 0 so that a 1 must come from the reading.
        card.chartModel = "pie0";
        card.parts[ResultsObject::ChartPart] = 1;
        card.joinNaN = 0;
        std::vector<std::string> lines = {"\tGraphique"};
        lines.insert(lines.end(), c.chart.begin(), c.chart.end());
        lines.push_back("\tFin");
        // Follows the chart section on purpose. If the reader lost count of the nested ends, this
        // line would be skipped or taken for part of the chart.
        lines.push_back("\tAlignement=0");
        ReadKeyed(card, GroupSection(lines), c.version);
        EXPECT_EQ(Text(card.chartModel), c.model);
        EXPECT_EQ(card.parts[ResultsObject::ChartPart], c.graphShown);
        EXPECT_EQ(card.joinNaN, c.joinNaN);
        EXPECT_EQ(card.chartPosition, 0) << "the lines after the chart are still read";
    }
}

// Files before 1.4.1.8 give the chart's settings in their own sections;
// before 1.3.5.1 each kind of group has its own type, doubled plus one
// before 1.3.2.7, and the card's questions choose which one counts.
TEST(GroupFiles, OldestChartSectionsChooseTheTypeByQuestions)
{
    // A has two categories and N has none, so the first card mixes both kinds of question and the
    // type of the mixed section wins over that of "Nominales".
    FilesFixture f;
    Survey survey;
    studytest::AddQuestion(survey, 1, "A", "a1;a2");
    studytest::AddQuestion(survey, 16, "N");
    GroupObject card(&f.sheet);
    // Set before the reading, because the choice of section depends on the kind of each question,
    // which the body itself does not tell.
    card.survey = &survey;
    const std::string body = GroupSection({"\tVariable", "\t\tVariable=A", "\tFin", "\tVariable", "\t\tVariable=N",
                                           "\tFin", "\tGraphique", "\t\tTaille=1 300 0 200", "\t\tNominales",
                                           "\t\t\tType=2", "\t\t\tAffichage=0 0 1", "\t\tFin",
                                           "\t\tNominalesNumériques", "\t\t\tType=4", "\t\t\tAffichage=0 1",
                                           "\t\tFin", "\tFin"});
    ReadKeyed(card, body, "1.3.2.0");
    ASSERT_EQ(card.variables.size(), 2u);
    EXPECT_EQ(Text(card.variables[1]), "N");
    EXPECT_EQ(Text(card.chartModel), "radar0") << "the mixed section's 4, doubled plus one";
    EXPECT_EQ(card.chartFFNames, 0);
    EXPECT_EQ(card.chartFFValues, 1) << "the construction switches the values on";
    EXPECT_EQ(card.chartFNValues, 1);
    EXPECT_EQ(card.fixedWidthOn, 1);
    EXPECT_EQ(card.fixedWidth, 300);
    EXPECT_EQ(card.fixedHeight, 200);

    GroupObject closedOnly(&f.sheet);
    closedOnly.survey = &survey;
    ReadKeyed(closedOnly,
              GroupSection({"\tVariable", "\t\tVariable=A", "\tFin", "\tGraphique", "\t\tNominales", "\t\t\tType=2",
                            "\t\tFin", "\tFin"}),
              "1.3.4.0");
    EXPECT_EQ(Text(closedOnly.chartModel), "ncol0") << "from 1.3.2.7 the type as it stands";
}

// The table of older files: "Options" with the sort order and colouring,
// the shorter lists under their old names, six display values.
TEST(GroupFiles, OlderTableOptionsAndLists)
{
    FilesFixture f;
    GroupObject card(&f.sheet);
    // These three fields sit just past the end of the shorter old lists. Their presets must
    // survive, which shows that a short list leaves the remaining fields as they were instead of
    // clearing them.
    card.ffColour = 77;
    card.fnRank = 1;
    card.nnReference = 2;
    ReadKeyed(card,
              GroupSection({"\tVariable", "\t\tVariable=A", "\tFin", "\tVariable", "\t\tVariable=B", "\tFin",
                            "\tVariable", "\t\tVariable=", "\tFin", "\tAffichage=1 0 1 1 1 0", "\tTableau",
                            "\t\tOptions=1 2 1", "\t\tNominales=0 1 2 1 3", "\t\tNominalesNumériques=0 1 0 0 1 0 1 1 1",
                            "\t\tNumériques=0 0 1 0 0 0 1", "\t\tFF=1 1 1 1 1 1", "\tFin"}),
              "1.3.1.0");
    // Three sections were given, the last with an empty name. In "Options=1 2 1" the numbers are
    // the totals, the sort order and the colouring; the sort order is stored one higher, so 2
    // becomes 3 in the rules of both variables.
    ASSERT_EQ(card.variables.size(), 2u) << "a section without a name adds nothing";
    EXPECT_EQ(card.totals, 1);
    for (const StatisticRules& r : card.rules)
        EXPECT_EQ(r.sortMode, 3);
    EXPECT_TRUE(card.HasSignificanceColouring());
    // The colouring switch of the old file is turned into two entries of the card's list of
    // formats, and the card then reports colouring as on.
    ASSERT_EQ(card.formats.GetCount(), 2);
    EXPECT_EQ(card.formats.GetAt(0)->textColor, 0xFF0000);
    EXPECT_EQ(card.formats.GetAt(1)->textColor, 0xFF00FF);
    EXPECT_EQ(card.formats.GetAt(1)->fontStyle, 4);
    EXPECT_EQ(card.ffCounts, 0);
    EXPECT_EQ(card.ffPercent, 1);
    EXPECT_EQ(card.ffDeviation, 2);
    EXPECT_EQ(card.tableLayout, 1);
    EXPECT_EQ(card.columnVariables, 3);
    EXPECT_EQ(card.ffColour, 77) << "the sixth value is not in the old list, nor is \"FF\" read";
    // The list of nine numbers fills the mean first and the median last. The rank would be the
    // tenth and keeps its preset of 1, as `nnReference` keeps its 2 after a list of seven.
    EXPECT_EQ(card.fnMean, 0);
    EXPECT_EQ(card.fnMedian, 1);
    EXPECT_EQ(card.fnRank, 1);
    EXPECT_EQ(card.nnMinMax, 1);
    EXPECT_EQ(card.nnCount, 1);
    EXPECT_EQ(card.nnReference, 2);
    EXPECT_EQ(card.showVariables, 0);
    EXPECT_EQ(card.parts[ResultsObject::TablePart], 1);
    EXPECT_EQ(card.parts[ResultsObject::ValuesPart], 1);
    EXPECT_EQ(card.parts[ResultsObject::ChartPart], 0);
    EXPECT_EQ(card.showTest, 1) << "six values: the test follows the values";

    GroupObject between(&f.sheet);
    ReadKeyed(between, GroupSection({"\tTableau", "\t\tOptions=2 0", "\tFin"}), "1.4.0.0");
    EXPECT_EQ(between.totals, 2);
    EXPECT_FALSE(between.HasSignificanceColouring());
    GroupObject today(&f.sheet);
    ReadKeyed(today, GroupSection({"\tTableau", "\t\tOptions=4 1", "\tFin"}), "5.0.0.12");
    EXPECT_EQ(today.totals, 4);
    EXPECT_FALSE(today.HasSignificanceColouring()) << "one value since 5.0.0.12";
}

// A question named twice stays listed once, with a copy of the first
// question's rules; the rules that follow go to the last question.
TEST(GroupFiles, RepeatedVariableLineKeepsOneEntry)
{
    // The sort modes trace the rule. A gets 2 and B gets 1; the second A adds no entry, and the 3
    // that follows it goes to the last entry, so B ends at 3 while A keeps 2.
    FilesFixture f;
    GroupObject card(&f.sheet);
    ReadKeyed(card, GroupSection({"\tVariable=A", "\tRègles", "\t\tOptions=1 0 1 2 0", "\tFin", "\tVariable=B",
                                  "\tRègles", "\t\tOptions=1 0 1 1 0", "\tFin", "\tVariable=A", "\tRègles",
                                  "\t\tOptions=1 0 1 3 0", "\tFin"}));
    ASSERT_EQ(card.variables.size(), 2u);
    EXPECT_EQ(Text(card.variables[0]), "A");
    ASSERT_FALSE(card.rules.empty());
    EXPECT_EQ(card.rules[0].sortMode, 2);
    EXPECT_EQ(card.rules[1].sortMode, 3);
    // Loading must not leave the card marked as changed, even when a repeated name was dropped.
    EXPECT_FALSE(card.modified);
}

// Runs the same sequence of A, B and A as the keyed test, because both readers must end with the
// same list for the same file content.
TEST(GroupFiles, RepeatedVariableElementKeepsOneEntry)
{
    FilesFixture f;
    GroupObject card(&f.sheet);
    ReadXml(card, "<group id=\"G2\"><variable>A</variable><rules><options>1 0 1 2 0</options></rules>"
                  "<variable>B</variable><rules><options>1 0 1 1 0</options></rules>"
                  "<variable>A</variable><rules><options>1 0 1 3 0</options></rules></group>");
    ASSERT_EQ(card.variables.size(), 2u);
    ASSERT_EQ(card.rules.size(), 2u);
    EXPECT_EQ(Text(card.variables[0]), "A");
    EXPECT_EQ(Text(card.variables[1]), "B");
    EXPECT_EQ(card.rules[0].sortMode, 2) << "A's rules become a copy of the first question's";
    EXPECT_EQ(card.rules[1].sortMode, 3) << "the rules that follow go to the last question of the list";
}

// A card whose names outnumber its rules records (a partial edit) saves each
// name with the card's common rules, as the evened card does, in both formats.
TEST(GroupFiles, NamesWithoutRulesSaveWithTheCommonRules)
{
    FilesFixture f;
    // Three names face no record or one record. The second count matters because the first name
    // then still has rules of its own while the others have none.
    for (std::size_t records : {0u, 1u})
    {
        auto uneven = f.Card();
        uneven->AddVariable("C", StatisticRules());
        uneven->rules.resize(records);
        auto evened = f.Card();
        evened->AddVariable("C", StatisticRules());
        // The same cut is made on the reference card before its rules are evened, so the two cards
        // differ only in who fills the gap: the writer or the explicit call.
        evened->rules.resize(records);
        evened->EvenRules();
        EXPECT_EQ(WriteKeyed(*uneven, false), WriteKeyed(*evened, false)) << records;
        EXPECT_EQ(WriteXml(*uneven, false), WriteXml(*evened, false)) << records;
        // Two equal texts could both have lost the third name, so its presence is checked
        // separately.
        const std::string xml = WriteXml(*uneven, false);
        EXPECT_NE(xml.find("<variable>C</variable>"), std::string::npos) << records;
    }
}

// Fonts the older files lacked are the table's; texts and backgrounds
// under their first names.
TEST(GroupFiles, OlderFontsTextsAndBackgrounds)
{
    // The flags tell which groups take over the font of the table under the given version.
    struct Case
    {
        const char* version;
        bool chart;
        bool values;
        bool totals;
    };
    for (const Case& c : {Case{"1.4.1.10", true, true, true}, Case{"5.0.0.73", true, false, true},
                          Case{"5.0.0.80", true, false, false}, Case{"5.0.0.89", false, false, false}})
    {
        SCOPED_TRACE(c.version);
        FilesFixture f;
        GroupObject card(&f.sheet);
        ReadKeyed(card, GroupSection({"\tPolice3=Verdana 12 1 0 255 65280"}), c.version);
        EXPECT_EQ(Text(card.groups[ResultsObject::TableGroup].font.face), "Verdana");
        EXPECT_EQ(Text(card.groups[ResultsObject::ChartGroup].font.face) == "Verdana", c.chart);
        EXPECT_EQ(Text(card.groups[ResultsObject::ValuesGroup].font.face) == "Verdana", c.values);
        EXPECT_EQ(Text(card.groups[ResultsObject::TotalsGroup].font.face) == "Verdana", c.totals);
    }

    FilesFixture f;
    GroupObject card(&f.sheet);
    // The old line holds three colours for four places: the card, the description, and the last
    // one for both table and chart.
    ReadKeyed(card, GroupSection({"\tLibellé=Ancien texte", "\tFond=1 2 3"}), "1.2.0.0");
    EXPECT_EQ(Text(card.GetText()), "Ancien texte");
    EXPECT_EQ(card.background, 1);
    EXPECT_EQ(card.groups[ResultsObject::DescriptionGroup].background, 2);
    EXPECT_EQ(card.groups[ResultsObject::TableGroup].background, 3);
    EXPECT_EQ(card.groups[ResultsObject::ChartGroup].background, 3);
    GroupObject later(&f.sheet);
    ReadKeyed(later, GroupSection({"\tLibellé=Ancien texte", "\tFond=1 2 3"}), "1.3.0.7");
    EXPECT_TRUE(Text(later.GetText()).empty());
    EXPECT_NE(later.background, 1);
}

// The XML form: the graph's type and the outside chart's model name before
// 5.0.0.95; a style element in creation mode fills the default card.
TEST(GroupFiles, OlderXmlChartAndStyleElement)
{
    // An empty model attribute sends the reader to the type number, which follows the same version
    // table as the keyed form: 5 is "barometer" at 1.4.1.20.
    FilesFixture f;
    GroupObject card(&f.sheet);
    card.chartModel = "pie0";
    ReadXml(card, "<group id=\"G7\"><graph model=\"\"><type>5</type></graph></group>", "1.4.1.20");
    EXPECT_EQ(Text(card.chartModel), "barometer");
    EXPECT_EQ(card.joinNaN, 1);

    GroupObject outside(&f.sheet);
    ReadXml(outside, "<group id=\"G8\"><graph model=\"\"><type>13</type><xgraph model=\"Pyramide\">x</xgraph></graph></group>",
            "5.0.0.90");
    EXPECT_EQ(Text(outside.chartModel), "Pyramide");

    // Read under today's version, the name wins and type 5 is ignored, and the gap setting of the
    // curve element is taken as it stands.
    GroupObject named(&f.sheet);
    ReadXml(named, "<group id=\"G9\"><graph model=\"area0\"><type>5</type><curve joinNaN=\"0\"/></graph></group>");
    EXPECT_EQ(Text(named.chartModel), "area0");
    EXPECT_EQ(named.joinNaN, 0);
}

namespace
{

// The card's answer to an element offered in creation mode (the sheet's
// default card probing the elements of a file).
std::unique_ptr<Object> ProbeXml(GroupObject& standard, const std::string& element)
{
    // The element needs a document around it, because the version is read from the root before any
    // card is offered.
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n<talvek version=\"5.0.0.99\">" + element + "</talvek>";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    String read;
    // Moves on to the root element. It also stops when the input runs out, and the checks after it
    // then report the failure.
    while (reader.ReadNode() && reader.GetStartName().Compare("talvek", false) != 0)
    {
    }
    EXPECT_TRUE(reader.ReadVersion(read));
    EXPECT_TRUE(reader.ReadNode());
    // The order above is fixed: root, version, then one more node so that the reader stands on the
    // offered element. The raw result becomes the caller's here, and null simply gives an empty
    // pointer.
    return std::unique_ptr<Object>(standard.ReadXML(reader, true));
}

} // namespace

// In creation mode a "group" element makes a new card, unread; one marked
// as the style is read into the default card and makes none; any other
// element makes none.
TEST(GroupFiles, CreationModeTellsCardsStyleAndOtherElements)
{
    FilesFixture f;
    // The element carries a truncation of 2, so the untouched 0 on the default card proves that
    // the content was not read into it.
    std::unique_ptr<Object> made = ProbeXml(f.standard, "<group id=\"G3\"><truncate>2</truncate></group>");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), static_cast<unsigned>(KindGroupCard));
    EXPECT_EQ(f.standard.truncation, 0) << "the new card is read later, by the sheet";

    EXPECT_EQ(ProbeXml(f.standard, "<group style=\"1\"><graphpos>0</graphpos></group>"), nullptr);
    EXPECT_EQ(f.standard.chartPosition, 0) << "the style element fills the default card";

    EXPECT_EQ(ProbeXml(f.standard, "<node id=\"N1\"></node>"), nullptr);
}
