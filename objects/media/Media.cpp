/*
 * Loads pictures, metafiles, videos, sounds and Flash movies, the kind being chosen by file
 * extension, and lays them out, paints, plays and exports them. With a Medias list, a name is
 * loaded once into an entry of the list, and the media made for that name copy from it and share
 * its video and sound. The entry also records which media is playing, so Play and Stop go through
 * it. A media made with a list uses it again in its destructor, so the list must outlive it. Sizes
 * are set by loading, which has to come before cropping and layout.
 */
#include "objects/media/Media.h"

#include "objects/media/FlashMovie.h"
#include "objects/media/MediaPlayers.h"
#include "objects/media/WebPictures.h"

#include "core/ServerMode.h"
#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "core/io/FileSystem.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/Region.h"
#include "platform/image/Bitmap.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <algorithm>
#include <fstream>

namespace
{
// Shared by all media of the process; a change applies to later downloads.
long long downloadByteLimit = 50LL * 1024 * 1024;
int downloadSecondLimit = 30;

constexpr int EmptyGrey = 0xEEEEEE; // red, green and blue 238
constexpr unsigned IconVideo = 33034, IconSound = 33023, IconFlash = 32959, IconEmpty = 32929;
constexpr unsigned IconPlay = 32992, IconAddress = 33032;

void DrawIcon(DC& dc, unsigned id, int size, const platform::Rect& square)
{
    // An icon that cannot be loaded is left out and the rest of the painting goes on.
    if (auto icon = LoadIconBitmap(id, size, size))
        dc.DrawImageRect(*icon, square);
}
} // namespace

bool IsMediaAddress(const String& name)
{
    return name.Left(7).Compare("http://", true) == 0 || name.Left(8).Compare("https://", true) == 0;
}

void SetMediaDownloadLimits(long long maximumBytes, int maximumSeconds)
{
    downloadByteLimit = maximumBytes;
    downloadSecondLimit = maximumSeconds;
}

long long GetMediaDownloadByteLimit()
{
    return downloadByteLimit;
}

int GetMediaDownloadSecondLimit()
{
    return downloadSecondLimit;
}

int MediaMmTenthsToPixelsX(int tenths)
{
    return ScreenMmTenthsToPixelsX(tenths);
}

int MediaMmTenthsToPixelsY(int tenths)
{
    return ScreenMmTenthsToPixelsY(tenths);
}

// Without load, just the name and path are set. Without a list, the media loads and owns its file.
// With a list, it copies the entry of that name, which is made at first use; an entry stays in the
// list even if its loading failed, so the same name is not tried again.
Media::Media(const File& name, Medias* list, bool load)
    : name(name), path(name), isURL(IsMediaAddress(name)), list(list), owns(list == nullptr)
{
    if (!load)
        return;
    if (!list) {
        Load();
        return;
    }
    Media* entry = list->Find(name);
    if (!entry)
        entry = list->Append(std::make_unique<Media>(name, nullptr, true));
    CopyFrom(*entry);
    // CopyFrom has just taken over the entry's own ownership, list and player, so these are set
    // back to those of a borrower.
    owns = false;
    this->list = list;
    player = nullptr;
}

Media::~Media()
{
    // A borrower ends the playing it started and leaves the file to the entry.
    if (!owns) {
        Stop();
        return;
    }
    // Video and sound are let go before the file is deleted, so that these references do not hold
    // it open.
    video.reset();
    sound.reset();
    if (downloaded && !path.IsEmpty())
        (void)path.Delete();
}

// Video and sound are shared pointers, so a copy drives the same objects as its source. The
// adjusted picture is not copied: each media builds its own from its settings.
void Media::CopyFrom(const Media& other)
{
    name = other.name;
    path = other.path;
    isURL = other.isURL;
    list = other.list;
    image = other.image;
    metafile = other.metafile;
    video = other.video;
    sound = other.sound;
    flash = other.flash;
    width = other.width;
    height = other.height;
    proportional = other.proportional;
    crop = other.crop;
    saturation = other.saturation;
    lightness = other.lightness;
    contrast = other.contrast;
    rotation = other.rotation;
    player = other.player;
    view = other.view;
    owns = other.owns;
    downloaded = false; // only the entry deletes the local copy
}

// Kinds are judged by the path and not the name, since for an address the path is the local copy.
bool Media::IsPicture() const
{
    static const char* const kinds[] = {"bmp", "gif", "jpg", "jpe", "jpeg", "png", "tif", "tiff"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* e) { return path.HasExtension(e); });
}

bool Media::IsMetafile() const
{
    return !IsPicture() && (path.HasExtension("wmf") || path.HasExtension("emf"));
}

bool Media::IsVideo() const
{
    // Flash video (flv) is a video stream that the media player plays; only
    // Flash movies (swf) are left without a player here.
    return !IsPicture() && !IsMetafile() &&
           (path.HasExtension("avi") || path.HasExtension("mov") || path.HasExtension("qt") || path.HasExtension("mpg") ||
            path.HasExtension("flv"));
}

bool Media::IsSound() const
{
    return path.HasExtension("mp3") || path.HasExtension("wav") || path.HasExtension("mid");
}

bool Media::IsFlash() const
{
    return path.HasExtension("swf");
}

bool Media::HasAdjustments() const
{
    // 50 is the neutral setting: painting passes value / 50.0 - 1, which is 0 for 50 and 0.5 for
    // 75.
    return saturation != 50 || lightness != 50 || contrast != 50;
}

bool Media::HasCrop() const
{
    return crop.left != 0 || crop.top != 0 || crop.right != 0 || crop.bottom != 0;
}

bool Media::IsLoaded() const
{
    return image || metafile || video || sound || flash;
}

void Media::Download()
{
    // The local copy keeps the address's extension, so that its kind is known.
    File copy = File::MakeTempFile();
    if (copy.IsEmpty())
        return;
    File named = copy;
    named += ".";
    named += name.GetExtension();
    if (!copy.Move(named, true))
        return;
    // Set before the fetch, so that the destructor also removes the temporary file when the fetch
    // fails.
    path = named;
    downloaded = true;
    String bytes;
    UrlReader* reader = Service<UrlReader>::Find(); // none installed: nothing is fetched
    if (!reader || !reader->ReadURL(name, bytes) || bytes.GetLength() > downloadByteLimit)
        return; // failed or past the limit: the media stays empty
    std::ofstream(ToNativePath(path), std::ios::binary).write(bytes.GetText(), bytes.GetLength());
}

bool Media::Load()
{
    if (isURL) {
        // Nothing is loaded and no size is set in this case, though the result is true; IsLoaded
        // still gives false.
        if (IsServerMode())
            return true; // pages link to the address
        Download();
    }
    const std::string native = ToNativePath(path);
    if (IsPicture()) {
        image = LoadImageFile(native);
        if (image) {
            width = image->Width();
            height = image->Height();
        }
    } else if (IsMetafile()) {
        metafile = LoadMetafileFile(native);
        if (metafile) {
            width = metafile->Width();
            height = metafile->Height();
        }
    } else if (IsVideo()) {
        if (path.Exists()) {
            video = std::make_shared<Video>();
            // Opened once to learn whether it plays; a video that does not still counts.
            if (video->Open(path))
                video->Close();
            // A fixed size, as the video is not asked for its own.
            width = 300;
            height = 200;
        }
    } else if (IsSound()) {
        if (path.Exists())
            sound = std::make_shared<Sound>();
        // The size is set even when the file is missing, so the placeholder keeps its room.
        width = 194;
        height = 20;
    } else if (IsFlash()) {
        // A default that holds unless the header of the movie yields a frame size.
        width = 320;
        height = 260;
        if (path.Exists()) {
            flash = true;
            int w = 0, h = 0;
            if (ReadFlashMovieSize(path, w, h)) {
                width = w;
                height = h;
            }
        }
    }
    return IsLoaded();
}

// Needs the size, so it comes after loading. The values are tenths of a millimetre. If fewer than
// 20 pixels would remain in a direction, both crops of that direction are dropped: a width of 100
// with crops of 50 and 40 leaves 10 and is shown whole.
void Media::SetCrop(int left, int top, int right, int bottom)
{
    crop = {MediaMmTenthsToPixelsX(left), MediaMmTenthsToPixelsY(top), MediaMmTenthsToPixelsX(right),
            MediaMmTenthsToPixelsY(bottom)};
    if (width - crop.left - crop.right < 20)
        crop.left = crop.right = 0;
    if (height - crop.top - crop.bottom < 20)
        crop.top = crop.bottom = 0;
}

// The visible part in the coordinates of the rotated picture. An odd rotation exchanges the axes:
// 100 by 60 with a left crop of 10 gives {0, 10, 60, 100}.
platform::Rect Media::GetSourceRect() const
{
    if (rotation % 2 == 0)
        return {crop.left, crop.top, width - crop.right, height - crop.bottom};
    return {crop.top, crop.left, height - crop.bottom, width - crop.right};
}

// Keeps the width the caller gave and derives the bottom from it: 200 by 100 in a width of 50
// becomes 25 high. A media that is not proportional keeps its rectangle.
void Media::Layout(DC&)
{
    if (!proportional)
        return;
    int w = width, h = height;
    // Pictures take the proportions of the cropped and rotated part, other kinds their plain size.
    if (image) {
        const platform::Rect source = GetSourceRect();
        w = source.right - source.left;
        h = source.bottom - source.top;
    }
    // A media without a size keeps its bottom and avoids a division by zero.
    if (w > 0)
        rect.bottom = rect.top + h * (rect.right - rect.left) / w;
}

int Media::GetPreferredWidth(DC&)
{
    if (image) {
        const platform::Rect source = GetSourceRect();
        return source.right - source.left;
    }
    return width;
}

int Media::GetMinimumWidth(DC&)
{
    return 20;
}

// A centred square of at most 32 pixels that shrinks with the media: in 100 by 20 it is 20 wide
// and starts 40 from the left. Painting and hit testing both use it, so they agree.
platform::Rect Media::GetPlayButtonRect() const
{
    const int side = std::min({32, rect.right - rect.left, rect.bottom - rect.top});
    const int left = rect.left + (rect.right - rect.left - side) / 2;
    const int top = rect.top + (rect.bottom - rect.top - side) / 2;
    return {left, top, left + side, top + side};
}

bool Media::HitPlayButton(int x, int y) const
{
    if (!(video || sound || flash))
        return false;
    const platform::Rect button = GetPlayButtonRect();
    return x >= button.left && x < button.right && y >= button.top && y < button.bottom;
}

void Media::PaintBitmap(DC& dc)
{
    const platform::Bitmap* source = image.get();
    if (HasAdjustments() || rotation != 0) {
        // Built at the first paint and reused while it is set, so rotation and colours have to be
        // chosen before that.
        if (!adjusted) {
            // The colours are changed in place, so work is done on a clone and the loaded picture
            // keeps its original pixels.
            adjusted = image->Clone();
            if (rotation != 0)
                adjusted = adjusted->Rotated(rotation);
            if (HasAdjustments())
                AdjustImageColours(*adjusted, saturation / 50.0 - 1, lightness / 50.0 - 1, contrast / 50.0 - 1);
        }
        source = adjusted.get();
    }
    dc.DrawImagePart(*source, GetSourceRect(), rect);
}

void Media::PaintMetafile(DC& dc)
{
    if (!HasAdjustments() && rotation == 0 && !HasCrop()) {
        // Through the part drawing, which applies the context's opacity.
        if (auto picture = metafile->Render(1))
            dc.DrawImagePart(*picture, {0, 0, picture->Width(), picture->Height()}, rect);
        return;
    }
    if (!adjusted) {
        // Scaled so that the rendered picture is as wide as this media's width, because the crop
        // is counted in those pixels. The 1 guards against a metafile of width 0.
        auto picture = metafile->Render(static_cast<double>(width) / std::max(1, metafile->Width()));
        if (!picture)
            return;
        adjusted = rotation != 0 ? picture->Rotated(rotation) : picture;
        if (HasAdjustments())
            AdjustImageColours(*adjusted, saturation / 50.0 - 1, lightness / 50.0 - 1, contrast / 50.0 - 1);
    }
    dc.DrawImagePart(*adjusted, GetSourceRect(), rect);
}

void Media::PaintPlaceholder(DC& dc)
{
    dc.FillRectangle(rect, EmptyGrey);
    const int side = std::min({32, rect.right - rect.left, rect.bottom - rect.top});
    const unsigned icon = video ? IconVideo : sound ? IconSound : flash ? IconFlash : IconEmpty;
    DrawIcon(dc, icon, 32, {rect.left, rect.top, rect.left + side, rect.top + side});
}

void Media::Paint(DC& dc)
{
    // The first kind that can be drawn wins. A sound, a Flash movie, a closed video or a failed
    // load ends in the placeholder, and the play and address icons then go on top.
    if (image)
        PaintBitmap(dc);
    else if (metafile)
        PaintMetafile(dc);
    else if (video && video->IsOpen()) {
        // Played by the device at the place of the component in the view.
        if (video->GetDestination() != rect)
            video->SetDestination(rect);
        video->PlayInWindow(view);
    } else
        PaintPlaceholder(dc);
    if (video || sound || flash)
        DrawIcon(dc, IconPlay, 32, GetPlayButtonRect());
    if (isURL) {
        const int side = std::min({16, rect.right - rect.left, rect.bottom - rect.top});
        DrawIcon(dc, IconAddress, 16, {rect.right - side, rect.bottom - side, rect.right, rect.bottom});
    }
}

// Null when the entry has been removed from the list; without a list the media is its own entry.
Media* Media::GetEntry()
{
    return list ? list->Find(name) : this;
}

void Media::Play(platform::HWND target, int, int)
{
    Media* entry = GetEntry();
    // The entry's player may be another media of the same name, and that blocks this one too,
    // because both share the same video or sound.
    if (!entry || entry->player)
        return; // already playing
    if (video) {
        if (video->IsOpen()) {
            video->SeekToStart();
            video->PlayInWindow(view);
        } else if (video->Open(path)) {
            view = target; // the next paint places and starts it
        }
    } else if (sound) {
        if (sound->IsOpen() || sound->Open(path)) {
            sound->SeekToStart();
            sound->Play();
        }
    }
    // A Flash movie has no player here: nothing plays.
    entry->player = this;
}

void Media::Stop()
{
    Media* entry = GetEntry();
    // A media that is not the player changes nothing, so destroying one copy does not cut off
    // another that plays.
    if (!entry || entry->player != this)
        return;
    if (video)
        video->Close();
    if (sound)
        sound->Close();
    entry->player = nullptr;
}

void Media::PaintTiled(DC& dc, const platform::Rect& area)
{
    // A step of 0 would keep the loops below from ending.
    if (width <= 0 || height <= 0)
        return;
    auto saved = dc.GetClipRegion();
    // The last tiles may reach past the area: tiles 40 wide over 100 start at 0, 40 and 80, and
    // the clip cuts the third at 100.
    dc.SetClipRect(area);
    const platform::Rect kept = rect;
    for (int x = area.left; x < area.right; x += width)
        for (int y = area.top; y < area.bottom; y += height) {
            // Paint draws into the media's own rectangle, which is borrowed for the tiles and put
            // back afterwards.
            rect = {x, y, x + width, y + height};
            Paint(dc);
        }
    rect = kept;
    dc.SetClipRegion(std::move(saved));
}

// Returns the address itself for a media from the web, an empty string when there is no picture or
// no bitmap results, and otherwise the name of a file. An unchanged file of a copied type goes out
// as it is; anything else is painted at its laid-out size and saved anew.
String Media::ExportImage(const String& target, int background, bool antiAliased, int format, int quality)
{
    if (isURL)
        return name;
    if (!image && !metafile)
        return String();
    static const char* const copied[] = {"gif", "jpg", "jpe", "jpeg", "png"};
    const bool plain = !HasAdjustments() && rotation == 0 && !HasCrop();
    if (plain && std::any_of(std::begin(copied), std::end(copied), [&](const char* e) { return path.HasExtension(e); })) {
        File copy = target + "." + path.GetExtension();
        (void)path.CopyTo(copy);
        return copy;
    }
    // At least one pixel each way, so that an empty rectangle still gives a canvas.
    const int w = std::max(1, rect.right - rect.left), h = std::max(1, rect.bottom - rect.top);
    DC canvas(w, h);
    canvas.SetGdiPlusMode(antiAliased);
    canvas.FillRectangle({0, 0, w, h}, background);
    // Paint draws at the media's place on the sheet; the shifted origin brings that place to the
    // canvas corner.
    canvas.SetOrigin(-rect.left, -rect.top);
    Paint(canvas);
    auto bitmap = canvas.GetBitmap();
    if (!bitmap)
        return String();
    return SaveImageForWeb(target, *bitmap, format, quality, -1);
}

String Media::ExportImageInRect(const String& target, const platform::Rect& area, int background, int format,
                                int quality, double opacity)
{
    if (!image && !metafile)
        return String();
    const int w = std::max(1, area.right - area.left), h = std::max(1, area.bottom - area.top);
    DC canvas(w, h);
    // Filled before the opacity is set, so that the picture fades into a solid background.
    canvas.FillRectangle({0, 0, w, h}, background);
    canvas.SetGlobalOpacity(opacity);
    const platform::Rect kept = rect;
    // The rectangle is replaced for this one paint, stretching the picture to the area without
    // regard to its layout.
    rect = {0, 0, w, h};
    Paint(canvas);
    rect = kept;
    auto bitmap = canvas.GetBitmap();
    if (!bitmap)
        return String();
    return SaveImageForWeb(target, *bitmap, format, quality, -1);
}

String Media::GetExportName(const String& target) const
{
    return target + "." + name.GetExtension();
}

String Media::ExportMediaFile(const String& target) const
{
    if (isURL)
        return name;
    if (!(video || sound || flash))
        return String();
    File copy = target + "." + path.GetExtension();
    (void)path.CopyTo(copy);
    return copy;
}

FixedMedia::FixedMedia(const File& name, Medias* list, int fixedWidth) : Media(name, list, true), fixedWidth(fixedWidth)
{
}

// The width has to be set first, as the base layout derives the height from it.
void FixedMedia::Layout(DC& dc)
{
    rect.right = rect.left + GetPreferredWidth(dc);
    Media::Layout(dc);
}

int FixedMedia::GetPreferredWidth(DC& dc)
{
    // A fixed width of 0 means the natural width; other values are tenths of a millimetre.
    return fixedWidth != 0 ? MediaMmTenthsToPixelsX(fixedWidth) : Media::GetPreferredWidth(dc);
}

// Minimum, preferred and maximum are the same, so a container finds no room to stretch or squeeze
// this media.
int FixedMedia::GetMaximumWidth(DC& dc)
{
    return GetPreferredWidth(dc);
}

int FixedMedia::GetMinimumWidth(DC& dc)
{
    return GetPreferredWidth(dc);
}

Medias::~Medias() = default;

Media* Medias::Find(const String& name) const
{
    for (const auto& entry : entries)
        if (entry->name.Compare(name, false) == 0)
            return entry.get();
    return nullptr;
}

// Takes the entry over without looking for a duplicate, so callers try Find first, which returns
// the earliest match. The returned pointer holds until the entry is removed.
Media* Medias::Append(std::unique_ptr<Media> entry)
{
    entries.push_back(std::move(entry));
    return entries.back().get();
}

// Destroys the entry and with it any local copy it downloaded. Media copied from it then find no
// entry, so their Play and Stop do nothing.
void Medias::Remove(const String& name)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if ((*it)->name.Compare(name, false) == 0) {
            entries.erase(it);
            return;
        }
}
