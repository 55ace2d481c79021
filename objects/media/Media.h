#pragma once

#include "objects/layout/Component.h"
#include "study/StudyServices.h"

#include "core/io/File.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
class Metafile;
}
class Medias;
class Sound;
class Video;

// True for a name that begins with "http://" or "https://" (case-sensitive):
// a local "httpd.png" or "HTTP://a" is a file.
bool IsMediaAddress(const String& name);

// Limits of a download of a media named by an address (default 50 MB and
// 30 s); handed down by the settings. Past a limit the media stays empty.
void SetMediaDownloadLimits(long long maximumBytes, int maximumSeconds);
long long GetMediaDownloadByteLimit();
int GetMediaDownloadSecondLimit();

// One media file shown as a component: a picture, a metafile, a video, a
// sound or a Flash movie, named by a path or an address. Made with the
// study's list, it shares the list entry's loaded picture and players.
class Media : public Component
{
public:
    Media(const File& name, Medias* list, bool load);
    ~Media() override;

    void Layout(DC& dc) override;
    int GetPreferredWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Paint(DC& dc) override;

    // True when a picture, metafile or player was made.
    bool Load();
    void CopyFrom(const Media& other);
    // Margins in tenths of a millimetre; a side leaving less than 20 pixels is dropped.
    void SetCrop(int left, int top, int right, int bottom);
    platform::Rect GetSourceRect() const;
    platform::Rect GetPlayButtonRect() const;
    bool HitPlayButton(int x, int y) const;
    // The view is the window videos play in; the scroll position is not used
    // here (no Flash player).
    void Play(platform::HWND view, int scrollX, int scrollY);
    void Stop();
    void PaintTiled(DC& dc, const platform::Rect& area);

    // Files for HTML pages; the target is a path without extension.
    String ExportImage(const String& target, int background, bool antiAliased, int format, int quality);
    // Only a picture or metafile (else empty): drawn to fill a bitmap of the
    // area's size over the background at that opacity (0 to 1).
    String ExportImageInRect(const String& target, const platform::Rect& area, int background, int format,
                             int quality, double opacity);
    String GetExportName(const String& target) const;
    String ExportMediaFile(const String& target) const;

    bool IsPicture() const;
    bool IsMetafile() const;
    bool IsVideo() const;
    bool IsSound() const;
    bool IsFlash() const;
    bool IsPlayer() const { return IsVideo() || IsSound() || IsFlash(); }
    bool HasAdjustments() const;
    bool HasCrop() const;
    // Whether anything was loaded.
    bool IsLoaded() const;

    File name;
    File path;
    bool isURL = false;
    Medias* list = nullptr;
    // Shared with the list entry and its copies.
    std::shared_ptr<platform::Bitmap> image;
    std::shared_ptr<platform::Bitmap> adjusted; // this media's own cache
    std::shared_ptr<platform::Metafile> metafile;
    std::shared_ptr<Video> video;
    std::shared_ptr<Sound> sound;
    bool flash = false; // no Flash player here: the placeholder only
    int width = 32;
    int height = 32;
    bool proportional = true;
    platform::Rect crop; // margins in pixels
    int saturation = 50;
    int lightness = 50;
    int contrast = 50;
    int rotation = 0;
    Media* player = nullptr; // in a list entry: the media playing its file
    platform::HWND view = nullptr;
    bool owns = true;
    bool downloaded = false;

private:
    Media* GetEntry();
    void PaintBitmap(DC& dc);
    void PaintMetafile(DC& dc);
    void PaintPlaceholder(DC& dc);
    void Download();
};

// A media whose width is fixed in tenths of a millimetre (0: none).
class FixedMedia : public Media
{
public:
    FixedMedia(const File& name, Medias* list, int fixedWidth);
    void Layout(DC& dc) override;
    int GetPreferredWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;

    int fixedWidth = 0;
};

// The study's list of loaded media; it owns its entries.
class Medias : public StudyMedias
{
public:
    ~Medias() override;
    // Case and accents ignored; null when absent.
    Media* Find(const String& name) const;
    Media* Append(std::unique_ptr<Media> entry);
    void Remove(const String& name);
    int GetCount() const { return static_cast<int>(entries.size()); }

private:
    std::vector<std::unique_ptr<Media>> entries;
};

// Pixels of the screen for a crop margin etc. in tenths of a millimetre.
int MediaMmTenthsToPixelsX(int tenths);
int MediaMmTenthsToPixelsY(int tenths);
