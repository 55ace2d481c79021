/*
 * Feeds literal property text to PropertyInputStream, captures what PropertyOutputStream writes,
 * and joins the two for round trips. A reader first takes the version line, then moves with
 * NextLine; the getters look at the current line and succeed only if its key matches. The version
 * read decides how escapes, fonts and pens are decoded, so many tables pair a version with a
 * value. The screen resolution used for rectangles and points is shared state, which the test that
 * changes it sets back.
 */
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"

#include "core/MissingValue.h"
#include "core/ProgramVersion.h"
#include "core/draw/ScreenUnits.h"
#include "core/text/StdString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A reader over the given bytes, its version line already read.
struct Reader
{
    // Nothing is read yet, so a test can look at the stream before or without a version. The byte
    // count is passed along so that zero bytes in the input are kept.
    explicit Reader(const std::string& bytes)
        : source(String::FromBytes(bytes.data(), static_cast<int>(bytes.size()))), input(source), stream(input)
    {
    }
    // Reads the version line and the next line.
    void Start()
    {
        // The getters need a current line, which is why NextLine follows the version line here.
        String version;
        EXPECT_TRUE(stream.ReadVersion(version));
        stream.NextLine();
    }
    // The order of these members matters: input is built from source and stream from input, and
    // members are initialized in the order of their declaration.
    String source;
    BufferInputStream input;
    PropertyInputStream stream;
};

// What the writer puts out, version line included.
struct Writer
{
    // A version line is in the bytes only if the test calls WriteVersion; tests that do not call
    // it put a literal one in front before reading back.
    Writer() : output(bytes), stream(output) {}
    String bytes;
    BufferOutputStream output;
    PropertyOutputStream stream;
};

// This type and Edges are local to the tests, so the point and rectangle functions have to accept
// a caller's own type with these member names.
struct Point2
{
    int x;
    int y;
};

struct Edges
{
    int left, top, right, bottom;
};
} // namespace

TEST(PropertyTextTest, VersionLine)
{
    Reader reader("Version=1.3.2\r\nA=1\r\n");
    // Before a version line has been read, the reader counts as being at the program's own
    // version.
    EXPECT_TRUE(reader.stream.IsVersionAtLeast(ProgramVersionNumbers[0], ProgramVersionNumbers[1],
                                               ProgramVersionNumbers[2], ProgramVersionNumbers[3]));
    String version;
    ASSERT_TRUE(reader.stream.ReadVersion(version));
    EXPECT_EQ(ToStdString(version), "1.3.2");
    EXPECT_TRUE(reader.stream.IsVersionAtLeast(1, 3, 2, 0));
    EXPECT_FALSE(reader.stream.IsVersionAtLeast(1, 3, 2, 1));
    EXPECT_TRUE(reader.stream.IsVersionAtLeast(1, 2, 9, 99));
    EXPECT_FALSE(reader.stream.IsVersionAtLeast(2, 0, 0, 0));

    for (const char* bad : {"", "Titre=1\r\n", "Version\r\n", "Section\r\n"})
    {
        SCOPED_TRACE(bad);
        Reader other(bad);
        EXPECT_FALSE(other.stream.ReadVersion(version));
    }
}

TEST(PropertyTextTest, LinesKeysAndValues)
{
    // Leading tabs and spaces are skipped and blank lines passed over. The value starts after the
    // first '=', so "A=a=b" gives "a=b". A space before the '=' belongs to the key, and spaces in
    // the value are kept.
    Reader reader("Version=6.0.0.0\r\n\t\tA=a=b\r\nB =x\r\n\r\n   \r\n  Titre=  fin  \r\nSection\r\n");
    reader.Start();
    String value;
    EXPECT_TRUE(reader.stream.GetString("a", value));
    EXPECT_EQ(ToStdString(value), "a=b");
    reader.stream.NextLine();
    EXPECT_FALSE(reader.stream.GetString("B", value));
    EXPECT_TRUE(reader.stream.GetString("B ", value));
    reader.stream.NextLine();
    // Keys match without regard to case or accents.
    ASSERT_TRUE(reader.stream.GetString(Literal("TITRÉ"), value));
    EXPECT_EQ(ToStdString(value), "  fin  ");
    // NextLine returns true when a section has ended, so a line that opens a section still gives
    // false.
    EXPECT_FALSE(reader.stream.NextLine());
    EXPECT_TRUE(reader.stream.IsSection("section"));
    EXPECT_FALSE(reader.stream.GetString("Section", value));
    EXPECT_TRUE(reader.stream.NextLine()); // the end of the input ends every section
    EXPECT_TRUE(reader.stream.NextLine());
}

TEST(PropertyTextTest, EscapesDependOnTheFileVersion)
{
    struct Case
    {
        const char* version;
        std::string raw;
        std::string expected;
    } cases[] = {
        {"1.3.0.20", "^wD\xE9""but^tfin^p", " D\xE9""but\tfin\r\n"},
        {"1.3.0.20", "^x^^^n^r", "x^\n\r"},
        {"1.3.0.20", "\x80\x81", "\x80\x81"},
        {"1.3.0.19", "\x80\x81", "\r\n"},
        {"1.3.0.19", "^t", "^t"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.raw);
        Reader reader(std::string("Version=") + c.version + "\r\nV=" + c.raw + "\r\n");
        reader.Start();
        String value;
        ASSERT_TRUE(reader.stream.GetString("V", value));
        EXPECT_EQ(ToStdString(value), c.expected);
    }
}

TEST(PropertyTextTest, WriterEscapesAndIndents)
{
    Writer writer;
    String version;
    writer.stream.WriteVersion(version);
    EXPECT_EQ(ToStdString(version), ProgramVersionText);
    writer.stream.BeginSection("Feuille");
    // The CR LF pair becomes the single ^p, while the lone CR after c becomes ^r. Each open
    // section adds one tab, and Fin stands at the indentation of the section it closes.
    writer.stream.WriteString("T", " a\tb\r\nc\rd^");
    writer.stream.BeginSection("Objet");
    writer.stream.WriteInt("N", -12);
    writer.stream.EndSection();
    writer.stream.EndSection();
    EXPECT_EQ(ToStdString(writer.bytes), std::string("Version=") + ProgramVersionText +
                                      "\r\nFeuille\r\n\tT=^wa^tb^pc^rd^^\r\n\tObjet\r\n\t\tN=-12\r\n\tFin\r\nFin\r\n");
}

TEST(PropertyTextTest, RealsAndTheMissingValue)
{
    // The sum 0.1 + 0.2 is not exactly 0.3 as a double, so the writer must round to fewer digits.
    // The exponent has three digits, and the missing value is written as nothing and reads back as
    // 0.
    struct Case
    {
        double value;
        const char* written;
        double readBack;
    } cases[] = {{0.1 + 0.2, "0.3", 0.3}, {1e20, "1e+020", 1e20}, {MissingValue, "", 0}, {-2.5, "-2.5", -2.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        Writer writer;
        writer.stream.WriteDouble("R", c.value);
        EXPECT_EQ(ToStdString(writer.bytes), std::string("R=") + c.written + "\r\n");
        Reader reader("Version=6.0.0.0\r\n" + ToStdString(writer.bytes));
        reader.Start();
        // Starting from -1 shows that the 0 for the empty text was stored by the getter.
        double read = -1;
        ASSERT_TRUE(reader.stream.GetDouble("R", read));
        EXPECT_DOUBLE_EQ(read, c.readBack);
    }
}

TEST(PropertyTextTest, SkipSectionPassesNestedSections)
{
    // The closing word is matched in any case: FIN ends C, fin ends B and Fin ends A.
    Reader reader("Version=6.0.0.0\r\nA\r\n\tX=1\r\n\tB\r\n\t\tC\r\n\t\t\tY=2\r\n\t\tFIN\r\n\tfin\r\nFin\r\nZ=3\r\n");
    reader.Start();
    ASSERT_TRUE(reader.stream.IsSection("A"));
    // The skip stops on the line that closes A, not after it, so one more NextLine is needed to
    // reach Z.
    reader.stream.SkipSection();
    EXPECT_TRUE(reader.stream.IsSectionEnded());
    reader.stream.NextLine();
    int z = 0;
    EXPECT_TRUE(reader.stream.GetInt("Z", z));
    EXPECT_EQ(z, 3);
    // On a property nothing is skipped.
    reader.stream.SkipSection();
    EXPECT_TRUE(reader.stream.GetInt("Z", z));

    // Without closing lines, the end of the input has to end the skip.
    Reader unterminated("Version=6.0.0.0\r\nA\r\n\tB\r\n\t\tY=2\r\n");
    unterminated.Start();
    unterminated.stream.SkipSection();
    EXPECT_TRUE(unterminated.stream.IsSectionEnded());
}

TEST(PropertyTextTest, LoaderLoopOverASection)
{
    Reader reader("Version=6.0.0.0\r\nObjet\r\n\tN=4\r\n\tInconnu\r\n\t\tN=99\r\n\tFin\r\n\tT=texte\r\nFin\r\nN=7\r\n");
    reader.Start();
    ASSERT_TRUE(reader.stream.IsSection("objet"));
    int n = 0;
    String t;
    // Each line is offered to the getters, and those whose key differs leave their variable alone.
    // SkipSection does nothing on a property, but on Inconnu it runs to that section's end, so
    // N=99 is not taken. The loop stops at the Fin of Objet, before N=7.
    while (!reader.stream.NextLine())
    {
        reader.stream.GetInt("N", n);
        reader.stream.GetString("T", t);
        reader.stream.SkipSection();
    }
    EXPECT_EQ(n, 4);
    EXPECT_EQ(ToStdString(t), "texte");
}

TEST(PropertyTextTest, IntTextAndTwoStrings)
{
    // A space or a semicolon separates the number from the text. A first part that is no number
    // gives 0, and a missing text replaces "old" with an empty one.
    struct Case
    {
        std::string value;
        int number;
        std::string text;
    } cases[] = {{"12 abc def", 12, "abc def"}, {"12;abc", 12, "abc"}, {"7", 7, ""}, {"x y", 0, "y"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        Reader reader("Version=6.0.0.0\r\nV=" + c.value + "\r\n");
        reader.Start();
        int number = -1;
        String text("old");
        ASSERT_TRUE(reader.stream.GetIntAndText("V", number, text));
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(ToStdString(text), c.text);
    }
    // With one word present the second string is emptied too, not left at "old".
    Reader reader("Version=6.0.0.0\r\nV=alone\r\n");
    reader.Start();
    String a, b("old");
    ASSERT_TRUE(reader.stream.GetTwoStrings("V", a, b));
    EXPECT_EQ(ToStdString(a), "alone");
    EXPECT_EQ(ToStdString(b), "");
}

TEST(PropertyTextTest, FontLayoutsByVersion)
{
    struct Case
    {
        const char* version;
        std::string value;
        bool askBk;
        bool ok;
        std::string face;
        int size, style, align, color, bk, bk2;
    } cases[] = {
        {"6.0.0.0", "Times_New_Roman 4 0 0", false, true, "Times New Roman", 6, 0, 0, 9, 9, 9},
        {"6.0.0.0", "Arial 10 1 2 255 -1 16", true, true, "Arial", 10, 1, 2, 255, -1, 16},
        {"6.0.0.0", "Arial 10 1 2 255 -1", true, true, "Arial", 10, 1, 2, 255, -1, -1},
        {"1.3.0.6", "Arial 3 2 FF 1 1", true, true, "Arial", 3, 2, 1, 255, -1, -1},
        {"1.3.0.6", "Arial 12 0 2 255", false, true, "Arial", 12, 0, 2, 255, 9, 9},
        {"1.3.0.6", "Arial 12 0 2", false, false, "", 0, 0, 9, 9, 9, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.value);
        Reader reader(std::string("Version=") + c.version + "\r\nF=" + c.value + "\r\n");
        reader.Start();
        FontDescription font;
        int align = 9, color = 9, bk = 9, bk2 = 9;
        // The shorter call has nowhere to put the backgrounds, so bk and bk2 must still hold 9
        // afterwards.
        bool ok = c.askBk ? reader.stream.GetFont("F", font, &align, color, &bk, &bk2)
                          : reader.stream.GetFont("F", font, &align, color);
        ASSERT_EQ(ok, c.ok);
        // For a refused line only the return value is checked; the other columns of that row are
        // not compared.
        if (!ok)
            continue;
        EXPECT_EQ(ToStdString(font.face), c.face);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.style, c.style);
        EXPECT_EQ(align, c.align);
        EXPECT_EQ(color, c.color);
        EXPECT_EQ(bk, c.bk);
        EXPECT_EQ(bk2, c.bk2);
    }
}

TEST(PropertyTextTest, FontAndPenRoundTrip)
{
    Writer writer;
    String version;
    writer.stream.WriteVersion(version);
    FontDescription font{String("Courier New"), 11, 3};
    int align = 1, bk = 0xFFFFFF;
    writer.stream.WriteFont("Police", font, &align, 0x0000FF, &bk);
    writer.stream.WriteBasicFont("Base", font);
    writer.stream.WritePen("Trait", PenDescription{0x00FF00, 2, 3});
    // Colours are written in decimal, so 0x0000FF is 255 and 0xFFFFFF is 16777215. The text is
    // searched for, not compared whole, because the version line comes first.
    EXPECT_NE(ToStdString(writer.bytes).find("Police=Courier_New 11 3 1 255 16777215\r\n"), std::string::npos);
    // A pen is written as style, width, colour, although the structure starts with the colour: 2,
    // 3, then 0x00FF00 as 65280.
    EXPECT_NE(ToStdString(writer.bytes).find("Base=Courier_New 11 3\r\nTrait=2 3 65280\r\n"), std::string::npos);

    Reader reader(ToStdString(writer.bytes));
    reader.Start();
    FontDescription read;
    int readAlign = 0, color = 0, readBk = 0;
    ASSERT_TRUE(reader.stream.GetFont("Police", read, &readAlign, color, &readBk));
    EXPECT_EQ(ToStdString(read.face), "Courier New");
    EXPECT_EQ(read.size, 11);
    EXPECT_EQ(read.style, 3);
    EXPECT_EQ(readAlign, 1);
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(readBk, 0xFFFFFF);
    reader.stream.NextLine();
    FontDescription basic;
    ASSERT_TRUE(reader.stream.GetBasicFont("Base", basic));
    EXPECT_EQ(ToStdString(basic.face), "Courier New");
    reader.stream.NextLine();
    PenDescription pen;
    ASSERT_TRUE(reader.stream.GetPen("Trait", pen));
    EXPECT_EQ(pen.color, 0x00FF00);
    EXPECT_EQ(pen.style, 2);
    EXPECT_EQ(pen.width, 3);
}

TEST(PropertyTextTest, OldPenColours)
{
    struct Case
    {
        const char* version;
        const char* value;
        int color;
    } cases[] = {{"1.2.0.0", "0 1 FF00", 0xFF00}, {"1.2.0.0", "0 1 1", -1}, {"1.2.0.0", "0 1 255", 255},
                 {"6.0.0.0", "0 1 1", 1}, {"6.0.0.0", "0 1 FF00", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.value);
        Reader reader(std::string("Version=") + c.version + "\r\nP=" + c.value + "\r\n");
        reader.Start();
        PenDescription pen{7, 7, 7};
        ASSERT_TRUE(reader.stream.GetPen("P", pen));
        EXPECT_EQ(pen.style, 0);
        EXPECT_EQ(pen.width, 1);
        EXPECT_EQ(pen.color, c.color);
    }
}

TEST(PropertyTextTest, RectanglesAndPointsWithConversion)
{
    // Different resolutions across and down reveal a mix-up of the axes. Files hold 254 units to
    // the inch: 96 pixels across at 96 per inch and 120 down at 120 per inch both become 254, and
    // twice as many become 508.
    SetScreenPixelsPerInch(96, 120);
    Writer writer;
    writer.stream.WriteRect("R", Edges{96, 120, 192, 240}, true);
    // With false the pixels are written as they are; WritePoints has no such argument here and
    // converts.
    writer.stream.WriteRect("S", Edges{1, 2, 3, 4}, false);
    Array<Point2> points;
    points.Add({96, 120});
    points.Add({0, 240});
    writer.stream.WritePoints("P", points);
    EXPECT_EQ(ToStdString(writer.bytes), "R=254 254 508 508\r\nS=1 2 3 4\r\nP=254 254 0 508\r\n");

    Reader reader("Version=6.0.0.0\r\n" + ToStdString(writer.bytes) + "Q=10 20 30\r\n");
    reader.Start();
    Edges r{};
    ASSERT_TRUE(reader.stream.GetRect("R", r, true));
    EXPECT_EQ(r.left, 96);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right, 192);
    EXPECT_EQ(r.bottom, 240);
    reader.stream.NextLine();
    ASSERT_TRUE(reader.stream.GetRect("S", r, false));
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
    reader.stream.NextLine();
    Array<Point2> read;
    ASSERT_TRUE(reader.stream.GetPoints("P", read));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read[0].x, 96);
    EXPECT_EQ(read[0].y, 120);
    EXPECT_EQ(read[1].y, 240);
    reader.stream.NextLine();
    ASSERT_TRUE(reader.stream.GetPoints("Q", read));
    EXPECT_EQ(read.GetCount(), 1); // the lone last coordinate is dropped
    // Put back because the resolution outlives this test, and the short rectangle test below
    // expects 254 to become 96 in both directions.
    SetScreenPixelsPerInch(96, 96);
}

TEST(PropertyTextTest, NumbersAndBytes)
{
    Writer writer;
    // The missing value leaves an empty item, which shows as two spaces in a row between 2.5 and
    // -1.
    writer.stream.WriteNumbers("N", {3, 2.5, MissingValue, -1});
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
    writer.stream.WriteBytes("B", bytes, 3);
    EXPECT_EQ(ToStdString(writer.bytes), "N=3 2.5  -1\r\nB=00AB7F\r\n");

    Reader reader("Version=6.0.0.0\r\n" + ToStdString(writer.bytes) + "M=5\r\nC=0102030\r\n");
    reader.Start();
    int a = 0, d = 0;
    // The 9 must turn into 0, which tells an empty item apart from one that is not there at all.
    double b = 0, c = 9;
    ASSERT_TRUE(reader.stream.GetNumbers("N", {a, b, c, d}));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2.5);
    EXPECT_EQ(c, 0); // an empty item gives 0
    EXPECT_EQ(d, -1);
    reader.stream.NextLine();
    unsigned char buffer[4] = {9, 9, 9, 9};
    // The line holds three bytes but the limit is two, so the third element keeps its 9.
    ASSERT_TRUE(reader.stream.GetBytes("B", buffer, 2));
    EXPECT_EQ(buffer[0], 0x00);
    EXPECT_EQ(buffer[1], 0xAB);
    EXPECT_EQ(buffer[2], 9);
    reader.stream.NextLine();
    int first = 0, second = 42;
    // The line has one number for two variables. The one without an item keeps its 42, unlike the
    // empty item above.
    ASSERT_TRUE(reader.stream.GetNumbers("M", {first, second}));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 42);
    reader.stream.NextLine();
    ASSERT_TRUE(reader.stream.GetBytes("C", buffer, 4));
    EXPECT_EQ(buffer[2], 0x03);
    EXPECT_EQ(buffer[3], 9); // the odd last digit is dropped
}

TEST(PropertyTextTest, GettersOfAnotherKeyChangeNothing)
{
    Reader reader("Version=6.0.0.0\r\nAutre=5 6 7 8\r\n");
    reader.Start();
    // Each variable starts with a recognizable value, so a getter that stored something before
    // comparing the key would be noticed.
    int n = 1;
    double x = 2;
    String s("s");
    FontDescription font{String("f"), 8, 0};
    int color = 3;
    PenDescription pen{4, 4, 4};
    Edges r{1, 1, 1, 1};
    EXPECT_FALSE(reader.stream.GetInt("N", n));
    EXPECT_FALSE(reader.stream.GetDouble("N", x));
    EXPECT_FALSE(reader.stream.GetString("N", s));
    // The alignment pointer may be null when the caller has no use for it.
    EXPECT_FALSE(reader.stream.GetFont("N", font, nullptr, color));
    EXPECT_FALSE(reader.stream.GetPen("N", pen));
    EXPECT_FALSE(reader.stream.GetRect("N", r, false));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(ToStdString(s), "s");
    EXPECT_EQ(ToStdString(font.face), "f");
    EXPECT_EQ(color, 3);
    EXPECT_EQ(pen.color, 4);
    EXPECT_EQ(r.left, 1);
}

TEST(PropertyTextTest, ShortRectangleKeepsTheEdgesItLacks)
{
    // Only the edges that were read are converted: 254 becomes 96 pixels at 96 per inch, while
    // right and bottom keep their 3 and 4 and are not scaled.
    Reader reader("Version=6.0.0.0\r\nR=254 254\r\n");
    reader.Start();
    Edges r{1, 2, 3, 4};
    ASSERT_TRUE(reader.stream.GetRect("R", r, true));
    EXPECT_EQ(r.left, 96);
    EXPECT_EQ(r.top, 96);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
}

// Damaged and hostile inputs: every getter on every line, nothing may crash
// and the walk must end.
TEST(PropertyTextTest, DamagedInputsEndCleanly)
{
    // The length 27 in the row with the zero byte keeps that byte in the string and ends it right
    // after the bytes 80 and 81, so the last line there has no line end.
    const std::string inputs[] = {
        "",
        "Version=",
        "Version=99999999999.-1.x.\r\nF=\r\nP= \r\nR=    \r\n=\r\n==\r\nFin\r\nFin\r\nFin\r\n",
        "Version=1.0\r\nF=_ _ _ _ _ _ _ _\r\nB=ABC\r\nN=1e999 -1e999 nan\r\nSection\r\n\tSection\r\n",
        std::string("Version=6.0.0.0\r\nT=^\0^x\r\n\x80\x81\r\n", 27),
        "Version=1.2.0.0\r\nP=0 0 ZZZZZZZZZZZZ\r\nF=a 1 2 FFFFFFFFFFFF 1 99999999999\r\n",
    };
    for (const std::string& input : inputs)
    {
        SCOPED_TRACE(input);
        Reader reader(input);
        String version;
        (void)reader.stream.ReadVersion(version);
        int lines = 0;
        // The limit turns a walk that would not end into a failed check below.
        while (lines < 100)
        {
            bool ended = reader.stream.NextLine();
            lines++;
            FontDescription font;
            PenDescription pen;
            Edges r{};
            Array<Point2> points;
            unsigned char bytes[2];
            int align = 0, color = 0, bk = 0, bk2 = 0, n = 0;
            double x = 0;
            String a, b;
            // The empty key is tried as well, since one input has lines that begin with '='. The
            // results are ignored: the getters merely have to cope with values of the wrong kind.
            for (const char* key : {"F", "P", "R", "N", "B", "T", ""})
            {
                reader.stream.GetFont(key, font, &align, color, &bk, &bk2);
                reader.stream.GetBasicFont(key, font);
                reader.stream.GetPen(key, pen);
                reader.stream.GetRect(key, r, true);
                reader.stream.GetPoints(key, points);
                reader.stream.GetBytes(key, bytes, 2);
                reader.stream.GetNumbers(key, {n, x});
                reader.stream.GetIntAndText(key, n, a);
                reader.stream.GetTwoStrings(key, a, b);
            }
            reader.stream.SkipSection();
            // Both conditions are needed. NextLine also returns true on a closing Fin, and a line
            // such as "=" also has an empty key; together they mark the end of the input.
            if (ended && reader.stream.GetKey().IsEmpty())
                break;
        }
        EXPECT_LT(lines, 100);
    }
}
