/*
 * Lets a callback write HTML into a standard string, and escapes strings by way of String. Both
 * WriteHtml forms end in AppendHtml, which sets an HTMLOutputStream over a small stream appending
 * to the caller's string, so what the string already holds stays.
 */
#include "web/study/StudyText.h"

#include "core/io/OutputStream.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"

namespace
{

// Appends to a standard string, whose growth stays cheap for whole pages.
class StudyTextOutputStream : public OutputStream
{
public:
    explicit StudyTextOutputStream(std::string& target) : target(target) {}
    int Write(const void* bytes, int n) override
    {
        // Also keeps a negative count from turning into a huge size_t below.
        if (n <= 0)
            return 0;
        target.append(static_cast<const char*>(bytes), static_cast<std::size_t>(n));
        return n;
    }

private:
    std::string& target;
};

} // namespace

std::string WriteHtml(const std::function<void(HTMLOutputStream&)>& write) { return WriteHtml(write, 0); }

std::string WriteHtml(const std::function<void(HTMLOutputStream&)>& write, std::size_t expectedBytes)
{
    std::string text;
    text.reserve(expectedBytes);
    AppendHtml(text, write);
    return text;
}

void AppendHtml(std::string& text, const std::function<void(HTMLOutputStream&)>& write)
{
    // Declared before html, which writes through it, so that it is destroyed after it.
    StudyTextOutputStream buffer(text);
    HTMLOutputStream html(buffer);
    write(html);
}

std::string EscapeText(const std::string& text) { return ToStdString(EscapeHtmlText(FromStdString(text), false)); }

std::string EscapeAttribute(const std::string& text) { return ToStdString(EscapeHtmlAttribute(FromStdString(text))); }

std::string EscapeLink(const std::string& address) { return ToStdString(EscapeHtmlLink(FromStdString(address))); }
