#include "web/study/PageWrapper.h"

#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyText.h"

#include <cstdio>

namespace
{

constexpr char Crlf[] = "\r\n";

// Position of needle in text at or after from, without regard to case or
// accents; npos when absent.
std::size_t FindFolded(const std::string& text, const std::string& needle, std::size_t from = 0)
{
    if (needle.empty() || text.size() < needle.size())
        return std::string::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i)
    {
        std::size_t k = 0;
        while (k < needle.size()
               && FoldChar(static_cast<unsigned char>(text[i + k])) == FoldChar(static_cast<unsigned char>(needle[k])))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string::npos;
}

std::vector<std::string> TemplateLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string BodyParts(const WrapParts& parts)
{
    return parts.styleLinks + parts.scriptLinks + ToPageCharset(parts.headText) + parts.body + parts.signature;
}

// A piece of a template line with its first title and direction
// placeholders replaced.
std::string ReplacePlaceholders(std::string line, const WrapParts& parts)
{
    std::string out;
    const std::pair<const char*, std::string> placeholders[] = {{"TitreQuorin", EscapeText(parts.title)},
                                                                 {"OrientationQuorin", parts.direction}};
    for (const auto& [placeholder, value] : placeholders)
    {
        const std::size_t at = FindFolded(line, placeholder);
        if (at == std::string::npos)
            continue;
        out += line.substr(0, at) + value;
        line = line.substr(at + std::char_traits<char>::length(placeholder));
    }
    return out + line;
}

std::string WrapInTemplate(const WrapParts& parts)
{
    std::string out;
    bool placed = false;
    for (std::string line : TemplateLines(parts.pageTemplate))
    {
        if (!placed)
        {
            std::size_t at = FindFolded(line, "PageQuorin");
            std::size_t skip = 10;
            if (at == std::string::npos)
            {
                skip = 0;
                at = FindFolded(line, "</BODY>");
                if (at == std::string::npos)
                    at = FindFolded(line, "</HTML>");
            }
            if (at != std::string::npos)
            {
                // A title before the body on the same line is filled in as well.
                out += ReplacePlaceholders(line.substr(0, at), parts) + BodyParts(parts);
                line = line.substr(at + skip);
                placed = true;
            }
        }
        out += ReplacePlaceholders(line, parts) + Crlf;
    }
    if (!placed)
        out += BodyParts(parts);
    return out;
}

std::string BodyAttributes(const WrapParts& parts)
{
    std::string attributes;
    const StudySheet* sheet = parts.sheet;
    if (sheet != nullptr && sheet->backgroundColour >= 0)
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%06X", sheet->backgroundColour & 0xFFFFFF);
        attributes += std::string("bgcolor=\"") + colour + "\"";
    }
    else if (sheet != nullptr && !sheet->backgroundPicture.empty())
        attributes += "background=\"" + EscapeAttribute(parts.backgroundName) + "\"";
    if (parts.answerForm == AnswerJava)
        attributes += " leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\"";
    if (sheet != nullptr && (sheet->kind == 4 || sheet->kind == 5) && sheet->centred)
        attributes += " style=\"text-align:center\"";
    return attributes;
}

} // namespace

std::string FixedHeadLines()
{
    return ToStdString(GetHtmlCharsetMetaTag()) + "<meta http-equiv=\"expires\" content=\"0\"/>\r\n"
           "<meta http-equiv=\"pragma\" content=\"no-cache\"/>\r\n"
           "<meta http-equiv=\"Cache-Control\" content=\"no-cache, no-store, must-revalidate\"/>\r\n"
           "<meta name=\"robots\" content=\"noindex, nofollow\"/>\r\n"
           "<meta name=\"viewport\" content=\"width=device-width\"/>\r\n";
}

bool HoldsUrlCharactersOnly(const std::string& text)
{
    static constexpr std::string_view Allowed = "-._~:/?#[]@!$&()*+,;=%";
    for (char c : text)
    {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && Allowed.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

std::string StyleSheetLinks(const StudySheet* sheet, const std::string& css)
{
    auto link = [](const std::string& href) {
        return "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeAttribute(href) + "\"/>\r\n";
    };
    std::string links = link("/talvek.css");
    if (sheet != nullptr && !sheet->skinStyleSheet.empty())
        links += link(sheet->skinStyleSheet);
    if (!css.empty() && HoldsUrlCharactersOnly(css))
        links += link(css);
    return links;
}

std::string ScriptLinks(const std::vector<std::string>& names)
{
    std::string links;
    for (const std::string& name : names)
        links += "<script type=\"text/javascript\" src=\"/" + EscapeAttribute(name) + "\"></script>\r\n";
    return links;
}

std::string GetServerURL(const std::string& host, int port)
{
    std::string url = host;
    if (url.find("://") == std::string::npos)
        url = "http://" + url;
    const bool https = url.compare(0, 8, "https://") == 0;
    if ((!https && port != 80) || (https && port != 443))
        url += ":" + std::to_string(port);
    return url;
}

std::string ToPageCharset(const std::string& text)
{
    return IsHtmlUtf8Output() ? ToStdString(FromStdString(text).ToUTF8()) : text;
}

std::string WrapPage(const WrapParts& parts)
{
    switch (parts.answerForm)
    {
    case AnswerXml: case AnswerCsv: case AnswerText: case AnswerXls:
        return parts.body;
    default:
        break;
    }
    if (!parts.pageTemplate.empty())
        return WrapInTemplate(parts);
    const std::string head = FixedHeadLines() + parts.styleLinks + parts.scriptLinks + ToPageCharset(parts.headText);
    return WriteHtml([&](HTMLOutputStream& html) {
        html.BeginPage(FromStdString(parts.title), FromStdString(head), FromStdString(BodyAttributes(parts)), FromStdString(parts.direction));
        html.WriteRaw(FromStdString(parts.body + parts.signature));
        html.EndPage(true);
    });
}
