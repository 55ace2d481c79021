/*
 * Tests how a picture becomes rich text for the clipboard: the writer that keeps additions between
 * a fixed prologue and closing, the scaling of picture sizes, the metafile bytes, and the builder
 * that puts the result on the clipboard. Most expected texts are assembled from the constants and
 * helpers below, so a change to the prologue has to be made here too. The last test saves such a
 * document, has the office convert it and looks for the picture in the result.
 */
#include "analysis/analyses/output/RtfClipboardWriter.h"

#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "core/Service.h"
#include "platform/display/Clipboard.h"
#include "platform/image/Bitmap.h"
#include "platform/image/WmfWriter.h"
#include "tests/analysis/analyses/output/OutputTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace quorin;

namespace
{

// Compared byte for byte with the writer's text; with the closing it makes the 140 characters
// checked below.
const std::string Prologue = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil Times New Roman;}}\r\n"
                             "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                             "\\deflang1036\\pard\\plain\\f0\\fs20 ";
const std::string Closing = "\r\n\\par }\r\n";

// Gives a repeatable pattern: 01, 08, 0F, 16 and so on. Steps of 7 make any 256 bytes in a row all
// different, so a lost or swapped byte shows.
std::vector<std::uint8_t> Bytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

// Writes two upper-case digits for each byte, high half first, so 15 becomes 0F. The range from +
// count must not pass the end of the bytes.
std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = from; i < from + count; ++i)
        out += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
    return out;
}

// The picture group between the prologue and the closing part.
std::string PictureGroup(const RtfWriter& writer)
{
    // Cuts by length alone, so it needs a writer with nothing before the prologue and only the
    // picture after it.
    const std::string text = writer.Text();
    return text.substr(Prologue.size(), text.size() - Prologue.size() - Closing.size());
}

// Takes the builder's place and keeps the sizes it is handed, so the scaling can be checked
// without a clipboard.
struct CapturedPicture : RichTextPictureBuilder
{
    // Extents can be 0 but not negative, so -1 shows that no call came.
    int width = -1, height = -1, ratioH = 0, ratioV = 0, maxWidth = 0;
    bool CopyPicture(const platform::Bitmap&, int w, int h, int a, int b, int m, bool) override
    {
        width = w, height = h, ratioH = a, ratioV = b, maxWidth = m;
        return true;
    }
};

} // namespace

TEST(RtfClipboardWriterTest, ANewWriterIsTheWholePrologueAndClosingAndItsZero)
{
    RtfWriter writer;
    EXPECT_EQ(Prologue + Closing, writer.Text());
    EXPECT_EQ(140u, writer.Text().size());
    // The length counts the terminating zero, hence one more than the text.
    EXPECT_EQ(141u, writer.Length());
    EXPECT_EQ(1024u, writer.Capacity());
    writer.Append("abc");
    writer.Reset();
    EXPECT_EQ(Prologue + Closing, writer.Text());
}

TEST(RtfClipboardWriterTest, AdditionsGoBeforeTheClosingAndTheBufferGrowsByBlocks)
{
    RtfWriter writer;
    writer.Append("un ");
    writer.Append("deux");
    // Position 0 is the start of the whole text, ahead of the prologue, whereas Append adds in
    // front of the closing.
    writer.Insert(0, "%");
    EXPECT_EQ("%" + Prologue + "un deux" + Closing, writer.Text());
    writer.Append(std::string(2000, 'x'));
    // The text is now 140 + 1 + 7 + 2000 = 2148 characters, 2149 with its zero. That exceeds two
    // blocks of 1024, so the buffer has three.
    EXPECT_EQ(3072u, writer.Capacity());
    EXPECT_EQ(Closing, writer.Text().substr(writer.Text().size() - Closing.size()));
}

TEST(RtfClipboardWriterTest, PictureBytesAreHexWithALineBreakAfterEachSixteenthButTheLast)
{
    struct Case
    {
        std::size_t bytes;
        int lines;
    };
    // 32 bytes end exactly on a full line and get no extra break, while 33 leave a third line
    // holding a single byte.
    for (const Case c : {Case{32, 2}, Case{33, 3}, Case{16, 1}, Case{5, 1}})
    {
        SCOPED_TRACE(c.bytes);
        RtfWriter writer;
        const std::vector<std::uint8_t> bytes = Bytes(c.bytes);
        writer.AppendPicture(bytes, 10, 20, 36, 18, 18000);
        // The sizes 10 and 20 are multiplied by 36 for picw and pich and by 18 for the goals. 360
        // is below the limit of 18000, so nothing is reduced.
        std::string expected = "{\\pict\\wmetafile8\\picw360\\pich720\\picwgoal180\\pichgoal360\r\n";
        for (std::size_t at = 0; at < c.bytes; at += 16)
        {
            expected += Hex(bytes, at, std::min<std::size_t>(16, c.bytes - at));
            if (at + 16 < c.bytes)
                expected += "\r\n";
        }
        expected += "\r\n}";
        EXPECT_EQ(expected, PictureGroup(writer));
        // Two of the breaks are always there, after the header and before the brace; the rest
        // separate the lines of digits.
        EXPECT_EQ(static_cast<std::size_t>(c.lines - 1),
                  std::count(expected.begin(), expected.end(), '\n') - 2);
    }
}

TEST(RtfClipboardWriterTest, AWidePictureIsReducedByTenthsAndItsGoalsAreNot)
{
    struct Case
    {
        int width, height, factorA, factorB;
        const char* head;
    };
    // Width and height go through the same number of reductions, until the width is within 18000.
    // In the last case 500 * 36 is exactly 18000, which is allowed and stays as it is.
    const Case cases[] = {
        // 40,000 reduced eight times by 0.9, each step rounded.
        {1000, 500, 40, 18, "\\picw17219\\pich8609\\picwgoal18000\\pichgoal9000"},
        // The largest extent at a dialog base unit of 8: 1,179,612 reduced 40 times.
        {32767, 100, 36, 18, "\\picw17436\\pich54\\picwgoal589806\\pichgoal1800"},
        {500, 400, 36, 18, "\\picw18000\\pich14400\\picwgoal9000\\pichgoal7200"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.head);
        RtfWriter writer;
        writer.AppendPicture(Bytes(4), c.width, c.height, c.factorA, c.factorB, 18000);
        EXPECT_EQ(0u, PictureGroup(writer).find(std::string("{\\pict\\wmetafile8") + c.head + "\r\n"))
            << PictureGroup(writer);
    }
}

TEST(RtfClipboardWriterTest, ExtentsBeyondSixteenBitsArePassedAsTheLargestNeverNegative)
{
    EXPECT_EQ(32767, RichTextExtent(50000, 0.73)); // 36,500 would wrap to a negative 16-bit size
    EXPECT_EQ(730, RichTextExtent(1000, 0.73));
    EXPECT_EQ(0, RichTextExtent(-10, 0.73));
    CapturedPicture captured;
    ScopedService<RichTextPictureBuilder> installed{&captured};
    PictureRecord record;
    record.widthExtent = 50000;
    record.heightExtent = 1000;
    record.picture = platform::Bitmap::Create(2, 2);
    // Both extents are scaled by 0.73 before the builder sees them, but only the width reaches the
    // limit.
    CopyPictureAsRtf(record, true);
    EXPECT_EQ(32767, captured.width);
    EXPECT_EQ(730, captured.height);
}

TEST(RtfClipboardWriterTest, TheMetafileIsAStandardOneOfTheWindowWithItsPicture)
{
    auto bitmap = platform::Bitmap::Create(2, 2);
    bitmap->Fill(0xFFFF0000);
    std::vector<std::uint8_t> wmf;
    ASSERT_EQ(platform::ImageError::None, platform::EncodeWmf(*bitmap, 300, 200, 80, wmf));
    // Metafile numbers are stored low byte first.
    const auto le16 = [&wmf](std::size_t at) { return wmf[at] | (wmf[at + 1] << 8); };
    const auto le32 = [&](std::size_t at) { return static_cast<std::uint32_t>(le16(at) | (le16(at + 2) << 16)); };
    EXPECT_EQ(0x9AC6CDD7u, le32(0));
    EXPECT_EQ(300, le16(10));
    EXPECT_EQ(200, le16(12));
    EXPECT_EQ(80, le16(14));
    std::uint16_t sum = 0;
    // The checksum is the exclusive or of the ten words in front of it.
    for (std::size_t i = 0; i < 20; i += 2)
        sum = static_cast<std::uint16_t>(sum ^ le16(i));
    EXPECT_EQ(sum, le16(20));
    // The placeable header takes 22 bytes, so the standard header starts here and the records
    // follow 18 bytes later.
    EXPECT_EQ(1, le16(22));
    EXPECT_EQ(0x0300, le16(26));
    EXPECT_EQ((wmf.size() - 22) / 2, le32(28)) << "the size counts words";
    // A record begins with a four-byte size, so its function number is at + 4. The first two
    // records take 10 bytes each, which puts the first three at 18, 28 and 38.
    EXPECT_EQ(0x020B, le16(22 + 18 + 4));
    EXPECT_EQ(0x020C, le16(22 + 28 + 4));
    // The window extent stores the height before the width.
    EXPECT_EQ(200, le16(22 + 28 + 6));
    EXPECT_EQ(300, le16(22 + 28 + 8));
    EXPECT_EQ(0x0F43, le16(22 + 38 + 4));
    // The file ends with an empty record, three words long with function 0.
    EXPECT_EQ(0x0000, le16(wmf.size() - 2));
    EXPECT_EQ(3u, le32(wmf.size() - 6));
    // 40000 does not fit a signed 16-bit coordinate, so encoding must report an error.
    EXPECT_NE(platform::ImageError::None, platform::EncodeWmf(*bitmap, 40000, 200, 80, wmf));
}

TEST(RtfClipboardWriterTest, TheBuilderPutsTheDocumentOnTheClipboardAsRichText)
{
    // Emptied first so that the text read back can only come from this builder.
    platform::Clipboard::Empty();
    RtfPictureBuilder builder;
    auto bitmap = platform::Bitmap::Create(2, 2);
    bitmap->Fill(0xFF00FF00);
    ASSERT_TRUE(builder.CopyPicture(*bitmap, 100, 50, 36, 18, 18000, true));
    std::string rtf;
    ASSERT_TRUE(platform::Clipboard::ReadOwn(platform::ClipboardFormat::Rtf, &rtf));
    EXPECT_EQ(0u, rtf.find(Prologue + "{\\pict\\wmetafile8\\picw3600\\pich1800\\picwgoal1800\\pichgoal900\r\n"));
    ASSERT_FALSE(rtf.empty());
    // The terminating zero goes onto the clipboard with the text.
    EXPECT_EQ('\0', rtf.back());
}

TEST(RtfClipboardWriterTest, OfficeReadsThePictureOfTheDocument)
{
    if (!outputtools::HasTool("soffice"))
        GTEST_FAIL() << "LibreOffice (libreoffice-writer-nogui) is a test dependency";
    const std::filesystem::path folder = testsupport::PerTestOutput("rtf-picture");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto bitmap = platform::Bitmap::Create(40, 30);
    bitmap->Fill(0xFF2040C0);
    std::vector<std::uint8_t> wmf;
    ASSERT_EQ(platform::ImageError::None, platform::EncodeWmf(*bitmap, 400, 300, 80, wmf));
    RtfWriter writer;
    writer.Append("Graphique\\par ");
    writer.AppendPicture(wmf, 400, 300, 36, 18, 18000);
    const std::filesystem::path rtf = folder / "image.rtf";
    {
        // The stream closes at the end of this block, so the file is complete before the office
        // opens it.
        std::ofstream out(rtf, std::ios::binary);
        out << writer.Text();
    }
    const std::filesystem::path odt = outputtools::ConvertWithOffice(rtf, "odt", folder);
    ASSERT_FALSE(odt.empty());
    // One picture: our metafile (the office adds a rendering of its own beside it).
    EXPECT_EQ(1, outputtools::CountArchiveEntries(odt, "Pictures/", ".wmf"));
    const std::string content = outputtools::ReadArchiveEntry(odt, "content.xml");
    EXPECT_EQ(1, outputtools::CountOccurrences(content, "<draw:frame"));
    EXPECT_NE(std::string::npos, content.find("Graphique"));
}
