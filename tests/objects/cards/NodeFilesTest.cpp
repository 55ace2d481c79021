/*
 * Writes tree nodes to byte strings in the keyed text syntax and in XML, reads them back into
 * fresh nodes, and compares properties or searches the text for keys. Reading goes through helpers
 * that wrap a section in a version header, because the same field is interpreted differently
 * depending on the version that precedes it. The tests cover the full round trip, what a style or
 * a copied selection must leave out, and the meaning of sections from earlier format versions.
 */
#include "objects/cards/tree/NodeObject.h"
#include "tests/objects/cards/NodeTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

#include <gtest/gtest.h>

#include <string>

using cardstest::Text;
using nodetest::NodeFixture;

namespace
{

// A style write leaves out what belongs to one node, such as its parent and its reference; a
// selection write treats only the selected objects of the sheet as present.
std::string WriteNodeKeyed(NodeObject& node, bool style, bool selection = false)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    node.WriteProperties(stream, "Noeud", style, selection);
    return Text(bytes);
}

std::string WriteNodeXml(NodeObject& node, bool style, bool selection = false)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    node.WriteXML(writer, style, selection);
    return Text(bytes);
}

void ReadNodeKeyed(NodeObject& node, const std::string& version, const std::string& body)
{
    // The body goes between the section name and its closing Fin, so it must be empty or made of
    // whole lines that each end in CRLF.
    const std::string bytes = "Version=" + version + "\r\nNoeud\r\n" + body + "Fin\r\n";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    // ASSERT_TRUE returns from this helper only: after a failure the calling test carries on with
    // a node that was never read.
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    node.ReadProperties(stream);
}

// The body of a written section, without its first and last lines.
std::string SectionBody(const std::string& keyed)
{
    // Cuts just after the first CRLF and drops the 5 bytes of "Fin" and its CRLF. For a section of
    // 24 bytes whose first line is "Noeud" (7 bytes with its CRLF), 24 - 7 - 5 leaves a body of 12
    // bytes.
    const std::size_t body = keyed.find("\r\n") + 2;
    return keyed.substr(body, keyed.size() - body - 5);
}

// Returns what ReadXML returns: null when the element was read into the node itself, or, with
// probe set, a new object that the caller must delete.
Object* ReadNodeXml(NodeObject& node, const std::string& version, const std::string& element, bool probe = false)
{
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n<talvek version=\"" + version + "\">" + element + "</talvek>";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    String read;
    // The version is an attribute of the root element, so the reader has to stand on that element
    // before ReadVersion is called.
    while (reader.ReadNode() && reader.GetStartName().Compare("talvek", false) != 0)
    {
    }
    EXPECT_TRUE(reader.ReadVersion(read));
    // When the document holds no node element, as with the group in XmlCreationMode, this loop
    // runs until the input ends and ReadXML is called there.
    while (reader.ReadNode() && reader.GetStartName().Compare("node", false) != 0)
    {
    }
    return node.ReadXML(reader, probe);
}

// A field left at its default would compare equal after a round trip even if it were never
// written, so the comparison only proves something for fields that receive a different value here.
void ChangeEverything(NodeObject& node)
{
    node.id = "N1";
    node.illustrate = 1;
    node.illustratingName = "Age";
    node.showParentPercent = 1;
    node.describeItem = 1;
    node.describedName = "Sexe";
    node.describedIndex = 2;
    node.parts[ResultsObject::TablePart] = 1;
    node.values.showMedian = 1;
    node.totalRow = 2;
    node.nominalChart = "bar0";
    node.chartLegend = 1;
    node.fixedWidthOn = 1;
    node.fixedWidth = 500;
    node.limitMax = 40;
    node.groups[ResultsObject::DescriptionGroup].background = 0x123456;
    node.groups[ResultsObject::TotalsGroup].colour = 255;
    node.chartPosition = 0;
}

} // namespace

TEST(NodeFiles, RoundTripInBothSyntaxes)
{
    for (const bool style : {false, true})
    {
        SCOPED_TRACE(style);
        NodeFixture f(0);
        NodeObject* node = f.Node(nullptr);
        ChangeEverything(*node);
        // The node has no parent object, so these two fields hold a link as a loaded node has it
        // before RestoreLinks: a name and a position, both of which must come back unchanged.
        node->parentIdentifier = "P0";
        node->parentIndex = 3;
        NodeObject keyed(&f.sheet, nullptr);
        const std::string text = WriteNodeKeyed(*node, style);
        ReadNodeKeyed(keyed, "5.0.0.100", SectionBody(text));
        NodeObject xml(&f.sheet, nullptr);
        const std::string element = WriteNodeXml(*node, style);
        EXPECT_EQ(ReadNodeXml(xml, "5.0.0.100", element), nullptr);
        // Property 51 is a handle to the object's own list of formats, so it differs between two
        // nodes with equal contents and cannot be compared as text.
        for (int n = 5; n <= 259; ++n)
            if (n != 51 && n != 250)
            {
                SCOPED_TRACE(n);
                EXPECT_EQ(Text(keyed.GetProperty(n).ToString()), Text(node->GetProperty(n).ToString())) << text;
                EXPECT_EQ(Text(xml.GetProperty(n).ToString()), Text(node->GetProperty(n).ToString())) << element;
            }
        // The parent link is compared only for the full write, since a style is not tied to one
        // place in the tree.
        if (!style)
        {
            EXPECT_EQ(keyed.parentIdentifier, "P0");
            EXPECT_EQ(keyed.parentIndex, 3);
            EXPECT_EQ(xml.parentIdentifier, "P0");
            EXPECT_EQ(xml.parentIndex, 3);
        }
    }
}

TEST(NodeFiles, ParentNamedOnlyWhenWrittenToo)
{
    NodeFixture f(0);
    NodeObject* root = f.Node(nullptr);
    root->id = "R";
    NodeObject* child = f.Node(root);
    child->selected = 1;
    // Without a selection the parent is named twice, by identifier and by position among the
    // written objects; the root comes first in the sheet, hence 0.
    const std::string all = WriteNodeKeyed(*child, false, false);
    EXPECT_NE(all.find("\tIDParent=R\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\tParent=0\r\n"), std::string::npos) << all;
    // The root is not selected. Counting selected objects only, the sheet's GetWrittenPosition
    // gives -1 for it, and neither syntax may then name a parent that is absent from the copy.
    for (const std::string& copied : {WriteNodeKeyed(*child, false, true), WriteNodeXml(*child, false, true)})
    {
        EXPECT_EQ(copied.find("IDParent"), std::string::npos) << copied;
        EXPECT_EQ(copied.find("Parent="), std::string::npos) << copied;
        EXPECT_EQ(copied.find("parent"), std::string::npos) << copied;
    }
    NodeObject pasted(&f.sheet, nullptr);
    ReadNodeKeyed(pasted, "5.0.0.100", SectionBody(WriteNodeKeyed(*child, false, true)));
    // A pasted node without a saved parent has to stay a root, even though the sheet still
    // contains an object with the identifier R.
    pasted.RestoreLinks();
    EXPECT_EQ(pasted.GetParentNode(), nullptr);
}

TEST(NodeFiles, SectionsLeftOut)
{
    NodeFixture f(0);
    NodeObject* node = f.Node(nullptr);
    // The chart section depends on the palette here: it is absent with mode 0 and written as soon
    // as the mode becomes 1.
    node->palette.mode = 0;
    const std::string plain = WriteNodeKeyed(*node, false);
    EXPECT_EQ(plain.find("Graphique"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Tableau"), std::string::npos) << plain;
    node->palette.mode = 1;
    EXPECT_NE(WriteNodeKeyed(*node, false).find("Graphique"), std::string::npos);

    node->referenceMode = 4;
    node->reference = "x:1;2";
    const std::string normal = WriteNodeKeyed(*node, false);
    EXPECT_NE(normal.find(Text(Literal("Référence"))), std::string::npos) << normal;
    node->referenceMode = 3;
    node->referenceProfile.expression = "Q = 1";
    // The condition text is searched for as well as the section name, so a reference written under
    // some other key would still be caught.
    for (const std::string& styled : {WriteNodeKeyed(*node, true), WriteNodeXml(*node, true)})
    {
        EXPECT_EQ(styled.find(Text(Literal("Référence"))), std::string::npos) << styled;
        EXPECT_EQ(styled.find("Q = 1"), std::string::npos) << styled;
        EXPECT_EQ(styled.find("reference"), std::string::npos) << styled;
    }
}

TEST(NodeFiles, OlderKeyedForms)
{
    struct Case
    {
        const char* name;
        const char* version;
        // Held as std::string because the accented bodies are built at run time by Text.
        std::string body;
        const char* describedName;
        int describedIndex;
        const char* nominal;
    };
    const Case cases[] = {
        {"item with index", "1.3.0.4", Text(Literal("\tModalité=Q5;3\r\n")), "Q5", 3, "pie0"},
        {"item alone", "1.3.0.4", Text(Literal("\tModalité=Q5\r\n")), "Q5", 0, "pie0"},
        {"item of today", "1.3.0.5", "\tItem=4 Q7\r\n", "Q7", 4, "pie0"},
        {"closed kind 6 in 1.4.2.0", "1.4.2.0", "\tGraphique\r\n\t\tNominale=6 0 1 0 0\r\n\tFin\r\n", "", 0, "area0"},
        {"kind 2 before 1.3.0.36", "1.3.0.35", "\tGraphique\r\n\t\tNominale\r\n\t\t\tType=2\r\n\t\tFin\r\n\tFin\r\n",
         "", 0, "bar0"},
        {"kind 4 before 1.3.0.36", "1.3.0.35", "\tGraphique\r\n\t\tNominale\r\n\t\t\tType=4\r\n\t\tFin\r\n\tFin\r\n",
         "", 0, "boxplot0"},
        {"kind 13", "1.4.2.20", "\tGraphique\r\n\t\tNominale=13 0 1 0 0\r\n\tFin\r\n", "", 0, "XGraph"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NodeFixture f(0);
        NodeObject node(&f.sheet, nullptr);
        ReadNodeKeyed(node, c.version, c.body);
        EXPECT_EQ(Text(node.describedName), c.describedName);
        EXPECT_EQ(node.describedIndex, c.describedIndex);
        EXPECT_EQ(Text(node.nominalChart), c.nominal);
    }
}

TEST(NodeFiles, ValuesOfOlderFiles)
{
    NodeFixture f(0);
    NodeObject older(&f.sheet, nullptr);
    // The tenth and eleventh numbers are the percentiles, 10 and 90. The last four are switches
    // that the node keeps outside its values: 0 0 turns off the count and the share of the total,
    // 1 1 turns on the share of the parent and the described item.
    ReadNodeKeyed(older, "1.3.5.3", "\tValeurs=1 0 0 0 1 0 0 0 0 10 90 0 0 1 1\r\n");
    EXPECT_EQ(older.values.showResponseRate, 1);
    EXPECT_EQ(older.values.showMedian, 1);
    EXPECT_EQ(older.values.lowPercentile, 10);
    EXPECT_EQ(older.values.highPercentile, 90);
    EXPECT_EQ(older.showCount, 0);
    EXPECT_EQ(older.showTotalPercent, 0);
    EXPECT_EQ(older.showParentPercent, 1);
    EXPECT_EQ(older.describeItem, 1);
    NodeObject cleared(&f.sheet, nullptr);
    cleared.parts[ResultsObject::ChartPart] = 1;
    ReadNodeKeyed(cleared, "1.4.0.0",
                  Text(Literal("\tGraphique\r\n\t\tNominale\r\n\t\t\tType=0\r\n\t\tFin\r\n"
                               "\t\tNumérique\r\n\t\t\tType=0\r\n\t\tFin\r\n\tFin\r\n")));
    EXPECT_EQ(cleared.parts[ResultsObject::ChartPart], 0);
}

TEST(NodeFiles, XmlFifthValueOfTheClosedChart)
{
    struct Case
    {
        const char* version;
        int legend;
        int dual;
    };
    const Case cases[] = {{"5.0.0.91", 1, 0}, {"5.0.0.90", 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        NodeFixture f(0);
        NodeObject node(&f.sheet, nullptr);
        EXPECT_EQ(ReadNodeXml(node, c.version, "<node id=\"A\"><graph><f>1 0 1 0 1</f></graph></node>"), nullptr);
        EXPECT_EQ(node.chartLegend, c.legend);
        EXPECT_EQ(node.GetDualMode(), c.dual);
        EXPECT_EQ(Text(node.nominalChart), "pie0");
    }
}

TEST(NodeFiles, XmlCreationMode)
{
    NodeFixture f(0);
    NodeObject reader(&f.sheet, nullptr);
    // With probe set, the reading node only acts as a maker: the result is a separate object,
    // owned by the test from here on.
    std::unique_ptr<Object> made(ReadNodeXml(reader, "5.0.0.100", "<node id=\"A\"></node>", true));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), KindTreeNode);
    EXPECT_EQ(static_cast<NodeObject*>(made.get())->GetParentNode(), nullptr);
    // An element of another name makes nothing, so there is no object to release.
    EXPECT_EQ(ReadNodeXml(reader, "5.0.0.100", "<group id=\"A\"></group>", true), nullptr);
}
