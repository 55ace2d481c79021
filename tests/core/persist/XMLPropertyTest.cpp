/*
 * Writes values with XMLPropertyWriter into a byte string, compares the exact markup, then reads
 * the values back with XMLPropertyReader. The usual path runs from a writer in an inner block,
 * through Body, which cuts off the declaration, to a Document standing on its first element. The
 * blocks matter because writer and stream are destroyed before the finished string is parsed.
 * Pixel conversions depend on the resolution given to SetScreenPixelsPerInch, which is shared
 * state outside any reader or writer. Other cases feed in literal markup to pin down what absent,
 * empty or unreadable attributes do to the caller's variables.
 */
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

#include "core/MissingValue.h"
#include "core/ProgramVersion.h"
#include "core/draw/ScreenUnits.h"
#include "core/text/StdString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Holds a rectangle as four edges, while the markup holds x, y, w and h, so writing subtracts and
// reading adds: right is x + w and bottom is y + h.
struct Edges
{
    int left, top, right, bottom;
};

struct Point2
{
    int x;
    int y;
};

// A reader over the given bytes, positioned on the first element.
struct Document
{
    explicit Document(const std::string& bytes)
        : source(String::FromBytes(bytes.data(), static_cast<int>(bytes.size()))), input(source), reader(input)
    {
        // ASSERT_TRUE cannot be used in a constructor because it returns from the function, so a
        // failed first read is recorded and the test goes on.
        EXPECT_TRUE(reader.ReadNode());
    }
    // Members are built in declaration order and each is constructed from the one above it, so
    // these three lines must keep their order.
    String source;
    BufferInputStream input;
    XMLPropertyReader reader;
};

// Everything written after the declaration line.
std::string Body(const String& bytes)
{
    std::string all = ToStdString(bytes);
    // The marker is four bytes long, hence the step of 4 below. Text without a declaration is
    // returned whole.
    size_t end = all.find("?>\r\n");
    return end == std::string::npos ? all : all.substr(end + 4);
}
} // namespace

TEST(XMLPropertyTest, ColoursAreHexOrEmpty)
{
    // The value -1 stands for no colour and is written as an empty attribute. Other values take at
    // least six hex digits, so 0 gives 000000, while -5 needs all eight digits of its 32-bit
    // pattern, FFFFFFFB, and must read back as -5.
    struct Case
    {
        int color;
        const char* text;
    } cases[] = {{-1, ""}, {0x0000FF, "0000FF"}, {0, "000000"}, {0x123456, "123456"}, {-5, "FFFFFFFB"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToStdString(FormatColor(c.color)), c.text);
        String bytes;
        {
            BufferOutputStream output(bytes);
            XMLPropertyWriter writer(output, false);
            // The attribute is set before the element exists and is carried by the next element
            // written, here c.
            writer.WriteColor("color", c.color);
            writer.WriteEmptyElement("c");
        }
        EXPECT_EQ(Body(bytes), std::string("<c color=\"") + c.text + "\"/>\r\n");
        Document doc(Body(bytes));
        // Starting from 77 shows that an empty attribute really stores -1, whereas the absent
        // attribute below must leave the variable alone.
        int read = 77;
        doc.reader.GetColor("color", read);
        EXPECT_EQ(read, c.color);
        doc.reader.GetColor("absent", read);
        EXPECT_EQ(read, c.color);
    }
}

TEST(XMLPropertyTest, RectanglesRoundTrip)
{
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        writer.WriteRect("r", Edges{10, 20, 110, 70}, false);
    }
    // The width is 110 - 10 = 100 and the height 70 - 20 = 50.
    EXPECT_EQ(Body(bytes), "<r x=\"10\" y=\"20\" w=\"100\" h=\"50\"/>\r\n");
    Document doc(Body(bytes));
    Edges r{};
    ASSERT_TRUE(doc.reader.GetRect("r", r, false));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 70);
}

TEST(XMLPropertyTest, RectangleConversion)
{
    // Different resolutions for the two axes reveal any mix-up between them: an inch is 96 pixels
    // across but 120 down.
    SetScreenPixelsPerInch(96, 120);
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        writer.WriteRect("r", Edges{96, 120, 192, 360}, true);
    }
    // Lengths are stored in tenths of a millimetre, 254 to the inch. The left edge of 96 pixels
    // and the top of 120 are both one inch, the width 192 - 96 is one inch more, and the height
    // 360 - 120 = 240 is two inches, so 508.
    EXPECT_EQ(Body(bytes), "<r x=\"254\" y=\"254\" w=\"254\" h=\"508\"/>\r\n");
    Document doc(Body(bytes));
    Edges r{};
    EXPECT_TRUE(doc.reader.GetRect("r", r, true));
    EXPECT_EQ(r.left, 96);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right, 192);
    EXPECT_EQ(r.bottom, 360);
    // The resolution outlives the test, so both axes go back to 96. No ASSERT stands before this
    // line, so a failed check above still reaches it.
    SetScreenPixelsPerInch(96, 96);
}

TEST(XMLPropertyTest, FontAttributes)
{
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        // Alignment and background are passed by address because they are optional. The background
        // of -1 still produces an attribute, an empty one, while the second background, for which
        // no address is given, produces none.
        int align = 2, bk = -1;
        writer.WriteFont("font", FontDescription{String("Times New Roman"), 12, 1}, &align, 0xFF, &bk);
        writer.WritePen("pen", PenDescription{0x00FF00, 1, 3});
    }
    EXPECT_EQ(Body(bytes), "<font name=\"Times New Roman\" size=\"12\" style=\"1\" align=\"2\" color=\"0000FF\" "
                           "bkcolor=\"\"/>\r\n<pen style=\"1\" size=\"3\" color=\"00FF00\"/>\r\n");

    // The starting values are size 8, style 4 and backgrounds of 5. A size of 3 is raised to 6,
    // and the unreadable size x keeps 8. An absent background keeps 5, an empty one becomes -1,
    // and digits are read as hex, so 10 gives 16.
    struct Case
    {
        std::string element;
        int size, bk, bk2;
    } cases[] = {
        {"<f name=\"A\" size=\"3\" style=\"0\" color=\"\"/>", 6, 5, 5},
        {"<f name=\"A\" size=\"10\" style=\"0\" color=\"\" bkcolor=\"\" bkcolor2=\"FF\"/>", 10, -1, 255},
        {"<f name=\"A\" size=\"x\" style=\"0\" color=\"\" bkcolor=\"10\"/>", 8, 16, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        Document doc(c.element);
        FontDescription font{String("B"), 8, 4};
        int color = 1, bk = 5, bk2 = 5;
        // Passing a null pointer for the alignment says that the caller does not want it.
        ASSERT_TRUE(doc.reader.GetFont("f", font, nullptr, color, &bk, &bk2));
        EXPECT_EQ(ToStdString(font.face), "A");
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.style, 0);
        EXPECT_EQ(color, -1);
        EXPECT_EQ(bk, c.bk);
        EXPECT_EQ(bk2, c.bk2);
    }

    Document pen("<pen style=\"1\" size=\"3\" color=\"00FF00\"/>");
    PenDescription read;
    ASSERT_TRUE(pen.reader.GetPen("pen", read));
    EXPECT_EQ(read.style, 1);
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.color, 0x00FF00);
    EXPECT_FALSE(pen.reader.GetPen("other", read));
}

TEST(XMLPropertyTest, TextsKeepLeadingBlanksAndLineBreaks)
{
    // ReadElementString drops a leading blank, so the first case holds only if WriteText and
    // GetText preserve it by their own means. The caret, line break and tab must survive in the
    // same way.
    struct Case
    {
        std::string value;
    } cases[] = {{" leading"}, {"two\r\nlines\tand ^ caret"}, {""}, {ToStdString(Literal("Début"))}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        String bytes;
        {
            BufferOutputStream output(bytes);
            XMLPropertyWriter writer(output, false);
            writer.WriteText("t", String::FromBytes(c.value.data(), static_cast<int>(c.value.size())));
        }
        Document doc(Body(bytes));
        // Starting from old shows that an empty text replaces the previous value and still counts
        // as found.
        String read("old");
        ASSERT_TRUE(doc.reader.GetText("t", read));
        EXPECT_EQ(ToStdString(read), c.value);
    }
}

TEST(XMLPropertyTest, LeafValuesRoundTrip)
{
    // WritePoints converts pixels too, so the expected 254 and 127 for the point 96, 48 hold only
    // at 96 pixels per inch.
    SetScreenPixelsPerInch(96, 96);
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, true);
        String version;
        // Must come before BeginElement, since the version is an attribute of the study element.
        // The call also hands the written text back.
        writer.WriteVersion(version);
        EXPECT_EQ(ToStdString(version), ProgramVersionText);
        writer.BeginElement("study");
        writer.WriteInt("i", -42);
        writer.WriteVariant("v", 7);
        writer.WriteIntAndText("it", 3, "trois");
        // A missing value is written as nothing after its separator, which explains the trailing
        // blank in the expected text. It reads back as 0, replacing the 9 that n3 starts with.
        writer.WriteNumbers("n", {1, 2.5, MissingValue});
        const unsigned char raw[] = {0x01, 0xFE};
        writer.WriteBytes("b", raw, 2);
        Array<Point2> points;
        points.Add({96, 48});
        writer.WritePoints("p", points);
        writer.EndElement();
    }
    std::string all = ToStdString(bytes);
    ASSERT_EQ(all.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(all.find("<study version=\"" + std::string(ProgramVersionText) + "\">"), std::string::npos);
    EXPECT_NE(all.find("<n>1 2.5 </n>"), std::string::npos);
    EXPECT_NE(all.find("<p>254 127</p>"), std::string::npos);

    String source = bytes;
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    ASSERT_NE(reader.ReadDeclaration(), 0);
    ASSERT_TRUE(reader.ReadNode());
    ASSERT_TRUE(reader.EnterElement("study"));
    String version;
    ASSERT_TRUE(reader.ReadVersion(version));
    EXPECT_TRUE(reader.IsVersionAtLeast(6, 0, 0, 12));
    int i = 0, v = 0, it = 0, n1 = 0;
    double n2 = 0, n3 = 9;
    String text;
    unsigned char read[2] = {0, 0};
    Array<Point2> points;
    // The first PopClosedElement catches a parent whose end has already been read; the second
    // catches an end tag that ReadNode has just met, which must not be handled as a child.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // Each getter checks the element's name and acts on its own element alone, so all of them
        // can be tried on every child. SkipElement then passes whatever is left of it.
        reader.GetInt("i", i);
        reader.GetInt("v", v);
        reader.GetIntAndText("it", it, text);
        reader.GetNumbers("n", {n1, n2, n3});
        reader.GetBytes("b", read, 2);
        reader.GetPoints("p", points);
        reader.SkipElement();
    }
    EXPECT_EQ(i, -42);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(it, 3);
    EXPECT_EQ(ToStdString(text), "trois");
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 2.5);
    EXPECT_EQ(n3, 0);
    EXPECT_EQ(read[0], 0x01);
    EXPECT_EQ(read[1], 0xFE);
    ASSERT_EQ(points.GetCount(), 1);
    EXPECT_EQ(points[0].x, 96);
    EXPECT_EQ(points[0].y, 48);
}

TEST(XMLPropertyTest, VersionAttribute)
{
    Document without("<study other=\"1\"/>");
    String version("kept");
    EXPECT_FALSE(without.reader.ReadVersion(version));
    EXPECT_EQ(ToStdString(version), "kept");
    // Without a version attribute the document counts as written by the running program, so even
    // the program's own number is reached.
    EXPECT_TRUE(without.reader.IsVersionAtLeast(ProgramVersionNumbers[0], ProgramVersionNumbers[1],
                                                ProgramVersionNumbers[2], ProgramVersionNumbers[3]));
    Document empty("<study version=\"\"/>");
    EXPECT_FALSE(empty.reader.ReadVersion(version));
    Document old("<study version=\"5.0\"/>");
    ASSERT_TRUE(old.reader.ReadVersion(version));
    EXPECT_TRUE(old.reader.IsVersionAtLeast(5, 0, 0, 0));
    EXPECT_FALSE(old.reader.IsVersionAtLeast(5, 0, 0, 1));
}

TEST(XMLPropertyTest, OtherElementsChangeNothing)
{
    // The element carries every attribute GetRect would need and a number as its text, so nothing
    // but its name can make the getters refuse it.
    Document doc("<other x=\"1\" y=\"2\" w=\"3\" h=\"4\">5</other>");
    Edges r{9, 9, 9, 9};
    int n = 1;
    String s("s");
    FontDescription font{String("f"), 8, 0};
    int color = 3;
    EXPECT_FALSE(doc.reader.GetRect("r", r, false));
    EXPECT_FALSE(doc.reader.GetInt("i", n));
    EXPECT_FALSE(doc.reader.GetText("t", s));
    EXPECT_FALSE(doc.reader.GetFont("f", font, nullptr, color));
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ToStdString(s), "s");
    EXPECT_EQ(color, 3);
}

TEST(XMLPropertyTest, HostileRectangleDoesNotOverflow)
{
    // Both sums leave the int range: x + w would be 4294966000 and y + h its negative. They must
    // stop at the largest and smallest int before the conversion to pixels.
    Document doc("<r x=\"2147483000\" y=\"-2147483000\" w=\"2147483000\" h=\"-2147483000\"/>");
    Edges r{};
    ASSERT_TRUE(doc.reader.GetRect("r", r, true));
    EXPECT_EQ(r.right, ScreenMmTenthsToPixelsX(2147483647));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(r.bottom, ScreenMmTenthsToPixelsY(-2147483647 - 1));
}
