#pragma once

#include "objects/drawn/Polyline.h"

// Shape types: the four closed outlines and the point list.
enum ShapeType : int
{
    ShapeRectangle = 0,
    ShapeTriangle = 1,
    ShapeDiamond = 2,
    ShapeEllipse = 3,
    ShapePoints = 4,
};

// A drawn shape of a sheet: rectangle, triangle, diamond, ellipse, or (type 4)
// a line, arrow or polygon on its point list. Shapes are filled, can be
// clickable areas, and outline themselves when the record's answer matches
// the category of their "SetItem" action.
class ShapeObject : public PolylineObject
{
public:
    ShapeObject(ObjectSheet* sheet, int shapeType, int arrow);

    bool UsesPoints() const override { return shapeType == ShapePoints; }
    void Layout(DC& dc) override;
    void ApplyDefaultStyle() override;
    void BeginTracking(int x, int y, bool newObject) override;
    void Track(const platform::Rect& bounds, int x, int y, int handle, const Object* reference) override;
    bool EndTracking(bool apply) override;
    int HitHandle(int x, int y) override;
    bool HitAction(int x, int y, int record, int page) override;
    platform::Rect GetHandleRect(int handle) const override;
    int GetCursor(int handle) const override;
    bool IntersectsRect(const platform::Rect& other) const override;
    bool IsEmpty() const override;
    bool IsClosed() const override { return UsesPoints() ? PolylineObject::IsClosed() : true; }
    void MoveBy(int dx, int dy, bool repaint) override;
    void DrawHandles(DC& dc) override;
    void DrawTrackingGhost(DC& dc) override;
    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;
    void PaintFor(DC& dc, int record) override;
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;

    // The outline of the shape's type in a rectangle, as a region for hit tests.
    platform::Region OutlineRegion(const platform::Rect& area) const;

    int fill = 0xC0C0C0;
    int shapeType;
    Pen selectedPen;

private:
    void DrawOutline(DC& dc, const platform::Rect& area, int fillColour, Pen& pen, bool filled);
    void PaintSelection(DC& dc, int record);
    bool HasDefaultProperties(int first, int last) const;
};
