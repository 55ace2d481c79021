#include "web/http/HTTPRequest.h"

#include "core/text/String.h"
#include "platform/net/Socket.h"
#include "web/http/ContentTypes.h"
#include "web/http/HTTPServer.h"
#include "web/http/HttpDate.h"
#include "web/http/ServerClock.h"
#include "web/http/SiteFiles.h"
#include "web/http/UrlCoding.h"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace
{

const char* StatusText(int code)
{
    switch (code)
    {
    case 200: return "200 OK";
    case 201: return "201 Created";
    case 202: return "202 Accepted";
    case 204: return "204 No content";
    case 300: return "300 Ambiguous";
    case 301: return "301 Moved permanently";
    case 302: return "302 Redirection";
    case 303: return "303 Redirection method";
    case 304: return "304 Not modified";
    case 307: return "307 Temporary Redirect";
    case 400: return "400 Bad request";
    case 401: return "401 Unauthorized";
    case 402: return "402 Payment required";
    case 403: return "403 Forbidden";
    case 404: return "404 Not found";
    case 500: return "500 Internal server error";
    case 501: return "501 Not supported";
    case 502: return "502 Bad Gateway";
    case 503: return "503 Service Unavailable";
    default: return "";
    }
}

// Unique per run: a counter started from the monotonic clock.
std::string NextRequestId()
{
    static std::atomic<std::uint64_t> counter{static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count())};
    const std::uint64_t value = counter.fetch_add(1);
    char text[32];
    std::snprintf(text, sizeof text, "%X%X", static_cast<unsigned>(value >> 32), static_cast<unsigned>(value));
    return text;
}

std::string ToUtf8(const std::string& text)
{
    const String converted = String::FromBytes(text.data(), static_cast<int>(text.size())).ToUTF8();
    return std::string(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
}

bool HasControlByte(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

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
    return site_files::ToOsPath(server.programFolder) + "/Logs/" + prefix + LogFileDate(UnixToLocal(time), server.hourlyLogs);
}

} // namespace

HTTPRequest::HTTPRequest(HTTPServer& owner, int socketFd)
    : server(&owner), reading(owner.limits), socket(socketFd)
{
    id = NextRequestId();
    time = owner.Clock().UnixSeconds();
    receiveStart = totalTime = owner.Clock().Milliseconds();
    std::lock_guard<std::mutex> guard(owner.lock);
    owner.requests.push_back(this);
}

HTTPRequest::HTTPRequest(std::string_view queryText)
{
    id = NextRequestId();
    time = SystemClock::Instance().UnixSeconds();
    receiving = false;
    reading.parameters.Parse(queryText, false);
}

HTTPRequest::~HTTPRequest()
{
    if (server != nullptr)
    {
        {
            std::lock_guard<std::mutex> guard(server->lock);
            auto& list = server->requests;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (*it == this)
                {
                    list.erase(it);
                    break;
                }
        }
        if (socket >= 0)
            server->GetReactor().Remove(socket);
    }
    if (socket >= 0)
    {
        platform::DrainInput(socket);
        platform::CloseSocket(socket);
    }
}

void HTTPRequest::CloseAndDelete() { delete this; }

void HTTPRequest::OnReadable() { OnReceive(); }
void HTTPRequest::OnWritable() { OnSend(); }
void HTTPRequest::OnHangUp() { OnClose(); }

void HTTPRequest::OnClose()
{
    closed = true;
    // Nothing more to hear from the peer: keep only what the reply needs.
    if (server != nullptr && socket >= 0)
        (void)server->GetReactor().SetInterest(socket, sendArmed ? platform::InterestWrite : platform::InterestNone);
}

void HTTPRequest::OnReceive()
{
    constexpr long MaxChunk = 256 * 1024;
    const long waiting = platform::BytesWaiting(socket);
    // A request in a worker's hands is never deleted here; the housekeeping
    // pass closes it once its reply is finished.
    if (waiting < 0)
    {
        if (receiving)
            CloseAndDelete();
        else
            OnClose();
        return;
    }
    std::string chunk(static_cast<std::size_t>(waiting > 0 ? (waiting < MaxChunk ? waiting : MaxChunk) : 4096), '\0');
    const platform::IoResult result = platform::ReceiveBytes(socket, chunk.data(), chunk.size());
    if (result.status == platform::IoStatus::WouldBlock)
        return;
    if (result.status == platform::IoStatus::Failed)
    {
        if (receiving)
            CloseAndDelete();
        else
            OnClose();
        return;
    }
    if (result.count == 0)
    {
        OnClose();
        return;
    }
    if (!receiving)
        return;
    chunk.resize(result.count);
    if (AddReceived(chunk))
    {
        receiving = false;
        (void)server->GetReactor().SetInterest(socket, platform::InterestHangUp);
        server->SignalQueue(QueueExamine);
    }
}

void HTTPRequest::OnSend()
{
    for (;;)
    {
        if (sentBytes >= reply.size())
        {
            CloseAndDelete();
            return;
        }
        const platform::IoResult result =
            platform::SendBytes(socket, reply.data() + sentBytes, reply.size() - sentBytes);
        if (result.status == platform::IoStatus::WouldBlock)
            return; // the write interest stays armed: the next notification goes on
        if (result.status == platform::IoStatus::Failed)
        {
            CloseAndDelete();
            return;
        }
        sentBytes += result.count;
    }
}

bool HTTPRequest::AddReceived(std::string_view chunk)
{
    WriteDebugLog(chunk, false);
    const ReceiveState state = reading.AddReceived(chunk);
    if (state == ReceiveState::Incomplete)
        return false;
    refused = state == ReceiveState::Refused;
    method = reading.head.method;
    version = reading.head.version;
    path = reading.head.path;
    return true;
}

String HTTPRequest::GetHeader(std::string_view name) const
{
    const std::string* value = reading.head.FindHeader(name);
    return value != nullptr ? String::FromBytes(value->data(), static_cast<int>(value->size())) : String();
}

bool HTTPRequest::HasHeader(std::string_view name) const { return reading.head.FindHeader(name) != nullptr; }

Variant HTTPRequest::GetParameter(std::string_view name) const
{
    const std::string* value = reading.parameters.Find(name);
    if (value == nullptr)
        return Variant();
    return Variant(String::FromBytes(value->data(), static_cast<int>(value->size())));
}

std::string HTTPRequest::GetParameterText(std::string_view name) const
{
    const std::string* value = reading.parameters.Find(name);
    return value != nullptr ? *value : std::string();
}

bool HTTPRequest::HasParameter(std::string_view name) const { return reading.parameters.Find(name) != nullptr; }

String HTTPRequest::RemoveParameter(std::string_view name)
{
    const std::string& query = reading.parameters.Remove(name);
    return String::FromBytes(query.data(), static_cast<int>(query.size()));
}

void HTTPRequest::MoveTo(int nextQueue)
{
    HTTPServer* owner = server;
    queue = nextQueue;
    owner->SignalQueue(nextQueue);
}

void HTTPRequest::Examine()
{
    const ServerClock& clock = server->Clock();
    if (server->debugLog)
        (void)site_files::AppendToFile(ProgramLogPath(*server, "~", time), LogLine(
            static_cast<std::int64_t>(reading.headerText.size() + reading.body.size()), 0) + "\r\n");
    reply.clear();

    auto refuse = [&](int code) {
        WriteError(code);
        workTime = clock.Milliseconds();
        Complete(false);
    };
    // Over the limits, a head without a request line or a path, or a path
    // holding NUL or another control byte.
    if (refused || path.empty() || path[0] != '/' || HasControlByte(path))
        return refuse(400);

    // Upload test.
    upload = method == "PUT" || (method == "POST" && GetParameterText("method") == "PUT");
    UploadFields fields;
    std::string folder;
    if (upload)
    {
        ReadUploadFields(fields);
        if (fields.where == "scripts")
            folder = server->studiesFolder;
        else if (fields.where == "pages")
            folder = server->pagesFolder;
        else
            upload = false;
    }
    file = path.substr(1);
    const bool generated = !upload && RouteOrdinaryRequest(folder);

    if (folder.empty())
        return refuse(400);
    folder = site_files::Normalize(folder);
    file = file.empty() ? folder : site_files::MakeAbsolute(folder, file);
    if (!site_files::IsInside(site_files::ToOsPath(folder), site_files::ToOsPath(file)))
        return refuse(400);
    siteFolder = folder;

    if (generated)
        return MoveTo(QueueGenerated);
    if (!upload)
        return MoveTo(QueueStatic);

    const std::string& ext = fields.ext;
    if (!ext.empty())
    {
        const std::size_t dot = path.find_last_of('.');
        if (dot != std::string::npos)
            path = path.substr(0, dot + 1) + ext;
        file = site_files::WithoutExtension(file) + "." + ext;
        // The extension comes from the request: it may not lead elsewhere.
        if (HasControlByte(ext) || ext.find('/') != std::string::npos ||
            !site_files::IsInside(site_files::ToOsPath(folder), site_files::ToOsPath(file)))
            return refuse(400);
    }
    std::string answer;
    if (server->CheckAccount(path, fields.user, fields.password, fields.lang, fields.id, fields.mail, fields.nq,
                             answer))
        return MoveTo(QueueUpload);
    WriteStatusLine(401);
    if (!answer.empty())
    {
        WriteContentType("text/plain");
        EndHead();
        WriteText(ToUtf8(answer.substr(0, 1024)));
    }
    else
        EndHead();
    workTime = clock.Milliseconds();
    Complete(false);
}

void HTTPRequest::ReadUploadFields(UploadFields& fields) const
{
    if (method == "POST")
    {
        fields.user = GetParameterText("user");
        fields.password = GetParameterText("password");
        fields.where = GetParameterText("where");
        fields.ext = GetParameterText("ext");
        fields.lang = GetParameterText("lang");
        fields.id = GetParameterText("id");
        fields.mail = GetParameterText("mail");
        fields.nq = static_cast<int>(ParseDecimal(GetParameterText("nq")));
        return;
    }
    // A PUT: the text before the first NUL of the body, cut at ":" (no ext).
    const std::string& body = reading.body;
    const std::string text = body.substr(0, body.find('\0'));
    std::string* targets[] = {&fields.user, &fields.password, &fields.where, &fields.lang, &fields.id, &fields.mail};
    std::size_t start = 0;
    for (std::size_t index = 0; index < 7 && start <= text.size(); ++index)
    {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string field = text.substr(start, end - start);
        if (index < 6)
            *targets[index] = field;
        else
            fields.nq = static_cast<int>(ParseDecimal(field));
        start = end + 1;
    }
}

bool HTTPRequest::RouteOrdinaryRequest(std::string& folder)
{
    const std::string ext = site_files::Extension(file);
    if (!file.empty() && (ext.empty() || ext == "hyp" || ext == "que" || ext == "qvnx"))
    {
        folder = server->studiesFolder;
        const std::string study =
            folder.empty() ? std::string()
                           : site_files::MakeAbsolute(folder, site_files::WithoutExtension(file) + ".qvnx");
        if (!study.empty() && site_files::Read(site_files::ToOsPath(study)).kind == site_files::Kind::File)
        {
            file = study;
            return true;
        }
        if (!ext.empty())
            return true;
        folder = server->pagesFolder;
        return false;
    }
    if (ext == "jar" || ext == "js" || file == "talvek.css" || file == "talvek.swf" || file == "playerProductInstall.swf")
        folder = server->modulesFolder;
    else if (ext == "swf" && file.compare(0, 10, "charts/swf") == 0)
        folder = server->programFolder;
    else
        folder = server->pagesFolder;
    return false;
}

void HTTPRequest::SendFile()
{
    workTime = server->Clock().Milliseconds();
    site_files::Attributes attributes = site_files::Read(site_files::ToOsPath(file));
    if (attributes.kind == site_files::Kind::Missing)
    {
        WriteError(404);
        return Complete(false);
    }
    if (site_files::HasHiddenComponent(site_files::ToOsPath(siteFolder), site_files::ToOsPath(file)))
    {
        WriteError(403);
        return Complete(false);
    }
    if (attributes.kind == site_files::Kind::Folder)
    {
        for (const char* name : {"index.htm", "default.htm"})
        {
            const std::string candidate = file + "/" + name;
            const site_files::Attributes found = site_files::Read(site_files::ToOsPath(candidate));
            if (found.kind == site_files::Kind::File)
            {
                file = candidate;
                attributes = found;
                break;
            }
        }
        if (attributes.kind == site_files::Kind::Folder)
        {
            WriteError(403);
            return Complete(false);
        }
        if (!site_files::IsInside(site_files::ToOsPath(siteFolder), site_files::ToOsPath(file)))
        {
            WriteError(400);
            return Complete(false);
        }
    }
    const int fd = site_files::OpenForReading(site_files::ToOsPath(file), attributes);
    if (fd < 0)
    {
        WriteError(503);
        return Complete(false);
    }
    if (WriteFileHead(attributes.size, attributes.modified) && method == "GET" &&
        !site_files::AppendOpenFile(fd, reply))
    {
        // A read error must not pass for the whole file.
        reply.clear();
        WriteError(503);
    }
    site_files::CloseFile(fd);
    Complete(false);
}

bool HTTPRequest::WriteFileHead(std::int64_t size, std::int64_t modified)
{
    if (HasHeader("If-Modified-Since"))
    {
        std::int64_t since = 0;
        if (GmtToUnix(ParseHttpDate(*reading.head.FindHeader("If-Modified-Since")), since) && modified <= since)
        {
            WriteStatusLine(304);
            EndHead();
            return false;
        }
    }
    WriteStatusLine(200);
    const std::string type = ContentTypeOf(site_files::Extension(file));
    if (!type.empty())
        WriteContentType(type);
    WriteHeader("Content-length", std::to_string(size));
    WriteDateHeader("Last-Modified", modified);
    EndHead();
    return true;
}

void HTTPRequest::WriteUpload()
{
    workTime = server->Clock().Milliseconds();
    const std::string& body = reading.body;
    const std::size_t zero = body.find('\0');
    std::string_view content;
    if (zero != std::string::npos)
        content = std::string_view(body).substr(zero + 1);
    if (content.size() >= 2 && content.substr(content.size() - 2) == "\r\n")
        content.remove_suffix(2);
    const std::string target = site_files::ToOsPath(file);
    if (site_files::CreateDirectories(site_files::Directory(target)) &&
        site_files::WriteFile(target, content.data(), content.size()))
    {
        WriteStatusLine(200);
        EndHead();
    }
    else
        WriteError(500);
    Complete(false);
}

void HTTPRequest::Generate()
{
    workTime = server->Clock().Milliseconds();
    const bool handled = server->HandleQuery(*this, file);
    Complete(handled);
}

void HTTPRequest::WriteStatusLine(int code)
{
    status = code;
    reply += "HTTP/1.0 ";
    reply += StatusText(code);
    reply += "\r\n";
    WriteHeader("Server", server != nullptr ? server->programName : std::string("talvek"));
    WriteDateHeader("Date", server != nullptr ? server->Clock().UnixSeconds() : SystemClock::Instance().UnixSeconds());
}

void HTTPRequest::WriteHeader(std::string_view name, std::string_view value)
{
    reply.append(name);
    reply += ": ";
    reply.append(value);
    reply += "\r\n";
}

void HTTPRequest::WriteContentType(std::string_view type) { WriteHeader("Content-type", type); }

void HTTPRequest::WriteDateHeader(std::string_view name, std::int64_t unixSeconds)
{
    WriteHeader(name, FormatHttpDate(unixSeconds));
}

void HTTPRequest::EndHead() { reply += "\r\n"; }

void HTTPRequest::WriteLine(std::string_view text)
{
    reply.append(text);
    reply += "\r\n";
}

void HTTPRequest::WriteText(std::string_view text) { reply.append(text); }

void HTTPRequest::WriteError(int code)
{
    if (server != nullptr && server->ErrorPage(*this, code))
        return;
    WriteStatusLine(code);
    EndHead();
}

void HTTPRequest::Redirect(std::string_view url)
{
    // A line break in the address would start a header of the requester's choosing.
    std::string location;
    for (char c : url)
        if (c != '\r' && c != '\n' && c != '\0')
            location.push_back(c);
    WriteStatusLine(302);
    WriteHeader("Location", location);
    EndHead();
}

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
    const std::int64_t bytesIn = static_cast<std::int64_t>(reading.headerText.size() + reading.body.size());
    const std::int64_t bytesOut = static_cast<std::int64_t>(reply.size());
    std::string line = LogLine(bytesIn, bytesOut);
    if (writeStudyLog)
    {
        const std::string logs = site_files::Directory(site_files::ToOsPath(file)) + "/Logs";
        if (site_files::CreateDirectories(logs))
            (void)site_files::AppendToFile(logs + "/" + LogFileDate(UnixToLocal(time), owner->hourlyLogs),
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
    done = true; // nothing touches the request after this
    owner->WakeLoop();
}

std::string HTTPRequest::LogQuery() const
{
    // An upload's body is never recorded: only its query string.
    std::string query = upload ? (reading.head.queryString.empty() ? std::string() : "&" + reading.head.queryString)
                               : reading.parameters.Query();
    return LogField(RedactQuery(query));
}

std::string HTTPRequest::LogLine(std::int64_t bytesReceived, std::int64_t bytesSent) const
{
    const std::size_t open = server != nullptr ? server->OpenRequestCount() : 0;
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
    (void)site_files::AppendToFile(ProgramLogPath(*server, ghost ? "ghost-" : "http-", time), entry);
}
