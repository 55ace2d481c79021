// The written form of every result card kind, byte for byte, in both
// syntaxes: a style that writes every setting, and two cards that differ
// from the sheet's default card in a few settings each. What is written
// reads back into the same bytes.
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "tests/objects/cards/CardFilesGolden.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace
{

// One kind of card and what is needed to create, write and find it in both syntaxes.
struct GoldenKind
{
    // First part of the golden text's name, as in "group-some-xml".
    const char* name;
    // Index into the sheet's default cards, where the standard card of this kind is put.
    unsigned kind;
    // Name line of the keyed section; element below is its counterpart in XML.
    const char* section;
    const char* element;
    // Returns a fresh card with the kind's initial settings. The sheet passed in must outlive it.
    std::function<std::unique_ptr<ResultsObject>(ObjectSheet*)> make;
};

// Five kinds, three scenarios and two syntaxes need thirty golden texts. A kind added here needs
// its six texts too, or the lookup in ExpectGolden fails.
const GoldenKind goldenKinds[] = {
    {"characteristics", KindCharacteristics, "Carac", "characteristics",
     [](ObjectSheet* s) { return std::make_unique<CharacteristicsObject>(s, 0); }},
    {"compound", KindCompoundTable, "Compose", "compound",
     [](ObjectSheet* s) { return std::make_unique<CompoundObject>(s); }},
    {"group", KindGroupCard, "Groupe", "group", [](ObjectSheet* s) { return std::make_unique<GroupObject>(s); }},
    {"variable", KindVariableCard, "Variable", "variable",
     [](ObjectSheet* s) { return std::make_unique<VariableObject>(s, "Q1"); }},
    {"node", KindTreeNode, "Noeud", "node", [](ObjectSheet* s) { return std::make_unique<NodeObject>(s, nullptr); }},
};

// Every shared setting away from its default: what a style writes.
void GoldenChangeEverything(ResultsObject& c)
{
    c.font.face = "Courier";
    c.font.size = 11;
    // Three different bytes, so that a swapped colour channel would change the written text.
    c.colour = 0x010203;
    c.alignment = 2;
    // The values vary with the group, so that groups written in the wrong order show up: sizes run
    // from 9 to 13, colours from 10 to 14 and backgrounds from 100 to 104. Only the alignments
    // repeat, as 0, 1, 2, 0, 1.
    for (int g = 0; g < 5; ++g)
    {
        c.groups[g].font.face = "Verdana";
        c.groups[g].font.size = 9 + g;
        c.groups[g].alignment = g % 3;
        c.groups[g].colour = 10 + g;
        c.groups[g].background = 100 + g;
    }
    c.decimals = 2;
    c.percentDecimals = 1;
    c.grouping = 1;
    c.numberPattern = "#,##0.0";
    // The colours 20 to 24 differ for the same reason: a shifted index would be visible in the
    // text.
    for (int k = 0; k < 5; ++k)
        c.tableColours[k] = 20 + k;
    c.columnWidths = "10;20";
    c.truncation = 5;
    c.chartPosition = 2;
    c.relief = 0;
    c.gradings = 1;
    c.grid = 1;
    c.filled = 1;
    c.lineWidth = 2;
    c.fixedWidthOn = 1;
    c.fixedWidth = 410;
    c.fixedHeightOn = 1;
    c.fixedHeight = 220;
    c.limitsOn = 1;
    c.limitMin = 2.5;
    c.limitMax = 75;
    c.targetOn = 1;
    c.targetValue = 12.5;
    c.targetColour = 255;
    c.dualDifference = 1;
    c.dualTwoParts = 1;
    c.dualSplit = 3;
    c.joinNaN = 1;
    c.libraryOptions = "a=1;b=2";
    c.palette.mode = 5;
    c.palette.colour1 = 3;
    c.palette.colour2 = 9;
    c.palette.continuous = 1;
    for (int& part : c.parts)
        part = 1;
}

// A few settings, each alone in its range: the width but not the height,
// the median of the dual series, a custom palette, one table colour.
void GoldenChangeSome(ResultsObject& c)
{
    // The width is set while fixedWidthOn is left alone, so the value has to be written even
    // though its switch did not change.
    c.fixedWidth = 410;
    c.targetColour = 255;
    c.dualSplit = 3;
    c.libraryOptions = "a=1";
    c.palette.mode = 1;
    // The palette carries its own list of colours here, whereas the other two scenarios set
    // colour1.
    c.palette.custom = {2, 4};
    c.tableColours[2] = 7;
    c.truncation = 5;
    c.decimals = 2;
    c.groups[ResultsObject::TotalsGroup].colour = 255;
    c.relief = 0;
}

// The settings the other scenario leaves alone.
void GoldenChangeOthers(ResultsObject& c)
{
    // The counterpart of the width in GoldenChangeSome: the height changes and the width stays at
    // its default, so each half of the pair is tried alone.
    c.fixedHeight = 220;
    // Only the lower limit moves; limitsOn and limitMax keep their defaults.
    c.limitMin = 2.5;
    c.joinNaN = 1;
    c.gradings = 1;
    c.columnWidths = "10;20";
    c.numberPattern = "0.00";
    c.colour = 0x0000ff;
    c.groups[ResultsObject::ChartGroup].alignment = 1;
    c.palette.mode = 3;
    c.palette.colour1 = 4;
    c.tableStyle = "Bleu";
}

// A named set of changes and the way the card is then written.
struct GoldenScenario
{
    const char* name;
    // Passed on to the writers as their style argument, both for the first writing and for the one
    // after reading back.
    bool style;
    void (*change)(ResultsObject&);
};

const GoldenScenario goldenScenarios[] = {
    {"style", true, GoldenChangeEverything},
    {"some", false, GoldenChangeSome},
    {"others", false, GoldenChangeOthers},
};

// The expected text by name; a mismatch leaves the text written under the
// test output for a person to compare.
void ExpectGolden(const std::string& name, const std::string& written)
{
    const auto found = cardsgolden::texts.find(name);
    // A name with no golden text counts as a mismatch, so a new kind or scenario fails until its
    // text is added, and what was written is still saved below.
    const bool same = found != cardsgolden::texts.end() && found->second == written;
    // EXPECT instead of ASSERT lets the run go on to the saving step and to the remaining kinds.
    EXPECT_TRUE(same) << name << " differs; written:\n" << written;
    if (same)
        return;
    const std::filesystem::path folder = testsupport::PerTestOutput("golden");
    std::filesystem::create_directories(folder);
    // Binary mode keeps the "\r\n" line ends as they were written; text mode could alter them on
    // Windows and spoil a byte comparison.
    std::ofstream(folder / (name + ".txt"), std::ios::binary) << written;
}

} // namespace

TEST(CardFilesGolden, EachKindWritesTheSameBytesAndReadsThemBack)
{
    for (const GoldenKind& k : goldenKinds)
        for (const GoldenScenario& s : goldenScenarios)
        {
            const std::string name = std::string(k.name) + "-" + s.name;
            SCOPED_TRACE(name);
            // Services and sheet are made anew for each pair, so no default card or setting
            // carries over from the one before. They are declared before the cards, which point to
            // the sheet and so must go first.
            cardstest::CardServices services;
            cardstest::CardSheet sheet;
            const std::unique_ptr<ResultsObject> standard = k.make(&sheet);
            // The default card must be in place before anything is written, because cards that are
            // not styles write only what differs from it. It stays unchanged while the second card
            // takes the scenario's changes.
            sheet.defaults[k.kind] = standard.get();
            const std::unique_ptr<ResultsObject> card = k.make(&sheet);
            card->id = "K1";
            s.change(*card);

            const std::string keyed = cardstest::WriteCardKeyed(*card, k.section, s.style);
            ExpectGolden(name + "-keyed", keyed);
            // Reading starts from a fresh card, so a setting lost in writing or reading is missing
            // from the second writing and the bytes differ.
            const std::unique_ptr<ResultsObject> fromKeyed = k.make(&sheet);
            cardstest::ReadCardKeyed(*fromKeyed, "5.0.1.0", keyed);
            // This catches what the golden text alone can't: a setting that is written correctly
            // but not read back.
            EXPECT_EQ(cardstest::WriteCardKeyed(*fromKeyed, k.section, s.style), keyed);

            // The XML is written from the same changed card as the keyed text, so both golden
            // texts describe the same settings.
            const std::string xml = cardstest::WriteCardXml(*card, s.style);
            ExpectGolden(name + "-xml", xml);
            const std::unique_ptr<ResultsObject> fromXml = k.make(&sheet);
            cardstest::ReadCardXml(*fromXml, "5.0.1.0", xml, k.element);
            EXPECT_EQ(cardstest::WriteCardXml(*fromXml, s.style), xml);
        }
}

TEST(CardFilesGolden, FrameKeysBefore1418AreLeftAloneButByTheCharacteristics)
{
    struct Case
    {
        const char* version;
        bool characteristicsRead;
        bool othersRead;
    };
    const Case cases[] = {{"1.4.1.10", true, false}, {"1.4.1.18", true, true}, {"5.0.1.0", true, true}};
    for (const GoldenKind& k : goldenKinds)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(k.name) + " " + c.version);
            cardstest::CardServices services;
            cardstest::CardSheet sheet;
            const std::unique_ptr<ResultsObject> card = k.make(&sheet);
            // "Cible=1 5 255" holds the switch, the value and the colour of the target. A card
            // that reads it ends with targetOn 1 and targetValue 5, and one that leaves it alone
            // keeps 0 for both.
            cardstest::ReadCardKeyed(*card, c.version,
                                     std::string(k.section) + "\r\n\tGraphique\r\n\t\tCible=1 5 255\r\n\t\tRelierNaN=1\r\n"
                                                              "\t\tXGraph\r\n\t\t\tOptions=z\r\n\t\tFin\r\n\tFin\r\nFin\r\n");
            const bool read = k.kind == KindCharacteristics ? c.characteristicsRead : c.othersRead;
            EXPECT_EQ(card->targetOn, read ? 1 : 0);
            EXPECT_DOUBLE_EQ(card->targetValue, read ? 5 : 0);
            EXPECT_EQ(card->libraryOptions, "z") << "the library's options are read in every version";
        }
}

TEST(CardFilesGolden, DisplayLineOfVariableCardsAndNodesByVersion)
{
    struct Case
    {
        const char* version;
        const char* numbers;
        int title, label, variable, number, text, values, table, chart;
    };
    // The newer line has eight numbers in the order of the fields of Case. The older has five and
    // knows nothing of the title, its label or its number, which have to stay 0.
    const Case cases[] = {
        {"1.4.1.10", "1 0 1 1 0", 0, 0, 1, 0, 0, 1, 1, 0},
        {"1.4.1.14", "1 2 1 1 0 1 1 0", 1, 2, 1, 1, 0, 1, 1, 0},
    };
    for (const GoldenKind& k : goldenKinds)
        for (const Case& c : cases)
        {
            if (k.kind != KindVariableCard && k.kind != KindTreeNode)
                continue;
            SCOPED_TRACE(std::string(k.name) + " " + c.version);
            cardstest::CardServices services;
            cardstest::CardSheet sheet;
            const std::unique_ptr<ResultsObject> made = k.make(&sheet);
            // Nodes go through the same cast, so the test relies on NodeObject deriving from
            // VariableObject.
            auto& card = static_cast<VariableObject&>(*made);
            // Everything is cleared first, so that each 1 or 2 expected below can only come from
            // the line that is read.
            for (int& part : card.parts)
                part = 0;
            card.titleLabel = 0;
            card.titleVariable = 0;
            card.titleNumber = 0;
            cardstest::ReadCardKeyed(card, c.version,
                                     std::string(k.section) + "\r\n\tAffichage=" + c.numbers + "\r\nFin\r\n");
            EXPECT_EQ(card.parts[ResultsObject::TitlePart], c.title);
            EXPECT_EQ(card.titleLabel, c.label);
            EXPECT_EQ(card.titleVariable, c.variable);
            EXPECT_EQ(card.titleNumber, c.number);
            EXPECT_EQ(card.parts[ResultsObject::TextPart], c.text);
            EXPECT_EQ(card.parts[ResultsObject::ValuesPart], c.values);
            EXPECT_EQ(card.parts[ResultsObject::TablePart], c.table);
            EXPECT_EQ(card.parts[ResultsObject::ChartPart], c.chart);
        }
}
