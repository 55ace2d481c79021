/*
 * Plays enhanced and Windows metafiles onto a canvas. PlayMetafile picks the reader by the header
 * and runs it first without a canvas, as a check, then again with one. Each reader works out the
 * frame size, then walks the records up to the end record; a record function checks the length,
 * decodes the fields and calls the Player. The Player holds the drawing state, the saved states
 * and the object table, maps logical coordinates to frame pixels and passes the result to the
 * canvas. Record types that are not handled are skipped.
 */
#include "platform/image/MetafilePlayer.h"

#include "platform/image/Bitmap.h"
#include "platform/image/CodecSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace platform {

// A named namespace: the library compiles in unity batches.
namespace metafileplaying {

using codecs::ReadLe16;
using codecs::ReadLe32;
using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t EmfSignature = 0x464D4520;
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
// Caps the count before any allocation and keeps count * 8 at 8 MiB or less, so the product in
// ReadEmfPoints cannot wrap.
constexpr std::size_t MaxPoints = 1 << 20;

// The cast gives the stored word its sign: 0xFFFF becomes -1, not 65535.
int S16(Bytes b, std::size_t at) { return static_cast<std::int16_t>(ReadLe16(b, at)); }
int S32(Bytes b, std::size_t at) { return static_cast<std::int32_t>(ReadLe32(b, at)); }

// The style holds the low four bits of the record's style; 5 draws no line. The width is in
// logical units and is mapped when the pen is selected.
struct PenStyle {
    int style = 0;
    int width = 0;
    std::uint32_t colour = 0;
};
// Style 0 fills with the colour, style 1 does not fill. The default is solid white.
struct BrushStyle {
    int style = 0;
    std::uint32_t colour = 0xFFFFFF;
};
// isPen tells which of the two members counts; the other keeps its defaults.
struct GdiObject {
    bool isPen = false;
    PenStyle pen;
    BrushStyle brush;
};

struct Mapping {
    int mapMode = 1; // MM_TEXT
    MetafilePoint windowOrg, viewportOrg;
    MetafilePoint windowExt{1, 1}, viewportExt{1, 1};
    // Set by Windows metafile records alone. There the map mode stays 1, so Map just shifts by the
    // origins and PlayWmf puts the window's scale into the frame.
    bool hasWindowExt = false;
};

// What Save copies and Restore brings back. The object table is not part of it, so objects created
// or deleted after a Save stay so.
struct State {
    Mapping map;
    PenStyle pen;
    BrushStyle brush;
    int fillMode = 1;
    MetafilePoint position;
};

// Logical coordinates to frame pixels; the frame's origin and scale are
// those of the file's bounds.
class Player {
public:
    Player(MetafileCanvas* canvas, double originX, double originY, double scaleX, double scaleY)
        : canvas(canvas), originX(originX), originY(originY), scaleX(scaleX), scaleY(scaleY)
    {
    }

    // PlayWmf calls this before each record, since the record before may have changed the window.
    // PlayEmf keeps the frame given to the constructor.
    void SetFrame(double x, double y, double sx, double sy)
    {
        originX = x;
        originY = y;
        scaleX = sx;
        scaleY = sy;
    }

    // Works in two steps: logical units to device units by window and viewport, then to frame
    // pixels by origin and scale. With window extent 1000, viewport extent 500 and zero origins, x
    // = 200 gives 100; a frame origin of 20 at scale 1 then gives pixel 80.
    MetafilePoint Map(int x, int y) const
    {
        double dx = x, dy = y;
        const Mapping& m = state.map;
        if (m.mapMode >= 7 && m.windowExt.x != 0 && m.windowExt.y != 0) { // isotropic, anisotropic
            dx = (x - m.windowOrg.x) * double(m.viewportExt.x) / m.windowExt.x + m.viewportOrg.x;
            dy = (y - m.windowOrg.y) * double(m.viewportExt.y) / m.windowExt.y + m.viewportOrg.y;
        } else {
            // Also taken when a window extent is zero, which would otherwise be a divisor above.
            dx = x - m.windowOrg.x + m.viewportOrg.x;
            dy = y - m.windowOrg.y + m.viewportOrg.y;
        }
        return {static_cast<int>(std::lround((dx - originX) * scaleX)),
                static_cast<int>(std::lround((dy - originY) * scaleY))};
    }
    // A width is a length, so origins play no part, and a flipped axis must not make it negative:
    // width 10 with viewport extent 100 and window extent -200 gives -5, returned as 5. Heights
    // passed in use the horizontal scale too.
    int MapWidth(int width) const
    {
        const Mapping& m = state.map;
        double w = width;
        if (m.mapMode >= 7 && m.windowExt.x != 0)
            w = w * m.viewportExt.x / m.windowExt.x;
        return static_cast<int>(std::lround(std::abs(w * scaleX)));
    }

    // The canvas gets the width under the mapping in force now, while the state keeps the logical
    // width, so that Restore can map it again.
    void SelectPen(const PenStyle& pen)
    {
        state.pen = pen;
        if (canvas)
            canvas->SetPen(pen.style, MapWidth(pen.width), pen.colour);
    }
    void SelectBrush(const BrushStyle& brush)
    {
        state.brush = brush;
        if (canvas)
            canvas->SetBrush(brush.style, brush.colour);
    }
    // Expects the index without its high bit. Indexes above 8 change nothing. The colours here
    // have three equal bytes, so they read the same in either channel order.
    void SelectStock(std::uint32_t index)
    {
        // White, light grey, grey, dark grey, black, no brush; white, black, no pen.
        static const std::uint32_t greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        if (index <= 4)
            SelectBrush({0, greys[index]});
        else if (index == 5)
            SelectBrush({1, 0});
        else if (index == 6 || index == 7)
            SelectPen({0, 0, index == 6 ? 0xFFFFFFu : 0u});
        else if (index == 8)
            SelectPen({5, 0, 0});
    }
    void Save() { saved.push_back(state); }
    void Restore(int level)
    {
        // Negative: relative to the current one; positive: that saved level.
        const int count = static_cast<int>(saved.size());
        // With three states saved, -1 gives 2, the newest, and 1 gives 0, the oldest. Level 0
        // gives -1 and is ignored, like a level that was never saved.
        const int keep = level < 0 ? count + level : level - 1;
        if (keep < 0 || keep >= count)
            return;
        // Copied before the cut, which destroys this entry along with the newer ones; a restored
        // level cannot be restored twice.
        state = saved[static_cast<std::size_t>(keep)];
        saved.resize(static_cast<std::size_t>(keep));
        // The canvas keeps its own pen, brush and fill mode, so they are sent again. Mapping and
        // position are read from the state at each use and need no resending.
        if (canvas) {
            canvas->SetPen(state.pen.style, MapWidth(state.pen.width), state.pen.colour);
            canvas->SetBrush(state.brush.style, state.brush.colour);
            canvas->SetFillMode(state.fillMode);
        }
    }
    void SetFillMode(int mode)
    {
        state.fillMode = mode;
        if (canvas)
            canvas->SetFillMode(mode);
    }
    // Kind 0 is a rectangle, 1 an ellipse, any other a rounded rectangle with corner size w by h.
    // The corners are mapped but not sorted, so a flipped axis can put the first one right of or
    // below the second.
    void Shape(int kind, int left, int top, int right, int bottom, int w = 0, int h = 0)
    {
        if (!canvas)
            return;
        const MetafilePoint a = Map(left, top), b = Map(right, bottom);
        if (kind == 0)
            canvas->Rectangle(a.x, a.y, b.x, b.y);
        else if (kind == 1)
            canvas->Ellipse(a.x, a.y, b.x, b.y);
        else
            canvas->RoundRect(a.x, a.y, b.x, b.y, MapWidth(w), MapWidth(h));
    }
    // Maps the points in place: after the call the caller's vector holds frame pixels, unless
    // there is no canvas.
    void Points(bool closed, std::vector<MetafilePoint>& points)
    {
        if (!canvas)
            return;
        for (MetafilePoint& p : points)
            p = Map(p.x, p.y);
        if (closed)
            canvas->Polygon(points);
        else
            canvas->Polyline(points);
    }
    // The position stays in logical units, so a mapping changed since the last move applies to
    // both ends of the line. It moves on in the checking pass as well.
    void LineTo(int x, int y)
    {
        std::vector<MetafilePoint> line{state.position, {x, y}};
        state.position = {x, y};
        Points(false, line);
    }
    // Decodes the bitmap even without a canvas, so that a damaged one is found in the checking
    // pass, before anything is drawn. The error is written on failure only; callers start it at
    // None.
    void Picture(Bytes dib, int x, int y, int w, int h, ImageError& error)
    {
        std::shared_ptr<Bitmap> bitmap;
        if (const ImageError e = codecs::ReadDib(dib, false, bitmap); e != ImageError::None) {
            error = e;
            return;
        }
        if (canvas) {
            // The far corner is mapped as a point of its own, so a negative width or height
            // reaches the canvas as swapped corners.
            const MetafilePoint a = Map(x, y), b = Map(x + w, y + h);
            canvas->DrawBitmap(*bitmap, a.x, a.y, b.x, b.y);
        }
    }

    State state;
    // Oldest first: level n of Restore is entry n - 1.
    std::vector<State> saved;
    // Keyed by the index in the record for enhanced metafiles, and by the lowest free slot for
    // Windows metafiles.
    std::map<std::uint32_t, GdiObject> objects;

private:
    MetafileCanvas* canvas;
    double originX, originY, scaleX, scaleY;
};

// Keeps a side between 1 and MaxSide: bounds from 10 to 9 give a width of 0, which becomes 1.
int ClampSide(long value)
{
    return static_cast<int>(std::clamp<long>(value, 1, Bitmap::MaxSide));
}

// ---- enhanced metafiles ----

ImageError ReadEmfPoints(Bytes record, bool small, std::vector<MetafilePoint>& points)
{
    // Bounds (16 bytes), then the count, then the points.
    if (record.size() < 28)
        return ImageError::BadFormat;
    const std::uint32_t count = ReadLe32(record, 24);
    const std::size_t each = small ? 4 : 8;
    // Refused before resizing, so a false count costs no memory. Ten 16-bit points need 28 + 40 =
    // 68 bytes. The size test above keeps the subtraction from wrapping.
    if (count > MaxPoints || count * each > record.size() - 28)
        return ImageError::BadFormat;
    points.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 28 + i * each;
        points[i] = small ? MetafilePoint{S16(record, at), S16(record, at + 2)}
                          : MetafilePoint{S32(record, at), S32(record, at + 4)};
    }
    return ImageError::None;
}

// Offsets count from the start of the record, its eight-byte head included. The whole bitmap is
// drawn into the destination, whose corner is at 24 and 28 and whose size is at 72 and 76.
ImageError PlayEmfStretch(Player& player, Bytes record)
{
    if (record.size() < 80)
        return ImageError::BadFormat;
    const std::uint32_t infoOffset = ReadLe32(record, 48), infoSize = ReadLe32(record, 52);
    const std::uint32_t bitsOffset = ReadLe32(record, 56), bitsSize = ReadLe32(record, 60);
    if (infoSize == 0)
        return ImageError::None; // an operation without a picture: nothing to show
    // The pixel data must follow the bitmap header directly, because both go to the reader as one
    // span: a 40-byte header at 80 needs its pixels at 120. The tests run in this order so that
    // each subtraction is known not to go below zero.
    if (infoOffset < 80 || infoSize < 40 || infoOffset > record.size() || infoSize > record.size() - infoOffset ||
        bitsOffset != infoOffset + infoSize || bitsSize > record.size() - bitsOffset)
        return ImageError::BadFormat;
    ImageError error = ImageError::None;
    player.Picture(record.subspan(infoOffset, infoSize + bitsSize), S32(record, 24), S32(record, 28),
                   S32(record, 72), S32(record, 76), error);
    return error;
}

// The span includes the type and size words, so the first field lies at 8. Each case tests the
// length before it reads; a record that is too short ends the whole playback with BadFormat.
ImageError PlayEmfRecord(Player& player, std::uint32_t type, Bytes r)
{
    const auto need = [&](std::size_t size) { return r.size() >= size; };
    Mapping& map = player.state.map;
    std::vector<MetafilePoint> points;
    switch (type) {
    case 3: case 4: case 86: case 87: { // polygon, polyline, and their 16-bit forms
        if (const ImageError e = ReadEmfPoints(r, type >= 86, points); e != ImageError::None)
            return e;
        player.Points(type == 3 || type == 86, points);
        return ImageError::None;
    }
    case 9: case 10: case 11: case 12: { // window and viewport extents and origins
        if (!need(16))
            return ImageError::BadFormat;
        const MetafilePoint value{S32(r, 8), S32(r, 12)};
        (type == 9 ? map.windowExt : type == 10 ? map.windowOrg : type == 11 ? map.viewportExt : map.viewportOrg) =
            value;
        return ImageError::None;
    }
    case 17: case 19: // map mode, fill mode
        if (!need(12))
            return ImageError::BadFormat;
        if (type == 17)
            map.mapMode = S32(r, 8);
        else
            player.SetFillMode(S32(r, 8));
        return ImageError::None;
    case 27: case 54: // move to, line to
        if (!need(16))
            return ImageError::BadFormat;
        if (type == 27)
            player.state.position = {S32(r, 8), S32(r, 12)};
        else
            player.LineTo(S32(r, 8), S32(r, 12));
        return ImageError::None;
    case 33:
        player.Save();
        return ImageError::None;
    case 34:
        if (!need(12))
            return ImageError::BadFormat;
        player.Restore(S32(r, 8));
        return ImageError::None;
    case 37: { // select object
        if (!need(12))
            return ImageError::BadFormat;
        const std::uint32_t index = ReadLe32(r, 8);
        // The high bit marks a stock object: 0x80000005 selects stock entry 5, no brush. Other
        // values are looked up in the table, and an unknown one leaves the selection as it is.
        if (index & 0x80000000u)
            player.SelectStock(index & 0x7FFFFFFFu);
        else if (const auto found = player.objects.find(index); found != player.objects.end()) {
            if (found->second.isPen)
                player.SelectPen(found->second.pen);
            else
                player.SelectBrush(found->second.brush);
        }
        return ImageError::None;
    }
    case 38: // create pen: index, style, width (x, y), colour
        if (!need(28))
            return ImageError::BadFormat;
        // The y part of the width at 20 is not read. An index already in use is overwritten.
        player.objects[ReadLe32(r, 8)] = GdiObject{true, {S32(r, 12) & 0xF, S32(r, 16), ReadLe32(r, 24)}, {}};
        return ImageError::None;
    case 39: // create brush: index, style, colour, hatch
        if (!need(24))
            return ImageError::BadFormat;
        player.objects[ReadLe32(r, 8)] = GdiObject{false, {}, {S32(r, 12), ReadLe32(r, 16)}};
        return ImageError::None;
    case 40:
        if (!need(12))
            return ImageError::BadFormat;
        // The selected pen or brush is a copy in the state, so deleting its object does not change
        // what is drawn next.
        player.objects.erase(ReadLe32(r, 8));
        return ImageError::None;
    case 42: case 43: // ellipse, rectangle
        if (!need(24))
            return ImageError::BadFormat;
        player.Shape(type == 42 ? 1 : 0, S32(r, 8), S32(r, 12), S32(r, 16), S32(r, 20));
        return ImageError::None;
    case 44:
        if (!need(32))
            return ImageError::BadFormat;
        player.Shape(2, S32(r, 8), S32(r, 12), S32(r, 16), S32(r, 20), S32(r, 24), S32(r, 28));
        return ImageError::None;
    case 81:
        return PlayEmfStretch(player, r);
    default:
        return ImageError::None; // not played: skipped
    }
}

ImageError PlayEmf(Bytes bytes, MetafileHeader& header, MetafileCanvas* canvas)
{
    if (bytes.size() < 88 || ReadLe32(bytes, 0) != 1 || ReadLe32(bytes, 40) != EmfSignature)
        return ImageError::BadFormat;
    const std::uint32_t headerSize = ReadLe32(bytes, 4);
    // The length stated at 48 may be shorter than the data, but not longer; the record walk ends
    // there.
    if (headerSize < 88 || headerSize > bytes.size() || ReadLe32(bytes, 48) > bytes.size())
        return ImageError::BadFormat;
    // The bounds in device pixels of the reference device; its size in pixels and millimetres gives the dpi.
    const int left = S32(bytes, 8), top = S32(bytes, 12), right = S32(bytes, 16), bottom = S32(bytes, 20);
    const int devicePixels = S32(bytes, 72), deviceMm = S32(bytes, 80);
    header.enhanced = true;
    // The bounds include both edges: 0 to 99 is 100 pixels wide.
    header.width = ClampSide(long(right) - left + 1);
    header.height = ClampSide(long(bottom) - top + 1);
    // For example, 1920 pixels over 508 mm, which is 20 inches, give 96. Missing or absurd values
    // fall back to 96 as well.
    header.dpi = deviceMm > 0 && devicePixels > 0 ? static_cast<int>(std::lround(devicePixels * 25.4 / deviceMm)) : 96;
    if (header.dpi <= 0 || header.dpi > 10000)
        header.dpi = 96;
    // Puts the top left corner of the bounds at frame pixel 0, 0, one device unit to a pixel.
    Player player(canvas, left, top, 1, 1);
    const std::size_t end = ReadLe32(bytes, 48);
    std::size_t at = headerSize;
    while (at < end) {
        if (end - at < 8)
            return ImageError::BadFormat;
        const std::uint32_t type = ReadLe32(bytes, at), size = ReadLe32(bytes, at + 4);
        // The lower limit makes every step move forward, and the upper one keeps the record's span
        // inside the data.
        if (size < 8 || size % 4 != 0 || size > end - at)
            return ImageError::BadFormat;
        if (type == 14)
            return ImageError::None;
        if (const ImageError e = PlayEmfRecord(player, type, bytes.subspan(at, size)); e != ImageError::None)
            return e;
        at += size;
    }
    return ImageError::BadFormat; // no end record: cut
}

// ---- Windows metafiles ----

// Words of a WMF record after its six-byte head.
struct WmfRecord {
    Bytes params;
    // Counts 16-bit words after the head and gives them a sign. Callers test Has first: Word(3)
    // needs Has(4).
    int Word(std::size_t i) const { return S16(params, i * 2); }
    bool Has(std::size_t words) const { return params.size() >= words * 2; }
};

// Creation records carry no number; later records name an object by the slot it got, the lowest
// one free at that time. With 0, 1 and 2 in use and 1 deleted, the next object must become 1.
std::uint32_t FreeSlot(const std::map<std::uint32_t, GdiObject>& objects)
{
    std::uint32_t slot = 0;
    while (objects.count(slot))
        ++slot;
    return slot;
}

ImageError PlayWmfPoints(Player& player, const WmfRecord& r, bool closed)
{
    if (!r.Has(1))
        return ImageError::BadFormat;
    const int count = r.Word(0);
    // A negative count is refused before the cast would make it huge. Three points need 1 + 6 = 7
    // words.
    if (count < 0 || !r.Has(1 + 2 * static_cast<std::size_t>(count)))
        return ImageError::BadFormat;
    std::vector<MetafilePoint> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points[static_cast<std::size_t>(i)] = {r.Word(1 + 2 * i), r.Word(2 + 2 * i)};
    player.Points(closed, points);
    return ImageError::None;
}

ImageError PlayWmfDib(Player& player, const WmfRecord& r, bool withUsage)
{
    // Raster operation (2 words), [usage], source h, w, y, x, destination h, w, y, x, then the bitmap.
    const std::size_t first = withUsage ? 3 : 2;
    // Eight words of rectangles follow the operation, and the bitmap needs at least 20 words, the
    // 40 bytes of its header. With the usage word the bitmap starts at word 11.
    if (!r.Has(first + 8 + 20))
        return ImageError::BadFormat;
    ImageError error = ImageError::None;
    // The destination is stored as h, w, y, x, so the words are read backwards to give x, y, w, h.
    player.Picture(r.params.subspan((first + 8) * 2), r.Word(first + 7), r.Word(first + 6), r.Word(first + 5),
                   r.Word(first + 4), error);
    return error;
}

// Parameters are stored last argument first, so y comes before x and bottom before top. Objects go
// into the lowest free slot, which makes the order of creation and deletion records matter.
ImageError PlayWmfRecord(Player& player, unsigned function, const WmfRecord& r)
{
    Mapping& map = player.state.map;
    switch (function) {
    case 0x020B: case 0x020C: // window origin, extent (y, x)
        if (!r.Has(2))
            return ImageError::BadFormat;
        (function == 0x020B ? map.windowOrg : map.windowExt) = {r.Word(1), r.Word(0)};
        if (function == 0x020C)
            map.hasWindowExt = true;
        return ImageError::None;
    case 0x0103: case 0x0106:
        if (!r.Has(1))
            return ImageError::BadFormat;
        if (function == 0x0106)
            player.SetFillMode(r.Word(0));
        return ImageError::None; // the map mode: the window always spans the frame
    case 0x0214: case 0x0213: // move to, line to (y, x)
        if (!r.Has(2))
            return ImageError::BadFormat;
        if (function == 0x0214)
            player.state.position = {r.Word(1), r.Word(0)};
        else
            player.LineTo(r.Word(1), r.Word(0));
        return ImageError::None;
    case 0x041B: case 0x0418: // rectangle, ellipse (bottom, right, top, left)
        if (!r.Has(4))
            return ImageError::BadFormat;
        player.Shape(function == 0x0418 ? 1 : 0, r.Word(3), r.Word(2), r.Word(1), r.Word(0));
        return ImageError::None;
    case 0x061C:
        if (!r.Has(6))
            return ImageError::BadFormat;
        player.Shape(2, r.Word(5), r.Word(4), r.Word(3), r.Word(2), r.Word(1), r.Word(0));
        return ImageError::None;
    case 0x0324: case 0x0325:
        return PlayWmfPoints(player, r, function == 0x0324);
    case 0x02FA: // pen: style, width (x, y), colour
        if (!r.Has(5))
            return ImageError::BadFormat;
        // The colour starts at byte 6, after the style word and the two width words.
        player.objects[FreeSlot(player.objects)] =
            GdiObject{true, {r.Word(0) & 0xF, r.Word(1), ReadLe32(r.params, 6)}, {}};
        return ImageError::None;
    case 0x02FC: // brush: style, colour, hatch
        if (!r.Has(3))
            return ImageError::BadFormat;
        player.objects[FreeSlot(player.objects)] = GdiObject{false, {}, {r.Word(0), ReadLe32(r.params, 2)}};
        return ImageError::None;
    case 0x00F7: case 0x01F9: case 0x02FB: case 0x0142: case 0x06FF: // palette, pattern, font, region
        // These are not drawn but must take a slot, or later objects would get the wrong numbers:
        // after a pen in 0 and a font in 1, the next brush has to be 2.
        player.objects[FreeSlot(player.objects)] = GdiObject{false, {}, {1, 0}};
        return ImageError::None;
    case 0x012D: case 0x01F0: { // select, delete
        if (!r.Has(1))
            return ImageError::BadFormat;
        // The mask undoes the sign: word 0xFFFF is read as -1 and looked up as 65535. A slot that
        // holds nothing is ignored.
        const auto found = player.objects.find(static_cast<std::uint32_t>(r.Word(0)) & 0xFFFF);
        if (found == player.objects.end())
            return ImageError::None;
        if (function == 0x01F0)
            player.objects.erase(found);
        else if (found->second.isPen)
            player.SelectPen(found->second.pen);
        else
            player.SelectBrush(found->second.brush);
        return ImageError::None;
    }
    case 0x001E:
        player.Save();
        return ImageError::None;
    case 0x0127:
        if (!r.Has(1))
            return ImageError::BadFormat;
        player.Restore(r.Word(0));
        return ImageError::None;
    case 0x0F43:
        return PlayWmfDib(player, r, true);
    case 0x0B41:
        return PlayWmfDib(player, r, false);
    default:
        return ImageError::None;
    }
}

// Finds the frame first, from the placeable header or else from the first window extent, then
// plays the records. Record sizes count 16-bit words and include the six-byte head.
ImageError PlayWmf(Bytes bytes, MetafileHeader& header, MetafileCanvas* canvas)
{
    std::size_t at = 0;
    int left = 0, top = 0, width = 0, height = 0, inch = 96;
    const bool placeable = ReadLe32(bytes, 0) == PlaceableKey;
    if (placeable) {
        if (bytes.size() < 22)
            return ImageError::BadFormat;
        left = S16(bytes, 6);
        top = S16(bytes, 8);
        width = S16(bytes, 10) - left;
        height = S16(bytes, 12) - top;
        // Logical units per inch, read without a sign.
        inch = static_cast<int>(ReadLe16(bytes, 14));
        if (width <= 0 || height <= 0 || inch <= 0)
            return ImageError::BadFormat;
        at = 22;
    }
    // The metafile header: type 1 or 2, header size 9 words.
    if (bytes.size() < at + 18 || (ReadLe16(bytes, at) != 1 && ReadLe16(bytes, at) != 2) ||
        ReadLe16(bytes, at + 2) != 9)
        return ImageError::BadFormat;
    at += 18;
    // Without the placeable header the window extent gives the frame, one unit a pixel.
    if (!placeable) {
        for (std::size_t scan = at; scan + 6 <= bytes.size();) {
            // Doubled in 64 bits, so that a large word count cannot wrap to a small size and pass
            // the test.
            const std::uint64_t size = std::uint64_t(ReadLe32(bytes, scan)) * 2;
            if (size < 6 || size > bytes.size() - scan)
                break;
            if (ReadLe16(bytes, scan + 4) == 0x020C && size >= 10) {
                // The extent is stored y first. It can be negative for a flipped axis, while the
                // frame needs plain lengths.
                height = std::abs(S16(bytes, scan + 6));
                width = std::abs(S16(bytes, scan + 8));
                break;
            }
            scan += static_cast<std::size_t>(size);
        }
        if (width <= 0 || height <= 0)
            return ImageError::Unsupported; // no size of its own
    }
    header.enhanced = false;
    header.dpi = 96;
    // Pixels per logical unit at 96 dpi: with 1440 units an inch, a width of 2880 becomes 192
    // pixels. Without the placeable header inch is 96 and the scale 1.
    const double scale = 96.0 / inch;
    header.width = ClampSide(std::lround(width * scale));
    header.height = ClampSide(std::lround(height * scale));
    Player player(canvas, 0, 0, 1, 1);
    while (at < bytes.size()) {
        if (bytes.size() - at < 6)
            return ImageError::BadFormat;
        const std::uint64_t size = std::uint64_t(ReadLe32(bytes, at)) * 2;
        const unsigned function = ReadLe16(bytes, at + 4);
        if (size < 6 || size > bytes.size() - at)
            return ImageError::BadFormat;
        if (function == 0)
            return ImageError::None;
        // Logical units map onto the frame through the window, or the placeable bounds.
        Player& p = player;
        const Mapping& m = p.state.map;
        // Once a window extent is set, it spans the whole frame: 200 pixels over an extent of 1000
        // give 0.2. A negative extent gives a negative scale and mirrors that axis. A zero extent
        // falls back to the fixed scale.
        const double sx = m.hasWindowExt && m.windowExt.x != 0 ? double(header.width) / m.windowExt.x : scale;
        const double sy = m.hasWindowExt && m.windowExt.y != 0 ? double(header.height) / m.windowExt.y : scale;
        // Map already subtracts the window origin, so the placeable corner must not be subtracted
        // as well. It serves only while the file has set no window extent and no origin other than
        // zero.
        const bool ownOrigin = m.hasWindowExt || m.windowOrg.x != 0 || m.windowOrg.y != 0;
        const double ox = ownOrigin ? 0 : left, oy = ownOrigin ? 0 : top;
        p.SetFrame(ox, oy, sx, sy);
        const WmfRecord record{bytes.subspan(at + 6, static_cast<std::size_t>(size) - 6)};
        if (const ImageError e = PlayWmfRecord(p, function, record); e != ImageError::None)
            return e;
        at += static_cast<std::size_t>(size);
    }
    return ImageError::BadFormat; // no end record: cut
}

} // namespace metafileplaying

// Data without the enhanced header goes to PlayWmf, which tests its own header. Without a canvas
// this is a pure check that fills in the size and dpi.
ImageError PlayMetafile(std::span<const std::uint8_t> bytes, MetafileHeader& header, MetafileCanvas* canvas)
{
    using namespace metafileplaying;
    header = MetafileHeader{};
    const bool enhanced = bytes.size() >= 44 && ReadLe32(bytes, 0) == 1 && ReadLe32(bytes, 40) == EmfSignature;
    MetafileHeader checked;
    // Every record is checked before the first is drawn.
    const ImageError e = codecs::GuardedRead(
        [&] { return enhanced ? PlayEmf(bytes, checked, nullptr) : PlayWmf(bytes, checked, nullptr); });
    if (e != ImageError::None || !canvas) {
        // On an error the header holds whatever the check had filled in before it stopped.
        header = checked;
        return e;
    }
    header = checked;
    // The second pass starts with a new Player, so no mapping, object or saved state carries over
    // from the check. The caller's header keeps the values of the first pass.
    return codecs::GuardedRead(
        [&] { return enhanced ? PlayEmf(bytes, checked, canvas) : PlayWmf(bytes, checked, canvas); });
}

} // namespace platform
