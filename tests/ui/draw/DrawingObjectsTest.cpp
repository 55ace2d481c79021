/*
 * Checks how pens, brushes and fonts create, share and delete their handles, without touching real
 * GDI. A recording factory is installed as the GDIHandleFactory service; acquiring an object
 * reaches it, and the tests then read which parameters arrived and how many handles were made or
 * deleted. The objects count their uses, so each test has to balance its acquires and releases for
 * the counts to come out.
 */
#include "ui/draw/Brush.h"
#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"

#include "core/draw/ScreenUnits.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Hands out numbered handles and records what it was asked to create.
class RecordingFactory : public GDIHandleFactory
{
public:
    GDIHandle CreatePen(const PenCreation& pen) override
    {
        pens.push_back(pen);
        return Next();
    }
    GDIHandle CreateBrush(int style, int color, int) override
    {
        brushes.push_back({style, color});
        return Next();
    }
    GDIHandle CreateFont(const FontCreation& font) override
    {
        fonts.push_back(font);
        return Next();
    }
    // Gives back whatever the test put in described, whichever handle is asked about.
    bool DescribeFont(GDIHandle, FontCreation& out) override
    {
        out = described;
        return true;
    }
    int DeleteHandle(GDIHandle) override
    {
        deleted++;
        return 1;
    }

    std::vector<PenCreation> pens;
    std::vector<std::pair<int, int>> brushes;
    std::vector<FontCreation> fonts;
    FontCreation described;
    // Also the number of the last handle given out, shared by pens, brushes and fonts.
    int created = 0;
    int deleted = 0;

private:
    // Counts up before use, so the first handle is 1 and none is null.
    GDIHandle Next() { return reinterpret_cast<GDIHandle>(static_cast<std::intptr_t>(++created)); }
};

class DrawingObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override { Service<GDIHandleFactory>::Install(&factory); }
    // Takes the factory out of the service before it is destroyed with the fixture, and puts the
    // resolution back to 96 dpi for the tests that follow.
    void TearDown() override
    {
        Service<GDIHandleFactory>::Install(nullptr);
        SetScreenPixelsPerInch(96, 96);
    }
    RecordingFactory factory;
};
} // namespace

TEST_F(DrawingObjectsTest, HandleLivesFromFirstAcquireToLastRelease)
{
    Pen pen(0x0000FF);
    EXPECT_EQ(pen.GetHandle(), nullptr);
    GDIHandle first = pen.Acquire();
    ASSERT_NE(first, nullptr);
    // The second acquire only raises the count to 2; no new handle is made.
    EXPECT_EQ(pen.Acquire(), first);
    EXPECT_EQ(factory.created, 1);
    // Release returns 1 when it deletes the handle and 0 otherwise. Here one use remains, so the
    // handle stays.
    EXPECT_EQ(pen.Release(), 0);
    EXPECT_EQ(pen.GetHandle(), first);
    EXPECT_EQ(pen.Release(), 1);
    EXPECT_EQ(pen.GetHandle(), nullptr);
    EXPECT_EQ(factory.deleted, 1);
    // A release too many lowers the count and deletes nothing.
    EXPECT_EQ(pen.Release(), 0);
    EXPECT_EQ(pen.GetUseCount(), -1);
    EXPECT_EQ(factory.deleted, 1);
}

TEST_F(DrawingObjectsTest, PenCreationParameters)
{
    struct Case
    {
        int style, width;
        int createdStyle, createdWidth;
    } cases[] = {{0, 5, 6, 5}, {0, 0, 6, 0}, {1, 5, 1, 1}, {2, 3, 2, 1}, {3, 0, 3, 1}, {4, 9, 4, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style * 100 + c.width);
        Pen pen(0x123456, c.style, c.width);
        pen.Acquire();
        ASSERT_FALSE(factory.pens.empty());
        EXPECT_EQ(factory.pens.back().style, c.createdStyle);
        EXPECT_EQ(factory.pens.back().width, c.createdWidth);
        // The creation colour carries an added 0x02 in its top byte.
        EXPECT_EQ(factory.pens.back().color, 0x02123456);
        pen.Release();
    }
}

TEST_F(DrawingObjectsTest, CopiesTakeTheDescriptionOnly)
{
    Pen pen(0xFF, 1, 3);
    pen.Acquire();
    // A handle belongs to the one object that acquired it. The copy starts with no handle and a
    // count of 0, so two objects never delete the same one.
    Pen copy(pen);
    EXPECT_EQ(copy.GetHandle(), nullptr);
    EXPECT_EQ(copy.GetUseCount(), 0);
    EXPECT_EQ(copy.color, 0xFF);
    EXPECT_EQ(copy.style, 1);
    EXPECT_EQ(copy.width, 3);

    // Copy over a held handle deletes it, so the next acquire builds anew.
    pen.Copy(Pen(0x00FF00, 2, 1));
    EXPECT_EQ(pen.GetHandle(), nullptr);
    EXPECT_EQ(factory.deleted, 1);
    EXPECT_EQ(pen.color, 0x00FF00);

    Font font(Literal("Times New Roman"), 12, FontStyleBold);
    font.Acquire();
    Font fontCopy;
    fontCopy = font;
    EXPECT_EQ(fontCopy.face, Literal("Times New Roman"));
    EXPECT_EQ(fontCopy.size, 12);
    EXPECT_EQ(fontCopy.GetHandle(), nullptr);
    font.Release();
}

TEST_F(DrawingObjectsTest, BrushIsSolidWithPaletteBit)
{
    Brush brush(-1);
    brush.Acquire();
    ASSERT_EQ(factory.brushes.size(), 1u);
    EXPECT_EQ(factory.brushes[0].first, 0);
    // In -1 every bit is already set, so the palette bit changes nothing.
    EXPECT_EQ(factory.brushes[0].second, -1);
    brush.Release();
    EXPECT_EQ(brush.GetHandle(), nullptr);
}

TEST_F(DrawingObjectsTest, FontCreationParameters)
{
    SetFontCharSet(238);
    Font font(Literal("Arial"), 10, FontStyleBold | FontStyleUnderline);
    font.Acquire();
    // The character set is a global setting, put back once the handle is made so that it does not
    // reach other fonts.
    SetFontCharSet(1);
    ASSERT_EQ(factory.fonts.size(), 1u);
    const FontCreation& made = factory.fonts[0];
    EXPECT_EQ(made.height, -13); // 10 points at 96 dpi: 13.33 rounded
    EXPECT_EQ(made.weight, 700);
    EXPECT_FALSE(made.italic);
    EXPECT_TRUE(made.underline);
    EXPECT_EQ(made.charSet, 238);
    EXPECT_EQ(made.face, "Arial");
    font.Release();
}

TEST_F(DrawingObjectsTest, EscapementOnlyWhenTheHandleIsCreated)
{
    Font font(String("Arial"), 10, 0);
    GDIHandle held = font.Acquire();
    // The handle is already held, so the angle is ignored, but the use still counts: two releases
    // are needed before the next acquire can create a turned font.
    EXPECT_EQ(font.AcquireWithEscapement(900), held);
    EXPECT_EQ(factory.fonts.size(), 1u);
    EXPECT_EQ(factory.fonts[0].escapement, 0);
    font.Release();
    font.Release();
    font.AcquireWithEscapement(900);
    ASSERT_EQ(factory.fonts.size(), 2u);
    EXPECT_EQ(factory.fonts[1].escapement, 900);
    font.Release();
}

TEST_F(DrawingObjectsTest, FontFromHandle)
{
    struct Case
    {
        int height, weight;
        bool italic;
        int size, style;
    } cases[] = {{-16, 400, false, 12, 0}, {-16, 600, false, 12, 0}, {-16, 700, true, 12, 3}, {20, 400, false, -15, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height * 1000 + c.weight);
        factory.described.face = "Courier";
        factory.described.height = c.height;
        factory.described.weight = c.weight;
        factory.described.italic = c.italic;
        Font font = Font::FromHandle(reinterpret_cast<GDIHandle>(1));
        EXPECT_EQ(font.face, "Courier");
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.style, c.style);
        EXPECT_EQ(font.GetHandle(), nullptr);
    }
}

TEST_F(DrawingObjectsTest, WithoutFactoryHandlesStayNull)
{
    Service<GDIHandleFactory>::Install(nullptr);
    Font font(String("Arial"), 8, 0);
    EXPECT_EQ(font.Acquire(), nullptr);
    // The use is counted even though no handle came back, so acquire and release still pair up.
    // Release returns 0 because there was nothing to delete.
    EXPECT_EQ(font.GetUseCount(), 1);
    EXPECT_EQ(font.Release(), 0);
    EXPECT_EQ(font.GetUseCount(), 0);
}

TEST(MulDivTest, RoundsHalvesAwayFromZero)
{
    struct Case
    {
        int a, b, c, expected;
    } cases[] = {{10, 96, 72, 13}, {-16, 72, 96, -12}, {3, 1, 2, 2}, {-3, 1, 2, -2}, {1, 1, 0, -1}, {5, 5, -2, -13}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
    }
}
