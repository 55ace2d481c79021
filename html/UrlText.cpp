/*
 * Cuts an address into scheme with host, path and port by walking along its characters, and makes
 * plain file names out of free text. GetURLPath is SplitURL with only the path asked for.
 */
#include "html/UrlText.h"

namespace
{

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The integer written at text[from...], 0 when there is none; bounded so that
// a long run of digits cannot overflow.
int ReadPort(const String& text, int from)
{
    int value = 0;
    for (int i = from; i < text.GetLength() && IsDigit(text[i]); i++)
    {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is at most 65535 before the next multiplication;
        // "70000" gives 0, as if no port were written.
        if (value > 0xFFFF)
            return 0;
    }
    return value;
}

} // namespace

void SplitURL(const String& text, String* schemeAndHost, File* path, int* port)
{
    String head;
    String rest = text;
    int foundPort = 0;
    int n = text.GetLength();
    int colon = text.FindChar(':');
    bool hasHost = colon >= 0 && colon + 2 < n && IsSlash(text[colon + 1]) && IsSlash(text[colon + 2]);
    if (hasHost)
    {
        int hostStart = colon + 3;
        int hostEnd = hostStart;
        while (hostEnd < n && !IsSlash(text[hostEnd]) && text[hostEnd] != ':')
            hostEnd++;
        head = text.Left(hostEnd);
        int pathStart = hostEnd;
        if (hostEnd < n && text[hostEnd] == ':')
        {
            foundPort = ReadPort(text, hostEnd + 1);
            pathStart = hostEnd + 1;
            while (pathStart < n && !IsSlash(text[pathStart]))
                pathStart++;
        }
        if (pathStart < n)
            pathStart++; // the separator after the host or port
        int pathEnd = pathStart;
        while (pathEnd < n && !(text[pathEnd] == ':' && pathEnd + 1 < n && IsDigit(text[pathEnd + 1])))
            pathEnd++;
        rest = text.Mid(pathStart, pathEnd - pathStart);
        if (!foundPort && pathEnd < n)
            foundPort = ReadPort(text, pathEnd + 1);
    }
    if (schemeAndHost)
        *schemeAndHost = head;
    if (path)
        *path = File(rest, '/');
    if (port)
        *port = foundPort;
}

File GetURLPath(const String& text)
{
    File path;
    SplitURL(text, nullptr, &path, nullptr);
    return path;
}

File MakeUrlName(const String& text)
{
    // Folding comes before the test, so that an accented letter is kept as its plain one instead
    // of being dropped. Slashes are dropped too, which leaves a single name without folders.
    String folded = text.ToLowerNoAccents();
    String out;
    for (int i = 0; i < folded.GetLength(); i++)
    {
        char c = folded[i];
        bool keep = (c >= 'a' && c <= 'z') || IsDigit(c) || c == '.' || c == '&' || c == '-' || c == '_';
        if (keep)
            out.AppendChar(c);
    }
    return File(out, '/');
}
