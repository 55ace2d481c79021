/*
 * Puts text or HTML on the clipboard, emptying it first when asked. Both HTML functions share
 * CopyHtmlBlock and differ only in the layout of the Windows block.
 */
#include "ui/sys/ClipboardServices.h"

#include "platform/display/Clipboard.h"

#include <string_view>

namespace
{

// The view does not own its bytes, so the String must outlive it.
std::string_view Bytes(const String& text)
{
    // Up to the first zero byte, as the clipboard took zero-terminated text.
    return std::string_view(text.GetText());
}

} // namespace

bool CopyTextToClipboard(const String& text, bool emptyFirst)
{
    if (emptyFirst)
        platform::Clipboard::Empty();
    // Held in a local so that the bytes stay alive during the SetText call.
    const String utf8 = text.ToUTF8();
    return platform::Clipboard::SetText(Bytes(utf8));
}

namespace
{

bool CopyHtmlBlock(const String& fragment, bool emptyFirst, platform::HtmlBlockLayout layout)
{
    if (emptyFirst)
        platform::Clipboard::Empty();
    const std::string block = platform::MakeHtmlClipboardBlock(Bytes(fragment), layout);
    // Both formats are tried even if the first fails; success needs both.
    const bool html = platform::Clipboard::SetHtml(Bytes(fragment));
    const bool windowsBlock = platform::Clipboard::SetPrivate(HtmlClipboardFormatName, block);
    return html && windowsBlock;
}

} // namespace

bool CopyHtmlToClipboard(const String& fragment, bool emptyFirst)
{
    return CopyHtmlBlock(fragment, emptyFirst, platform::HtmlBlockLayout::Document);
}

bool CopyBareHtmlToClipboard(const String& fragment, bool emptyFirst)
{
    return CopyHtmlBlock(fragment, emptyFirst, platform::HtmlBlockLayout::Bare);
}
