/*
 * Turns the bytes of a request, arriving in chunks of any size, into a head, a parameter list and
 * a body. AddReceived gathers text up to the blank line, has ParseHead split it into request line
 * and fields, and leaves to Finish whether the body is whole. Parameters come from the query
 * string first and then from a POST body, into the same list. Once the state is Complete or
 * Refused, further bytes are ignored.
 */
#include "web/http/RequestParser.h"

#include "core/text/String.h"
#include "web/http/UrlCoding.h"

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
        // The byte after CR is skipped unseen, so "a\rbc" reads as "a" and then "c"; a CR that
        // ends the text stops at its size.
        if (c == '\r')
        {
            line = text.substr(start, position - start);
            position = position + 2 <= text.size() ? position + 2 : text.size();
            return true;
        }
        ++position;
    }
    line = text.substr(start);
    return true;
}

// The line must contain a blank, which ParseHead checks first. The version stays untouched when
// the line has none, as in "GET /a".
void ReadRequestLine(std::string_view line, RequestHead& head, ParameterList& parameters)
{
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
    // The query is cut off before the path is decoded, so a "%3F" in the path does not start one.
    const std::size_t question = target.find('?');
    if (question != std::string_view::npos)
    {
        head.queryString = std::string(target.substr(question + 1));
        parameters.Parse(head.queryString, false);
        target = target.substr(0, question);
    }
    std::string path = UrlDecode(target);
    if (path.compare(0, 7, "http://") == 0)
    {
        const std::size_t slash = path.find('/', 7);
        path = slash == std::string::npos ? std::string("/") : path.substr(slash);
    }
    else if (path.empty() || path[0] != '/')
        path.insert(path.begin(), '/');
    // Runs of slashes shrink to one, coded ones included since decoding came first: "/a%2F/b"
    // becomes "/a/b".
    std::string collapsed;
    collapsed.reserve(path.size());
    for (char c : path)
        if (c != '/' || collapsed.empty() || collapsed.back() != '/')
            collapsed.push_back(c);
    head.path = std::move(collapsed);
    head.hasRequestLine = true;
}

} // namespace

bool EqualFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(static_cast<unsigned char>(a[i])) != FoldChar(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The three lists grow and shrink together: one index stands for one parameter. Repeated names are
// kept.
void ParameterList::Add(std::string name, std::string value, bool flag)
{
    names.push_back(std::move(name));
    values.push_back(std::move(value));
    flags.push_back(flag);
}

// Text without any "=" is taken as coded whole and decoded before the split: "a%3D1%26b%3D2" gives
// a=1 and b=2. Otherwise the split comes first, so "a=1%262" keeps "1&2" as one value.
void ParameterList::Parse(std::string_view text, bool flag)
{
    const bool wholeDecoded = text.find('=') == std::string_view::npos;
    std::string decodedWhole;
    std::string_view source = text;
    if (wholeDecoded)
    {
        decodedWhole = UrlDecode(text);
        source = decodedWhole;
    }
    std::size_t start = 0;
    while (start <= source.size())
    {
        std::size_t end = source.find('&', start);
        if (end == std::string_view::npos)
            end = source.size();
        const std::string_view part = source.substr(start, end - start);
        const std::size_t equal = part.find('=');
        if (equal != std::string_view::npos)
        {
            // Parts of a text decoded whole must not be decoded a second time, or a literal "%25"
            // in a value would change.
            if (wholeDecoded)
                Add(std::string(part.substr(0, equal)), std::string(part.substr(equal + 1)), flag);
            else
                Add(UrlDecode(part.substr(0, equal)), UrlDecode(part.substr(equal + 1)), flag);
        }
        start = end + 1;
    }
    // Each text is added raw behind a "&", the first one too: "a=1" leaves "&a=1". Parts without
    // "=" stay in it though they become no parameter.
    query += '&';
    query.append(text);
}

// The first match wins, so a query string value hides a POST value of the same name. The pointer
// goes into the list and may dangle after Add or Remove.
const std::string* ParameterList::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualFolded(names[i], name))
            return &values[i];
    return nullptr;
}

// Takes out the first match only and rebuilds the query from the remaining parameters, coded anew
// and without a leading "&". When nothing matches, the query stays as it was.
const std::string& ParameterList::Remove(std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (!EqualFolded(names[i], name))
            continue;
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
        flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
        query.clear();
        for (std::size_t k = 0; k < names.size(); ++k)
        {
            if (k > 0)
                query += '&';
            query += UrlEncode(names[k]) + "=" + UrlEncode(values[k]);
        }
        break;
    }
    return query;
}

// Names and values alternate in one list, hence the step of two; a repeated field gives its first
// value.
const std::string* RequestHead::FindHeader(std::string_view name) const
{
    for (std::size_t i = 0; i + 1 < headers.size(); i += 2)
        if (EqualFolded(headers[i], name))
            return &headers[i + 1];
    return nullptr;
}

void ParseHead(std::string_view headText, RequestHead& head, ParameterList& parameters)
{
    std::size_t position = 0;
    std::string_view line;
    while (NextLine(headText, position, line))
    {
        // Until a method is read, lines without a blank are passed over, so empty lines may
        // precede the request line.
        if (head.method.empty())
        {
            if (line.find(' ') != std::string_view::npos)
                ReadRequestLine(line, head, parameters);
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        head.headers.emplace_back(line.substr(0, colon));
        head.headers.emplace_back(TrimLeadingBlanks(line.substr(colon + 1)));
    }
}

// Reading stops at the first byte that is no digit: "12abc" gives 12, and text without digits
// gives 0.
std::int64_t ParseDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankOrTab(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // At most this value is multiplied by ten, which still fits in 64 bits. A longer number stays
    // at or above the ceiling instead of wrapping to a small one.
    constexpr std::int64_t ceiling = std::numeric_limits<std::int64_t>::max() / 16;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > ceiling ? ceiling : value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

ReceiveState RequestAssembler::AddReceived(std::string_view chunk)
{
    if (state != ReceiveState::Incomplete)
        return state;
    if (headRead)
    {
        body.append(chunk);
        return Finish();
    }
    // The blank line may be split between chunks, so the search steps back three bytes: after 100
    // bytes ending in "\r\n\r" it resumes at 97 and finds the end once "\n" arrives.
    const std::size_t searchFrom = headerText.size() >= 3 ? headerText.size() - 3 : 0;
    headerText.append(chunk);
    const std::size_t end = headerText.find("\r\n\r\n", searchFrom);
    if (end == std::string::npos)
    {
        // Checked before the end is found, so that a head without end cannot grow without limit.
        if (headerText.size() > limits.maxHeadBytes)
            state = ReceiveState::Refused;
        return state;
    }
    // For "GET / HTTP/1.0\r\n\r\nabc" the end is 14: the body takes "abc" from 18 and the head
    // keeps 16 bytes, its last CR LF included. The body must be copied before the resize drops it.
    body.assign(headerText, end + 4, std::string::npos);
    headerText.resize(end + 2);
    headRead = true;
    if (headerText.size() > limits.maxHeadBytes)
        return state = ReceiveState::Refused;
    ParseHead(headerText, head, parameters);
    // Only Content-Length tells here where a body ends, so any other coding, such as chunked, is
    // refused.
    if (const std::string* coding = head.FindHeader("Transfer-Encoding"))
        if (!EqualFolded(TrimLeadingBlanks(*coding), "identity"))
            return state = ReceiveState::Refused;
    if (const std::string* length = head.FindHeader("Content-Length"))
        contentLength = ParseDecimal(*length);
    if (contentLength > limits.maxContentLength)
        return state = ReceiveState::Refused;
    return Finish();
}

ReceiveState RequestAssembler::Finish()
{
    // A length of zero or less waits for nothing. Returning here also keeps a partial POST body
    // from being parsed, so its parameters are added once.
    if (contentLength > 0 && static_cast<std::int64_t>(body.size()) < contentLength)
        return state = ReceiveState::Incomplete;
    if (head.method == "POST")
    {
        // Only the copy read for parameters is trimmed: an upload keeps its bytes.
        std::size_t length = body.size();
        // Without this, a body "a=1\r\n" would give the value "1\r\n".
        while (length > 0 && (body[length - 1] == ' ' || body[length - 1] == '\t' || body[length - 1] == '\r' ||
                              body[length - 1] == '\n'))
            --length;
        parameters.Parse(std::string_view(body).substr(0, length), false);
    }
    return state = ReceiveState::Complete;
}
