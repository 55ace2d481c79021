/*
 * Checks that OLEObject keeps its embedded bytes through the keyed text format and through XML,
 * and when reading leaves them out. The helpers write an object to a string in memory and read it
 * back, with the version line chosen by the test. Bytes are dropped when the size and the codes
 * disagree, when a keyed file is too old, in server mode, and while the skip flag is set. Both
 * flags are global to the process, so scoped structs switch them off again before other tests run.
 */
#include "objects/embedded/OLEObject.h"

#include "tests/objects/ObjectTestSupport.h"

#include "core/ServerMode.h"
#include "study/files/StudyServerFlags.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Holds a zero, values above 0x7F and a line end, which a terminated string or a line-based format
// could not carry raw.
const std::vector<unsigned char> Blob = {0x00, 0x01, 0xAB, 0xFF, 0x7F, 0x0D, 0x0A};

// The string is built with its explicit length, so a zero byte in the output would not cut it
// short.
std::string WriteKeyed(OLEObject& object)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    object.WriteProperties(stream, "OLE", false, false);
    return std::string(bytes.GetText(), static_cast<std::size_t>(bytes.GetLength()));
}

// The version line goes in front because it decides how the block is read. ReadVersion takes that
// line and NextLine moves on to the block before ReadProperties starts. A failed ASSERT leaves
// only this helper; the calling test goes on.
void ReadKeyed(OLEObject& object, const std::string& version, const std::string& block)
{
    const std::string bytes = "Version=" + version + "\r\n" + block;
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    object.ReadProperties(stream);
}

std::string WriteXml(OLEObject& object)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    object.WriteXML(writer, false, false);
    return bytes.GetText();
}

// Walks the nodes until the prototype recognises one. The caller owns the prototype, so if ReadXML
// hands that same object back it must not go into a unique_ptr; null is returned then, and also
// when no node matches.
std::unique_ptr<Object> ReadXml(OLEObject& prototype, const std::string& xml)
{
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    while (reader.ReadNode())
        if (Object* made = prototype.ReadXML(reader, true))
            return std::unique_ptr<Object>(made == &prototype ? nullptr : made);
    return nullptr;
}

// Restores the server flag however the test ends.
struct ServerModeFor
{
    explicit ServerModeFor(bool on) { SetServerMode(on); }
    // Sets the mode off rather than back to an earlier value, so these must not be nested.
    ~ServerModeFor() { SetServerMode(false); }
};
} // namespace

TEST(OLEObject, KeyedBlockKeepsTheStoredBytes)
{
    FakeSheet sheet;
    OLEObject object(&sheet);
    object.id = "A1";
    object.item->data = Blob;
    object.rect = {10, 20, 110, 70};
    const std::string keyed = WriteKeyed(object);
    // The size counts bytes, not digits: 7 bytes give 14 hexadecimal digits in Codes.
    EXPECT_NE(keyed.find("Taille=7"), std::string::npos) << keyed;
    EXPECT_NE(keyed.find("Codes=0001ABFF7F0D0A"), std::string::npos) << keyed;

    OLEObject read(&sheet);
    ReadKeyed(read, "5.1.0.0", keyed);
    EXPECT_EQ(read.id, "A1");
    EXPECT_EQ(read.item->data, Blob);
    EXPECT_FALSE(read.IsEmpty());
    // Writing the object again must give the same text, which also covers written fields that are
    // not compared one by one.
    EXPECT_EQ(WriteKeyed(read), keyed);
}

TEST(OLEObject, XmlBlockKeepsTheStoredBytes)
{
    FakeSheet sheet;
    OLEObject object(&sheet);
    object.id = "B2";
    object.item->data = Blob;
    const std::string xml = WriteXml(object);
    OLEObject prototype(&sheet);
    auto made = ReadXml(prototype, xml);
    ASSERT_NE(made, nullptr);
    auto* read = dynamic_cast<OLEObject*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, "B2");
    EXPECT_EQ(read->item->data, Blob);
    EXPECT_EQ(WriteXml(*read), xml);
}

// The bytes are taken only when Codes decodes to exactly Taille bytes. In the first case 0001ABFF
// is 4 bytes against a size of 2, so nothing is kept, not even the first 2.
TEST(OLEObject, CodesThatDoNotMatchTheSizeAreIgnored)
{
    struct Case
    {
        const char* data;
    };
    const Case cases[] = {
        {"Taille=2\r\nCodes=0001ABFF\r\n"}, // longer than the size
        {"Taille=4\r\nCodes=0001\r\n"},     // shorter
        {"Taille=2\r\nCodes=0G01\r\n"},     // not hexadecimal
        {"Taille=-3\r\nCodes=\r\n"},
        {"Codes=0001\r\n"},                 // no size
    };
    FakeSheet sheet;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data);
        OLEObject read(&sheet);
        // The literal is split after \xE9 because the next letter, e, is itself a hexadecimal
        // digit and would be read as part of the escape.
        const std::string block =
            std::string("OLE\r\nID=C3\r\n") + "Donn\xE9" + "es\r\n" + c.data + "Fin\r\nRectangle=0 0 100 100\r\nFin\r\n";
        ReadKeyed(read, "5.1.0.0", block);
        EXPECT_TRUE(read.item->data.empty());
        // Reading went on after the ignored block.
        EXPECT_EQ(read.id, "C3");
        // The rectangle comes after the ignored block, so a filled one shows that the reader found
        // the end of that block.
        EXPECT_GT(read.rect.right, 0);
    }
}

TEST(OLEObject, ServerAndOldKeyedFilesSkipTheBlocks)
{
    FakeSheet sheet;
    OLEObject object(&sheet);
    object.id = "D4";
    object.item->data = Blob;
    const std::string keyed = WriteKeyed(object);
    const std::string xml = WriteXml(object);
    {
        OLEObject old(&sheet);
        ReadKeyed(old, "1.3.1.0", keyed);
        EXPECT_TRUE(old.IsEmpty());
        EXPECT_TRUE(old.item->data.empty());
        OLEObject current(&sheet);
        ReadKeyed(current, "1.3.1.1", keyed);
        EXPECT_FALSE(current.IsEmpty());
    }
    // Switched on only after both texts are written and the desktop reads are done, so it affects
    // just the reads below.
    ServerModeFor server(true);
    OLEObject keyedRead(&sheet);
    ReadKeyed(keyedRead, "5.1.0.0", keyed);
    EXPECT_TRUE(keyedRead.IsEmpty());
    EXPECT_TRUE(keyedRead.item->data.empty());
    OLEObject prototype(&sheet);
    auto made = ReadXml(prototype, xml);
    // Server mode drops the bytes, not the object: the XML reader still returns one, with empty
    // data.
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsEmpty());
    EXPECT_TRUE(dynamic_cast<OLEObject*>(made.get())->item->data.empty());
}

TEST(OLEObject, BlocksAreSkippedWhileTheStudyServerOpensAStudy)
{
    FakeSheet sheet;
    OLEObject object(&sheet);
    object.id = "D5";
    object.item->data = Blob;
    const std::string keyed = WriteKeyed(object);
    const std::string xml = WriteXml(object);
    // A desktop run whose study server opens a study: no server mode, the flag only.
    struct SkipFor
    {
        SkipFor() { SetSkipEmbeddedObjects(true); }
        ~SkipFor() { SetSkipEmbeddedObjects(false); }
    };
    {
        // The inner scope clears the flag before the last read, which must load the bytes again
        // from the same text.
        SkipFor skip;
        OLEObject keyedRead(&sheet);
        ReadKeyed(keyedRead, "5.1.0.0", keyed);
        EXPECT_TRUE(keyedRead.item->data.empty());
        OLEObject prototype(&sheet);
        auto made = ReadXml(prototype, xml);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(dynamic_cast<OLEObject*>(made.get())->item->data.empty());
    }
    OLEObject after(&sheet);
    ReadKeyed(after, "5.1.0.0", keyed);
    EXPECT_EQ(after.item->data, Blob);
}

TEST(OLEObject, InsertingReportsThatNoObjectCanBeCreated)
{
    // The log is shared by the whole process, so earlier messages are removed before counting.
    platform::ClearMessageBoxLog();
    InsertOLEItem();
    const auto records = platform::GetMessageBoxLog();
    ASSERT_EQ(records.size(), 1u);
    // A plain ASCII fragment is searched, so the check does not depend on how accented letters are
    // encoded.
    EXPECT_NE(records[0].text.find("ation de l'objet"), std::string::npos) << records[0].text;
}
