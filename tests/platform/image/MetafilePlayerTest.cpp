/*
 * Plays small WMF and EMF files, built in memory, and compares the resulting drawing calls as
 * text. MakeWmf and MakeEmf wrap a list of records in a valid header and end record, using Bytes
 * to write little-endian values. PlayMetafile then reads the data, fills a MetafileHeader and
 * draws on a RecordingCanvas, whose calls list is the result to check. Damaged files are made from
 * the same builders, by wrong record fields or by patching bytes afterwards, and must leave that
 * list empty.
 */
#include "platform/image/Bitmap.h"
#include "platform/image/MetafilePlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes what it is asked to draw as one text line per call.
class RecordingCanvas : public MetafileCanvas {
public:
    std::vector<std::string> calls;
    void SetPen(int style, int width, std::uint32_t colour) override
    {
        Add("pen " + std::to_string(style) + " " + std::to_string(width) + " " + Hex(colour));
    }
    void SetBrush(int style, std::uint32_t colour) override
    {
        Add("brush " + std::to_string(style) + " " + Hex(colour));
    }
    void SetFillMode(int mode) override { Add("fill " + std::to_string(mode)); }
    void Polyline(std::span<const MetafilePoint> points) override { Add("polyline" + Points(points)); }
    void Polygon(std::span<const MetafilePoint> points) override { Add("polygon" + Points(points)); }
    void Rectangle(int l, int t, int r, int b) override { Add("rectangle" + Box(l, t, r, b)); }
    void Ellipse(int l, int t, int r, int b) override { Add("ellipse" + Box(l, t, r, b)); }
    void RoundRect(int l, int t, int r, int b, int w, int h) override
    {
        Add("roundrect" + Box(l, t, r, b) + " " + std::to_string(w) + " " + std::to_string(h));
    }
    void DrawBitmap(const Bitmap& bitmap, int l, int t, int r, int b) override
    {
        Add("bitmap " + std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height()) + Box(l, t, r, b));
    }

private:
    void Add(const std::string& text) { calls.push_back(text); }
    static std::string Hex(std::uint32_t v)
    {
        char text[16];
        // At least six digits, so 0x0000FF is written as 0000FF; a full 32-bit value needs eight
        // and still fits the buffer.
        std::snprintf(text, sizeof text, "%06X", v);
        return text;
    }
    static std::string Box(int l, int t, int r, int b)
    {
        // Begins with a space so that callers can append it directly: (0, 0, 13, 7) gives "
        // 0,0-13,7".
        return " " + std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," + std::to_string(b);
    }
    static std::string Points(std::span<const MetafilePoint> points)
    {
        std::string text;
        for (const auto& p : points)
            text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        return text;
    }
};

// A growing byte buffer, low byte first. U16 and U32 append and return the buffer so that calls
// can be chained.
struct Bytes {
    std::vector<std::uint8_t> data;
    Bytes& U16(int v)
    {
        data.push_back(static_cast<std::uint8_t>(v));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Bytes& U32(std::uint32_t v)
    {
        U16(static_cast<int>(v & 0xFFFF));
        return U16(static_cast<int>(v >> 16));
    }
    // Overwrites four bytes already written, for sizes known only later or for damaging a file on
    // purpose. The whole range must lie inside data.
    void Set32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

// A WMF record: size in words, function, parameters.
void WmfRecord(Bytes& b, int function, std::vector<int> words)
{
    // The size counts its own two words and the function word, hence the 3: a polyline with five
    // parameters is 8 words long.
    b.U32(static_cast<std::uint32_t>(3 + words.size())).U16(function);
    for (int w : words)
        b.U16(w);
}

// A placeable WMF of 200 x 100 units at 1440 units per inch (so 13 x 7 pixels),
// window set to the same bounds.
Bytes MakeWmf(const std::vector<std::pair<int, std::vector<int>>>& records)
{
    Bytes b;
    b.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(200).U16(100).U16(1440).U32(0).U16(0);
    b.U16(1).U16(9).U16(0x300).U32(0).U16(2).U32(0).U16(0);
    WmfRecord(b, 0x020B, {0, 0});
    // WMF stores the vertical value first, so this is 200 wide and 100 high. At 96 dpi, 200 / 1440
    // inch is 13.3 pixels and 100 / 1440 inch is 6.7, giving 13 x 7.
    WmfRecord(b, 0x020C, {100, 200});
    for (const auto& [function, words] : records)
        WmfRecord(b, function, words);
    WmfRecord(b, 0, {});
    return b;
}

Bytes MakeEmf(const std::vector<std::vector<std::uint32_t>>& records)
{
    Bytes b;
    // Record type 1 with a size of 88 bytes, which is where the first added record begins.
    b.U32(1).U32(88);
    b.U32(0).U32(0).U32(49).U32(29);         // bounds: 50 x 30 pixels
    b.U32(0).U32(0).U32(1323).U32(793);      // frame, hundredths of a millimetre
    b.U32(0x464D4520).U32(0x10000).U32(0).U32(0).U16(0).U16(0).U32(0).U32(0).U32(0);
    b.U32(1920).U32(1080).U32(508).U32(286); // device in pixels (96 dpi) and millimetres
    for (const auto& words : records) {
        // The size is in bytes and includes its own field, which the list leaves out: {43, 5, 5,
        // 25, 15} has five values and makes 4 * 6 = 24 bytes.
        b.U32(words[0]).U32(static_cast<std::uint32_t>(4 * (words.size() + 1)));
        for (std::size_t i = 1; i < words.size(); ++i)
            b.U32(words[i]);
    }
    b.U32(14).U32(20).U32(0).U32(0).U32(20);
    // Byte 48 of the header holds the total file size, known only once the end record is written.
    b.Set32(48, static_cast<std::uint32_t>(b.data.size()));
    return b;
}

} // namespace

TEST(MetafilePlayer, PlaysWindowsMetafileShapesInFramePixels)
{
    const Bytes wmf = MakeWmf({
        {0x02FA, {0, 30, 0, 0x00FF, 0}},     // red pen 30 units wide, object 0
        {0x012D, {0}},
        {0x02FC, {1, 0, 0, 0}},              // no brush, object 1
        {0x012D, {1}},
        {0x041B, {100, 200, 0, 0}},          // rectangle (bottom, right, top, left)
        {0x0325, {2, 0, 0, 200, 100}},       // polyline of 2 points
        {0x0999, {1, 2, 3}},                 // unknown: skipped
        {0x0214, {50, 100}},                 // move to (100, 50), line to (200, 50)
        {0x0213, {50, 200}},
    });
    MetafileHeader header;
    RecordingCanvas canvas;
    ASSERT_EQ(PlayMetafile(wmf.data, header, &canvas), ImageError::None);
    EXPECT_FALSE(header.enhanced);
    EXPECT_EQ(header.width, 13);
    EXPECT_EQ(header.height, 7);
    // Units scale by 13 / 200 across and 7 / 100 down, rounded: the pen width 30 becomes 1.95, so
    // 2, and (100, 50) becomes (6.5, 3.5), so 7,4. The move draws nothing itself; it supplies the
    // start of the last polyline.
    const std::vector<std::string> expected = {
        "pen 0 2 0000FF", "brush 1 000000", "rectangle 0,0-13,7", "polyline 0,0 13,7", "polyline 7,4 13,4",
    };
    EXPECT_EQ(canvas.calls, expected);
}

TEST(MetafilePlayer, PlaysEnhancedMetafileRecords)
{
    const Bytes emf = MakeEmf({
        {39, 1, 0, 0x00FF00, 0},      // green brush, object 1
        {37, 1},
        {37, 0x80000008},             // the stock null pen
        {43, 5, 5, 25, 15},           // rectangle
        {42, 0, 0, 10, 10},           // ellipse
        {86, 0, 0, 0, 0, 3, (2u << 16) | 1u, (4u << 16) | 3u, (6u << 16) | 5u}, // 16-bit polygon
        {120, 7, 7},                  // unknown: skipped
    });
    MetafileHeader header;
    RecordingCanvas canvas;
    ASSERT_EQ(PlayMetafile(emf.data, header, &canvas), ImageError::None);
    EXPECT_TRUE(header.enhanced);
    EXPECT_EQ(header.width, 50);
    EXPECT_EQ(header.height, 30);
    EXPECT_EQ(header.dpi, 96);
    const std::vector<std::string> expected = {
        "brush 0 00FF00", "pen 5 0 000000", "rectangle 5,5-25,15", "ellipse 0,0-10,10", "polygon 1,2 3,4 5,6",
    };
    EXPECT_EQ(canvas.calls, expected);
}

TEST(MetafilePlayer, RefusesDamagedRecordsBeforeDrawingAnything)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The metafile cases begin with a valid rectangle record. A player that drew while still
    // checking would record that rectangle before it met the damage, and the empty call list would
    // not hold.
    std::vector<Case> cases;
    // The count claims 500 points, but the record carries the two coordinates of a single one.
    cases.push_back({"wmf polyline count past its record", MakeWmf({{0x041B, {1, 1, 0, 0}}, {0x0325, {500, 0, 0}}})});
    cases.push_back({"wmf record shorter than its fields", MakeWmf({{0x041B, {1, 1, 0, 0}}, {0x041B, {1}}})});
    Bytes cut = MakeWmf({{0x041B, {1, 1, 0, 0}}});
    // The end record is three words, so dropping 6 bytes removes exactly that record.
    cut.data.resize(cut.data.size() - 6); // no end record
    cases.push_back({"wmf without its end", cut});
    Bytes huge = MakeWmf({{0x041B, {1, 1, 0, 0}}});
    // 22 + 18 skips both headers and lands on the size field of the first record.
    huge.Set32(22 + 18, 0x7FFFFFFF); // first record claims more than the file
    cases.push_back({"wmf record size past the file", huge});
    cases.push_back({"emf polygon count past its record", MakeEmf({{43, 0, 0, 1, 1}, {3, 0, 0, 0, 0, 99999, 1, 1}})});
    // This record is 80 bytes long, so a bitmap header at offset 80 and pixels from 120 to 620 all
    // lie beyond its end.
    cases.push_back({"emf stretch with a bitmap past the record",
                     MakeEmf({{43, 0, 0, 1, 1}, {81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80, 40, 120, 500, 0, 0xCC0020, 1, 1}})});
    Bytes odd = MakeEmf({{43, 0, 0, 1, 1}});
    // The size field follows the 4-byte type of the first record, after the 88-byte header. Its
    // proper value is 24.
    odd.Set32(88 + 4, 22); // a record size that is not a multiple of 4
    cases.push_back({"emf record of odd size", odd});
    cases.push_back({"not a metafile", Bytes{{'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetafileHeader header;
        // A new canvas for each case, so that calls from one cannot hide or cause a failure in the
        // next.
        RecordingCanvas canvas;
        EXPECT_EQ(PlayMetafile(c.bytes.data, header, &canvas), ImageError::BadFormat);
        EXPECT_TRUE(canvas.calls.empty());
    }
}
