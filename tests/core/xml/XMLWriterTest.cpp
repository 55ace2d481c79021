/*
 * Checks the exact bytes that XMLWriter puts out and the lookup rules of XMLAttributes. The tests
 * that write a document let an inner block destroy the writer and its buffer before the String is
 * compared. Attributes are set ahead of their tag: they wait in the writer, go onto the next
 * element written and are then used up.
 */
#include "core/xml/XMLWriter.h"

#include "core/MissingValue.h"
#include "core/text/StdString.h"

#include <gtest/gtest.h>

TEST(XMLWriterTest, DocumentLayout)
{
    String out;
    {
        BufferOutputStream buffer(out);
        XMLWriter writer(buffer, false, true);
        // These three attributes wait for BeginElement and come out on the root tag. A missing
        // value is written as v="", not left out.
        writer.SetAttributeDouble("v", MissingValue);
        writer.SetAttributeText("t", "a\"b'c");
        writer.SetAttributeInt("N", 12);
        // Element and attribute names lose their capitals and accents: "Catégorie" becomes
        // categorie and "N" becomes n.
        writer.BeginElement(Literal("Catégorie"));
        writer.WriteElement("Police1", "x<y");
        writer.SetAttributeBool("on", 1);
        // In binary doubles this sum is 0.30000000000000004, so the expected "0.3" holds only if
        // numbers are rounded when written.
        writer.SetAttributeDouble("w", 0.1 + 0.2);
        writer.WriteEmptyElement("Item");
        writer.BeginElement("Inner");
        writer.WriteElement("x", "");
        writer.EndElement();
        writer.WriteElement("amp", "a&b>c");
        writer.EndElement();
    }
    EXPECT_EQ(ToStdString(out), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                         "<categorie v=\"\" t=\"a&quot;b'c\" n=\"12\">\r\n"
                         "\t<police1>x&lt;y</police1>\r\n"
                         "\t<item on=\"1\" w=\"0.3\"/>\r\n"
                         "\t<inner>\r\n"
                         "\t\t<x/>\r\n"
                         "\t</inner>\r\n"
                         "\t<amp>a&amp;b&gt;c</amp>\r\n"
                         "</categorie>\r\n");
}

TEST(XMLWriterTest, ByteOrderMarkAndNoDeclaration)
{
    String out;
    {
        BufferOutputStream buffer(out);
        XMLWriter writer(buffer, true, false);
        writer.SetAttributeInt("dropped", 1);
    }
    EXPECT_EQ(ToStdString(out), "\xEF\xBB\xBF") << "attributes never followed by a tag are dropped";
}

TEST(XMLWriterTest, TextIsWrittenInUtf8Once)
{
    String out;
    {
        BufferOutputStream buffer(out);
        XMLWriter writer(buffer, false, false);
        writer.WriteElement("a", Literal("é"));
        // These bytes are UTF-8 already. Converting them a second time would give C3 83 C2 A9.
        writer.WriteElement("b", String("\xC3\xA9"));
        writer.WriteElement("c", Literal("é<"));
    }
    EXPECT_EQ(ToStdString(out), "<a>\xC3\xA9</a>\r\n<b>\xC3\xA9</b>\r\n<c>\xC3\xA9&lt;</c>\r\n");
}

TEST(XMLWriterTest, CDataRawAndEmptyElements)
{
    String out;
    {
        BufferOutputStream buffer(out);
        XMLWriter writer(buffer, false, false);
        writer.WriteCDataElement("s", Literal("if a<b é"));
        writer.WriteCDataElement("e", "");
        // "]]>" would close a CDATA section early, so this text is written escaped and without a
        // section.
        writer.WriteCDataElement("g", "x]]>y");
        XMLAttributes attributes;
        attributes.AddText("k", "v");
        // The list passed to WriteRawElement takes the place of the waiting attribute, which
        // appears on neither r nor q.
        writer.SetAttributeInt("replaced", 1);
        writer.WriteRawElement("r", attributes, "<x a=\"1\">t</x>");
        writer.WriteRawElement("q", attributes, "");
        // No element is open here, and the call adds nothing to the output.
        writer.EndElement();
    }
    EXPECT_EQ(ToStdString(out), "<s><![CDATA[if a<b \xC3\xA9]]></s>\r\n"
                         "<e/>\r\n"
                         "<g>x]]&gt;y</g>\r\n"
                         "<r k=\"v\"><x a=\"1\">t</x></r>\r\n"
                         "<q k=\"v\"/>\r\n");
}

TEST(XMLWriterTest, Escape)
{
    struct Case
    {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"plain", "plain"}, {"<&>\"'", "&lt;&amp;&gt;&quot;'"}, {"", ""}, {"it's", "it's"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToStdString(XMLWriter::Escape(c.text)), c.escaped);
    }
}

TEST(XMLAttributesTest, GettersKeepDefaultsForMissingOrWrongKinds)
{
    XMLAttributes attributes;
    attributes.AddInt("Count", 7);
    attributes.AddText(Literal("Libellé"), "text");
    attributes.AddDouble("ratio", 2.5);
    attributes.AddBool("flag", 2);
    // The same name in another case is added as a fifth entry, not merged. Lookups ignore case and
    // accents and stop at the first match.
    attributes.AddInt("count", 8);

    int count = -1;
    attributes.GetInt("COUNT", count);
    EXPECT_EQ(count, 7) << "the first of two equal names";
    String label("default");
    attributes.GetString("libelle", label);
    EXPECT_EQ(label, "text");
    attributes.GetString("count", label);
    EXPECT_EQ(label, "text") << "an integer is no text";
    double ratio = 0;
    attributes.GetDouble("ratio", ratio);
    EXPECT_EQ(ratio, 2.5);
    unsigned char flag = 9;
    attributes.GetBool("flag", flag);
    EXPECT_EQ(flag, 1);
    attributes.GetBool("missing", flag);
    EXPECT_EQ(flag, 1);
    // Room for three characters and the terminator, so "text" is cut to "tex".
    char buffer[4] = {'x', 'x', 'x', 'x'};
    attributes.GetText(Literal("LIBELLÉ"), buffer, 4);
    EXPECT_STREQ(buffer, "tex");
    EXPECT_EQ(attributes.Find("none"), nullptr);

    // The copy holds its own entries, so clearing the original leaves all five. Index 4 is the
    // second count.
    XMLAttributes copy(attributes);
    attributes.Clear();
    EXPECT_EQ(attributes.GetCount(), 0);
    ASSERT_EQ(copy.GetCount(), 5);
    EXPECT_EQ(copy.GetValue(4).ToInt(), 8);
}
