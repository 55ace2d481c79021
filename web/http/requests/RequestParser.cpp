/*
 * Turns the text of a request head into method, path, version, header fields and parameters. The
 * assembler tests the request line with IsWellFormedRequestLine first, so ParseHead reports no
 * errors and takes what it finds; ReadContentLength then works on the collected fields. These lie
 * in one vector as name, value, name, value, which is why the lookups step by two. Nothing is kept
 * between calls: results go into the caller's objects.
 */
#include "web/http/requests/RequestParser.h"

#include "core/text/String.h"
#include "html/UrlCoding.h"

#include <limits>

namespace
{

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeadingBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankOrTab(text[i]))
        ++i;
    return text.substr(i);
}

// The text line reader: LF ends a line; CR ends it together with the byte after it.
bool NextLine(std::string_view text, std::size_t& position, std::string_view& line)
{
    if (position >= text.size())
        return false;
    const std::size_t start = position;
    while (position < text.size())
    {
        const char c = text[position];
        if (c == '\n')
        {
            line = text.substr(start, position - start);
            ++position;
            return true;
        }
        if (c == '\r')
        {
            line = text.substr(start, position - start);
            // In "GET\r\n" the CR at 3 moves position to 5; a CR as the last byte stops at the end
            // of the text.
            position = position + 2 <= text.size() ? position + 2 : text.size();
            return true;
        }
        ++position;
    }
    // A last line without an ending still counts; position is now at the end, so the next call
    // returns false.
    line = text.substr(start);
    return true;
}

// A target that decoding and collapsing leave as it is: a path of ASCII bytes
// without "%", "+" or "//" (most requests' are).
bool IsPlainPath(std::string_view target)
{
    if (target.empty() || target[0] != '/')
        return false;
    for (std::size_t i = 0; i < target.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (c == '%' || c == '+' || c >= 0x80 || (c == '/' && i > 0 && target[i - 1] == '/'))
            return false;
    }
    return true;
}

void ReadRequestLine(std::string_view line, RequestHead& head, ParameterList& parameters)
{
    // The caller passes only lines holding a blank, so the cuts at blank are valid.
    const std::size_t blank = line.find(' ');
    head.method = std::string(line.substr(0, blank));
    std::string_view rest = TrimLeadingBlanks(line.substr(blank + 1));
    std::string_view target = rest;
    const std::size_t second = rest.find(' ');
    if (second != std::string_view::npos)
    {
        target = rest.substr(0, second);
        head.version = std::string(TrimLeadingBlanks(rest.substr(second + 1)));
    }
    // The query is cut off before decoding, so an encoded "?" stays part of the path.
    const std::size_t question = target.find('?');
    if (question != std::string_view::npos)
    {
        head.queryString = std::string(target.substr(question + 1));
        parameters.Parse(head.queryString, false);
        target = target.substr(0, question);
    }
    head.hasRequestLine = true;
    if (IsPlainPath(target))
    {
        // Gives what the steps below would, without their copies.
        head.path.assign(target);
        return;
    }
    // Decoding comes before collapsing, so encoded slashes collapse too: "/a%2F/b" becomes "/a/b".
    std::string path = UrlDecode(target);
    if (path.compare(0, 7, "http://") == 0)
    {
        const std::size_t slash = path.find('/', 7);
        path = slash == std::string::npos ? std::string("/") : path.substr(slash);
    }
    else if (path.empty() || path[0] != '/')
        path.insert(path.begin(), '/');
    std::string collapsed;
    collapsed.reserve(path.size());
    for (char c : path)
        if (c != '/' || collapsed.empty() || collapsed.back() != '/')
            collapsed.push_back(c);
    head.path = std::move(collapsed);
}

} // namespace

const std::string* RequestHead::FindHeader(std::string_view name) const
{
    // The first of several equal names wins. The pointer returned lasts only until headers
    // changes.
    for (std::size_t i = 0; i + 1 < headers.size(); i += 2)
        if (EqualFolded(headers[i], name))
            return &headers[i + 1];
    return nullptr;
}

// Expects a cleared head: with a method left from an earlier request, the request line would be
// read as a header field.
void ParseHead(std::string_view headText, RequestHead& head, ParameterList& parameters)
{
    std::size_t position = 0;
    std::string_view line;
    while (NextLine(headText, position, line))
    {
        if (head.method.empty())
        {
            if (line.find(' ') != std::string_view::npos)
                ReadRequestLine(line, head, parameters);
            continue;
        }
        // Only the first colon splits: "Host: a:80" gives "Host" and "a:80". A line without one is
        // dropped.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        // Room for a usual head's fields at once.
        if (head.headers.capacity() == 0)
            head.headers.reserve(16);
        head.headers.emplace_back(line.substr(0, colon));
        head.headers.emplace_back(TrimLeadingBlanks(line.substr(colon + 1)));
    }
}

// Stops at the first byte that is no digit: " -12x" gives -12, and empty text or "abc" gives 0.
std::int64_t ParseDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankOrTab(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Ten times the ceiling plus 9 still fits in 64 bits, so no number of digits overflows; very
    // long numbers come out large but inexact.
    constexpr std::int64_t ceiling = std::numeric_limits<std::int64_t>::max() / 16;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > ceiling ? ceiling : value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

bool IsWellFormedRequestLine(std::string_view line)
{
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = line.find(' ', first + 1);
    // Exactly two blanks are allowed, so a target cannot hold one unencoded.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return false;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    // Methods are compared with regard to case: "get" is refused.
    if (method != "GET" && method != "HEAD" && method != "POST" && method != "PUT")
        return false;
    if (target.empty() || (target[0] != '/' && target.compare(0, 7, "http://") != 0))
        return false;
    return version.size() == 8 && version.compare(0, 7, "HTTP/1.") == 0 && version[7] >= '0' && version[7] <= '9';
}

// True with length 0 when the field is absent; false when a value is unusable or two disagree.
bool ReadContentLength(const RequestHead& head, std::int64_t& length)
{
    length = 0;
    bool seen = false;
    for (std::size_t i = 0; i + 1 < head.headers.size(); i += 2)
    {
        if (!EqualFolded(head.headers[i], "Content-Length"))
            continue;
        std::string_view text = head.headers[i + 1];
        // ParseHead has already cut the blanks in front.
        while (!text.empty() && IsBlankOrTab(text.back()))
            text.remove_suffix(1);
        // Eighteen digits stay below the 64-bit limit, so the sum below cannot overflow.
        if (text.empty() || text.size() > 18)
            return false;
        std::int64_t value = 0;
        for (char c : text)
        {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        // Repeats are compared by value: 5 and 05 pass, 5 and 6 are refused, since the end of the
        // body would be in doubt.
        if (seen && value != length)
            return false;
        seen = true;
        length = value;
    }
    return true;
}
