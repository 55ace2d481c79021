#include "web/study/StudyText.h"

#include "core/io/OutputStream.h"
#include "web/html/HTMLOutputStream.h"
#include "web/html/HtmlEscape.h"

std::string WriteHtml(const std::function<void(HTMLOutputStream&)>& write)
{
    String text;
    {
        BufferOutputStream buffer(text);
        HTMLOutputStream html(buffer);
        write(html);
    }
    return ToStdString(text);
}

std::string EscapeText(const std::string& text) { return ToStdString(EscapeHtmlText(FromStdString(text), false)); }

std::string EscapeAttribute(const std::string& text) { return ToStdString(EscapeHtmlAttribute(FromStdString(text))); }
