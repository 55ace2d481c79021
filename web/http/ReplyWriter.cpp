/*
 * Appends the text of an HTTP/1.0 reply to a Reply it borrows, in the order of the calls. A
 * handler writes the status line, then fields, then the blank line that ends the head, then the
 * body; nothing here checks that order. Redirect and Status run the whole sequence themselves.
 * Reply::KeepConnection later finds the end of the head by its CR LF pairs, so each head line must
 * end with one.
 */
#include "web/http/ReplyWriter.h"

#include "web/http/HttpDate.h"
#include "web/http/ServerClock.h"

ReplyWriter::ReplyWriter(Reply& reply, const std::string& serverName, const ServerClock& clock)
    : reply(reply), serverName(serverName), clock(clock)
{
}

// The number is part of the text, so a code needs its case here before StatusLine can send it.
const char* ReplyWriter::StatusText(int code)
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
    case 405: return "405 Method not allowed";
    case 413: return "413 Payload too large";
    case 500: return "500 Internal server error";
    case 501: return "501 Not supported";
    case 502: return "502 Bad Gateway";
    case 503: return "503 Service Unavailable";
    default: return "";
    }
}

void ReplyWriter::StatusLine(int code)
{
    // A usual head grows once: status line, its fields and the connection's.
    constexpr std::size_t HeadRoom = 320;
    if (reply.text.capacity() < HeadRoom)
        reply.text.reserve(HeadRoom);
    // Kept beside the text because KeepConnection recognises by it the replies without a body,
    // such as 304.
    reply.status = code;
    reply.text += "HTTP/1.0 ";
    reply.text += StatusText(code);
    reply.text += "\r\n";
    Header("Server", serverName);
    DateHeader("Date", clock.UnixSeconds());
}

void ReplyWriter::Header(std::string_view name, std::string_view value)
{
    reply.text.append(name);
    reply.text += ": ";
    reply.text.append(value);
    reply.text += "\r\n";
}

void ReplyWriter::DateHeader(std::string_view name, std::int64_t unixSeconds)
{
    Header(name, FormatHttpDate(unixSeconds));
}

void ReplyWriter::Line(std::string_view text)
{
    reply.text.append(text);
    reply.text += "\r\n";
}

void ReplyWriter::Redirect(std::string_view url)
{
    // A line break in the address would start a header of the requester's choosing.
    std::string location;
    for (char c : url)
        if (c != '\r' && c != '\n' && c != '\0')
            location.push_back(c);
    StatusLine(302);
    Header("Location", location);
    EndHead();
}

// No length is written here: on a kept connection KeepConnection adds "Content-length: 0" to a
// 404, but nothing to a 204.
void ReplyWriter::Status(int code)
{
    StatusLine(code);
    EndHead();
}
