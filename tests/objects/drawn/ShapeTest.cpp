/*
 * Drives ShapeObject through layout, hit testing, point editing, painting and saving, and compares
 * the results with fixed coordinates and keys. Shapes built from a point list belong to the
 * fixture and share its one sheet, which also supplies the page count and the default object for
 * the kind. Layout, hit and edit checks read the shape's own points and rectangle, while painting
 * checks hand it a device context that stores the polygon, polyline and rectangle calls in drawing
 * order, so a test can tell which call came first and in what colour.
 */
#include "objects/drawn/Shape.h"

#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/ObjectTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using platform::Point;

// Records the polygons, polylines and their colours drawn.
class ShapeRecordingDC : public MeasuringDC
{
public:
    // A fill or pen of -2 means that the call takes no such colour. It differs from -1, which the
    // shapes themselves use for an absent colour, so a -1 passed on by mistake stays visible.
    struct Shape
    {
        std::string call;
        std::vector<Point> points;
        int fill;
        int pen;
    };

    // The points are copied, because a span only refers to the caller's array and the test looks
    // at them after painting is over.
    void FillPolygon(std::span<const Point> p, int color) override { shapes.push_back({"fill", {p.begin(), p.end()}, color, -2}); }
    void DrawPolygon(std::span<const Point> p, Pen& pen) override { shapes.push_back({"polygon", {p.begin(), p.end()}, -2, pen.color}); }
    void FillDrawPolygon(std::span<const Point> p, int color, Pen& pen) override
    {
        shapes.push_back({"filldraw", {p.begin(), p.end()}, color, pen.color});
    }
    void DrawPolyline(std::span<const Point> p, Pen& pen) override { shapes.push_back({"polyline", {p.begin(), p.end()}, -2, pen.color}); }
    void DrawRectangle(const platform::Rect& r, Pen& pen) override
    {
        // A rectangle is kept as two points, its top left and bottom right corners.
        shapes.push_back({"rectangle", {{r.left, r.top}, {r.right, r.bottom}}, -2, pen.color});
    }
    void FillDrawRectangle(const platform::Rect& r, int color, Pen& pen) override
    {
        shapes.push_back({"fillrectangle", {{r.left, r.top}, {r.right, r.bottom}}, color, pen.color});
    }

    // Compares the whole name, so "fill" does not count "filldraw" or "fillrectangle".
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const Shape& s : shapes)
            n += s.call == call ? 1 : 0;
        return n;
    }

    std::vector<Shape> shapes;
};

class ShapeTest : public ObjectsDrawingTest
{
protected:
    // Adds the points as given and runs no layout, so repeated points are still there when the
    // test starts. The arrow argument also carries ClosedPolygon. The returned reference survives
    // later calls: the vector holds pointers, and its growth moves those, not the shapes.
    ShapeObject& Line(std::vector<Point> list, int arrow = 0)
    {
        auto made = std::make_unique<ShapeObject>(&sheet, ShapePoints, arrow);
        for (Point p : list)
            made->points.Add(p);
        shapes.push_back(std::move(made));
        return *shapes.back();
    }

    // Declared before the shapes, so it is destroyed after them and their sheet pointer stays
    // valid to the end.
    FakeSheet sheet;
    std::vector<std::unique_ptr<ShapeObject>> shapes;
};

std::vector<Point> PointsOf(const PolylineObject& line)
{
    return {line.points.begin(), line.points.end()};
}
} // namespace

TEST_F(ShapeTest, LayoutDropsRepeatedPoints)
{
    MeasuringDC dc;
    ShapeObject& same = Line({{100, 100}, {100, 100}});
    same.Layout(dc);
    // Two equal points shrink to one, and a line with one point left counts as empty.
    EXPECT_EQ(same.points.GetCount(), 1);
    EXPECT_TRUE(same.IsEmpty());
    ShapeObject& back = Line({{100, 100}, {200, 150}, {100, 100}});
    back.Layout(dc);
    // The third point is dropped although it follows a different one: it repeats the first.
    EXPECT_EQ(PointsOf(back), (std::vector<Point>{{100, 100}, {200, 150}}));
    EXPECT_FALSE(back.IsEmpty());
    // The points span 100,100 to 200,150; the rectangle reaches 3 pixels further at the left and
    // top and 4 at the right and bottom.
    EXPECT_EQ(back.rect, (platform::Rect{97, 97, 204, 154}));
}

TEST_F(ShapeTest, ArrowEndsWidenTheRectangle)
{
    MeasuringDC dc;
    ShapeObject& arrow = Line({{100, 100}, {200, 100}}, ArrowAtEnd);
    arrow.border.Copy({0, 0, 1});
    arrow.Layout(dc);
    // The start keeps its margin of 3, but the arrow end reaches 9 past x = 200, and the rectangle
    // extends 8 above and 9 below the line at y = 100.
    EXPECT_EQ(arrow.rect, (platform::Rect{97, 92, 209, 109}));
}

TEST_F(ShapeTest, HitPointOnVerticesAndSegments)
{
    ShapeObject& open = Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // With four points, HitPoint answers 1 to 4 for a vertex and 5 to 8 for a segment, that is the
    // point count plus the segment's number: the second segment gives 4 + 2 = 6. A miss gives -1.
    struct Case
    {
        int x;
        int y;
        int expected;
    } cases[] = {
        {110, 50, 6},  // 10 pixels from the middle of the second segment
        {111, 50, -1}, // 11 pixels
        {100, 0, 2},   // on the second vertex
        {1, 2, 1},
        {-10, 50, -1}, // the closing segment of an open line does not count
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x * 1000 + c.y);
        EXPECT_EQ(open.HitPoint(c.x, c.y), c.expected);
    }
    ShapeObject& closed = Line({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, ClosedPolygon);
    // Once the polygon is closed, the segment from the last point back to the first counts too, as
    // 4 + 4 = 8. HitHandle keeps the vertex numbers but answers 0 for a segment.
    EXPECT_EQ(closed.HitPoint(-5, 50), 8);
    EXPECT_EQ(closed.HitHandle(-5, 50), 0);
    EXPECT_EQ(closed.HitHandle(100, 100), 3);
}

TEST_F(ShapeTest, EditPointKeepsTheEndsAndInsertsOnSegments)
{
    ShapeObject& line = Line({{0, 0}, {100, 0}, {200, 0}});
    // An edit on either end of an open line changes nothing; one on an inner vertex removes it.
    line.EditPointAt(0, 0);
    EXPECT_EQ(line.points.GetCount(), 3);
    line.EditPointAt(200, 0);
    EXPECT_EQ(line.points.GetCount(), 3);
    EXPECT_EQ(line.GetPointEditCursor(100, 0), DeletePointCursorId);
    line.EditPointAt(100, 0);
    EXPECT_EQ(PointsOf(line), (std::vector<Point>{{0, 0}, {200, 0}}));
    EXPECT_EQ(line.GetPointEditCursor(50, 5), InsertPointCursorId);
    // The point goes in where the click was, at y = 5, and is not pulled onto the segment. It
    // lands between the ends of the segment that was hit.
    line.EditPointAt(50, 5);
    EXPECT_EQ(PointsOf(line), (std::vector<Point>{{0, 0}, {50, 5}, {200, 0}}));
    ShapeObject& closed = Line({{0, 0}, {100, 0}, {100, 100}}, ClosedPolygon);
    // The click is about 1.4 pixels from the closing segment, which runs from 100,100 to 0,0, so
    // the new point is appended after the last one.
    closed.EditPointAt(50, 52);
    EXPECT_EQ(PointsOf(closed), (std::vector<Point>{{0, 0}, {100, 0}, {100, 100}, {50, 52}}));
}

TEST_F(ShapeTest, NewClosedPairGetsTwoInnerPoints)
{
    ShapeObject& right = Line({{0, 0}, {300, 0}}, ClosedPolygon);
    // The pair is 300 long and L is a third of it. The first inner point lies L from the start at
    // the angle phi, with y counted downwards; the second lies as far from the end in the opposite
    // direction. Coordinates are cut, not rounded: 300 - 92.39 = 207.61 becomes 207.
    right.MakeClosedFromPair();
    // L = 100, phi = pi / 8: cos 0.9239, sin 0.3827.
    EXPECT_EQ(PointsOf(right), (std::vector<Point>{{0, 0}, {92, -38}, {207, 38}, {300, 0}}));
    ShapeObject& up = Line({{0, 300}, {0, 0}}, ClosedPolygon);
    up.MakeClosedFromPair();
    // theta = pi / 2: phi = 5 pi / 8.
    EXPECT_EQ(PointsOf(up), (std::vector<Point>{{0, 300}, {-38, 207}, {38, 92}, {0, 0}}));
    ShapeObject& left = Line({{300, 0}, {0, 0}}, ClosedPolygon);
    // Here theta is pi and phi 9 pi / 8, so cosine and sine are both negative: x is 300 - 92.39,
    // cut to 207, and y is +38.
    left.MakeClosedFromPair();
    EXPECT_EQ(PointsOf(left), (std::vector<Point>{{300, 0}, {207, 38}, {92, -38}, {0, 0}}));
}

TEST_F(ShapeTest, RectangleIsGrabbedByItsBand)
{
    ShapeObject rectangle(&sheet, ShapeRectangle, 0);
    rectangle.rect = {100, 100, 300, 300};
    // The middle is not a hit. A point 5 pixels inside the left edge grabs the whole shape (0),
    // one 15 pixels inside misses, and a corner takes precedence over the band with its own handle
    // number.
    EXPECT_EQ(rectangle.HitHandle(200, 200), -1);
    EXPECT_EQ(rectangle.HitHandle(105, 200), 0);
    EXPECT_EQ(rectangle.HitHandle(115, 200), -1);
    EXPECT_EQ(rectangle.HitHandle(100, 100), 5);
    ShapeObject ellipse(&sheet, ShapeEllipse, 0);
    ellipse.rect = {100, 100, 300, 300};
    EXPECT_EQ(ellipse.HitHandle(104, 104), -1); // outside the ellipse, inside its rectangle
    EXPECT_EQ(ellipse.HitHandle(105, 200), 0);
}

TEST_F(ShapeTest, ArrowHeadOfAThinPen)
{
    Point corners[3];
    ComputeArrowHead({0, 0}, {100, 0}, 0, corners);
    // Length 10, half-width 5, tip 2 pixels past the end.
    EXPECT_EQ(corners[0], (Point{90, 5}));
    EXPECT_EQ(corners[1], (Point{102, 0}));
    EXPECT_EQ(corners[2], (Point{90, -5}));
    ShapeRecordingDC dc;
    // Equal ends give the head no direction, so nothing is drawn.
    DrawArrowHead(dc, {5, 5}, {5, 5}, 1, 0);
    EXPECT_TRUE(dc.shapes.empty());
}

TEST_F(ShapeTest, OpenLineWithoutColourIsDrawnBlack)
{
    ShapeObject& line = Line({{0, 0}, {100, 0}}, ArrowAtEnd | ArrowAtStart);
    line.border.Copy({-1, 0, 0});
    ShapeRecordingDC dc;
    line.PaintFor(dc, -1);
    ASSERT_EQ(dc.Count("polyline"), 1);
    ASSERT_FALSE(dc.shapes.empty());
    EXPECT_EQ(dc.shapes[0].pen, 0);
    // Painting changes the object itself: the missing border colour is replaced by 0 in the shape,
    // not just in the pen used.
    EXPECT_EQ(line.border.color, 0);
    ASSERT_EQ(dc.Count("fill"), 2);
    // The line is drawn first, then the head at the end, then the one at the start. Corner 1 is
    // the tip, 2 pixels beyond its end of the line.
    EXPECT_EQ(dc.shapes[1].points[1], (Point{102, 0}));
    EXPECT_EQ(dc.shapes[2].points[1], (Point{-2, 0}));
}

TEST_F(ShapeTest, ClosedListFillAndOutline)
{
    // A colour of -1 leaves its part out. Fill and border together must come as one combined call,
    // not as a fill followed by an outline.
    struct Case
    {
        int fill;
        int border;
        const char* call;
    } cases[] = {{0xFF, 0, "filldraw"}, {0xFF, -1, "fill"}, {-1, 0, "polygon"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        ShapeObject& polygon = Line({{0, 0}, {100, 0}, {50, 50}}, ClosedPolygon);
        polygon.fill = c.fill;
        polygon.border.Copy({c.border, 0, 1});
        ShapeRecordingDC dc;
        polygon.PaintFor(dc, -1);
        ASSERT_EQ(dc.shapes.size(), 1u);
        EXPECT_EQ(dc.shapes[0].call, c.call);
    }
}

TEST_F(ShapeTest, SetItemOutlineFollowsTheAnswerAndItsSwitch)
{
    Survey survey;
    auto* question = new Question(&survey);
    question->SetNameText("Q1");
    question->SetType(TypeClosed);
    Strings categories;
    categories.AddString("a");
    categories.AddString("b");
    question->SetModalities(categories);
    survey.InsertQuestion(question, -1);
    survey.SetRecordCount(1);
    question->SetClosedAnswer(0, 2, 0);
    ShapeObject& area = Line({{0, 0}, {100, 0}, {50, 50}}, ClosedPolygon);
    area.survey = &survey;
    area.action = ActionSetItem;
    area.param1 = "Q1";
    area.param2 = "2";
    area.selectedPen.Copy({0xFF, 0, 3});
    ShapeRecordingDC off;
    area.PaintFor(off, 0);
    // The shape's own body does not use the plain polygon call here, so a "polygon" entry can only
    // be the selection outline. The answer already matches, but the pen's second value is 0 and
    // keeps it off.
    EXPECT_EQ(off.Count("polygon"), 0);
    area.selectedPen.Copy({0xFF, 1, 3});
    ShapeRecordingDC on;
    area.PaintFor(on, 0);
    ASSERT_EQ(on.Count("polygon"), 1);
    ASSERT_FALSE(on.shapes.empty());
    // The outline is the last call, so the body cannot cover it.
    EXPECT_EQ(on.shapes.back().pen, 0xFF);
    // The record still holds 2, so the outline goes although its switch is on.
    area.param2 = "1";
    ShapeRecordingDC other;
    area.PaintFor(other, 0);
    EXPECT_EQ(other.Count("polygon"), 0);
}

TEST_F(ShapeTest, PageFitMovesThePointsWithTheRectangle)
{
    MeasuringDC dc;
    // The points lie on both sides of y = 1000, so the line has to move to fit on one page.
    ShapeObject& line = Line({{100, 990}, {200, 1010}});
    sheet.pages = 2;
    line.Layout(dc);
    EXPECT_LE(line.rect.bottom, 1000);
    EXPECT_GE(line.rect.top, 0);
    const std::vector<Point> placed = PointsOf(line);
    // A second layout must leave the points alone; otherwise the line would creep with each
    // repaint or save that lays it out again.
    line.Layout(dc);
    EXPECT_EQ(PointsOf(line), placed);
    EXPECT_TRUE(line.rect.Contains(placed[1]));
}

TEST_F(ShapeTest, StyleBlockWritesOnlyItsThreeKeys)
{
    ShapeObject standard(&sheet, ShapeRectangle, 0);
    sheet.defaults[KindShape] = &standard;
    String bytes;
    {
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        standard.WriteProperties(stream, "StyleFormes", true, false);
    }
    const std::string text = bytes.GetText();
    EXPECT_NE(text.find("Bord="), std::string::npos) << text;
    EXPECT_NE(text.find("Fond=12632256"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(Literal("Sélectionné").GetText()) + "="), std::string::npos) << text;
    for (const char* absent : {"ID=", "Type=", "Points=", "Rectangle="})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    // This line differs from the default in its fill but not in its border, so Fond is written and
    // Bord left out. Its points are written in place of a rectangle.
    ShapeObject& line = Line({{10, 20}, {30, 40}}, ArrowAtEnd);
    line.id = "L1";
    line.fill = 0xFF;
    String objectBytes;
    {
        BufferOutputStream output(objectBytes);
        PropertyOutputStream stream(output);
        line.WriteProperties(stream, "Forme", false, false);
    }
    const std::string object = objectBytes.GetText();
    EXPECT_NE(object.find("Type=4"), std::string::npos) << object;
    EXPECT_NE(object.find("Points="), std::string::npos);
    EXPECT_EQ(object.find("Rectangle"), std::string::npos);
    EXPECT_NE(object.find("Fond=255"), std::string::npos);
    EXPECT_EQ(object.find("Bord="), std::string::npos);

    // WriteProperties writes no version line, but the reader expects one before the block, so it
    // is put in front.
    const std::string version = "Version=6.0.0.0\r\n";
    String source = String::FromBytes((version + object).data(), static_cast<int>(version.size() + object.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    // Starts as a rectangle, so that the type found afterwards must come from the text read.
    ShapeObject back(&sheet, ShapeRectangle, 0);
    back.ReadProperties(stream);
    EXPECT_EQ(back.shapeType, ShapePoints);
    EXPECT_EQ(back.arrow, ArrowAtEnd);
    EXPECT_EQ(back.fill, 0xFF);
    EXPECT_EQ(back.id, "L1");
    EXPECT_EQ(back.points.GetCount(), 2);
}

TEST_F(ShapeTest, RegisteredForItsKind)
{
    RegisterDrawnObjectKinds();
    std::unique_ptr<Object> made = MakeObject(KindShape, &sheet);
    // Casting a null pointer gives null, so this one check covers both a kind without a maker and
    // an object of the wrong type.
    ASSERT_NE(dynamic_cast<ShapeObject*>(made.get()), nullptr);
}
