#include "web/http/HTTPRequest.h"

#include "web/http/HTTPServer.h"
#include "web/http/HttpDate.h"
#include "web/http/ServerClock.h"

// The reply writers: every handler writes its answer through them.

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

} // namespace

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
