/*
 * Holds the current page with its sheet-to-pixel map and answers the reading calls against them. A
 * page comes in by loading or acquiring, which resets the map to the plain resolution scale;
 * FindFrame then replaces it with the map fitted to the printed frame, so it should run before
 * zones are read. Box, code, field and paint calls take sheet units and go through that map, while
 * Adjust works directly in image pixels. The model correction is kept apart from the map and
 * applied again whenever the map is replaced.
 */
#include "platform/scan/ScanEngine.h"

#include "platform/scan/MarkReading.h"
#include "platform/scan/SaneAcquisition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform
{

namespace
{

ScanRectangle ScanEngineRect(const ScanRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

ScanRect ScanEngineRect(const ScanRectangle& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Copies at most length - 1 bytes and a zero; nothing without room.
void ScanEngineCopyText(const std::string& from, char* to, int length)
{
    if (!to || length <= 0)
        return;
    // With length 4 the text "12345" arrives as "123" and a zero; longer text is cut without
    // notice.
    const std::size_t count = std::min(from.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(to, from.data(), count);
    to[count] = 0;
}

// Below this share of dark pixels a page counts as blank.
constexpr double ScanEngineBlankShare = 0.05;

} // namespace

bool ScanEngine::LoadImage(const std::string& path, int dpi)
{
    // Loaded into a local page first, so a file that cannot be read leaves the current page and
    // its map in place.
    GreyPage loaded;
    if (!LoadGreyPage(path, dpi, loaded))
        return false;
    SetPage(std::move(loaded));
    return true;
}

void ScanEngine::SetPage(GreyPage newPage)
{
    page = std::move(newPage);
    // The resolution is read from the member, as the parameter has just been moved from. The fresh
    // map carries no shift, hence the next step.
    map = PageMap::Scale(page.dpi);
    map.SetShift(shiftX, shiftY);
    frameFound = false;
    error = 0;
    background = 0;
}

bool ScanEngine::SaveImage(const std::string& path) const
{
    return SaveGreyPage(page, path);
}

bool ScanEngine::SaveAcquired(const std::string& path) const
{
    // Writes the page as the device delivered it, even if FindFrame has since turned the current
    // page.
    return !acquired.IsEmpty() && SaveGreyPage(acquired, path);
}

void ScanEngine::SetAcquired(GreyPage newPage)
{
    // Copied before the move below empties the parameter. The two pages then live separately:
    // loading a file or calling Clear leaves this one alone.
    acquired = newPage;
    SetPage(std::move(newPage));
}

void ScanEngine::Clear()
{
    SetPage(GreyPage{});
    imagePixels.clear();
}

void ScanEngine::ClearAll()
{
    // Beyond Clear this drops the acquired page and the turning wish; the selected device and the
    // model correction remain.
    Clear();
    turnBack = false;
    acquired = GreyPage{};
    nativeSize = 0;
}

bool ScanEngine::Acquire(int dpi, int rotation, int32_t* twoSided, const ScanPoint* pageSize, bool configureOnly)
{
    AcquireRequest request;
    request.device = device;
    request.dpi = dpi > 0 ? dpi : 200;
    // A missing or non-positive size keeps the request's default scan area.
    if (pageSize && pageSize->x > 0 && pageSize->y > 0)
    {
        request.pageWidth = pageSize->x;
        request.pageHeight = pageSize->y;
    }
    request.twoSided = twoSided && *twoSided != 0;
    request.configureOnly = configureOnly;
    GreyPage read;
    bool duplex = false;
    acquisitionLog.clear();
    const AcquireResult result = AcquirePage(request, read, duplex, acquisitionLog);
    // Cleared whenever duplex was not set, also when the acquisition fails; otherwise the caller's
    // value stays.
    if (twoSided && !duplex)
        *twoSided = 0;
    if (result != AcquireResult::Page)
        return false;
    SetAcquired(std::move(read));
    // Only remembered here, because whether the page is upside down shows first when FindFrame has
    // located the frame.
    turnBack = rotation != 0;
    return true;
}

bool ScanEngine::Select()
{
    const std::vector<std::string> devices = ListScanDevices();
    if (devices.empty())
        return false;
    // Takes the first device listed; there is no choice dialog, and with no device the earlier
    // selection stays.
    device = devices.front();
    return true;
}

bool ScanEngine::FindFrame(const ScanRect& frame)
{
    frameSearch = FindPageFrame(page, ScanEngineRect(frame));
    // The page is turned at most once, and only if the acquisition asked for it. The corners and
    // the map belong to the unturned image, so the search must run again.
    if (frameSearch.error == FrameFound && frameSearch.upsideDown && turnBack)
    {
        TurnGreyPage(page);
        frameSearch = FindPageFrame(page, ScanEngineRect(frame));
    }
    // A frame that still stands upside down counts as not found, although its error is 0; the
    // background value of 100 tells the caller why.
    frameFound = frameSearch.error == FrameFound && !frameSearch.upsideDown;
    error = frameSearch.error;
    if (frameFound)
    {
        map = frameSearch.map;
        map.SetShift(shiftX, shiftY);
        background = 0;
        return true;
    }
    // Without a usable frame, background describes the page: 0 for blank, 1 to 99 for the dark
    // share, 100 for upside down. A share of 0.3 percent rounds to 0 but is raised to 1, so that
    // it stays distinct from a blank page.
    const double share = PageDarkShare(page);
    if (frameSearch.error == FrameFound)
        background = 100; // found only the other way up
    else if (share < ScanEngineBlankShare)
        background = 0;
    else
        background = std::clamp(static_cast<int>(std::lround(share)), 1, 99);
    return false;
}

ScanPoint ScanEngine::GetCorner(int index) const
{
    if (!frameFound || index < 0 || index > 3)
        return {0, 0};
    // These are the corners as found in the image, without the model correction.
    const ScanPosition& c = frameSearch.corners[index];
    return {static_cast<int32_t>(std::lround(c.x)), static_cast<int32_t>(std::lround(c.y))};
}

bool ScanEngine::ScanBox(const ScanRect& zone, int shape, int32_t& result)
{
    if (page.IsEmpty())
        return false;
    const ScanRectangle mapped = map.MapRect(ScanEngineRect(zone));
    // Shape 2 is a scale line, whose result is a position from 1 to 100 or 0 for no mark; shape 1
    // is an oval and other values a rectangle, whose result is a dark percentage.
    if (shape == 2)
    {
        result = LineMarkPosition(page, mapped);
        return true;
    }
    const int darkness = ZoneDarkness(page, mapped, shape == 1);
    // An empty or off-page zone fails and leaves the result untouched.
    if (darkness < 0)
        return false;
    result = darkness;
    return true;
}

bool ScanEngine::ReadCode(const ScanRect& box, int32_t& number)
{
    int read = 0, failed = 0;
    // The box is passed on in sheet units together with the map, unlike in ScanBox, because
    // ReadCodeBox does the mapping itself.
    if (page.IsEmpty() || !ReadCodeBox(page, map, ScanEngineRect(box), read, failed))
    {
        // After a failed read error holds the index of the unreadable square, not a frame code;
        // with no page it is 0.
        error = failed;
        number = 0;
        return false;
    }
    number = read;
    return true;
}

bool ScanEngine::ScanField(const ScanRect& zone, int kind, int characterClass, bool border, char* text,
                           int textLength, char* uncertainty, int uncertaintyLength)
{
    FieldReading reading;
    const bool read = recogniser.Read(page, map.MapRect(ScanEngineRect(zone)), kind, characterClass, border, reading);
    // On failure both buffers receive an empty text, so nothing from an earlier read remains in
    // them.
    ScanEngineCopyText(read ? reading.text : std::string(), text, textLength);
    ScanEngineCopyText(read ? reading.uncertainty : std::string(), uncertainty, uncertaintyLength);
    return read;
}

ScanRect ScanEngine::Map(const ScanRect& rect) const
{
    return ScanEngineRect(map.MapRect(ScanEngineRect(rect)));
}

ScanRect ScanEngine::Unmap(const ScanRect& rect) const
{
    return ScanEngineRect(map.UnmapRect(ScanEngineRect(rect)));
}

bool ScanEngine::Adjust(ScanRect& zone, bool oval) const
{
    // Works on a copy in image pixels, so a sheet zone has to go through Map first, and the
    // caller's zone changes only on success.
    ScanRectangle moved = ScanEngineRect(zone);
    if (page.IsEmpty() || !AdjustZone(page, moved, oval))
        return false;
    zone = ScanEngineRect(moved);
    return true;
}

bool ScanEngine::GetImage(ScanImage& image)
{
    if (page.IsEmpty())
        return false;
    // The pixels handed out belong to the engine; the next GetImage may move or overwrite them,
    // and Clear empties them.
    imagePixels.resize(page.pixels.size());
    for (std::size_t i = 0; i < page.pixels.size(); ++i)
    {
        const uint32_t v = page.pixels[i];
        // Repeats the grey value in all three colours at full opacity: 0x80 becomes 0xFF808080.
        imagePixels[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
    image = {page.width, page.height, page.width * 4, imagePixels.data()};
    return true;
}

void ScanEngine::PaintImage(ScanImage& target, const ScanRect& targetRect, const ScanRect& sourceRect,
                            int32_t colour) const
{
    if (page.IsEmpty() || !target.pixels || target.stride < target.width * 4)
        return;
    const ScanRectangle source = map.MapRect(ScanEngineRect(sourceRect));
    const int tw = targetRect.right - targetRect.left, th = targetRect.bottom - targetRect.top;
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0)
        return;
    auto* bytes = reinterpret_cast<unsigned char*>(target.pixels);
    // Drops points outside the target, so the target rectangle may overlap its edges. The stride
    // counts bytes, which is why rows are stepped through a byte pointer.
    auto put = [&](int x, int y, uint32_t argb) {
        if (x >= 0 && y >= 0 && x < target.width && y < target.height)
            reinterpret_cast<uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * target.stride)[x] = argb;
    };
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
        {
            // Picks a source pixel by integer scaling: with 50 source pixels on 100 target pixels,
            // x = 99 gives 49, so the index stays below the source width. Places off the page are
            // painted white.
            const int sx = source.left + x * sw / tw, sy = source.top + y * sh / th;
            const uint32_t v = (sx >= 0 && sy >= 0 && sx < page.width && sy < page.height) ? page.At(sx, sy) : 255;
            put(targetRect.left + x, targetRect.top + y, 0xFF000000u | (v << 16) | (v << 8) | v);
        }
    // A negative colour asks for the image alone; otherwise its low 24 bits give an outline one
    // pixel wide.
    if (colour < 0)
        return;
    const uint32_t frame = 0xFF000000u | (static_cast<uint32_t>(colour) & 0xFFFFFFu);
    for (int x = targetRect.left; x < targetRect.right; ++x)
    {
        // The right and bottom edges are exclusive, so the outline lies just inside them.
        put(x, targetRect.top, frame);
        put(x, targetRect.bottom - 1, frame);
    }
    for (int y = targetRect.top; y < targetRect.bottom; ++y)
    {
        put(targetRect.left, y, frame);
        put(targetRect.right - 1, y, frame);
    }
}

void ScanEngine::SetModelCorrection(int count, const int32_t* values)
{
    // Only the first two values count, in image pixels; fewer than two, or a null pointer, resets
    // the correction to 0. It takes effect on the current map at once and is kept for later ones.
    shiftX = count >= 2 && values ? values[0] : 0;
    shiftY = count >= 2 && values ? values[1] : 0;
    map.SetShift(shiftX, shiftY);
}

} // namespace platform
