/*
 * Checks that shapes, titles and relations survive being written as XML and read again. Each test
 * fills an object, sends it through one shared round trip with a second object acting as the
 * probe, and compares the fields of the new object. The probe is built with other values than the
 * written object, so that a matching field must come from the XML and not from the probe.
 */
#include "objects/drawn/Relation.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/Title.h"

#include "tests/objects/ObjectTestSupport.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Writes the object in a sheet element, then reads it back as the sheet
// does: the default object of the kind probes the element and the new object
// reads it.
std::unique_ptr<Object> RoundTrip(Object& written, Object& probe)
{
    // Holds the whole document. The writer and its stream live only in the inner block, so they
    // are finished before the reader starts on these bytes.
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        String version;
        writer.WriteVersion(version);
        writer.BeginElement("sheet");
        written.WriteXML(writer, false, false);
        writer.EndElement();
    }
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    // The reader has to be moved in the order of writing: declaration, version, sheet element,
    // then the object's own node. A failure at any step gives null, which the callers catch with
    // their ASSERT on the cast pointer.
    if (reader.ReadDeclaration() <= 0 || !reader.ReadNode())
        return nullptr;
    String version;
    if (!reader.ReadVersion(version) || !reader.EnterElement("sheet") || !reader.ReadNode())
        return nullptr;
    // Null when the probe does not recognise the element. Otherwise the new object belongs to this
    // pointer, and it still has to read its own content from the same node.
    std::unique_ptr<Object> made(probe.ReadXML(reader, true));
    if (made)
        (void)made->ReadXML(reader, false);
    return made;
}
} // namespace

TEST(DrawnXml, ShapeKeepsItsPointsFillAndSelectionPen)
{
    FakeSheet sheet;
    ShapeObject shape(&sheet, ShapePoints, ArrowAtEnd);
    shape.id = "S1";
    shape.points.Add({96, 48});
    shape.points.Add({192, 96});
    shape.fill = -1;
    shape.selectedPen.Copy({0xFF, 1, 2});
    // Another shape type and no arrow, so the type and arrow checked below cannot be left over
    // from the probe.
    ShapeObject probe(&sheet, ShapeRectangle, 0);
    std::unique_ptr<Object> made = RoundTrip(shape, probe);
    auto* read = dynamic_cast<ShapeObject*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, "S1");
    EXPECT_EQ(read->shapeType, ShapePoints);
    EXPECT_EQ(read->arrow, ArrowAtEnd);
    EXPECT_EQ(read->fill, -1);
    EXPECT_EQ(read->selectedPen.style, 1);
    EXPECT_EQ(read->selectedPen.color, 0xFF);
    ASSERT_EQ(read->points.GetCount(), 2);
    // The tolerance leaves room for rounding of the coordinates on their way through the file.
    EXPECT_NEAR(read->points[1].x, 192, 1);
    // A title must not accept a shape's element, so the round trip ends without an object.
    TitleObject other(&sheet, 0, String(), 0);
    EXPECT_EQ(RoundTrip(shape, other), nullptr);
}

TEST(DrawnXml, TitleKeepsItsPartAndDisplay)
{
    FakeSheet sheet;
    TitleObject title(&sheet, 12, "Q1", 2);
    title.id = "T1";
    title.showLabel = 0;
    title.showInstruction = 1;
    title.font2.Copy({"Times New Roman", 11, 0});
    title.background2 = 0x00FFFF;
    // Part 0, an empty variable and index 0 differ from the 12, Q1 and 2 that are expected back.
    TitleObject probe(&sheet, 0, String(), 0);
    std::unique_ptr<Object> made = RoundTrip(title, probe);
    auto* read = dynamic_cast<TitleObject*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, "T1");
    EXPECT_EQ(read->partId, 12);
    EXPECT_EQ(read->variable, "Q1");
    EXPECT_EQ(read->index, 2);
    EXPECT_EQ(read->showLabel, 0);
    EXPECT_EQ(read->showInstruction, 1);
    EXPECT_EQ(read->font2.face, "Times New Roman");
    EXPECT_EQ(read->background2, 0x00FFFF);
}

TEST(DrawnXml, RelationKeepsItsEndsAndValues)
{
    FakeSheet sheet;
    TestObject a(&sheet, KindVariableCard);
    TestObject b(&sheet, KindVariableCard);
    a.id = "A";
    b.id = "B";
    RelationObject relation(&sheet, &a, &b);
    relation.id = "R1";
    // Different numbers in two separate slots show a value that was read into the wrong place.
    relation.values[0] = 1;
    relation.values[3] = 4;
    relation.linePen.Copy({0xFF00, 0, 2});
    // The probe has no ends. The new relation is checked by the ids of its ends, which are what
    // the file can hold in place of pointers.
    RelationObject probe(&sheet, nullptr, nullptr);
    std::unique_ptr<Object> made = RoundTrip(relation, probe);
    auto* read = dynamic_cast<RelationObject*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, "R1");
    EXPECT_EQ(read->endId1, "A");
    EXPECT_EQ(read->endId2, "B");
    EXPECT_EQ(read->values[0], 1);
    EXPECT_EQ(read->values[3], 4);
    EXPECT_EQ(read->linePen.color, 0xFF00);
    EXPECT_EQ(read->linePen.width, 2);
}
