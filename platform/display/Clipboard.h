#pragma once

#include <string>
#include <string_view>

// The clipboard of the process. Text and HTML are kept as UTF-8 and, when a
// display with a system clipboard is installed, offered to other programs
// and read from them; the program's own formats (known by name) never leave
// the process, except pictures (ClipboardPictures.h), offered under their
// image types. Without such a display the clipboard lives in the process.
// User-interface thread only, like the display.
namespace platform
{

enum class ClipboardFormat
{
    Text,
    Html,
    Rtf, // rich text, as bytes of its own code page
};

// What a display does for the clipboard of its system.
class ClipboardBackend
{
public:
    virtual ~ClipboardBackend() = default;
    // The process put new contents on the clipboard: make them the system's.
    virtual void Claim() = 0;
    // True while the process's contents are the system's clipboard.
    virtual bool OwnsClipboard() = 0;
    // Another program's clipboard contents in a format, as UTF-8; false when
    // it has none (or does not answer in time).
    virtual bool Fetch(ClipboardFormat format, std::string* utf8) = 0;
};

class Clipboard
{
public:
    // Empties the clipboard (the contents of other programs too, once the
    // next Set claims it).
    static void Empty();
    // Each adds one format to what the clipboard holds, as one Windows
    // clipboard session adds formats after emptying it.
    [[nodiscard]] static bool SetText(std::string_view utf8);
    [[nodiscard]] static bool SetHtml(std::string_view utf8);
    // A rich-text document ("Rich Text Format"), offered as text/rtf.
    [[nodiscard]] static bool SetRtf(std::string_view bytes);
    // A format of the program's own, by name; never offered outside (a
    // picture's image type excepted).
    [[nodiscard]] static bool SetPrivate(std::string_view formatName, std::string_view bytes);

    // False when the clipboard has nothing in the format.
    static bool GetText(std::string* utf8);
    static bool GetHtml(std::string* utf8);
    static bool GetPrivate(std::string_view formatName, std::string* bytes);
    static bool HasText();

    // For the display: what the process itself holds (served to other
    // programs), and the news that another program took the clipboard.
    static bool ReadOwn(ClipboardFormat format, std::string* utf8);
    static void OwnershipLost();
    // The display's backend (null: the clipboard of the process only). The
    // display keeps it alive until it sets null again.
    static void SetBackend(ClipboardBackend* backend);
    static ClipboardBackend* GetBackend();
};

// The Windows "HTML Format" block around a UTF-8 fragment: the header with
// the byte offsets of the document and the fragment, then the fragment
// between its comments. The bare layout is the analysis program's: version
// 1.0, nine-digit offsets with the selection lines (a 151-byte header), and
// the fragment right after the header without document or comments.
enum class HtmlBlockLayout
{
    Document,
    Bare,
};
std::string MakeHtmlClipboardBlock(std::string_view fragment, HtmlBlockLayout layout = HtmlBlockLayout::Document);

} // namespace platform
