#include "web/http/HTTPRequest.h"

#include "web/http/Connection.h"
#include "web/http/HTTPServer.h"
#include "web/http/ReactorLane.h"
#include "web/http/HttpDate.h"
#include "web/http/ServerClock.h"
#include "core/io/PosixFiles.h"
#include "html/UrlCoding.h"

#include <charconv>
#include <mutex>

// The end of an exchange: statistics, the traffic log line, the debugging logs.

namespace
{

// Log fields stay on one line: control bytes from `from` on are written as %XX.
void EscapeControlBytesFrom(std::string& line, std::size_t from)
{
    std::size_t first = from;
    while (first < line.size() && static_cast<unsigned char>(line[first]) >= 0x20 && line[first] != 0x7F)
        ++first;
    if (first == line.size())
        return;
    static const char digits[] = "0123456789ABCDEF";
    const std::string tail = line.substr(first);
    line.resize(first);
    for (unsigned char c : tail)
    {
        if (c < 0x20 || c == 0x7F)
        {
            line.push_back('%');
            line.push_back(digits[c >> 4]);
            line.push_back(digits[c & 15]);
        }
        else
            line.push_back(static_cast<char>(c));
    }
}

void AppendLogField(std::string& line, std::string_view text)
{
    const std::size_t from = line.size();
    line.append(text);
    EscapeControlBytesFrom(line, from);
}

void AppendNumber(std::string& line, std::int64_t value)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, static_cast<std::size_t>(end - digits));
}

// The parameters whose values the log keeps: which page of which form the
// exchange was about. Every other value may be a respondent's answer or a
// password, and the log keeps only its name.
bool IsLoggedValue(std::string_view name)
{
    static const char* const logged[] = {"query", "form", "page"};
    for (const char* kept : logged)
        if (EqualFolded(name, kept))
            return true;
    return false;
}

void AppendLoggedParameter(std::string& result, std::string_view name, std::string_view decodedName,
                           std::string_view value)
{
    result.push_back('&');
    result.append(name);
    if (IsLoggedValue(decodedName))
    {
        result.push_back('=');
        result.append(value);
    }
}

// Appends the query text as the log keeps it: each parameter's name as
// received, and the value only of the parameters that IsLoggedValue names. A
// text coded whole ("k%3Dv") is read decoded; a part that is no parameter is
// left out.
void AppendLoggedQuery(std::string& result, std::string_view query)
{
    std::size_t start = 0;
    while (start <= query.size())
    {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view part = query.substr(start, end - start);
        start = end + 1;
        const std::size_t equal = part.find('=');
        if (equal != std::string_view::npos)
        {
            const std::string_view name = part.substr(0, equal);
            AppendLoggedParameter(result, name, UrlDecode(name), part.substr(equal + 1));
            continue;
        }
        if (part.empty())
            continue;
        const std::string decoded = UrlDecode(part);
        std::size_t inner = 0;
        while (inner <= decoded.size())
        {
            std::size_t innerEnd = decoded.find('&', inner);
            if (innerEnd == std::string::npos)
                innerEnd = decoded.size();
            const std::string_view pair = std::string_view(decoded).substr(inner, innerEnd - inner);
            inner = innerEnd + 1;
            const std::size_t innerEqual = pair.find('=');
            if (innerEqual == std::string_view::npos)
                continue;
            const std::string name(pair.substr(0, innerEqual));
            AppendLoggedParameter(result, UrlEncode(name), name, UrlEncode(pair.substr(innerEqual + 1)));
        }
    }
}

std::string ProgramLogPath(const HTTPServer& server, const std::string& prefix, std::int64_t time)
{
    return posix_files::ToOsPath(server.programFolder) + "/Logs/" + prefix + LogFileDate(UnixToLocal(time), server.hourlyLogs);
}

} // namespace

void HTTPRequest::Complete(bool writeStudyLog)
{
    HTTPServer* owner = server;
    if (owner == nullptr)
    {
        // A request built from text: no statistics and no log.
        done = true;
        return;
    }
    const std::int64_t now = owner->Clock().Milliseconds();
    totalTime = now - totalTime;
    workTime = now - workTime;
    const Request& data = reading.request;
    const std::int64_t bytesIn = static_cast<std::int64_t>(data.headerText.size() + data.body.size());
    const std::int64_t bytesOut = static_cast<std::int64_t>(response.Size());
    std::string line = LogLine(bytesIn, bytesOut);
    std::pair<std::string, std::string> studyLine;
    if (writeStudyLog)
        studyLine = {posix_files::Directory(posix_files::ToOsPath(file)) + "/Logs/" +
                         LogFileDate(UnixToLocal(time), owner->hourlyLogs),
                     line + "\r\n"};
    // Served by hand, the caller reads the study's log at once.
    if (writeStudyLog && servedInline)
        HTTPServer::WriteStudyLogs({studyLine});
    {
        std::lock_guard<std::mutex> guard(owner->lock);
        // Else the housekeeping pass writes it, as it does the traffic log:
        // the worker of generated pages never waits for the disk.
        if (writeStudyLog && !servedInline)
            owner->pendingStudyLogLines.push_back(std::move(studyLine));
        owner->RecordExchange(time, workTime, bytesIn, bytesOut);
        owner->pendingLogLines.push_back(std::move(line));
    }
    // The reactor that sends the reply; the connection may be gone once done is set.
    ReactorLane* lane = connection != nullptr ? &connection->Home() : nullptr;
    platform::Reactor& events = lane != nullptr ? lane->GetReactor() : owner->GetReactor();
    // Finished on the reactor's own thread, the reply goes in its pass that follows.
    const bool wake = lane == nullptr || !lane->IsOwnThread();
    done = true; // nothing touches the request after this
    if (wake)
        events.Wake();
}

void HTTPRequest::AppendLogQuery(std::string& line) const
{
    // An upload's body is never recorded: only its query string.
    const Request& data = reading.request;
    const std::size_t from = line.size();
    AppendLoggedQuery(line, upload ? data.head.queryString : data.parameters.Query());
    EscapeControlBytesFrom(line, from);
}

std::string HTTPRequest::LogLine(std::int64_t bytesReceived, std::int64_t bytesSent) const
{
    // The open requests, this one included even when fed by hand.
    const std::size_t open = server != nullptr ? server->OpenRequestCount() + (connection == nullptr ? 1 : 0) : 0;
    // The local time of a second is worked out once per thread.
    thread_local std::int64_t dateSeconds = -1;
    thread_local std::string dateText;
    if (time != dateSeconds)
    {
        dateText = FormatLogDate(UnixToLocal(time));
        dateSeconds = time;
    }
    std::string line;
    // Room for the numbers and the separators, so that the line grows once.
    line.reserve(128 + dateText.size() + clientAddress.size() + path.size());
    AppendNumber(line, status);
    line += '\t';
    line += dateText;
    line += '\t';
    AppendLogField(line, clientAddress);
    line += '\t';
    AppendLogField(line, path);
    line += '\t';
    AppendLogQuery(line);
    for (const std::int64_t number : {bytesReceived + bytesSent, workTime, bytesReceived, bytesSent, totalTime,
                                      static_cast<std::int64_t>(open)})
    {
        line += '\t';
        AppendNumber(line, number);
    }
    return line;
}

void HTTPRequest::WriteDebugLog(std::string_view text, bool ghost)
{
    if (server == nullptr || !server->debugHTTP)
        return;
    std::string entry = "------------ " + FormatLogClock(UnixToLocal(time)) + " - " + id + " ------------\r\n";
    entry.append(text);
    entry += "\r\n";
    (void)posix_files::AppendToFile(ProgramLogPath(*server, ghost ? "ghost-" : "http-", time), entry);
}

void HTTPRequest::WriteExaminationLog()
{
    // Status 0 and nothing sent: the request as it reached the examination.
    const Request& data = reading.request;
    const auto received = static_cast<std::int64_t>(data.headerText.size() + data.body.size());
    (void)posix_files::AppendToFile(ProgramLogPath(*server, "~", time), LogLine(received, 0) + "\r\n");
}
