/*
 * Assembles the final page around a body that is already written. WrapPage takes one of three
 * ways: data formats go out as they are, a template is walked line by line and filled in, and
 * without a template a frame is written around the body. The smaller functions prepare the style,
 * script and address pieces that callers hand over, partly through WrapParts.
 */
#include "web/study/PageWrapper.h"

#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"
#include "ui/texts/Translation.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyText.h"

#include <cstdio>

namespace
{

constexpr char Crlf[] = "\r\n";

// The three marks of a page template are interface texts: a translated
// interface names them in its own language, as its templates are written.
struct TemplateMarks
{
    std::string page = ToStdString(InterfaceText("PageQuorin"));
    std::string title = ToStdString(InterfaceText("TitreQuorin"));
    std::string direction = ToStdString(InterfaceText("OrientationQuorin"));
};

// Position of needle in text at or after from, without regard to case or
// accents; npos when absent.
std::size_t FindFolded(std::string_view text, std::string_view needle, std::size_t from = 0)
{
    // An empty needle counts as absent. Otherwise a mark with an empty text would match at the
    // start of every line.
    if (needle.empty() || text.size() < needle.size())
        return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i)
    {
        std::size_t k = 0;
        // The casts keep accented bytes from becoming negative where char is signed.
        while (k < needle.size()
               && FoldChar(static_cast<unsigned char>(text[i + k])) == FoldChar(static_cast<unsigned char>(needle[k])))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// The template's lines without their line ends, as views into it.
std::vector<std::string_view> TemplateLines(std::string_view text)
{
    // The views point into text, so the result must not outlive it.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // Stepping past the line feed means a final one adds no empty line: "a\nb\n" gives two
        // lines.
        start = end + 1;
    }
    return lines;
}

void AppendBodyParts(std::string& out, const WrapParts& parts)
{
    // Only headText is converted here; the other parts must already be in the page's character
    // set.
    out += parts.styleLinks;
    out += parts.scriptLinks;
    out += ToPageCharset(parts.headText);
    out += parts.body;
    out += parts.signature;
}

// A piece of a template line with its first title and direction
// placeholders replaced, appended to out.
void AppendReplaced(std::string& out, std::string_view line, std::string_view title, const WrapParts& parts,
                    const TemplateMarks& marks)
{
    const std::pair<std::string_view, std::string_view> placeholders[] = {{marks.title, title},
                                                                           {marks.direction, parts.direction}};
    for (const auto& [placeholder, value] : placeholders)
    {
        const std::size_t at = FindFolded(line, placeholder);
        if (at == std::string_view::npos)
            continue;
        // Everything up to the placeholder goes out first, then its value; cutting the line behind
        // it keeps the inserted value from being searched for the next placeholder.
        out += line.substr(0, at);
        out += value;
        line.remove_prefix(at + placeholder.size());
    }
    out += line;
}

std::string WrapInTemplate(const WrapParts& parts)
{
    std::string out;
    // Sized for all the large parts plus some slack, so that appending a big body seldom has to
    // move the text.
    out.reserve(parts.pageTemplate.size() + parts.body.size() + parts.styleLinks.size() + parts.scriptLinks.size()
                + parts.headText.size() + parts.signature.size() + 256);
    bool placed = false;
    const std::string title = EscapeText(parts.title);
    const TemplateMarks marks;
    for (std::string_view line : TemplateLines(parts.pageTemplate))
    {
        // The body goes in once: after the first match, later page marks are no longer looked for.
        if (!placed)
        {
            std::size_t at = FindFolded(line, marks.page);
            // The page mark itself is dropped, so "<td>PageQuorin</td>" becomes "<td>", the body,
            // "</td>". A closing tag used as fallback has to survive, hence skip 0: the body lands
            // in front of it.
            std::size_t skip = marks.page.size();
            if (at == std::string_view::npos)
            {
                skip = 0;
                at = FindFolded(line, "</BODY>");
                if (at == std::string_view::npos)
                    at = FindFolded(line, "</HTML>");
            }
            if (at != std::string_view::npos)
            {
                // A title before the body on the same line is filled in as well.
                AppendReplaced(out, line.substr(0, at), title, parts, marks);
                AppendBodyParts(out, parts);
                line.remove_prefix(at + skip);
                placed = true;
            }
        }
        // Writes the whole line, or what is left of it behind the body, so placeholders after the
        // body on the same line are filled in too.
        AppendReplaced(out, line, title, parts, marks);
        out += Crlf;
    }
    // A template with neither the mark nor a closing tag, even one of blank lines, still delivers
    // the body, at its end.
    if (!placed)
        AppendBodyParts(out, parts);
    return out;
}

std::string BodyAttributes(const WrapParts& parts)
{
    std::string attributes;
    const StudySheet* sheet = parts.sheet;
    // A negative colour means none is set; a colour takes precedence over a picture.
    if (sheet != nullptr && sheet->backgroundColour >= 0)
    {
        char colour[16];
        // The mask keeps 24 bits, so the result is "#" and six digits and fits the buffer: 255
        // gives "#0000FF".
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
    // Quotes, angle brackets, spaces and non-ASCII bytes are missing from the list, so a text
    // holding one is refused as a whole. An empty text passes, which is why StyleSheetLinks tests
    // for that itself.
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
    // The order matters: between rules of equal weight the browser takes the later one, so the
    // skin overrides the common sheet and the request's css overrides both.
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
    // Returned before any template or head is considered, since markup around these formats would
    // spoil the data.
    case AnswerXml: case AnswerCsv: case AnswerText: case AnswerXls:
        return std::string(parts.body);
    default:
        break;
    }
    // On this path FixedHeadLines and BodyAttributes are not used: the template must bring its own
    // meta lines and body attributes.
    if (!parts.pageTemplate.empty())
        return WrapInTemplate(parts);
    const std::string head = FixedHeadLines() + parts.styleLinks + parts.scriptLinks + ToPageCharset(parts.headText);
    // The body goes into the frame once, straight from the caller's text.
    std::string page;
    page.reserve(head.size() + parts.title.size() + parts.body.size() + parts.signature.size() + 256);
    // The opening and closing of the frame are written in two separate calls, with the body and
    // signature appended raw between them, neither escaped nor converted.
    AppendHtml(page, [&](HTMLOutputStream& html) {
        html.BeginPage(FromStdString(parts.title), FromStdString(head), FromStdString(BodyAttributes(parts)), FromStdString(parts.direction));
    });
    page += parts.body;
    page += parts.signature;
    AppendHtml(page, [](HTMLOutputStream& html) { html.EndPage(true); });
    return page;
}
