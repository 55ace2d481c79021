#include "html/HtmlCharset.h"

#include <atomic>
#include <mutex>

namespace
{

// Guards charsetName and charsetMetaTag.
std::mutex htmlCharsetLock;
String charsetName = "windows-1252";
String charsetMetaTag = "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\"/>\r\n";
// Read by every escaping of every page: a flag of its own, without the lock.
std::atomic<bool> utf8Output{false};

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
// Its UTF-8 flag again, -1 when the thread has none: a plain thread-local
// needs no initialisation call on each read, and every escaping reads it.
thread_local signed char threadUtf8 = -1;

signed char Utf8State(const ScopedHtmlCharset::Values& values)
{
    return values.set ? static_cast<signed char>(values.utf8) : static_cast<signed char>(-1);
}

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
    utf8Output.store(values.utf8, std::memory_order_relaxed);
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
    if (threadUtf8 >= 0)
        return threadUtf8 != 0;
    return utf8Output.load(std::memory_order_relaxed);
}

ScopedHtmlCharset::ScopedHtmlCharset(const String& name) : previous(std::move(threadCharset))
{
    threadCharset = MakeValues(name);
    threadUtf8 = Utf8State(threadCharset);
}

ScopedHtmlCharset::~ScopedHtmlCharset()
{
    threadCharset = std::move(previous);
    threadUtf8 = Utf8State(threadCharset);
}
