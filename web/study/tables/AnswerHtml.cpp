/*
 * Filters HTML typed into answers and attribute text meant for table cells. SanitizeAnswerHtml
 * walks the text once, copying plain characters and handing each '<' to ParseAnswerTag; a tag on
 * the element list is then written anew by RebuildAnswerTag, never copied as typed.
 * SafeCellAttributes wraps its input in a made-up td tag so that the same parser can split it,
 * then applies its own shorter attribute list. The lists hold lower-case names and compare
 * exactly, which works because the parser lowers element and attribute names.
 */
#include "web/study/tables/AnswerHtml.h"

#include "core/text/StdString.h"
#include "web/study/StudyText.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace
{

// Changes bytes one for one, so a position found in the lowered copy is also valid in the original
// text. The unsigned char parameter matters: std::tolower is undefined for negative values.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// An element missing here loses its tags but keeps the text between them, unless
// DropsAnswerContent names it.
bool IsAllowedAnswerElement(const std::string& name)
{
    return IsOneOf(name, {"b", "i", "u", "em", "strong", "small", "big", "sub", "sup", "s", "strike", "font",
                          "br", "p", "div", "span", "hr", "center", "blockquote", "pre", "h1", "h2", "h3", "h4",
                          "h5", "h6", "ul", "ol", "li", "dl", "dt", "dd", "table", "thead", "tbody", "tfoot", "tr",
                          "td", "th", "caption", "img"});
}

// Elements whose content goes with them.
bool DropsAnswerContent(const std::string& name)
{
    return IsOneOf(name, {"script", "style", "iframe", "frame", "frameset", "object", "embed", "applet",
                          "textarea", "select", "noscript", "title"});
}

// The first list holds for every element, the later ones add to it for one kind. A name found in
// none, such as "onclick", is refused; "style" is refused here too, though SafeCellAttributes
// takes it.
bool IsAllowedAnswerAttribute(const std::string& element, const std::string& name)
{
    if (IsOneOf(name, {"class", "align", "title", "width", "height"}))
        return true;
    if (element == "img")
        return IsOneOf(name, {"src", "alt", "border"});
    if (element == "font")
        return IsOneOf(name, {"color", "size", "face"});
    if (element == "td" || element == "th")
        return IsOneOf(name, {"colspan", "rowspan", "valign", "bgcolor", "nowrap"});
    if (element == "table")
        return IsOneOf(name, {"border", "cellspacing", "cellpadding", "bgcolor"});
    if (element == "tr")
        return IsOneOf(name, {"valign", "bgcolor"});
    return false;
}

// An address is kept when it has no scheme, or http, https or mailto; blanks
// and control bytes inside a scheme count for nothing (browsers skip them).
bool IsSafeAnswerAddress(const std::string& value)
{
    // Blanks go before the scheme is read, so "java script:x" is judged as "javascript:x" and
    // refused.
    std::string compact;
    for (const char c : value)
        if (static_cast<unsigned char>(c) > ' ')
            compact += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t colon = compact.find(':');
    if (colon == std::string::npos)
        return true;
    // A colon after the first '/', '?' or '#' belongs to the path or query, not to a scheme: in
    // "pics/a:b.png" the slash is at 4 and the colon at 6, so the address counts as relative.
    const std::size_t stop = compact.find_first_of("/?#");
    if (stop != std::string::npos && stop < colon)
        return true;
    const std::string scheme = compact.substr(0, colon);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// Looks anywhere in the value, not only at its start, since it is applied to attributes of every
// kind and not just to addresses.
bool HoldsScriptAddress(const std::string& value)
{
    std::string compact;
    for (const char c : value)
        if (static_cast<unsigned char>(c) > ' ')
            compact += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return compact.find("javascript:") != std::string::npos || compact.find("vbscript:") != std::string::npos
           || compact.find("expression(") != std::string::npos;
}

// One parsed tag, with lower-case names and attribute values as typed, in their order and with
// repeats. ParseAnswerTag only sets closing to true and appends attributes, so each call needs a
// fresh object.
struct AnswerTag
{
    bool closing = false;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t end = 0; // after '>'
};

// The tag at text[at] == '<'; false when it is no tag (a lone '<').
bool ParseAnswerTag(const std::string& text, std::size_t at, AnswerTag& tag)
{
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/')
    {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])))
        ++i;
    // A name must follow at once: "< b" is no tag. The name ends at the first character that is no
    // letter or digit.
    if (i == nameStart)
        return false;
    tag.name = LowerAscii(std::string_view(text).substr(nameStart, i - nameStart));
    // Each round consumes at least one character, so the loop ends. Slashes between attributes are
    // skipped like blanks, which lets "<br/>" parse as "br" without attributes.
    while (i < text.size() && text[i] != '>')
    {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '/')
        {
            ++i;
            continue;
        }
        const std::size_t attributeStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != '>' && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string name = LowerAscii(std::string_view(text).substr(attributeStart, i - attributeStart));
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string value;
        if (i < text.size() && text[i] == '=')
        {
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            // A quoted value may hold '>' without ending the tag. If its closing quote is missing,
            // the whole tag is rejected.
            if (i < text.size() && (text[i] == '"' || text[i] == '\''))
            {
                const char quote = text[i++];
                const std::size_t close = text.find(quote, i);
                if (close == std::string::npos)
                    return false;
                value = text.substr(i, close - i);
                i = close + 1;
            }
            else
            {
                const std::size_t valueStart = i;
                while (i < text.size() && text[i] != '>' && !std::isspace(static_cast<unsigned char>(text[i])))
                    ++i;
                value = text.substr(valueStart, i - valueStart);
            }
        }
        // The name is empty when a stray '=' starts an attribute, as in "<td =5>"; the value has
        // been consumed and is dropped.
        if (!name.empty())
            tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    if (i >= text.size())
        return false;
    tag.end = i + 1;
    return true;
}

std::string RebuildAnswerTag(const AnswerTag& tag)
{
    // A closing tag is written without attributes, whatever was typed in it.
    if (tag.closing)
        return "</" + tag.name + ">";
    std::string out = "<" + tag.name;
    for (const auto& [name, value] : tag.attributes)
    {
        if (!IsAllowedAnswerAttribute(tag.name, name) || HoldsScriptAddress(value))
            continue;
        if (name == "src" && !IsSafeAnswerAddress(value))
            continue;
        out += " " + name + "=\"" + EscapeAttribute(value) + "\"";
    }
    return out + (tag.name == "br" || tag.name == "hr" || tag.name == "img" ? " />" : ">");
}

// SafeCellAttributes writes values between double quotes without escaping them, so a value holding
// a quote or an angle bracket has to be refused whole.
bool IsSafeCellAttributeValue(const std::string& value)
{
    return value.find_first_of("\"'<>") == std::string::npos && !HoldsScriptAddress(value);
}

} // namespace

String SanitizeAnswerHtml(const String& input)
{
    const std::string text = ToStdString(input);
    std::string out;
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '>')
        {
            out += "&gt;";
            ++i;
            continue;
        }
        if (c != '<')
        {
            out += c;
            ++i;
            continue;
        }
        // Must come before the tag parser, which fails on "<!--" and would make the loop stop
        // there. A comment left open drops the rest of the text.
        if (text.compare(i, 4, "<!--") == 0)
        {
            const std::size_t close = text.find("-->", i + 4);
            i = close == std::string::npos ? text.size() : close + 3;
            continue;
        }
        // When parsing fails, the next character decides: "a < b" becomes "a &lt; b" and the scan
        // goes on, while "a <b" ends the output after "a ".
        AnswerTag tag;
        if (!ParseAnswerTag(text, i, tag))
        {
            // A '<' that opens no tag, or a tag left open to the end.
            if (i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == '?' || text[i + 1] == '/'
                                        || std::isalpha(static_cast<unsigned char>(text[i + 1]))))
                break;
            out += "&lt;";
            ++i;
            continue;
        }
        i = tag.end;
        if (!tag.closing && DropsAnswerContent(tag.name))
        {
            // The search runs on a lowered copy because tag.name is in lower case, so "</SCRIPT>"
            // closes "<script>" as well. Without a closing tag everything to the end of the text
            // is dropped.
            const std::string lower = LowerAscii(text);
            const std::size_t close = lower.find("</" + tag.name, i);
            const std::size_t closeEnd = close == std::string::npos ? std::string::npos : lower.find('>', close);
            i = closeEnd == std::string::npos ? text.size() : closeEnd + 1;
            continue;
        }
        if (IsAllowedAnswerElement(tag.name))
            out += RebuildAnswerTag(tag);
    }
    return FromStdString(out);
}

String SafeCellAttributes(const String& input)
{
    const std::string text = ToStdString(input);
    AnswerTag tag;
    // The added '>' closes the tag, so only an unclosed quote makes parsing fail, and then no
    // attribute is kept. A '>' outside quotes in the input ends the tag early and what follows it
    // is ignored. For example, width=50 onclick=x comes out as width="50" after a blank.
    if (!ParseAnswerTag("<td " + text + ">", 0, tag))
        return String();
    std::string out;
    for (const auto& [name, value] : tag.attributes)
        if (IsOneOf(name, {"class", "style", "bgcolor", "align", "width", "height"}) && IsSafeCellAttributeValue(value))
            out += " " + name + "=\"" + value + "\"";
    return FromStdString(out);
}
