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

// The calling thread's own character set, while a ScopedHtmlCharset lives.
thread_local ScopedHtmlCharset::Values threadCharset;

ScopedHtmlCharset::Values MakeValues(const String& name)
{
    ScopedHtmlCharset::Values values;
    values.set = true;
    values.name = SanitizeName(name);
    if (values.name.IsEmpty())
        values.name = "windows-1252";
    values.metaTag = "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + values.name + "\"/>\r\n";
    values.utf8 = values.name.Compare("utf-8", false) == 0;
    return values;
}

} // namespace

void SetHtmlCharset(const String& name)
{
    ScopedHtmlCharset::Values values = MakeValues(name);
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    charsetName = std::move(values.name);
    charsetMetaTag = std::move(values.metaTag);
    utf8Output = values.utf8;
}

String GetHtmlCharset()
{
    if (threadCharset.set)
        return threadCharset.name;
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    return charsetName;
}

String GetHtmlCharsetMetaTag()
{
    if (threadCharset.set)
        return threadCharset.metaTag;
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    return charsetMetaTag;
}

bool IsHtmlUtf8Output()
{
    if (threadCharset.set)
        return threadCharset.utf8;
    std::lock_guard<std::mutex> hold(htmlCharsetLock);
    return utf8Output;
}

ScopedHtmlCharset::ScopedHtmlCharset(const String& name) : previous(std::move(threadCharset))
{
    threadCharset = MakeValues(name);
}

ScopedHtmlCharset::~ScopedHtmlCharset() { threadCharset = std::move(previous); }
