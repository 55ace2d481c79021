/*
 * Turns one line of text into a StudyRequest. A line that starts with a known method is split into
 * target, protocol version and trailing body, and the fields of query and body go into one
 * parameter list, query first; another line is parsed whole as fields. Arrival and address keep
 * their defaults, since a line carries neither.
 */
#include "study/online/StudyRequest.h"

namespace
{

bool StartsWithRequestMethod(std::string_view line)
{
    for (std::string_view method : {"GET ", "POST ", "HEAD ", "PUT "})
        if (line.substr(0, method.size()) == method)
            return true;
    return false;
}

} // namespace

StudyRequest StudyRequest::FromText(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    StudyRequest request;
    request.text.assign(line);
    if (!StartsWithRequestMethod(line))
    {
        request.parameters.Parse(line, false);
        return request;
    }
    // The request line: the target's query, then any body fields after the
    // protocol version.
    const std::size_t targetStart = line.find(' ') + 1;
    std::size_t targetEnd = line.find(' ', targetStart);
    if (targetEnd == std::string_view::npos)
        targetEnd = line.size();
    const std::string_view target = line.substr(targetStart, targetEnd - targetStart);
    const std::size_t mark = target.find('?');
    if (mark != std::string_view::npos && mark + 1 < target.size())
        request.parameters.Parse(target.substr(mark + 1), false);
    // For "POST /x?a=1 HTTP/1.0 b=2" the rest is "HTTP/1.0 b=2"; dropping the version leaves
    // "b=2", which joins a=1 in the list.
    std::string_view rest = targetEnd < line.size() ? line.substr(targetEnd + 1) : std::string_view();
    if (rest.substr(0, 5) == "HTTP/")
    {
        const std::size_t space = rest.find(' ');
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (!rest.empty())
        request.parameters.Parse(rest, false);
    return request;
}
