/*
 * Checks how the settings shared by all objects travel through the keyed text form and the XML
 * form. BlockObject strings the shared writers together in one fixed order and hands each line or
 * element read to the shared readers. ReadKeyed wraps a body in a version header and a block, so a
 * test can present it as a file of that version; WriteKeyed and WriteXml return the text produced.
 * The tests then compare fields after reading, or search the text for keys that must or must not
 * be there.
 */
#include "objects/Object.h"

#include "tests/objects/ObjectTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A kind that writes the shared keys in a plain order and reads them back.
class BlockObject : public TestObject
{
public:
    explicit BlockObject(ObjectSheet* sheet) : TestObject(sheet, KindShape) {}

    // Expects the block's opening line to be consumed already, and reads until NextLine returns
    // true. An unknown key with a value takes one line and is simply passed over; one without a
    // value opens a nested block, which must be skipped whole or its Fin would end this block too
    // early.
    void ReadProperties(PropertyInputStream& stream) override
    {
        LegacyLink link;
        while (!stream.NextLine())
            if (!ReadCommonProperty(stream, link) && !stream.HasValue())
                stream.SkipSection();
        FinishReading(stream.GetVersionNumbers(), link);
    }
    // The order here is the order of the keys in the text. The last flag is ignored.
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool) override
    {
        stream.BeginSection(section);
        WriteIdentityProperties(stream, style);
        WriteVisibilityProperties(stream);
        WriteActionProperties(stream);
        WriteScriptProperties(stream);
        // A style block describes looks only, so it carries no position.
        if (!style)
            WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
        WriteBorderProperty(stream, style);
        stream.EndSection();
    }
    // Unlike the keyed form, this writes neither rectangle nor selection, so a test cannot expect
    // these two back from XML.
    void WriteXML(XMLPropertyWriter& writer, bool style, bool) override
    {
        BeginXMLBlock(writer, "shape", style);
        WriteMaskXML(writer);
        WriteVisibilityXML(writer);
        WriteActionXML(writer);
        WriteScriptXML(writer);
        WriteBorderXML(writer, style);
        writer.EndElement();
    }
};

// Reads one object block of a keyed file of that version.
void ReadKeyed(BlockObject& object, const std::string& version, const std::string& body)
{
    // Each line of the body must bring its own line end, otherwise its last key would run into
    // Fin.
    const std::string bytes = "Version=" + version + "\r\nForme\r\n" + body + "Fin\r\n";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    // A fatal assertion leaves only this helper. The calling test goes on with an object that was
    // never read, so its later failures may just follow from this one.
    ASSERT_TRUE(stream.ReadVersion(read));
    // Steps onto the Forme line, so that the first NextLine in ReadProperties delivers the first
    // line of the body.
    stream.NextLine();
    object.ReadProperties(stream);
}

std::string WriteKeyed(BlockObject& object, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    object.WriteProperties(stream, style ? "StyleFormes" : "Forme", style, false);
    return bytes.GetText();
}

std::string WriteXml(BlockObject& object, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    object.WriteXML(writer, style, false);
    return bytes.GetText();
}
} // namespace

TEST(ObjectPersistence, OlderActionLinksInTodaysForm)
{
    struct Case
    {
        const char* version;
        const char* body;
        int action;
        const char* param1;
        const char* param2;
    };
    const Case cases[] = {
        {"1.4.1.30", "Lien=13 page.htm\r\n", ActionWebPage, "page.htm", "blank"},
        {"1.4.1.30", "Lien=5 page.htm\r\n", ActionWebPage, "page.htm", ""},
        {"1.4.1.30", "Lien=4 3\r\n", ActionPageNumber, "3", ""},
        {"1.4.1.20", "Lien=3 page.htm\r\n", ActionAddress, "page.htm", ""},
        {"1.4.1.30", "Lien=2\r\n", ActionNextPage, "", ""},
        {"1.4.2.0", "Lien=0 PageSuivante\r\n", ActionNextPage, "", ""},
        {"1.4.2.0", "Lien=0 PagePrécédente\r\n", ActionPreviousPage, "", ""},
        {"1.4.2.0", "Lien=1;URL\r\nURL=http://x\r\n", ActionAddress, "http://x", "blank"},
        {"1.4.2.0", "Lien=0 DLLSaisie\r\nURL=saisie\r\n", ActionEntryLibrary, "saisie.dll", "saisie"},
        {"1.4.2.0", "Lien=0 Inconnu\r\n", ActionNone, "", ""},
        {"1.4.2.29", "Lien=0 PageSuiv\r\n", ActionNextPage, "", ""},
        {"1.4.2.29", "Lien=7 PageNo\r\n", ActionPageNumber, "7", ""},
        {"5.0.0.20", "Action\r\nType=DLLSaisie\r\nParam1=x\r\nFin\r\n", ActionEntryLibrary, "x.dll", ""},
        {"5.0.0.21", "Action\r\nType=DLLSaisie\r\nParam1=x\r\nFin\r\n", ActionEntryLibrary, "x", ""},
        {"5.0.0.21", "Action\r\nType=Nothing\r\nParam2=y\r\nFin\r\n", ActionNone, "", "y"},
        {"5.0.0.21", "Lien=13 page.htm\r\n", ActionNone, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.body);
        // A new sheet and object for each row keep a parameter read in one row from passing for
        // the result of the next.
        FakeSheet sheet;
        BlockObject object(&sheet);
        ReadKeyed(object, c.version, Literal(c.body).GetText());
        EXPECT_EQ(object.action, c.action);
        EXPECT_EQ(object.param1, c.param1);
        EXPECT_EQ(object.param2, c.param2);
    }
}

TEST(ObjectPersistence, VisibilityBlockNameByVersion)
{
    struct Case
    {
        const char* version;
        const char* section;
        bool read;
    };
    const Case cases[] = {
        {"5.0.0.12", "Profil", true},
        {"5.0.0.12", "Visibilité", false},
        {"5.0.0.10", "Profil", true},
        {"5.0.0.10", "Visibilité", false},
        {"5.0.0.13", "Visibilité", true},
        {"5.0.0.13", "Profil", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + c.section);
        FakeSheet sheet;
        BlockObject object(&sheet);
        // Masque=1 follows the nested block on purpose. It is reached only if a block under the
        // wrong name is skipped up to its own Fin and no further.
        ReadKeyed(object, c.version, Literal((std::string(c.section) + "\r\nExpression=Q1 = 1\r\nFin\r\nMasque=1\r\n").c_str()).GetText());
        // The body has no key for the active flag; reading the block with its expression is what
        // turns it on.
        EXPECT_EQ(object.visibility.active, c.read ? 1 : 0);
        EXPECT_EQ(object.visibility.expression, c.read ? "Q1 = 1" : "");
        EXPECT_EQ(object.mask, 1);
    }
}

TEST(ObjectPersistence, OldBordersWithoutStyleHadNoBorder)
{
    FakeSheet sheet;
    BlockObject old(&sheet);
    ReadKeyed(old, "1.4.1.19", "Bord=0 2 255\r\n");
    // Style 0 in the old form means no border, kept today as colour -1, so the 255 in the file is
    // dropped.
    EXPECT_EQ(old.border.color, -1);
    BlockObject dashed(&sheet);
    ReadKeyed(dashed, "1.4.1.19", "Bord=1 2 255\r\n");
    EXPECT_EQ(dashed.border.color, 255);
    EXPECT_EQ(dashed.border.style, 0);
    BlockObject today(&sheet);
    ReadKeyed(today, "5.0.0.30", "Bord=1 2 255\r\n");
    EXPECT_EQ(today.border.style, 1);
}

TEST(ObjectPersistence, KeyedRoundTripLeavesOutDefaults)
{
    FakeSheet sheet;
    BlockObject standard(&sheet);
    // The sheet's default for this kind is what the writer compares with. Both objects are new and
    // have equal borders, so the plain text holds no Bord line.
    sheet.defaults[KindShape] = &standard;
    BlockObject object(&sheet);
    object.id = "ABC";
    object.rect = {0, 0, 96, 48};
    const std::string plain = WriteKeyed(object, false);
    EXPECT_EQ(plain.find("Bord"), std::string::npos) << plain;
    EXPECT_NE(plain.find("ID=ABC"), std::string::npos);
    EXPECT_EQ(plain.find(Literal("Visibilité").GetText()), std::string::npos);
    // A style block writes the border even for the default object itself, since it is the block
    // that defines the default.
    EXPECT_NE(WriteKeyed(standard, true).find("Bord="), std::string::npos);
    EXPECT_EQ(WriteKeyed(standard, true).find("ID="), std::string::npos);

    object.border.Copy({255, 4, 2});
    object.action = ActionAddress;
    // The value holds equals signs of its own, so only the first one on the line may separate key
    // and value.
    object.param1 = "http://a?b=1&c=2";
    object.param2 = "blank";
    object.calculate = "x = 1";
    // With both texts set, only calculate is kept in the file; the script comes back empty below.
    object.script = "ignored";
    object.selected = 1;
    object.visibility.active = 1;
    object.visibility.expression = "Q1 = 2";
    const std::string full = WriteKeyed(object, false);
    FakeSheet other;
    BlockObject read(&other);
    // Cuts off the outer Forme line and the last Fin, because ReadKeyed adds its own. With Forme
    // first, the line end is found at 5 and the body starts at 7. Searching Fin from the back
    // leaves the Fin lines of nested blocks in place.
    ReadKeyed(read, "6.0.0.0", full.substr(full.find("\r\n") + 2, full.rfind("Fin") - full.find("\r\n") - 2));
    EXPECT_EQ(read.id, "ABC");
    EXPECT_EQ(read.action, ActionAddress);
    EXPECT_EQ(read.param1, "http://a?b=1&c=2");
    EXPECT_EQ(read.param2, "blank");
    EXPECT_EQ(read.calculate, "x = 1");
    EXPECT_EQ(read.script, "");
    EXPECT_EQ(read.selected, 1);
    EXPECT_EQ(read.visibility.expression, "Q1 = 2");
    EXPECT_EQ(read.border.color, 255);
    EXPECT_EQ(read.border.style, 4);
    EXPECT_EQ(read.rect, object.rect);
}

TEST(ObjectPersistence, XmlStyleBlocksCarryStyleAndNoId)
{
    FakeSheet sheet;
    BlockObject object(&sheet);
    object.id = "K2";
    const std::string style = WriteXml(object, true);
    EXPECT_NE(style.find("<shape style=\"1\">"), std::string::npos) << style;
    EXPECT_EQ(style.find("id="), std::string::npos);
    EXPECT_NE(style.find("<border"), std::string::npos);
    const std::string block = WriteXml(object, false);
    EXPECT_NE(block.find("<shape id=\"K2\">"), std::string::npos) << block;
    EXPECT_EQ(block.find("<shape style"), std::string::npos);
}

TEST(ObjectPersistence, XmlSharedElementsReadBack)
{
    FakeSheet sheet;
    BlockObject object(&sheet);
    object.mask = 1;
    object.action = ActionPageNumber;
    object.param1 = "3";
    // The quote and the angle bracket would break the markup if they were not escaped on writing
    // and restored on reading.
    object.script = "s\"<";
    object.visibility.active = 1;
    object.visibility.expression = "Q1 = 1";
    std::string xml = WriteXml(object, false);
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    BlockObject read(&sheet);
    // Passes over everything ahead of the shape element; the loop also stops if the input ends
    // without one.
    while (reader.ReadNode() && !reader.EnterElement("shape"))
    {
    }
    // The end of the shape is tested before and after each read, so it is noticed whether the
    // previous element or the new node closed it. Elements the shared reader does not take, are
    // skipped with their content.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
        if (!read.ReadCommonXML(reader))
            reader.SkipElement();
    EXPECT_EQ(read.mask, 1);
    EXPECT_EQ(read.action, ActionPageNumber);
    EXPECT_EQ(read.param1, "3");
    EXPECT_EQ(read.script, "s\"<");
    EXPECT_EQ(read.visibility.active, 1);
    EXPECT_EQ(read.visibility.expression, "Q1 = 1");
}
