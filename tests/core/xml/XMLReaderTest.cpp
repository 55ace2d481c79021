/*
 * Drives XMLReader over short byte strings, a file and the output of XMLWriter. Control follows a
 * pull pattern: ReadNode moves to the next node, and the caller then asks by name for its value or
 * attributes, enters it or skips it. EnterElement puts an element on the list of open elements and
 * PopClosedElement takes it off once its end has been read, so the loops over children depend on
 * both. The tests fix what each step consumes, how text is decoded and what is left behind when
 * input is malformed or stops early.
 */
#include "core/xml/XMLReader.h"

#include "core/xml/XMLWriter.h"
#include "core/text/StdString.h"
#include "tests/core/io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A reader over the given bytes; the source outlives the reader.
struct ReadDocument
{
    explicit ReadDocument(const std::string& bytes)
        : source(String::FromBytes(bytes.data(), static_cast<int>(bytes.size()))), input(source), reader(input)
    {
    }
    // The stream is built on the source and the reader on the stream, so the declaration order is
    // also the required order of construction.
    String source;
    BufferInputStream input;
    XMLReader reader;
};

// The text of the single element "a" of the document, read by ReadElementString.
std::string ValueOfA(const std::string& xml)
{
    // The marker texts tell the failures apart: no node at all, a first node that is not a, or, if
    // unset comes back, a read that succeeded without storing anything.
    ReadDocument doc(xml);
    if (!doc.reader.ReadNode())
        return "<no node>";
    String value("unset");
    if (!doc.reader.ReadElementString("a", value))
        return "<not a>";
    return ToStdString(value);
}
}

TEST(XMLReaderTest, NextStateFollowsTheTable)
{
    // The first argument is the current state and -1 means that the character is not allowed
    // there. The states are bare table numbers, so renumbering the table means changing these
    // lines.
    EXPECT_EQ(XMLReader::NextState(0, '<'), 5);
    EXPECT_EQ(XMLReader::NextState(0, '*'), 12);
    EXPECT_EQ(XMLReader::NextState(2, '?'), 11);
    EXPECT_EQ(XMLReader::NextState(6, '/'), 11);
    EXPECT_EQ(XMLReader::NextState(7, '>'), -1);
    EXPECT_EQ(XMLReader::NextState(0, '>'), -1);
}

TEST(XMLReaderTest, EmptyElementIsOpenedAndClosed)
{
    ReadDocument doc("<a/>");
    ASSERT_TRUE(doc.reader.ReadNode());
    EXPECT_EQ(doc.reader.GetStartName(), "a");
    // A single ReadNode reports both the start and the end of an empty element, so it can be
    // popped below without another read.
    EXPECT_EQ(doc.reader.GetEndName(), "a");
    EXPECT_TRUE(doc.reader.EnterElement("A"));
    EXPECT_TRUE(doc.reader.PopClosedElement());
    // Popping replaces the end name with an asterisk, so the same end cannot close a second
    // element.
    EXPECT_EQ(doc.reader.GetEndName(), "*");
    EXPECT_EQ(doc.reader.GetOpenElements().GetCount(), 0);
    EXPECT_EQ(ValueOfA("<a/>"), "");
    EXPECT_EQ(ValueOfA("<a></a>"), "");
}

TEST(XMLReaderTest, TextValuesAndReferences)
{
    // Leading blanks are dropped and trailing ones kept. Unknown or malformed references vanish,
    // as with &AMP; in capitals. Characters end up in a single-byte code page where the euro sign,
    // 8364, is 0x80, and a byte that is not valid UTF-8 is kept as it is. The value stops at the
    // first child, so text after a child is not part of it.
    struct Case
    {
        const char* xml;
        const char* value;
    } cases[] = {
        {"<a>x</a>", "x"},
        {"<a> x</a>", "x"},
        {"<a>x </a>", "x "},
        {"<a>&#233;</a>", "\xE9"},
        {"<a>x&AMP;y</a>", "xy"},
        {"<a>&lt;&gt;&amp;&apos;&quot;</a>", "<>&'\""},
        {"<a>&#8364;</a>", "\x80"},
        {"<a>&#x41;&#xe9;</a>", "A\xE9"},
        {"<a>&#x20AC;</a>", "\x80"},
        {"<a>&#12ab;x</a>", "x"},
        {"<a>\xC3\xA9t\xC3\xA9</a>", "\xE9t\xE9"},
        {"<a>\xE9</a>", "\xE9"},
        {"<a>x<b>y</b>z</a>", "x"},
        {"<a><b>y</b>z</a>", ""},
        {"<a><a>in</a>out</a>", ""},
        {"<A>upper</A>", "upper"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(ValueOfA(c.xml), c.value);
    }
}

TEST(XMLReaderTest, MalformedTagsFail)
{
    // Each attribute needs a name, an equals sign and a value in double quotes; single quotes are
    // refused as well. One bad attribute makes the whole node fail.
    const char* cases[] = {"<a b='1'/>", "<a b=1/>", "<a b/>", "<a b>", "<a =\"1\"/>", "<a b=\"1\"!/>", "<a <b/>"};
    for (const char* xml : cases)
    {
        SCOPED_TRACE(xml);
        ReadDocument doc(xml);
        EXPECT_FALSE(doc.reader.ReadNode());
    }
}

TEST(XMLReaderTest, AttributesAreTextValues)
{
    ReadDocument doc("<item  n=\"12\"\tlabel=\"a &amp; \xC3\xA9\" ratio=\"2.5\" flag=\"1\" >");
    ASSERT_TRUE(doc.reader.ReadNode());
    EXPECT_EQ(doc.reader.GetStartName(), "item");
    // The tag does not close itself, so there is no end name yet, unlike after an empty element.
    EXPECT_TRUE(doc.reader.GetEndName().IsEmpty());
    int n = 0;
    // Attribute names match without regard to case, so N finds n.
    doc.reader.GetAttributeInt("N", n);
    EXPECT_EQ(n, 12);
    String label;
    doc.reader.GetAttributeString("label", label);
    EXPECT_EQ(ToStdString(label), "a & \xE9");
    double ratio = 0;
    doc.reader.GetAttributeDouble("ratio", ratio);
    EXPECT_EQ(ratio, 2.5);
    unsigned char flag = 0;
    doc.reader.GetAttributeBool("flag", flag);
    EXPECT_EQ(flag, 1);
    char buffer[3];
    // The size includes the terminating zero, so a buffer of 3 keeps the first two characters of
    // the label.
    doc.reader.GetAttributeText("label", buffer, 3);
    EXPECT_STREQ(buffer, "a ");
}

TEST(XMLReaderTest, CommentsAndCData)
{
    // The run ]]]> ends the section with its last three characters, so the first bracket stays in
    // the text. A double dash inside a comment does not end it.
    ReadDocument doc("<!-- one -- two --><a><![CDATA[x<y]]]></a><b><![CDATA[z]]></b>");
    ASSERT_TRUE(doc.reader.ReadNode());
    EXPECT_EQ(doc.reader.GetComment(), " one -- two ");
    ASSERT_TRUE(doc.reader.ReadNode());
    String cdata;
    ASSERT_TRUE(doc.reader.ReadElementCData("a", cdata));
    EXPECT_EQ(ToStdString(cdata), "x<y]");
    ASSERT_TRUE(doc.reader.ReadNode());
    String raw;
    // Read as a plain string, a CDATA section keeps its wrapper without the outer <! and >, so the
    // caller has to choose ReadElementCData to get the bare content.
    ASSERT_TRUE(doc.reader.ReadElementString("b", raw));
    EXPECT_EQ(ToStdString(raw), "[CDATA[z]]");
}

TEST(XMLReaderTest, LoaderLoopSkipsUnknownChildren)
{
    ReadDocument doc("<root version=\"2\">\r\n\t<known>1</known>\r\n\t<unknown><deep><x/></deep>t</unknown>\r\n"
                 "\t<empty/>\r\n\t<other a=\"1\"/>\r\n\t<ratio>2.5</ratio>\r\n</root><after/>");
    ASSERT_TRUE(doc.reader.ReadNode());
    ASSERT_TRUE(doc.reader.EnterElement("Root"));
    int version = 0;
    doc.reader.GetAttributeInt("version", version);
    EXPECT_EQ(version, 2);
    int known = 0;
    double ratio = 0;
    int nodes = 0;
    // The pop before the read handles a parent that is already closed, and the pop after it
    // handles the parent's own end tag, which would otherwise be counted as a child.
    while (!doc.reader.PopClosedElement() && doc.reader.ReadNode() && !doc.reader.PopClosedElement())
    {
        nodes++;
        doc.reader.ReadElementInt("known", known);
        doc.reader.ReadElementDouble("ratio", ratio);
        // Needed for every child, known or not: it passes the nested deep and x elements in one
        // step, which is why five nodes are counted and not seven.
        doc.reader.SkipElement();
    }
    EXPECT_EQ(known, 1);
    EXPECT_EQ(ratio, 2.5);
    EXPECT_EQ(nodes, 5);
    EXPECT_EQ(doc.reader.GetOpenElements().GetCount(), 0);
    ASSERT_TRUE(doc.reader.ReadNode());
    EXPECT_EQ(doc.reader.GetStartName(), "after");
}

TEST(XMLReaderTest, TruncatedFileLeavesTheElementOpen)
{
    ReadDocument doc("<root><known>1</known><b>");
    ASSERT_TRUE(doc.reader.ReadNode());
    ASSERT_TRUE(doc.reader.EnterElement("root"));
    int loops = 0;
    while (!doc.reader.PopClosedElement() && doc.reader.ReadNode() && !doc.reader.PopClosedElement())
    {
        loops++;
        doc.reader.SkipElement();
    }
    // The loop sees known and b, then ReadNode fails at the end of the input. No end tag for root
    // was met, so root stays on the list, and a caller can tell a cut-off file from a complete one
    // by looking there.
    EXPECT_EQ(loops, 2);
    ASSERT_EQ(doc.reader.GetOpenElements().GetCount(), 1);
    EXPECT_EQ(*doc.reader.GetOpenElements()[0], "root");
}

TEST(XMLReaderTest, DeclarationAndByteOrderMark)
{
    // The result is the whole part of the version, so 2.5 gives 2, and 0 means that no usable
    // declaration was found. The match is strict: xml must be in lower case and nothing may come
    // before it except a complete byte order mark.
    struct Case
    {
        std::string bytes;
        int version;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a/>", 1},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>", 1},
        {"<?xml version=\"2.5\"?>", 2},
        {"<?xml encoding=\"utf-8\"?>", 0},
        {"<?XML version=\"1.0\"?>", 0},
        {"Version=1.3.0.20\r\nFin\r\n", 0},
        {" <?xml version=\"1.0\"?>", 0},
        {"<a/>", 0},
        {"", 0},
        {"\xEF\xBB", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        ReadDocument doc(c.bytes);
        EXPECT_EQ(doc.reader.ReadDeclaration(), c.version);
    }
    // After the declaration, the reader must stand where ReadNode can go straight on to the root
    // element.
    ReadDocument doc("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<root/>");
    ASSERT_EQ(doc.reader.ReadDeclaration(), 1);
    ASSERT_TRUE(doc.reader.ReadNode());
    EXPECT_EQ(doc.reader.GetStartName(), "root");
}

TEST(XMLReaderTest, FilesWithAndWithoutByteOrderMark)
{
    ScratchFolder folder;
    for (std::string prefix : {std::string("\xEF\xBB\xBF"), std::string()})
    {
        SCOPED_TRACE(prefix.size());
        std::string path = folder.Write("doc.xml", prefix + "<a>v</a>");
        FileInputStream file;
        ASSERT_TRUE(file.Open(String(path.c_str())));
        XMLReader reader(file);
        // ReadDeclaration is not called here, so a byte order mark has to be passed over by the
        // time the first node is read.
        ASSERT_TRUE(reader.ReadNode());
        String value;
        EXPECT_TRUE(reader.ReadElementString("a", value));
        EXPECT_EQ(value, "v");
    }
}

TEST(XMLReaderTest, RawElementIsCopiedUnparsed)
{
    ReadDocument doc("<r k=\"v\"><x a=\"1\">t&amp;\xC3\xA9</x></r><next/><e z=\"1\"/>");
    ASSERT_TRUE(doc.reader.ReadNode());
    XMLAttributes attributes;
    String raw;
    // A wrong name must consume nothing, because the next call still has to find the element r.
    EXPECT_FALSE(doc.reader.ReadRawElement("other", attributes, raw));
    ASSERT_TRUE(doc.reader.ReadRawElement("r", attributes, raw));
    // The content comes back byte for byte: the reference and the two-byte UTF-8 character stay
    // undecoded, so it can be stored or parsed again later.
    EXPECT_EQ(ToStdString(raw), "<x a=\"1\">t&amp;\xC3\xA9</x>");
    ASSERT_EQ(attributes.GetCount(), 1);
    EXPECT_EQ(attributes.GetName(0), "k");
    doc.reader.SkipElement();
    ASSERT_TRUE(doc.reader.ReadNode());
    EXPECT_EQ(doc.reader.GetStartName(), "next");
    ASSERT_TRUE(doc.reader.ReadNode());
    ASSERT_TRUE(doc.reader.ReadRawElement("e", attributes, raw));
    // An empty element clears the text left by the previous call. The attribute count stays at 1,
    // so the list does not grow from call to call.
    EXPECT_TRUE(raw.IsEmpty());
    EXPECT_EQ(attributes.GetCount(), 1);
}

TEST(XMLReaderTest, ElementValueKeepsTheElementsAttributes)
{
    // The child has an attribute of its own, so the checks below would fail if reading past it
    // replaced the attributes of a.
    ReadDocument doc("<a k=\"v\">x<b c=\"d\"/>y</a>");
    ASSERT_TRUE(doc.reader.ReadNode());
    ASSERT_TRUE(doc.reader.ReadElementValue("a"));
    EXPECT_EQ(doc.reader.GetValue().ToString(), "x");
    String k;
    doc.reader.GetAttributeString("k", k);
    EXPECT_EQ(k, "v");
    EXPECT_EQ(doc.reader.GetAttributes().GetCount(), 1);
    EXPECT_FALSE(doc.reader.ReadElementValue("a")) << "the element was consumed";
}

TEST(XMLReaderTest, WhatTheWriterWritesReadsBack)
{
    String xml;
    {
        BufferOutputStream buffer(xml);
        XMLWriter writer(buffer, true, true);
        // Attributes wait for the next element to be started. The version therefore lands on
        // Study, while the name set after BeginElement lands on the first child.
        writer.SetAttributeInt("version", 3);
        writer.BeginElement("Study");
        writer.SetAttributeString("name", Literal("Étude \"A\" & B"));
        writer.WriteElement(Literal("Libellé"), Literal("Qualité <bonne>"));
        // The text contains the very marker that ends a CDATA section, so the writer has to break
        // it up and the reader has to join it again.
        writer.WriteCDataElement("Script", "if a]]>b then");
        writer.WriteCDataElement("Style", Literal("p { x: \"é\" }"));
        writer.WriteElement("Number", "42");
        writer.EndElement();
    }
    BufferInputStream input(xml);
    XMLReader reader(input);
    ASSERT_EQ(reader.ReadDeclaration(), 1);
    ASSERT_TRUE(reader.ReadNode());
    ASSERT_TRUE(reader.EnterElement("study"));
    int version = 0;
    reader.GetAttributeInt("version", version);
    EXPECT_EQ(version, 3);
    String label, name, script, style;
    int number = 0;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // The element written as Libellé has to match libelle here, or the name stays empty and
        // the check after the loop fails.
        if (reader.GetStartName() == "libelle")
            reader.GetAttributeString("name", name);
        reader.ReadElementString(Literal("Libellé"), label);
        reader.ReadElementCData("script", script);
        reader.ReadElementCData("style", style);
        reader.ReadElementInt("number", number);
        reader.SkipElement();
    }
    EXPECT_EQ(name, Literal("Étude \"A\" & B"));
    EXPECT_EQ(label, Literal("Qualité <bonne>"));
    EXPECT_EQ(script, "if a]]>b then");
    EXPECT_EQ(style, Literal("p { x: \"é\" }"));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(reader.GetOpenElements().GetCount(), 0);
}

TEST(XMLReaderTest, EndMarkersAfterFalseStarts)
{
    // A partial end marker has to be given back to the text. In a--->, the first dash belongs to
    // the comment and the last two start its end; in x]]]]>, two brackets belong to the content.
    // Outside an element, the CDATA wrapper stays in the value.
    struct Case
    {
        const char* xml;
        const char* comment;
        const char* value;
    } cases[] = {
        {"<!--a--->", "a-", ""},
        {"<!--a-b-->", "a-b", ""},
        {"<!---->", "", ""},
        {"<![CDATA[x]]]]>", "", "[CDATA[x]]]]"},
        {"<![CDATA[]]>", "", "[CDATA[]]"},
        {"<![CDATA[a]b]]c]]>", "", "[CDATA[a]b]]c]]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        ReadDocument doc(c.xml);
        ASSERT_TRUE(doc.reader.ReadNode());
        EXPECT_EQ(doc.reader.GetComment(), c.comment);
        EXPECT_EQ(doc.reader.GetValue().ToString(), c.value);
        // Nothing may be left over after the end marker, so the next read finds no node.
        EXPECT_FALSE(doc.reader.ReadNode());
    }
}
