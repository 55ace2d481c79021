#include "web/http/HTTPRequest.h"

#include "web/http/Connection.h"
#include "web/http/HTTPServer.h"
#include "web/http/ReactorLane.h"
#include "web/http/HttpDate.h"
#include "web/http/ServerClock.h"
#include "core/io/PosixFiles.h"
#include "html/UrlCoding.h"

#include <mutex>

// The end of an exchange: statistics, the traffic log line, the debugging logs.

namespace
{

// Log fields stay on one line: control bytes are written as %XX.
std::string LogField(std::string_view text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (unsigned char c : text)
    {
        if (c < 0x20 || c == 0x7F)
        {
            result.push_back('%');
            result.push_back(digits[c >> 4]);
            result.push_back(digits[c & 15]);
        }
        else
            result.push_back(static_cast<char>(c));
    }
    return result;
}

bool IsSecretName(std::string_view name)
{
    static const char* const secrets[] = {"pwd", "password", "keypwd", "login", "cryptonly"};
    for (const char* secret : secrets)
        if (EqualFolded(name, secret))
            return true;
    return false;
}

// The query text with the values of secret parameters replaced by "***".
std::string RedactQuery(const std::string& query)
{
    std::string result;
    std::size_t start = 0;
    while (start <= query.size())
    {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string part = query.substr(start, end - start);
        const std::size_t equal = part.find('=');
        if (equal != std::string::npos)
        {
            if (IsSecretName(UrlDecode(part.substr(0, equal))))
                part = part.substr(0, equal + 1) + "***";
        }
        else if (!part.empty())
        {
            // A part coded whole ("pwd%3Dx") is read decoded.
            const std::string decoded = UrlDecode(part);
            const std::size_t innerEqual = decoded.find('=');
            if (innerEqual != std::string::npos)
                part = "***";
        }
        if (start > 0)
            result.push_back('&');
        result += part;
        start = end + 1;
    }
    return result;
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
    if (writeStudyLog)
    {
        const std::string logs = posix_files::Directory(posix_files::ToOsPath(file)) + "/Logs";
        if (posix_files::CreateDirectories(logs))
            (void)posix_files::AppendToFile(logs + "/" + LogFileDate(UnixToLocal(time), owner->hourlyLogs),
                                           line + "\r\n");
    }
    {
        std::lock_guard<std::mutex> guard(owner->lock);
        owner->statTimes.push_back(time);
        owner->statWorkTimes.push_back(workTime);
        owner->statBytesIn.push_back(bytesIn);
        owner->statBytesOut.push_back(bytesOut);
        owner->pendingLogLines.push_back(std::move(line));
    }
    // The reactor that sends the reply; the connection may be gone once done is set.
    platform::Reactor& events = connection != nullptr ? connection->Home().GetReactor() : owner->GetReactor();
    done = true; // nothing touches the request after this
    events.Wake();
}

std::string HTTPRequest::LogQuery() const
{
    // An upload's body is never recorded: only its query string.
    const Request& data = reading.request;
    std::string query = upload ? (data.head.queryString.empty() ? std::string() : "&" + data.head.queryString)
                               : data.parameters.Query();
    return LogField(RedactQuery(query));
}

std::string HTTPRequest::LogLine(std::int64_t bytesReceived, std::int64_t bytesSent) const
{
    // The open requests, this one included even when fed by hand.
    const std::size_t open = server != nullptr ? server->OpenRequestCount() + (connection == nullptr ? 1 : 0) : 0;
    std::string line;
    line += std::to_string(status) + "\t";
    line += FormatLogDate(UnixToLocal(time)) + "\t";
    line += LogField(clientAddress) + "\t";
    line += LogField(path) + "\t";
    line += LogQuery() + "\t";
    line += std::to_string(bytesReceived + bytesSent) + "\t";
    line += std::to_string(workTime) + "\t";
    line += std::to_string(bytesReceived) + "\t";
    line += std::to_string(bytesSent) + "\t";
    line += std::to_string(totalTime) + "\t";
    line += std::to_string(open);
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
