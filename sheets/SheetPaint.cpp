/*
 * Paints a sheet in layers and describes the same page geometry to scanners and link parameters.
 * PaintPages lays down the reading frame, background and mask objects page by page, then paints
 * the ordinary objects once over all of them. Mask objects rest on page 0 and are moved to another
 * page only while they are painted or written there. UpdateReadingFrameId remembers the frame,
 * codes and items a form number was given for, so that a later check can tell whether the layout
 * has changed since.
 */
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "core/text/Strings.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "objects/media/Media.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Region.h"
#include "platform/image/Bitmap.h"
#include "study/Study.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/Images.h"
#include "ui/draw/Pen.h"

#include <algorithm>
#include <cstdio>

namespace
{

String Decimal(int value)
{
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return String(text);
}

// A mask object drawn or written for another page: its page index and its
// place for the duration, put back when the scope ends (also on an early return).
class MaskObjectOnPage
{
public:
    MaskObjectOnPage(Object& object, int page, int dy) : object(object), dy(dy)
    {
        object.pageIndex = page;
        object.MoveBy(0, dy, false);
    }
    // Undoes the move by the opposite offset and sets page 0 rather than a remembered value, so
    // this is only for objects that rest on page 0.
    ~MaskObjectOnPage()
    {
        object.MoveBy(0, -dy, false);
        object.pageIndex = 0;
    }
    // A copy would move the object back a second time.
    MaskObjectOnPage(const MaskObjectOnPage&) = delete;
    MaskObjectOnPage& operator=(const MaskObjectOnPage&) = delete;

private:
    Object& object;
    int dy;
};


} // namespace

// Draws only for sheets of kind 4 with the scanner on; the code band is a further option inside
// that frame.
void Sheet::PaintReadingFrame(DC& dc, int observation, int page)
{
    if (kind != 4 || !scanner)
        return;
    const platform::Rect area = GetPageAreaRect(page);
    Pen pen(0, 0, 2);
    dc.DrawRectangle(area, pen);
    if (scannerCodes)
        PaintCodeBand(dc, observation, page);
}

void Sheet::PaintCodeBand(DC& dc, int observation, int page)
{
    const platform::Rect area = GetPageAreaRect(page);
    Pen pen(0, 0, 2);
    Font font(String("Arial"), 6, 0);
    platform::Rect band = area;
    // The band is the lowest 80 tenths of a millimetre, 8 mm, of the page area.
    band.top = area.bottom - ScreenMmTenthsToPixelsY(80);
    dc.DrawRectangle(band, pen);
    // Texts stand with their bottom 5 tenths above their code.
    const int descent = dc.GetTextMetrics(font).descent;
    // Gives a baseline, not a top: the descent is taken off so that the letters' lowest parts keep
    // the gap. With a code top of 1000, a gap of 2 pixels and a descent of 3, the baseline is 995.
    auto baselineAbove = [&](const platform::Rect& code) {
        return code.top - ScreenMmTenthsToPixelsY(5) - descent;
    };

    const platform::Rect form = GetCodeRect(2, page);
    const int formNumber = GetScannerFormNumber();
    DrawCode(dc, form, formNumber);
    const String formText = Decimal(formNumber);
    // Centred over the code: a text 40 wide over a code 100 wide starts 30 from its left edge.
    dc.DrawText(font, 0, formText, form.left + (form.Width() - dc.MeasureTextWidth(font, formText)) / 2,
                baselineAbove(form));

    const platform::Rect identifier = GetCodeRect(1, page);
    if (!identifier.IsEmpty())
    {
        // The code drawn is one above the observation's code, as the page code below is one above
        // the page index.
        DrawCode(dc, identifier, GetObservationCode(observation) + 1);
        dc.DrawText(font, 0, GetObservationCaption(observation), identifier.left, baselineAbove(identifier));
    }
    const platform::Rect pageCode = GetCodeRect(3, page);
    if (!pageCode.IsEmpty())
    {
        DrawCode(dc, pageCode, page + 1);
        if (progress == 1)
        {
            // The second of five pages has index 1 and reads "Page 2 / 5"; its right edge lines up
            // with that of the code.
            const String text = "Page " + Decimal(page + 1) + " / " + Decimal(pageCount);
            dc.DrawText(font, 0, text, pageCode.right - dc.MeasureTextWidth(font, text), baselineAbove(pageCode));
        }
    }
}

// Mode 0 paints nothing, 1 a plain colour, 2 a tiled picture, and other values one picture over
// the content rectangle. A missing study, name or file leaves the page as it was.
void Sheet::PaintBackground(DC& dc, int page)
{
    const platform::Rect content = GetContentRect(page);
    if (backgroundMode == 1)
    {
        dc.FillRectangle(content, backgroundColour);
        return;
    }
    if (backgroundMode == 0 || backgroundImage.IsEmpty() || !study)
        return;
    const File found = study->ResolvePath(backgroundImage, false);
    if (!found.Exists())
        return;
    // Through the study's media list: the picture is loaded once for every
    // page and every repaint, and metafiles serve as well as pictures.
    Media media(found, dynamic_cast<Medias*>(study->medias.get()), true);
    if (!media.image && !media.metafile)
        return;
    if (backgroundMode == 2)
        media.PaintTiled(dc, content);
    else if (media.image)
        dc.DrawImageRect(*media.image, content);
    else
    {
        // A metafile is painted through the media object, which takes its place from rect, so rect
        // must be set first.
        media.rect = content;
        media.Paint(dc);
    }
}

void Sheet::PaintMaskObjects(DC& dc, int observation, int page, bool veil)
{
    // Copies for later pages are drawn as for a picture (no handles).
    const ScopedOutputRendering forPicture(IsOutputRendering() || page != 0);
    // The distance between the page tops takes the object from its place on page 0 to the same
    // place on this page; for page 0 it is 0.
    const int dy = GetFullPageRect(page).top - GetFullPageRect(0).top;
    ObjectList list;
    CollectObjectsInOrder(0, false, true, list);
    for (Object* object : list)
    {
        if (!object->mask)
            continue;
        // Lives for one turn of the loop, so the object is back on page 0 before the next one is
        // painted.
        const MaskObjectOnPage onPage(*object, page, dy);
        object->DrawShadow(dc);
        object->PaintFor(dc, observation);
        if (veil)
            object->EraseBackground(dc);
    }
}

// Paints in passes so that lines stay underneath: relations, node links, relation labels, then all
// other objects. Relations ignore the page filter and are tested against the clip alone. With
// selectedOnly they also need both ends selected.
void Sheet::PaintObjects(DC& dc, const platform::Rect& clip, int observation, int pageFilter, bool selectedOnly)
{
    ObjectList list;
    CollectObjectsInOrder(0, selectedOnly, false, list);
    auto onPage = [pageFilter](const Object& o) { return pageFilter == -1 || o.pageIndex == pageFilter; };
    // Relations and nodes are read through the roles of their kinds.
    const bool linked = std::any_of(list.begin(), list.end(), [](Object* o) {
        return o->GetKind() == KindRelation || o->GetKind() == KindTreeNode;
    });
    // Stays null when the list holds neither relations nor nodes; the code below uses it only for
    // objects of those kinds, so it is set whenever it is needed.
    const SheetObjectRoles* roles = linked ? &Service<SheetObjectRoles>::Get() : nullptr;
    auto bothEndsSelected = [&](const Object& relation) {
        const Object* first = roles->GetRelationEnd(relation, 1);
        const Object* second = roles->GetRelationEnd(relation, 2);
        return first && second && first->selected && second->selected;
    };

    for (Object* o : list)
        if (o->GetKind() == KindRelation && o->IntersectsRect(clip) && (!selectedOnly || bothEndsSelected(*o)))
            o->PaintFor(dc, observation);
    for (Object* o : list)
        if (o->GetKind() == KindTreeNode && onPage(*o))
        {
            // The extent is tested rather than the node's own rectangle, so links that reach into
            // the clip are painted even when the node lies outside it.
            const platform::Rect extent = roles->GetNodeExtent(*o);
            if (!platform::IntersectRects(extent, clip).IsEmpty())
                roles->PaintNodeLinks(*o, dc);
        }
    for (Object* o : list)
        if (o->GetKind() == KindRelation && roles->RelationLabelIntersects(*o, clip) &&
            (!selectedOnly || bothEndsSelected(*o)))
            roles->PaintRelationLabel(*o, dc);
    for (Object* o : list)
        if (o->GetKind() != KindRelation && onPage(*o) && o->IntersectsRect(clip))
        {
            o->DrawShadow(dc);
            o->PaintFor(dc, observation);
        }
}

void Sheet::PaintPages(DC& dc, const platform::Rect& area, int observation, bool veil)
{
    const int pageHeight = GetPageHeight();
    // Also guards the divisions below.
    if (pageHeight <= 0)
        return;
    const int first = std::max(area.top, 0) / pageHeight;
    // The bottom edge is exclusive: with pages 1000 high, an area ending at 2000 stops at page 1,
    // and one ending at 2001 reaches page 2.
    const int last = std::max(area.bottom - 1, 0) / pageHeight;
    for (int page = first; page <= last; ++page)
    {
        PaintReadingFrame(dc, observation, page);
        PaintBackground(dc, page);
        PaintMaskObjects(dc, observation, page, veil && page > 0);
    }
    // Painted after all the pages, so that no later page's background covers an object that
    // crosses a page boundary.
    PaintObjects(dc, area, observation, -1, false);
}

// With checkOnly it changes nothing and returns true when the form needs a new number. Otherwise
// it takes a number, stores the present layout with it and returns false.
bool Sheet::UpdateReadingFrameId(bool checkOnly, int observation)
{
    if (kind != 4 || !scanner)
        return false;
    const platform::Rect frame = GetPageAreaRect(-1);
    const platform::Rect codes[3] = {GetCodeRect(1, -1), GetCodeRect(2, -1), GetCodeRect(3, -1)};
    ScannerItems items;
    CollectScannerItems(items, observation, -1);
    // Id 0 means that no number has been taken yet.
    if (checkOnly)
        return scannerId == 0 || frame != scannerFrame || codes[0] != scannerCode1 || codes[1] != scannerCode2 ||
               codes[2] != scannerCode3 || items != scannerItems;
    SheetSettings& settings = Service<SheetSettings>::Get();
    // The stored number is used as it is and then raised for the next form: with 41 stored, this
    // form gets 41 and the next one reads 42.
    scannerId = settings.GetLastFormNumber();
    settings.SetLastFormNumber(scannerId + 1);
    scannerFrame = frame;
    scannerCode1 = codes[0];
    scannerCode2 = codes[1];
    scannerCode3 = codes[2];
    scannerItems = std::move(items);
    return false;
}

// Writes ordinary objects first, in page order, and then the mask objects once for each wanted
// page. The same counter runs through both parts.
void Sheet::WriteObjectParameters(ParameterSink& output, int& counter, int observation, int pageFilter)
{
    ObjectList list;
    CollectObjectsInOrder(ActionKinds, false, true, list);
    SortByPage(list);
    auto write = [&](Object& object, int page) {
        if (!object.IsVisibleFor(observation))
            return;
        // The content corner goes along with the page, so it must be that of the page being
        // written, not of the object's resting page.
        const platform::Rect content = GetContentRect(page);
        Strings names;
        Strings values;
        object.GetLinkParameters(counter, String(), observation, page, content.left, content.top, names, values);
        // Names and values are paired by index; a surplus in either list is dropped.
        for (int i = 0; i < names.GetCount() && i < values.GetCount(); ++i)
            output.Add(names.GetAt(i), values.GetAt(i));
    };
    for (Object* object : list)
        if (!object->mask && (pageFilter == -1 || object->pageIndex == pageFilter))
            write(*object, object->pageIndex);
    const int pageHeight = GetPageHeight();
    for (Object* object : list)
    {
        if (!object->mask)
            continue;
        for (int page = 0; page < pageCount; ++page)
            if (pageFilter == -1 || page == pageFilter)
            {
                // Moved before writing, so that the visibility test and the parameters see the
                // object where this page shows it.
                const MaskObjectOnPage onPage(*object, page, page * pageHeight);
                write(*object, page);
            }
    }
}
