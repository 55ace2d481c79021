/*
 * Draws, hit-tests and exports a sheet object that is either an outline fitted to its rectangle or
 * a list of points. UsesPoints picks the route: point lists go to PolylineObject, while the other
 * types go straight to Object or to the outline code here, passing over the direct base class.
 * OutlinePoints supplies the corners both to OutlineRegion for hit tests and to DrawOutline for
 * painting, so the two agree on the form. Layout settles the size, page and position that the
 * later calls work from. PaintFor then draws the body, the mark for a matching answer and the
 * handles, in that order.
 */
#include "objects/drawn/Shape.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "ui/draw/DC.h"
#include "html/HTMLOutputStream.h"

#include "core/io/File.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Region.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>

namespace
{
// Width of the band inside the outline by which a shape can be grabbed, in the units of its
// rectangle.
constexpr int GrabBand = 10;

// Corners for the two types that have them; a rectangle from (0, 0) to (100, 60) gives the
// triangle (50, 0), (0, 60), (100, 60). An empty list means a rectangle to the callers, so they
// must test for the ellipse themselves.
std::vector<platform::Point> OutlinePoints(int type, const platform::Rect& r)
{
    const int mx = (r.left + r.right) / 2;
    const int my = (r.top + r.bottom) / 2;
    if (type == ShapeTriangle)
        return {{mx, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    if (type == ShapeDiamond)
        return {{r.left, my}, {mx, r.top}, {r.right, my}, {mx, r.bottom}};
    return {};
}
} // namespace

// The selection pen starts with style 0, which PaintSelection reads as no mark, so a new shape
// shows none until a style is set.
ShapeObject::ShapeObject(ObjectSheet* sheet, int shapeType, int arrow)
    : PolylineObject(sheet, arrow, KindShape), shapeType(shapeType), selectedPen(0, 0, 1)
{
    // Resets only the border's style; colour and width stay as the base class set them.
    border.Copy({border.color, 0, border.width});
}

void ShapeObject::Layout(DC& dc)
{
    if (UsesPoints())
        PolylineObject::Layout(dc);
    else
    {
        // Keeps the shape at least 2 by 2. A right edge left of the left edge is also pulled to
        // left + 2, so the rectangle cannot stay inverted.
        rect.right = std::max(rect.right, rect.left + 2);
        rect.bottom = std::max(rect.bottom, rect.top + 2);
    }
    if (!sheet)
        return;
    const int pageHeight = sheet->GetPageHeight();
    // The page follows from the top edge: with a page height of 1000, a top of 1500 gives page 1.
    // A negative top counts as page 0, and so does a sheet without a page height, which also
    // avoids dividing by zero.
    pageIndex = pageHeight > 0 ? std::max(rect.top, 0) / pageHeight : 0;
    // A mask object may lie anywhere in the sheet's content, while others are kept within the body
    // of the page just computed, so pageIndex has to be set first.
    const platform::Rect bounds = mask ? sheet->GetContentRect() : sheet->GetBodyRect(pageIndex);
    int dx = 0;
    int dy = 0;
    if (!FitRectInto(bounds, rect, dx, dy))
        return;
    // The points follow the rectangle, so that the next layout keeps them together.
    Offset(dx, dy);
    if (UsesPoints())
        for (platform::Point& p : points)
            OffsetPoint(p, dx, dy);
}

// Does nothing without a sheet or a default shape, nor for the default shape itself, which would
// be copying from itself.
void ShapeObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindShape) : nullptr; standard && standard != this)
        CopyStyle(*standard);
}

// BeginTracking, Track and EndTracking each choose their base class anew from shapeType, so the
// type must not change during a drag; otherwise one class would finish what the other began.
void ShapeObject::BeginTracking(int x, int y, bool newObject)
{
    if (UsesPoints())
        PolylineObject::BeginTracking(x, y, newObject);
    else
        Object::BeginTracking(x, y, newObject);
}

void ShapeObject::Track(const platform::Rect& bounds, int x, int y, int handle, const Object* reference)
{
    if (UsesPoints())
        PolylineObject::Track(bounds, x, y, handle, reference);
    else
        Object::Track(bounds, x, y, handle, reference);
}

bool ShapeObject::EndTracking(bool apply)
{
    return UsesPoints() ? PolylineObject::EndTracking(apply) : Object::EndTracking(apply);
}

// The ellipse is handled first because its corner list is empty and would pass for a rectangle. A
// point list would also come out as the full rectangle here, which is why HitAction uses
// ShapePolygon for it.
platform::Region ShapeObject::OutlineRegion(const platform::Rect& area) const
{
    if (shapeType == ShapeEllipse)
        return platform::Region::FromEllipse(area);
    const std::vector<platform::Point> outline = OutlinePoints(shapeType, area);
    if (outline.empty())
        return platform::Region(area);
    return platform::Region::FromPolygon(outline, platform::ALTERNATE);
}

int ShapeObject::HitHandle(int x, int y)
{
    if (UsesPoints())
        return PolylineObject::HitHandle(x, y);
    // Any result of the base test other than 0 is final; only 0 is narrowed down to the band.
    const int hit = Object::HitHandle(x, y);
    if (hit != 0)
        return hit;
    // Grabbed by a band inside the outline: clicks in the middle reach the objects below.
    platform::Rect inner = rect;
    // For a rectangle from (0, 0) to (100, 60) the inner one runs from (10, 10) to (90, 50): a
    // click at (5, 30) returns 0 and one at (50, 30) returns -1.
    inner.Inflate(-GrabBand, -GrabBand);
    const bool inBand = OutlineRegion(rect).Contains(x, y) && !OutlineRegion(inner).Contains(x, y);
    return inBand ? 0 : -1;
}

// After the base test the whole interior of the outline counts, not just the band used by
// HitHandle. A click in the rectangle's corner beside a triangle's slope is refused.
bool ShapeObject::HitAction(int x, int y, int record, int page)
{
    if (!Object::HitAction(x, y, record, page))
        return false;
    return UsesPoints() ? ShapePolygon().Contains(x, y) : OutlineRegion(rect).Contains(x, y);
}

platform::Rect ShapeObject::GetHandleRect(int handle) const
{
    return UsesPoints() ? PolylineObject::GetHandleRect(handle) : Object::GetHandleRect(handle);
}

int ShapeObject::GetCursor(int handle) const
{
    return UsesPoints() ? PolylineObject::GetCursor(handle) : Object::GetCursor(handle);
}

bool ShapeObject::IntersectsRect(const platform::Rect& other) const
{
    return UsesPoints() ? PolylineObject::IntersectsRect(other) : Object::IntersectsRect(other);
}

bool ShapeObject::IsEmpty() const
{
    return UsesPoints() ? PolylineObject::IsEmpty() : rect.IsEmpty();
}

void ShapeObject::MoveBy(int dx, int dy, bool repaint)
{
    if (UsesPoints())
        PolylineObject::MoveBy(dx, dy, repaint);
    else
        Object::MoveBy(dx, dy, repaint);
}

void ShapeObject::DrawHandles(DC& dc)
{
    if (UsesPoints())
        PolylineObject::DrawHandles(dc);
    else
        Object::DrawHandles(dc);
}

void ShapeObject::DrawTrackingGhost(DC& dc)
{
    if (UsesPoints())
        PolylineObject::DrawTrackingGhost(dc);
    else
        Object::DrawTrackingGhost(dc);
}

// Numbers 5 to 8 are the ones the persistence code compares with the default shape: 5 for the
// fill, 6 to 8 for the selection pen. Renumbering them means changing those ranges too.
Variant ShapeObject::GetProperty(int number) const
{
    switch (number)
    {
    case 5: return Variant(fill);
    case 6: return Variant(selectedPen.style);
    case 7: return Variant(selectedPen.width);
    case 8: return Variant(selectedPen.color);
    default: return Object::GetProperty(number);
    }
}

// An empty value changes nothing. Copy takes a full description of colour, style and width, so
// each pen case passes the two other parts back unchanged. The base class then receives every
// number, including those handled here.
void ShapeObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    switch (number)
    {
    case 5: fill = value.ToInt(); break;
    case 6: selectedPen.Copy({selectedPen.color, value.ToInt(), selectedPen.width}); break;
    case 7: selectedPen.Copy({selectedPen.color, selectedPen.style, value.ToInt()}); break;
    case 8: selectedPen.Copy({value.ToInt(), selectedPen.style, selectedPen.width}); break;
    default: break;
    }
    Object::SetProperty(number, value);
}

void ShapeObject::DrawOutline(DC& dc, const platform::Rect& area, int fillColour, Pen& pen, bool filled)
{
    const std::vector<platform::Point> outline = OutlinePoints(shapeType, area);
    // A pen colour of -1 means no border, so a filled shape then takes the calls without a pen.
    // When filled is false, fillColour is not used.
    if (filled && pen.color != -1)
    {
        if (shapeType == ShapeEllipse)
            dc.FillDrawEllipse(area, fillColour, pen);
        else if (outline.empty())
            dc.FillDrawRectangle(area, fillColour, pen);
        else
            dc.FillDrawPolygon(outline, fillColour, pen);
    }
    else if (filled)
    {
        if (shapeType == ShapeEllipse)
            dc.FillEllipse(area, fillColour);
        else if (outline.empty())
            dc.FillRectangle(area, fillColour);
        else
            dc.FillPolygon(outline, fillColour);
    }
    else if (shapeType == ShapeEllipse)
        dc.DrawEllipse(area, pen);
    else if (outline.empty())
        dc.DrawRectangle(area, pen);
    else
        dc.DrawPolygon(outline, pen);
}

// Outlines the shape when the record's answer to the question in param1 is the category in param2.
// An unknown question or an invalid record draws nothing.
void ShapeObject::PaintSelection(DC& dc, int record)
{
    if (action != ActionSetItem || selectedPen.style == 0 || selectedPen.color == -1 || !survey ||
        !survey->IsValidRecord(record))
        return;
    const Question* question = survey->FindQuestion(param1);
    if (!question)
        return;
    const int category = Variant(param2).ToInt();
    // The style of selectedPen acts only as a switch; the mark itself is drawn with style 0.
    Pen outline(selectedPen.color, 0, selectedPen.width);
    // At least one position is tested, even if the question reports none. Every position that
    // matches draws the same outline again.
    for (int p = 0; p < std::max(1, question->GetPositions()); ++p)
    {
        if (question->GetClosedAnswer(record, p) != category)
            continue;
        if (UsesPoints())
            dc.DrawPolygon(std::span<const platform::Point>(points.begin(), points.end()), outline);
        else
            DrawOutline(dc, rect, -1, outline, false);
    }
}

void ShapeObject::PaintFor(DC& dc, int record)
{
    // Without a survey the count is 0, so every record is outside. With 10 records, -1 and 10 are
    // outside and 0 to 9 are not.
    const int records = survey ? survey->GetRecordCount() : 0;
    const bool outside = record < 0 || record >= records;
    const bool form = sheet && sheet->IsForm();
    // In output, except on forms, visibility for a record outside the range is judged by record 0;
    // everywhere else the record's own number is used.
    if (!IsVisibleFor(IsOutputRendering() && !form && outside ? 0 : record))
        return;
    if (UsesPoints())
        PaintPolyline(dc, fill);
    else
    {
        // Leaves room for the half of the pen that falls outside the path: a border width of 3
        // insets by 2, and a width of 4 by 3.
        const int inset = border.width / 2 + 1;
        platform::Rect area = rect;
        area.Inflate(-inset, -inset);
        // With both a fill and a border the first call already draws the two together; the second
        // is for a border alone.
        const bool both = fill != -1 && border.color != -1;
        if (fill != -1)
            DrawOutline(dc, area, fill, border, true);
        if (border.color != -1 && !both)
            DrawOutline(dc, area, -1, border, false);
    }
    PaintSelection(dc, record);
    DrawHandles(dc);
    // Reached only on screen, off forms and for a record outside the range, when the shape would
    // be hidden for record 0. It comes after the painting.
    if (!IsOutputRendering() && !form && outside && !IsVisibleFor(0))
        EraseBackground(dc);
}

// Exports the shape as a picture in a table of one cell. The counter is shared with the caller
// through a reference and gives each image its name: base "p" with counter 4 passes "p4". It rises
// only after a shape is written, so a hidden one uses up no number.
void ShapeObject::WriteHTML(HTMLOutputStream& html, DC*, const String& baseQuery, int record, int, bool fillCell,
                            const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(record))
        return;
    const String path = RenderToImage(imageBase + Variant(counter).ToString(), record, fill);
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    html.WriteTag("tr", true);
    html.WriteTagWithAttributes("td", "align=\"center\"", false);
    WritePictureWithAction(html, File(path).GetName(), "shape", baseQuery, record);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    // The page refers to the image by file name alone, while the caller's list receives the full
    // path.
    files.AddString(path);
    ++counter;
}
