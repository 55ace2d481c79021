// The files a published page links to: pictures, style sheets, scripts and
// further pages of its own folder, sent after it.
#include "web/publish/Publisher.h"

#include "core/io/InputStream.h"
#include "html/HTMLInputStream.h"

#include <string>

namespace
{

// A name can follow a quote, as in src="a.gif", a bracket, as in url(a.gif), or a slash, which
// drops the folders written before the name.
bool IsLinkDelimiter(char c) { return c == '"' || c == '(' || c == '/'; }

// The path is made absolute first, so that a page given relative to the current directory and the
// same page given in full share one key.
std::string LinkedPageKey(const File& page) { return String(page.MakeAbsolute(File::GetCurrentDirectory())).GetText(); }

} // namespace

File FindLinkedFile(const String& attributeText, const char* extension, const File& pageFolder)
{
    const String suffix = String(".") + extension;
    // A match inside a longer extension moves on to the next one: looking for "htm" in "page.html"
    // finds ".htm" followed by 'l', which ends no name.
    for (int at = attributeText.FindText(suffix); at >= 0; at = attributeText.FindText(suffix, at + 1))
    {
        const int end = at + suffix.GetLength();
        if (end >= attributeText.GetLength() || (attributeText[end] != '"' && attributeText[end] != ')'))
            continue;
        if (at == 0)
            return File();
        int start = at - 1;
        while (start >= 0 && !IsLinkDelimiter(attributeText[start]))
            --start;
        if (start < 0)
            return File();
        // For href="docs/a.htm" the dot is at 12, end is 16 and the scan back stops at the slash
        // at 10, so the name is the 5 characters from 11: "a.htm".
        const String name = attributeText.Mid(start + 1, end - start - 1);
        // A drive or scheme colon, a backslash or a bare extension gives no file, and later
        // matches in the text are not tried.
        if (name.FindChar('\\') >= 0 || name.FindChar(':') >= 0 || name == suffix)
            return File();
        return File(String(pageFolder) + "/" + name);
    }
    return File();
}

bool Publisher::UploadPageWithLinks(const File& page, WaitCopyDialog* waitDialog)
{
    // The key goes in before the upload, so when a.htm links to b.htm and b.htm links back, the
    // second visit to a.htm returns here and the recursion ends.
    if (!pagesSent.insert(LinkedPageKey(page)).second)
        return true; // sent already in this publication
    return UploadPage(page, waitDialog) && UploadLinkedFiles(page, waitDialog);
}

bool Publisher::UploadScriptWithLinks(const File& file, WaitCopyDialog* waitDialog)
{
    return UploadScriptFile(file, waitDialog) && UploadLinkedFiles(file, waitDialog);
}

bool Publisher::UploadLinkedFiles(const File& page, WaitCopyDialog* waitDialog)
{
    const String extension = page.GetExtension().ToLower();
    if (extension != "htm" && extension != "html")
        return true;
    // The page may arrive here straight from SendFile or UploadScriptWithLinks, which record
    // nothing; without this a link back to the page would send it again.
    pagesSent.insert(LinkedPageKey(page));
    FileInputStream input;
    if (!input.Open(page))
        return true;
    const File folder = page.GetDirectory();
    HTMLInputStream html(input);
    String tag;
    String attributes;
    while (html.Next())
    {
        if (!html.GetTag(tag, attributes))
            continue;
        // One tag yields at most one file, and page extensions are tried before pictures, styles
        // and scripts.
        bool taken = false;
        for (const char* linkedPage : {"htm", "html"})
        {
            const File found = FindLinkedFile(attributes, linkedPage, folder);
            if (!String(found).IsEmpty())
            {
                (void)UploadPageWithLinks(found, waitDialog); // said to the user; the scan goes on
                taken = true;
                break;
            }
        }
        for (const char* linked : {"gif", "jpg", "jpe", "jpeg", "png", "css", "js"})
        {
            if (taken)
                break;
            const File found = FindLinkedFile(attributes, linked, folder);
            if (!String(found).IsEmpty())
            {
                (void)UploadPage(found, waitDialog);
                taken = true;
            }
        }
    }
    // The result is true even when a linked file failed, so a broken link does not stop the
    // caller's publication.
    input.Close();
    return true;
}
