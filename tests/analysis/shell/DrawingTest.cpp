/*
 * Checks the drawing helpers: palette colours, fill brushes, the pen pool, bitmap file loading and
 * text laid out in boxes. Colours are written as 0xBBGGRR, the Windows order, so 0x0000FF is red.
 * The helpers keep tables in shared state; the fixture resets the colour and text metrics tables
 * around each test, while the dotted-line switch and the word separators are restored by the tests
 * that change them. Text tests use a fixed width of 7 pixels per character, so line breaks can be
 * worked out by hand and don't depend on installed fonts.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/draw/Bitmaps.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/draw/TextBox.h"
#include "analysis/shell/util/Words.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"

using namespace quorin;

namespace
{

class DrawingTest : public ShellFixture
{
protected:
    // The colour table is replaced by a default state before InitColorTable runs, so switches such
    // as plainDisplay and hatchMode from an earlier test are dropped.
    void SetUp() override
    {
        ShellFixture::SetUp();
        ColorTable() = ColorTableState();
        InitColorTable();
        TextMetricsTables() = TextMetricsState();
    }
    void TearDown() override
    {
        ColorTable() = ColorTableState();
        InitColorTable();
        TextMetricsTables() = TextMetricsState();
        ShellFixture::TearDown();
    }
};

TEST_F(DrawingTest, PaletteAndInterfaceColours)
{
    struct Case
    {
        int index;
        platform::ColorRef colour;
    };
    // Indexes past the palette wrap round after 25 entries: 50 gives the colour of 0 and 73 that
    // of 23. Negative indexes name interface colours, and one beyond their range, such as -40,
    // gives black.
    for (const Case& c : {Case{0, 0xFF8080}, Case{24, 0xFF8080}, Case{50, 0xFF8080}, Case{23, 0xE3E3E3},
                          Case{73, 0xE3E3E3}, Case{5, 0x8080FF}, Case{-1, 0xFF0000}, Case{-10, 0x000000},
                          Case{-13, 0xC0C0C0}, Case{-40, 0x000000}})
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetPaletteColor(c.index), c.colour);
    }
    // Plain display turns the interface colours and the current text colour black but leaves the
    // palette colours alone, as index 0 shows.
    ColorTable().plainDisplay = true;
    for (int index = -1; index >= -13; index--)
        EXPECT_EQ(GetPaletteColor(index), 0x000000u) << index;
    EXPECT_EQ(GetPaletteColor(0), 0xFF8080u);
    SetCurrentTextColor(0x0000FF);
    EXPECT_EQ(ColorTable().currentTextColor, 0x000000u);
}

TEST_F(DrawingTest, FillBrushes)
{
    // Adding 1000 to an index asks for a lighter shade: entry 5 is 0x8080FF, and moving its 0x80
    // parts halfway to 0xFF gives 0xC0.
    EXPECT_EQ(MakeFillBrush(1005)->Description().color, 0xC0C0FFu);
    EXPECT_EQ(MakeFillBrush(5)->Description().style, platform::BS_SOLID);
    EXPECT_EQ(LightenColor(0x008000, 50), 0x80C080u);
    EXPECT_EQ(DarkenColor(0xFF8000, 50), 0x7F4000u); // 255 less 128 (127.5 rounded away from zero)
    ColorTable().hatchMode = true;
    // In hatch mode a palette index chooses a pattern as well as a colour, so areas can be told
    // apart by their lines.
    const platform::BrushHandle hatched = MakeFillBrush(7);
    EXPECT_EQ(hatched->Description().style, platform::BS_HATCHED);
    EXPECT_EQ(hatched->Description().hatch, platform::HS_CROSS);
    EXPECT_EQ(HatchBackColor(7), 0xA0A0A0u);
    EXPECT_EQ(MakeFillBrush(0)->Description().hatch, platform::HS_BDIAGONAL);
    EXPECT_EQ(MakeFillBrush(-2)->Description().style, platform::BS_SOLID); // interface colours stay plain
}

TEST_F(DrawingTest, TheEleventhPenEmptiesThePool)
{
    auto dc = platform::DeviceContext::CreateCompatible();
    // The pool is shared, so pens left by earlier tests would upset the counts below.
    ClearPenPool();
    // A different colour each time makes every request a new pen and fills the pool to its
    // capacity of 10.
    for (int i = 0; i < PenPoolCapacity; i++)
        SelectPen(*dc, platform::PS_SOLID, 1, static_cast<platform::ColorRef>(i));
    EXPECT_EQ(PenPoolSize(), 10);
    // SelectPen returns the pen that was in use, here the last of the loop with colour 9. Its
    // description can still be read after the pool has been emptied, and the pool then holds just
    // the new pen.
    const platform::PenHandle previous = SelectPen(*dc, platform::PS_SOLID, 2, 0x123456);
    EXPECT_EQ(previous->Description().color, 9u);
    EXPECT_EQ(PenPoolSize(), 1);
    // With this switch a dotted pen becomes a solid one of width 0, whatever width was asked for.
    PlainDottedLines() = true;
    SelectPen(*dc, platform::PS_DOT, 3, 0);
    EXPECT_EQ(dc->CurrentPen()->Description().style, platform::PS_SOLID);
    EXPECT_EQ(dc->CurrentPen()->Description().width, 0);
    PlainDottedLines() = false;
}

TEST_F(DrawingTest, BitmapFilesMustStartWithBM)
{
    // A 2 x 1 four-bit bitmap with a 40-byte header and two used colours.
    std::string header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    // 54 bytes of headers, two colours of 4 bytes, and one row of pixels: two four-bit pixels take
    // one byte, but rows are padded to 4.
    const int size = 54 + 8 + 4;
    header[2] = static_cast<char>(size);
    // Offsets count from the start of the file, whose own header takes 14 bytes: header size at
    // 14, width at 18, height at 22, planes at 26, bits per pixel at 28 and colours used at 46.
    // Fields are little-endian and the rest is zero, so one byte is enough for each small number.
    header[14] = 40;
    header[18] = 2;
    header[22] = 1;
    header[26] = 1;
    header[28] = 4;
    header[46] = 2;
    // The file stores a colour as blue, green, red and a spare byte, so the first is red and reads
    // back as 0x0000FF. The lengths are given because the strings contain null bytes.
    const std::string colours = std::string("\x00\x00\xFF\x00", 4) + std::string("\xFF\x00\x00\x00", 4);
    const std::string good = WriteFile("good.bmp", header + colours + std::string("\x01\x00\x00\x00", 4));
    std::string bad = header + colours + std::string(4, '\0');
    bad[0] = 'X';
    const std::string badPath = WriteFile("bad.bmp", bad);
    // 30 bytes end in the middle of the 54 bytes of headers.
    const std::string cut = WriteFile("cut.bmp", header.substr(0, 30));

    std::vector<std::uint8_t> dib;
    ASSERT_TRUE(LoadDibFile(good, &dib));
    EXPECT_EQ(DibWidth(dib), 2);
    EXPECT_EQ(DibHeight(dib), 1);
    EXPECT_EQ(DibColorCount(dib), 2);
    EXPECT_EQ(GetBitmapPalette(dib), (std::vector<platform::ColorRef>{0x0000FF, 0xFF0000}));
    // dib still holds the good bitmap here, so finding it empty afterwards shows that a failed
    // load clears the old contents.
    EXPECT_FALSE(LoadDibFile(badPath, &dib));
    EXPECT_TRUE(dib.empty());
    EXPECT_FALSE(LoadDibFile(cut, &dib));
    EXPECT_FALSE(LoadDibFile(root + "/absent.bmp", &dib));
}

TEST_F(DrawingTest, ALongWordIsCutBetweenCharacters)
{
    TextMetricsState& metrics = TextMetricsTables();
    metrics.ownTextMetrics = true;
    metrics.widths.fill(7);
    metrics.interfaceFontHeight = 12; // lines of 13 pixels, no margin
    auto bitmap = platform::Bitmap::Create(100, 60);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    dc->FillRect(platform::Rect{0, 0, 100, 60}, 0xFFFFFF);
    const platform::Rect box{0, 0, 50, 39}; // three lines of seven characters
    const std::string word = "abcdefghijklmnopqrstu";
    const std::vector<std::string> lines = LayOutTextBox(*dc, word, box, TextBoxMultiLine);
    EXPECT_EQ(lines, (std::vector<std::string>{"abcdefg", "hijklmn", "opqrstu"}));
    DrawTextBox(*dc, word, box, TextBoxMultiLine);
    // Three lines of 13 pixels make 39, and the recorded height is one more.
    EXPECT_EQ(metrics.lastTextBoxHeight, 40);
    // Pending drawing must reach the bitmap before its pixels are read.
    dc->Flush();
    // Looks for at least one pixel that isn't white in each strip of 13, which proves that all
    // three lines were drawn and not just laid out.
    for (int band = 0; band < 3; band++)
    {
        bool inked = false;
        for (int y = band * 13; y < band * 13 + 13 && !inked; y++)
            for (int x = 0; x < 50 && !inked; x++)
                inked = (bitmap->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_TRUE(inked) << "line " << band;
    }
    // "un deux" takes 7 * 7 = 49 of the 60 pixels, while adding " trois" would need 91. The blank
    // at the break belongs to neither line.
    EXPECT_EQ(LayOutTextBox(*dc, "un deux trois", platform::Rect{0, 0, 60, 26}, TextBoxMultiLine),
              (std::vector<std::string>{"un deux", "trois"}));
    // Without the multi-line flag the line break is removed and the text stays on one line.
    EXPECT_EQ(LayOutTextBox(*dc, "a\r\nb", box, 0), (std::vector<std::string>{"ab"}));
}

TEST_F(DrawingTest, WordsEndAtTheWordSeparatorsOfTheTextAnalysis)
{
    TextMetricsState& metrics = TextMetricsTables();
    metrics.ownTextMetrics = true;
    metrics.widths.fill(7);
    metrics.interfaceFontHeight = 12; // lines of 13 pixels, no margin
    const std::string savedSeparators = Words().wordSeparators;
    Words().wordSeparators = "\\ ' - =";
    auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(100, 60));
    struct Case
    {
        const char* text;
        int lines;
        int fit;
    };
    // Separators aren't counted in the width: aaaa and bbbbbb make 10 * 7 = 70 on one line, and
    // "un deux" makes 6 * 7 = 42. With two lines the longest word decides, 6 * 7 = 42.
    const Case fits[] = {
        {"aaaa-bbbbbb", 1, 70},  // the words aaaa and bbbbbb
        {"aaaa-bbbbbb", 2, 42},  // the widest word
        {"l'analyse", 1, 56},    // l and analyse
        {"un deux", 1, 42},
    };
    for (const Case& c : fits)
        EXPECT_EQ(FitWidthForLines(*dc, c.text, c.lines), c.fit) << c.text << " " << c.lines;
    // Two lines of 70 pixels: the line breaks after the hyphen, which stays.
    EXPECT_EQ(LayOutTextBox(*dc, "aaaa-bbbbbb-cc", platform::Rect{0, 0, 80, 26}, TextBoxMultiLine),
              (std::vector<std::string>{"aaaa-", "bbbbbb-cc"}));
    // The blank at the break disappears, unlike the hyphen above, and the apostrophe stays inside
    // its line because the whole of "l'analyse" fits.
    EXPECT_EQ(LayOutTextBox(*dc, "l'analyse de texte", platform::Rect{0, 0, 80, 26}, TextBoxMultiLine),
              (std::vector<std::string>{"l'analyse", "de texte"}));
    Words().wordSeparators = savedSeparators;
}

} // namespace
