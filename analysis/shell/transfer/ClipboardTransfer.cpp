/*
 * Puts text, file contents and pictures on the clipboard through a ClipboardSession, either an
 * installed service or the desktop default. An operation calls Begin, adds its formats with the
 * Put methods and ends with Close; the results of the Put calls are dropped, so one failed format
 * does not stop the next. Rich text takes another path: RichTextPictureBuilder opens the clipboard
 * itself, so no session may be open when it is called. Picture extents are scaled in the caller's
 * record, which therefore changes.
 */
#include "analysis/shell/transfer/ClipboardTransfer.h"

#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/transfer/HtmlConversion.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/Service.h"
#include "core/text/String.h"
#include "platform/display/Clipboard.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "ui/sys/ClipboardServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quorin
{

namespace
{

// The service is looked up at each call, so an installed session takes over at once; the static
// desktop one serves the rest of the time.
ClipboardSession& Session()
{
    static DesktopClipboardSession desktop;
    ClipboardSession* installed = Service<ClipboardSession>::Find();
    return installed != nullptr ? *installed : desktop;
}

// Opens and, when asked, empties; false (after the warning sound) when held.
bool Begin(bool emptyFirst)
{
    ClipboardSession& session = Session();
    if (!session.Open())
    {
        PlayAlertSound(1);
        return false;
    }
    if (emptyFirst && !session.Empty())
    {
        // Closed here because callers call Close only after Begin has returned true.
        session.Close();
        return false;
    }
    return true;
}

struct WordPictureSettings
{
    bool loaded = false;
    int ratioH = 0;
    int ratioV = 0;
    int maxWidth = 18000;
    double ratio = 0.73;
};

WordPictureSettings& PictureSettings()
{
    static WordPictureSettings settings;
    return settings;
}

// The ini file is read once; later edits to these keys have no effect until the program restarts.
void LoadWordPictureSettings()
{
    WordPictureSettings& s = PictureSettings();
    if (s.loaded)
        return;
    const std::string& ini = QuorinIni();
    // The low word is the horizontal base unit; the minimum of 1 keeps the divisions below from
    // dividing by zero.
    const int unit = std::max(1, static_cast<int>(platform::GetDialogBaseUnits() & 0xFFFF));
    // Multiplying before the integer division keeps precision: 36 stays 36 with a unit of 8 and
    // becomes 288 / 10 = 28 with a unit of 10.
    s.ratioH = std::atoi(ReadProfileString("TRAITEMENTDETEXTES", "RATIOWORDH", "36", ini).c_str()) * 8 / unit;
    s.ratioV = std::atoi(ReadProfileString("TRAITEMENTDETEXTES", "RATIOWORDV", "18", ini).c_str()) * 8 / unit;
    s.maxWidth = std::atoi(ReadProfileString("TRAITEMENTDETEXTES", "MAXWORDW", "18000", ini).c_str());
    s.ratio = std::atof(ReadProfileString("TRAITEMENTDETEXTES", "RATIOWORD", ".73", ini).c_str());
    s.loaded = true;
}

} // namespace

bool DesktopClipboardSession::Empty()
{
    platform::Clipboard::Empty();
    return true;
}

// The leading :: selects the global two-argument function, not quorin's own CopyTextToClipboard,
// which itself arrives here through PutText.
bool DesktopClipboardSession::PutText(const std::string& text) { return ::CopyTextToClipboard(String(text.c_str()), false); }

bool DesktopClipboardSession::PutHtml(const std::string& fragment)
{
    return CopyBareHtmlToClipboard(String(fragment.c_str()), false);
}

bool DesktopClipboardSession::PutPicture(const platform::Bitmap& picture)
{
    std::vector<std::uint8_t> png;
    // Encoding is finished before the clipboard is touched, so a picture that cannot be encoded
    // adds nothing.
    if (platform::EncodePng(picture, png) != platform::ImageError::None)
        return false;
    return platform::Clipboard::SetPrivate("image/png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

void CopyTextToClipboard(const std::string& text)
{
    if (text.empty())
        return;
    // Converted before Begin, so the clipboard is not held open during the work.
    const std::optional<std::string> html = TextToHtml(text);
    if (!Begin(true))
        return;
    ClipboardSession& session = Session();
    (void)session.PutText(text);
    if (html)
        (void)session.PutHtml(*html);
    session.Close();
}

void CopyFileToClipboard(const std::string& path, int offset)
{
    if (!Begin(true))
        return;
    ClipboardSession& session = Session();
    const int length = FileExists(path) == 1 ? GetFileLength(path) : 0;
    // The clipboard is already emptied here, so a missing file or an offset outside 0 to length -
    // 1 leaves it empty.
    if (length > 0 && offset >= 0 && offset < length)
    {
        std::string bytes(static_cast<std::size_t>(length - offset), '\0');
        // Only a full read is used: length 100 and offset 40 must give 60 bytes. Passing c_str()
        // ends the text at the first zero byte.
        if (ReadFileBytesAt(bytes.data(), length - offset, path, offset) == length - offset)
            (void)session.PutText(bytes.c_str());
    }
    session.Close();
}

bool ClipboardHasText() { return platform::Clipboard::HasText(); }

bool ScalePictureExtents(PictureRecord& record)
{
    // Also guards the two divisions below.
    if (record.widthExtent == 0 || record.heightExtent == 0)
        return false;
    // The smaller factor keeps the proportions and both sides within 32,000: 1600 by 800 gives
    // min(20, 40) = 20, so 32000 by 16000. For 100 by 50 the factor 320 is cut to 30, giving 3000
    // by 1500.
    double s = std::min(32000.0 / record.widthExtent, 32000.0 / record.heightExtent);
    s = std::min(s, 30.0);
    record.widthExtent = static_cast<int>(record.widthExtent * s);
    record.heightExtent = static_cast<int>(record.heightExtent * s);
    return true;
}

void CopyMetafilePictureToClipboard(PictureRecord& record, bool emptyFirst)
{
    // Scaling comes first, so a zero extent never opens or empties the clipboard; the record stays
    // scaled even when Begin then fails.
    if (!ScalePictureExtents(record) || !Begin(emptyFirst))
        return;
    if (record.picture)
        (void)Session().PutPicture(*record.picture);
    Session().Close();
}

// With a ratio of 0.73, 20000 becomes 14600, while 50000 would give 36500 and is held at 32767.
int RichTextExtent(int extent, double ratio)
{
    // A metafile's extents are 16-bit: a larger one is the largest, never a
    // wrapped negative size.
    const double scaled = std::round(extent * ratio);
    return static_cast<int>(std::clamp(scaled, 0.0, 32767.0));
}

void CopyPictureAsRtf(PictureRecord& record, bool emptyFirst)
{
    LoadWordPictureSettings();
    const WordPictureSettings& s = PictureSettings();
    // The extents are reduced in place, so a second call with the same record shrinks them again.
    record.widthExtent = RichTextExtent(record.widthExtent, s.ratio);
    record.heightExtent = RichTextExtent(record.heightExtent, s.ratio);
    RichTextPictureBuilder* builder = Service<RichTextPictureBuilder>::Find();
    if (builder == nullptr || !record.picture)
        return;
    (void)builder->CopyPicture(*record.picture, record.widthExtent, record.heightExtent, s.ratioH, s.ratioV, s.maxWidth,
                               emptyFirst);
}

void CopyBitmapToClipboard(const platform::Bitmap& bitmap, bool emptyFirst)
{
    if (!Begin(emptyFirst))
        return;
    (void)Session().PutPicture(bitmap);
    Session().Close();
}

void CopyResultPicture(PictureRecord& record)
{
    if (!Begin(true))
        return;
    // Emptied once and closed, because each format below opens the clipboard for itself. They pass
    // false for emptyFirst, otherwise each would wipe the one before.
    Session().Close();
    // The values add up as bits: 5 gives the bitmap and rich text, 7 all three.
    const int formats = Prefs().copieimage;
    if ((formats & 4) && record.picture)
        CopyBitmapToClipboard(*record.picture, false);
    if (formats & 1)
        CopyPictureAsRtf(record, false);
    if (formats & 2)
        CopyMetafilePictureToClipboard(record, false);
}

} // namespace quorin
