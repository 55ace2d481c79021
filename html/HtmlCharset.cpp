#include "html/HtmlCharset.h"

#include <mutex>

namespace
{

// Guards charsetName, charsetMetaTag and utf8Output.
std::mutex htmlCharsetLock;
String charsetName = "windows-1252";
String charsetMetaTag = "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\"/>\r\n";
bool utf8Output = false;

// Charset names come from settings; keep the tag well formed whatever they hold.
String SanitizeName(const String& name)
{
    String out;
    for (int i = 0; i < name.GetLength(); i++)
    {
        char c = name[i];
        if (c == '"' || c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) < 0x20)
            continue;
        out.AppendChar(c);
    }
    return out;
}

} // namespace

void SetHtmlCharset(const String& name)
{
    String clean = SanitizeName(name);
    if (clean.IsEmpty())
        clean = "windows-1252";
    String tag = "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + clean + "\"/>\r\n";
    bool utf8 = clean.Compare("utf-8", false) == 0;
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    charsetName = clean;
    charsetMetaTag = tag;
    utf8Output = utf8;
}

String GetHtmlCharset()
{
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    return charsetName;
}

String GetHtmlCharsetMetaTag()
{
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    return charsetMetaTag;
}

bool IsHtmlUtf8Output()
{
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    return utf8Output;
}
