/*
 * Keeps the process's clipboard in one mutex-guarded store and decides on each read of text or
 * HTML whether that store or the system clipboard answers. A setter writes its format under the
 * lock, releases it, then has the installed backend claim the system clipboard. While another
 * program owns that clipboard, text and HTML come from the backend instead of the store. The
 * backend is called with the lock released, so it may call back into ReadOwn or OwnershipLost. The
 * last functions build HTML blocks whose headers hold byte offsets.
 */
#include "platform/display/Clipboard.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace platform
{

namespace
{

struct Contents
{
    std::mutex lock; // guards everything below
    // The flags, not the strings, tell whether a format is present: SetText with an empty string
    // still counts as text.
    bool hasText = false;
    bool hasHtml = false;
    bool hasRtf = false;
    std::string text;
    std::string html;
    std::string rtf;
    // std::less<> lets GetPrivate look up a string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> privateFormats;
    // Not owned; while it is null the store alone answers.
    ClipboardBackend* backend = nullptr;
};

Contents& Store()
{
    static Contents contents;
    return contents;
}

ClipboardBackend* Backend()
{
    std::lock_guard<std::mutex> hold(Store().lock);
    return Store().backend;
}

// Another program's contents count when the system clipboard is not ours.
bool ForeignOwner(ClipboardBackend* backend) { return backend && !backend->OwnsClipboard(); }

void Claim()
{
    if (ClipboardBackend* backend = Backend())
        backend->Claim();
}

bool Get(ClipboardFormat format, std::string* utf8)
{
    ClipboardBackend* backend = Backend();
    if (ForeignOwner(backend))
        return backend->Fetch(format, utf8);
    return Clipboard::ReadOwn(format, utf8);
}

} // namespace

void Clipboard::Empty()
{
    Contents& c = Store();
    std::lock_guard<std::mutex> hold(c.lock);
    c.hasText = c.hasHtml = c.hasRtf = false;
    c.text.clear();
    c.html.clear();
    c.rtf.clear();
    c.privateFormats.clear();
}

bool Clipboard::SetText(std::string_view utf8)
{
    {
        Contents& c = Store();
        std::lock_guard<std::mutex> hold(c.lock);
        c.text.assign(utf8);
        c.hasText = true;
    }
    // The inner block has released the lock: Claim takes it again through Backend(), and a
    // std::mutex must not be locked twice by one thread.
    Claim();
    return true;
}

bool Clipboard::SetHtml(std::string_view utf8)
{
    {
        Contents& c = Store();
        std::lock_guard<std::mutex> hold(c.lock);
        c.html.assign(utf8);
        c.hasHtml = true;
    }
    Claim();
    return true;
}

bool Clipboard::SetRtf(std::string_view bytes)
{
    {
        Contents& c = Store();
        std::lock_guard<std::mutex> hold(c.lock);
        c.rtf.assign(bytes);
        c.hasRtf = true;
    }
    Claim();
    return true;
}

bool Clipboard::SetPrivate(std::string_view formatName, std::string_view bytes)
{
    if (formatName.empty())
        return false;
    {
        Contents& c = Store();
        std::lock_guard<std::mutex> hold(c.lock);
        // An entry already held under this name is replaced.
        c.privateFormats[std::string(formatName)] = std::string(bytes);
    }
    Claim();
    return true;
}

bool Clipboard::GetText(std::string* utf8) { return Get(ClipboardFormat::Text, utf8); }

bool Clipboard::GetHtml(std::string* utf8) { return Get(ClipboardFormat::Html, utf8); }

bool Clipboard::GetPrivate(std::string_view formatName, std::string* bytes)
{
    // Once another program owns the clipboard, the process's own formats are gone.
    if (ForeignOwner(Backend()))
        return false;
    Contents& c = Store();
    std::lock_guard<std::mutex> hold(c.lock);
    auto found = c.privateFormats.find(formatName);
    if (found == c.privateFormats.end())
        return false;
    // A null pointer turns the call into a test for presence.
    if (bytes)
        *bytes = found->second;
    return true;
}

bool Clipboard::HasText()
{
    std::string ignored;
    return GetText(&ignored);
}

// Answers from the store whoever owns the system clipboard, and leaves the output untouched when
// the format is absent.
bool Clipboard::ReadOwn(ClipboardFormat format, std::string* utf8)
{
    Contents& c = Store();
    std::lock_guard<std::mutex> hold(c.lock);
    const bool has = format == ClipboardFormat::Text ? c.hasText : format == ClipboardFormat::Html ? c.hasHtml : c.hasRtf;
    if (has && utf8)
        *utf8 = format == ClipboardFormat::Text ? c.text : format == ClipboardFormat::Html ? c.html : c.rtf;
    return has;
}

void Clipboard::OwnershipLost()
{
    // Drops the store without a Claim, which would take the clipboard back from its new owner.
    Empty();
}

void Clipboard::SetBackend(ClipboardBackend* backend)
{
    std::lock_guard<std::mutex> hold(Store().lock);
    Store().backend = backend;
}

ClipboardBackend* Clipboard::GetBackend() { return Backend(); }

namespace {

std::string MakeBareHtmlBlock(std::string_view fragment)
{
    // The header's own length is where the fragment starts; every end is the block's end.
    const char* lines[] = {"StartHTML:%09zu\r\n", "EndHTML:%09zu\r\n", "StartFragment:%09zu\r\n",
                           "EndFragment:%09zu\r\n", "StartSelection:%09zu\r\n", "EndSelection:%09zu\r\n"};
    // The version line's 13 bytes plus 21, 19, 25, 23, 26 and 24 for the offset lines; it must
    // follow any edit to them. A 10-byte fragment gets starts of 000000151 and ends of 000000161.
    constexpr std::size_t headerSize = 151;
    std::string block = "Version:1.0\r\n";
    for (int i = 0; i < 6; i++)
    {
        char line[40];
        std::snprintf(line, sizeof line, lines[i], i % 2 == 0 ? headerSize : headerSize + fragment.size());
        block += line;
    }
    block.append(fragment);
    return block;
}

} // namespace

std::string MakeHtmlClipboardBlock(std::string_view fragment, HtmlBlockLayout layout)
{
    if (layout == HtmlBlockLayout::Bare)
        return MakeBareHtmlBlock(fragment);
    // Eight zeros hold the place of each offset, so filling them in later moves nothing. The
    // header takes 97 bytes.
    const std::string header = "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\n"
                               "StartFragment:00000000\r\nEndFragment:00000000\r\n";
    std::string block = header + "<html><body>\r\n<!--StartFragment -->\r\n";
    const std::size_t startHtml = header.size();
    const std::size_t startFragment = block.size() - std::string("<!--StartFragment -->\r\n").size();
    block.append(fragment);
    block += "\r\n";
    const std::size_t endFragment = block.size();
    block += "<!--EndFragment-->\r\n</body>\r\n</html>";
    // The first match is the header's, so the same key inside the fragment stays as it is. For a
    // 10-byte fragment the four offsets are 97, 182, 111 and 146.
    auto put = [&block](const char* key, std::size_t value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08zu", value);
        block.replace(block.find(key) + std::char_traits<char>::length(key), 8, digits);
    };
    put("StartHTML:", startHtml);
    put("EndHTML:", block.size());
    put("StartFragment:", startFragment);
    put("EndFragment:", endFragment);
    return block;
}

} // namespace platform
